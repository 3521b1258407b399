// A developer profiling a module shows the time monitor (QVL_TIME_MONITOR=1): with the debug log on, every
// change of a frame's sections prints their names. Each module run below must name the marks of its frame
// steps there, and the start-up lines that go with its loop or its board.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/framework/testmodule/ModuleProcess.h"

namespace {

// The section names of every caption line ("total", a tab, the names, "overhead").
std::set<std::string> SectionNames(const std::string &log) {
    std::set<std::string> names;
    std::stringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("total\t", 0) != 0)
            continue;
        std::stringstream fields(line);
        for (std::string name; std::getline(fields, name, '\t');)
            names.insert(name);
    }
    return names;
}

TEST(ModuleProfiling, TheTimeMonitorNamesEachModulesMarks) {
    struct Case {
        const char *module;
        std::vector<std::string> arguments;
        const char *frames;
        std::vector<std::string> marks;
        std::vector<std::string> lines; // in this order in the log
    };
    const std::vector<Case> cases = {
        {"GRIDMOOR",
         {"-game", "gridmoor"},
         "200",
         {"input", "pltask", "CPU", "VSync", "Render", "Draw", "Sound", "-Alpha", "-PF Update", "-PF Render",
          "-Sprite"},
         {"(loading score into buffer with offset ", "We do not have good data.  Not filling in EEROM.",
          "LOADING HIGH SCORES"}},
        {"KRELLOS",
         {"-game", "krellos"},
         "30",
         {"EM_Controls", "EM_While1", "EM_While2", "AlphaPalette", "AlphaLayer", "PlayfieldPalette",
          "PlayfieldLayer", "SpriteBanks", "SpriteClear", "SpriteLayers"},
         {}},
        {"Brisko", {"-game", "Brisko"}, "120", {"playfld", "tile", "xfer", "sprites", "alpha"}, {}},
        // The lock-step loop: the thread statistics around the priority change, and the emulation's mark.
        {"QUELLMAW",
         {"-game", "quellmaw", "-qz"},
         "30",
         {"input", "pltask", "CPU", "VSync", "Render", "Draw", "Sound"},
         {"threads: ", "---------------------Priorities reset.--------------------",
          "threads: ", "----------------------------------------------------------"}},
        {"ULTHANE", {"-game", "drav"}, "30", {}, {"Hacking Dravenhall...done."}},
    };
    for (const Case &c : cases) {
        ModuleSandbox box(c.module, "profiling");
        auto environment = box.Environment("", c.frames);
        environment["QVL_TIME_MONITOR"] = "1";
        const ModuleRun run = runModule(box.Executable(), environment, {}, c.arguments);
        ASSERT_EQ(run.exitCode, 0) << c.module << ":\n" << run.log;
        const std::set<std::string> names = SectionNames(run.log);
        for (const std::string &mark : c.marks)
            EXPECT_EQ(names.count(mark), 1u) << c.module << ": no section \"" << mark << "\" in " << box.dir;
        size_t at = 0;
        for (const std::string &line : c.lines) {
            at = run.log.find(line, at);
            ASSERT_NE(at, std::string::npos)
                << c.module << ": no \"" << line << "\" (in order) in " << box.dir;
            at += line.size();
        }
    }
}

} // namespace
