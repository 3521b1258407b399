// Damaged data in real processes: a game whose archive is cut short shows its error and hands the player
// back to the wheel with the block it came with; KELVISH without its whole program and the front end with
// a damaged archive show their error screens and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "GfxTestSupport.h"
#include "framework/state/PersistentData.h"
#include "testkit/common/ArchiveWriter.h"
#include "tests/framework/testmodule/ModuleProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kDisc = std::string(QVL_BINARY_DIR) + "/disc";

// A copy of the demo disc (links to its files) in `dir` whose archive `archive` is `bytes`.
std::string discWith(const std::string &dir, const std::string &archive, const std::vector<uint8_t> &bytes) {
    const fs::path root = fs::path(dir) / "disc";
    for (const auto &entry : fs::recursive_directory_iterator(kDisc)) {
        const fs::path to = root / fs::relative(entry.path(), kDisc);
        if (entry.is_directory())
            fs::create_directories(to);
        else if (entry.path().filename() != archive)
            fs::create_symlink(entry.path(), to);
    }
    testkit::writeFile((root / "classic" / archive).string(), bytes);
    return root.string();
}

// The demo archive with `member` moved to the end and the file cut `cut` bytes short, as a copy that
// stopped early leaves it: the member runs past the end of the file.
std::vector<uint8_t> cutShort(const std::string &archive, const std::string &member, size_t cut) {
    std::vector<testkit::SrEntrySpec> entries;
    std::string error;
    EXPECT_TRUE(testkit::checkSrArchive(testkit::readFile(kDisc + "/classic/" + archive), &entries, &error))
        << error;
    std::stable_partition(entries.begin(), entries.end(),
                          [&](const testkit::SrEntrySpec &e) { return e.name != member; });
    EXPECT_EQ(entries.back().name, member);
    std::vector<uint8_t> bytes = testkit::buildSrArchive(entries);
    bytes.resize(bytes.size() - cut);
    return bytes;
}

std::map<std::string, std::string> environment(const std::string &dir, const std::string &disc,
                                               const std::string &frames) {
    return {{"QVL_DISC_ROOT", disc},
            {"QVL_MS_ROOT", dir + "/ms"},
            {"QVL_LOG_DIR", dir + "/log"},
            {"QVL_FRAME_LIMIT", frames},
            {"QVL_DEBUG", "1"},
            {"QVL_CAPTURE_DIR", dir},
            {"QVL_CAPTURE_FRAMES", "p60"},
            {"QVL_LAUNCH_CAPTURE", dir + "/launch"}};
}

// The block an argument area carries (empty when it carries none).
std::vector<uint8_t> blockOf(const std::vector<uint8_t> &area) {
    const size_t at = crossLaunchBlockData(area);
    if (at == 0 || at + pd::kBlockSize > area.size())
        return {};
    return std::vector<uint8_t>(area.begin() + long(at), area.begin() + long(at + pd::kBlockSize));
}

// How many pixels of the picture are the error screen's red text.
int redPixels(const std::string &png) {
    gfxtest::Picture picture;
    int width = 0, height = 0;
    if (!gfxtest::readPng(png, picture, width, height))
        return -1;
    return int(std::count_if(picture.begin(), picture.end(), [](uint32_t p) {
        const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        return r > 0xC0 && g < 0x40 && b < 0x40;
    }));
}

} // namespace

// The wheel launches QUELLMAW; its archive was cut short inside the program member. The module shows the
// error naming archive and member, then hands the block back to the front end unchanged but for the
// returning flag, and the front end opens the wheel on QUELLMAW.
TEST(DamagedData, AGameWithATruncatedArchiveHandsBackToTheWheelOnItsGame) {
    const std::string dir = makeTempDir("damaged-handover");
    const std::string disc = discWith(dir, "MAW.SR", cutShort("MAW.SR", "game1.inf", 1000));

    // The front end's launch of QUELLMAW (captured, not run).
    std::ofstream(dir + "/script")
        << "[VOSH_FE]\n700 tap START\n+40 tap UP\n+20 tap UP\n+20 tap UP\n+30 tap CROSS\n";
    auto env = environment(dir, disc, "900");
    env["QVL_SCRIPT"] = dir + "/script";
    ModuleRun fe = runModule(binDirectory() + "/VOSH_FE", env);
    ASSERT_EQ(fe.exitCode, 0) << fe.log;
    const std::vector<uint8_t> toGame = capturedLaunchArea(dir + "/launch");
    ASSERT_FALSE(blockOf(toGame).empty()) << fe.log;
    fs::remove(dir + "/launch");

    ModuleRun game = runModule(binDirectory() + "/QUELLMAW", environment(dir, disc, "600"), toGame);
    EXPECT_EQ(game.exitCode, 0) << "the launch of the front end was captured\n" << game.log;
    EXPECT_NE(game.log.find("srOpenArchive: MAW.sr: 1 entry runs past the end of the file"),
              std::string::npos)
        << game.log;
    EXPECT_NE(game.log.find("MAW.sr: the program image game1.inf is missing or shorter than 28688 bytes"),
              std::string::npos)
        << game.log;
    EXPECT_GT(redPixels(dir + "/QUELLMAW-p000060.png"), 100) << "the error is on the screen";
    std::vector<uint8_t> back = capturedLaunchArea(dir + "/launch");
    std::vector<uint8_t> sent = blockOf(toGame), returned = blockOf(back);
    ASSERT_EQ(returned.size(), sent.size()) << game.log;
    EXPECT_EQ(pd::ReadU32(returned.data() + pd::kHandOverFlagsOffset) & pd::kHandOverReturning,
              pd::kHandOverReturning);
    pd::WriteU32(returned.data() + pd::kHandOverFlagsOffset,
                 pd::ReadU32(sent.data() + pd::kHandOverFlagsOffset));
    for (int i = 0; i < pd::kLaunchAreaSize; ++i) // cleared by every hand-over
        returned[size_t(pd::kLaunchAreaOffset + i)] = sent[size_t(pd::kLaunchAreaOffset + i)];
    EXPECT_TRUE(returned == sent) << "settings, maps and scores come back as they went";

    fs::remove(dir + "/launch");
    ModuleRun wheel = runModule(binDirectory() + "/VOSH_FE", environment(dir, disc, "120"), back);
    EXPECT_EQ(wheel.exitCode, 0) << wheel.log;
    EXPECT_NE(wheel.log.find("back from a game: the main menu opens on game 6"), std::string::npos)
        << wheel.log;
    EXPECT_EQ(wheel.log.find("X-Launch block rejected"), std::string::npos) << wheel.log;
}

// Started by hand (no block), a module with damaged data has no menu to go back to: it shows its error
// screen and ends with status 1.
TEST(DamagedData, KelvishAndTheFrontEndShowTheirErrorScreenAndEnd) {
    struct Case {
        const char *module;
        std::vector<std::string> arguments;
        const char *archive;
        std::vector<uint8_t> bytes;
        const char *message;
    };
    // The program one byte short; no program at all; the legal notice's picture one byte short; an archive
    // whose header cannot be read.
    const Case cases[] = {
        {"KELVISH",
         {"-game", "sg1"},
         "SG1.SR",
         cutShort("SG1.SR", "sg1.rom", 1),
         "sg1.sr: the program image sg1.rom is missing or shorter than 1048576 bytes"},
        {"KELVISH",
         {"-game", "sg1"},
         "SG1.SR",
         testkit::buildSrArchive({{"title.ia", {1, 2, 3}}}),
         "sg1.sr: the program image sg1.rom is missing or shorter than 1048576 bytes"},
        {"VOSH_FE",
         {},
         "FE.SR",
         cutShort("FE.SR", "orsolan_legal_uk.ia", 1),
         "fe.sr: orsolan_legal_uk.ia is missing or damaged"},
        {"VOSH_FE",
         {},
         "FE.SR",
         {'2', ' ', '6', '4'},
         "fe.sr: the front end's archive is missing or cannot be read"},
    };
    int serial = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const std::string dir = makeTempDir("damaged-" + std::to_string(serial++));
        const std::string disc = discWith(dir, c.archive, c.bytes);
        ModuleRun run =
            runModule(binDirectory() + "/" + c.module, environment(dir, disc, "600"), {}, c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.log;
        EXPECT_NE(run.log.find(std::string(c.message) + "\n"), std::string::npos) << run.log;
        EXPECT_GT(redPixels(dir + "/" + c.module + "-p000060.png"), 100) << "the error is on the screen";
        EXPECT_FALSE(fs::exists(dir + "/launch")) << "a module started by hand launches nothing";
    }
}
