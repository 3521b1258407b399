// Every module answers a user at the command line clearly: --help and -h print the usage and exit 0, an
// unknown -game key is named in one line (and the module runs on), and a disc, host or Memory Stick root
// it cannot use stops it with one line naming the variable and exit status 2, before any window opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "framework/flow/GameLaunchTable.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Modules() {
    std::vector<std::string> names;
    std::stringstream list(QVL_MODULES);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty())
            names.push_back(name);
    return names;
}

struct Result {
    int status = -1;
    std::string out; // standard output
    std::string err; // standard error
    std::string log; // QVL_LOG
};

std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string FirstLine(const std::string &text) {
    return text.substr(0, text.find('\n'));
}

std::string LineWith(const std::string &text, const std::string &part) {
    const size_t at = text.find(part);
    if (at == std::string::npos)
        return {};
    const size_t start = text.rfind('\n', at);
    return FirstLine(text.substr(start == std::string::npos ? 0 : start + 1));
}

// Runs a module headless, with no display, in a folder of its own.
Result RunModule(const std::string &module, const std::vector<std::string> &arguments,
                 const std::map<std::string, std::string> &environment, const fs::path &dir) {
    const std::string exe = std::string(QVL_BINARY_DIR) + "/bin/" + module;
    const fs::path out = dir / "stdout", err = dir / "stderr", log = dir / "log";
    const pid_t pid = fork();
    if (pid == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QVL_ARGS_FD");
        setenv("QVL_HEADLESS", "1", 1);
        setenv("QVL_FRAME_LIMIT", "20", 1);
        setenv("QVL_LOG", log.c_str(), 1);
        setenv("QVL_DISC_ROOT", (std::string(QVL_BINARY_DIR) + "/disc").c_str(), 1);
        setenv("QVL_MS_ROOT", (dir / "ms0").c_str(), 1);
        unsetenv("QVL_HOST_ROOT");
        for (const auto &[name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
            _exit(126);
        std::vector<char *> argv{const_cast<char *>(exe.c_str())};
        for (const std::string &a : arguments)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    Result r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    r.log = ReadFile(log);
    return r;
}

TEST(ModuleCommandLine, EveryModuleAnswersClearly) {
    const fs::path base = fs::temp_directory_path() / "command-line";
    fs::create_directories(base);
    // A plain file where a folder would have to be: the Memory Stick root below it cannot be made.
    std::ofstream(base / "a-file") << "not a folder";
    const std::string missing = (base / "no-such-folder").string();
    const std::string unmakeable = (base / "a-file" / "ms0").string();

    struct Case {
        const char *what;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        int status;
        const char *stream;    // "out", "err" or "log": where the message goes
        std::string firstLine; // the start of the message's first line; "MODULE" stands for the module's name
    };
    const std::vector<Case> cases = {
        {"--help", {"--help"}, {}, 0, "out", "usage: MODULE [-game KEY]"},
        {"-h", {"-h"}, {}, 0, "out", "usage: MODULE [-game KEY]"},
        {"-h among other arguments", {"-game", "x", "-h"}, {}, 0, "out", "usage: MODULE [-game KEY]"},
        {"unknown key", {"-game", "nosuchgame"}, {}, 0, "log", "MODULE: unknown game key 'nosuchgame'"},
        {"missing disc root",
         {},
         {{"QVL_DISC_ROOT", missing}},
         2,
         "err",
         "MODULE: QVL_DISC_ROOT: the disc root " + missing + " is not a directory"},
        {"missing host root",
         {},
         {{"QVL_HOST_ROOT", missing}},
         2,
         "err",
         "MODULE: QVL_HOST_ROOT: the host root " + missing + " is not a directory"},
        {"Memory Stick root that cannot be made",
         {},
         {{"QVL_MS_ROOT", unmakeable}},
         2,
         "err",
         "MODULE: QVL_MS_ROOT: the Memory Stick root " + unmakeable + " cannot be made"},
    };
    const std::vector<std::string> modules = Modules();
    ASSERT_FALSE(modules.empty());
    int serial = 0;
    for (const std::string &module : modules) {
        ASSERT_TRUE(fs::exists(std::string(QVL_BINARY_DIR) + "/bin/" + module)) << module;
        for (const Case &c : cases) {
            const fs::path dir = base / (module + "-" + std::to_string(serial++));
            fs::create_directories(dir);
            const Result r = RunModule(module, c.arguments, c.environment, dir);
            std::string want = c.firstLine;
            want.replace(want.find("MODULE"), 6, module);
            const std::string &text = std::string(c.stream) == "out"   ? r.out
                                      : std::string(c.stream) == "err" ? r.err
                                                                       : r.log;
            // The log holds the module's start-up lines too: the message is the line that names the key.
            const std::string line = std::string(c.stream) == "log" ? LineWith(text, want) : FirstLine(text);
            EXPECT_EQ(r.status, c.status) << module << ", " << c.what << ":\n" << r.err << r.log;
            EXPECT_EQ(line.substr(0, want.size()), want) << module << ", " << c.what << ":\n" << text;
            if (c.status == 2) {
                EXPECT_EQ(r.log.find("presenter"), std::string::npos)
                    << module << ", " << c.what << ": started presenting before stopping";
            }
        }
    }
}

TEST(ModuleCommandLine, UsageNamesTheGameKeysAndTheEnvironment) {
    const fs::path dir = fs::temp_directory_path() / "usage";
    fs::create_directories(dir);
    struct Case {
        const char *module;
        const char *keys;
    };
    for (const Case &c : {Case{"QUELLMAW", "game keys: quellmaw"},
                          Case{"VOSH_FE", "game keys: none (this module serves no -game key)"}}) {
        const Result r = RunModule(c.module, {"--help"}, {}, dir);
        EXPECT_NE(r.out.find(std::string("\n") + c.keys + "\n"), std::string::npos) << r.out;
        for (const char *variable :
             {"QVL_DISC_ROOT", "QVL_HOST_ROOT", "QVL_MS_ROOT", "QVL_HEADLESS", "QVL_LOG"})
            EXPECT_NE(r.out.find(std::string("  ") + variable + " "), std::string::npos) << variable;
    }
    const Result r = RunModule("QUELLMAW", {"-game", "nosuchgame"}, {}, dir);
    EXPECT_NE(r.log.find("QUELLMAW: unknown game key 'nosuchgame'; valid keys: quellmaw\n"),
              std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("Selected Game nosuchgame"), std::string::npos) << "the key then takes its course";
}

// The keys a module's usage lists: the words after "game keys: " ("none ..." lists none).
std::set<std::string> UsageKeys(const std::string &usage) {
    const std::string prefix = "game keys: ";
    const std::string line = LineWith(usage, "\n" + prefix);
    std::set<std::string> keys;
    if (line.empty())
        return keys;
    const std::string list = line.substr(prefix.size());
    if (list.rfind("none", 0) == 0)
        return keys;
    std::stringstream words(list);
    for (std::string key; std::getline(words, key, ',');) {
        key.erase(0, key.find_first_not_of(' '));
        keys.insert(key);
    }
    return keys;
}

// The front end starts a game by its launch row (module, -game key): every module serves exactly the keys
// of its rows, so no launch from the wheel is reported as an unknown key. The stand-in QVLTEST plays any
// game and serves every row's key.
TEST(ModuleCommandLine, EveryModuleServesTheKeysOfItsLaunchRows) {
    const fs::path base = fs::temp_directory_path() / "launch-keys";
    fs::create_directories(base);
    int serial = 0;
    for (const std::string &module : Modules()) {
        std::set<std::string> rows;
        for (const sGameLaunchEntry *e = gGameLaunchTable; e->module; ++e)
            if (module == "QVLTEST" || module == e->module)
                rows.insert(e->key);
        const fs::path dir = base / (module + "-" + std::to_string(serial++));
        fs::create_directories(dir);
        const Result usage = RunModule(module, {"--help"}, {}, dir);
        ASSERT_NE(usage.out.find("\ngame keys: "), std::string::npos) << module << ":\n" << usage.out;
        EXPECT_EQ(UsageKeys(usage.out), rows) << module << ":\n" << LineWith(usage.out, "game keys: ");
        if (module == "QVLTEST")
            continue;
        for (const std::string &key : rows) {
            const fs::path run = base / (module + "-" + std::to_string(serial++));
            fs::create_directories(run);
            // The key is checked while the arguments are read: one frame is enough.
            const Result r = RunModule(module, {"-game", key}, {{"QVL_FRAME_LIMIT", "1"}}, run);
            EXPECT_EQ(r.status, 0) << module << " -game " << key << ":\n" << r.err << r.log;
            EXPECT_EQ(r.log.find("unknown game key"), std::string::npos)
                << module << " -game " << key << ": " << LineWith(r.log, "unknown game key");
        }
    }
}

// A frame limit that is not a count, and a script that never ends, stop the module at start-up with one
// line naming the variable and exit status 2, as an unusable root does.
TEST(ModuleCommandLine, UnusableFrameLimitOrScriptStopsTheModule) {
    const fs::path dir = fs::temp_directory_path() / "bad-options";
    fs::create_directories(dir);
    struct Case {
        std::map<std::string, std::string> environment;
        std::string firstLine;
    };
    const std::string limitHelp = "' is not a frame limit (a count of vertical blanks, or pN";
    const Case cases[] = {
        {{{"QVL_FRAME_LIMIT", "abc"}}, "QUELLMAW: QVL_FRAME_LIMIT: 'abc" + limitHelp},
        {{{"QVL_FRAME_LIMIT", "-1"}}, "QUELLMAW: QVL_FRAME_LIMIT: '-1" + limitHelp},
        {{{"QVL_FRAME_LIMIT", "p"}}, "QUELLMAW: QVL_FRAME_LIMIT: 'p" + limitHelp},
        {{{"QVL_FRAME_LIMIT", "20x"}}, "QUELLMAW: QVL_FRAME_LIMIT: '20x" + limitHelp},
        {{{"QVL_FRAME_LIMIT", "4294967296"}}, "QUELLMAW: QVL_FRAME_LIMIT: '4294967296" + limitHelp},
        {{{"QVL_SCRIPT", "/dev/zero"}},
         "QUELLMAW: QVL_SCRIPT: the input script /dev/zero is longer than 1048576 bytes"},
    };
    for (const Case &c : cases) {
        const Result r = RunModule("QUELLMAW", {}, c.environment, dir);
        EXPECT_EQ(r.status, 2) << c.firstLine << "\n" << r.log;
        EXPECT_EQ(FirstLine(r.err).substr(0, c.firstLine.size()), c.firstLine) << r.err;
        EXPECT_EQ(r.log.find("presenter"), std::string::npos) << "started presenting before stopping";
    }
    // The forms that are meant still run: a count, a presented-frame count, a short script.
    std::ofstream(dir / "script") << "[QUELLMAW]\n5 tap START\n";
    for (const auto &environment :
         {std::map<std::string, std::string>{{"QVL_FRAME_LIMIT", "p3"}},
          std::map<std::string, std::string>{{"QVL_SCRIPT", (dir / "script").string()}}}) {
        const Result r = RunModule("QUELLMAW", {}, environment, dir);
        EXPECT_EQ(r.status, 0) << r.err << r.log;
        if (environment.count("QVL_SCRIPT")) {
            EXPECT_NE(r.log.find(": 2 events for QUELLMAW"), std::string::npos) << r.log;
        }
    }
}

// The host root (by default the disc root) finds the disc's upper-case names when a module asks in its own
// spelling ("classic\\MAW.sr" for MAW.SR).
TEST(ModuleCommandLine, HostMediaFindsTheDiscsArchives) {
    const fs::path dir = fs::temp_directory_path() / "host-media";
    fs::create_directories(dir);
    const Result r = RunModule("QUELLMAW", {"-host0", "-game", "quellmaw"}, {{"QVL_DEBUG", "1"}}, dir);
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("running with host"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("no such file"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("MAW.sr: "), std::string::npos) << r.log;
}

TEST(ModuleCommandLine, MissingMemoryStickRootIsMade) {
    const fs::path dir = fs::temp_directory_path() / "ms-made";
    fs::create_directories(dir);
    const fs::path ms = dir / "deeper" / "ms0";
    const Result r = RunModule("QUELLMAW", {}, {{"QVL_MS_ROOT", ms.string()}}, dir);
    EXPECT_EQ(r.status, 0) << r.err << r.log;
    EXPECT_TRUE(fs::is_directory(ms));
}

} // namespace
