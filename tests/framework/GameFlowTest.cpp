// The game's start, pause and exit on the stand-in module QVLTEST, headless, driven by input scripts:
// loading screen and "Press START button", the pause menu with the controls menu and the exit
// confirmation, the autosave and the hand-over back to a stand-in front end; the unplugged-controller
// menu; golden frames of the loading screen and the pause menu.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/test_framework_gameflow
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/state/CrossLaunchBlock.h"
#include "framework/state/PersistentData.h"
#include "tests/framework/testmodule/ModuleProcess.h"

namespace {

const std::string kModule = binDirectory() + "/QVLTEST";
const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/framework/golden";
constexpr int kUlthane = 7;

void writeText(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The argument area the front end hands to a game module: "-game KEY -clb" (ulth unless said) and a block
// that says the module was launched by the front end, with labels for the loading screen and autosave on.
std::vector<uint8_t> launchArea(const std::string &key = "ulth", int game = kUlthane) {
    const std::string strings =
        std::string("-dvd") + '\0' + "-game" + '\0' + key + '\0' + "-clb" + '\0' + '\0';
    std::vector<uint8_t> area(strings.begin(), strings.end());
    cCrossLaunchBlock block(pd::kBlockSize);
    block.ZeroAllData();
    uint8_t *d = block.GetData();
    pd::WriteU32(d + pd::kDataVersionOffset, pd::kDataVersion);
    pd::WriteU32(d + pd::kEndMarkOffset, pd::kEndMark);
    pd::WriteU32(d + pd::kHandOverFlagsOffset, pd::kHandOverFromFrontEnd);
    pd::WriteU32(d + pd::kCurrentGameOffset, uint32_t(game));
    pd::WriteU32(d + pd::kAutosaveOffset, 1);
    uint8_t *settings = d + pd::kSettingsOffset + pd::kSettingsRecordSize * game;
    settings[0] = uint8_t(game);
    settings[1] = 3;
    settings[2] = 1;
    const char *labels[] = {"Jump", "Fire", "Not Used", "Bomb", "Start", "EMPTY", "Left", "Right"};
    for (int b = 0; b < 8; ++b)
        std::snprintf(reinterpret_cast<char *>(d + pd::kButtonLabelsOffset + pd::kButtonLabelSize * b), 32,
                      "%s", labels[b]);
    std::memcpy(d + pd::kLaunchAreaOffset, key.data(), std::min<size_t>(key.size(), 7));
    std::vector<uint8_t> bytes(block.GetBufferSize());
    block.WriteTo(bytes.data());
    area.insert(area.end(), bytes.begin(), bytes.end());
    area.push_back(0);
    area.push_back(0);
    return area;
}

std::string capture(const std::string &dir, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "/QVLTEST-%06d.png", frame);
    return readFile(dir + name);
}

void expectGolden(const std::string &png, const std::string &golden, const std::string &dir) {
    ASSERT_FALSE(png.empty()) << "no capture in " << dir;
    if (updatingGoldens()) {
        writeText(kGoldenDir + "/" + golden, png);
        return;
    }
    EXPECT_EQ(png, readFile(kGoldenDir + "/" + golden)) << golden << ": capture in " << dir;
}

} // namespace

// START ends the prompt, START pauses, DOWN and CROSS open the controls, RIGHT picks the next
// configuration, CROSS keeps it, DOWN and CROSS ask to exit, DOWN and CROSS say yes: the module
// autosaves and starts the front end with "-clb" and the returned block.
TEST(GameFlow, PauseControlsExitAutosaveAndReturnToTheFrontEnd) {
    std::string dir = makeTempDir("flow");
    std::filesystem::create_directories(dir + "/bin");
    std::filesystem::create_symlink(kModule, dir + "/bin/VOSH_FE");
    writeText(dir + "/script", "[QVLTEST#1]\n"
                               "60 tap START\n"
                               "120 tap START\n"
                               "160 tap DOWN\n"
                               "180 tap CROSS\n"
                               "210 tap RIGHT\n"
                               "230 tap CROSS\n"
                               "270 tap DOWN\n"
                               "290 tap CROSS\n"
                               "320 tap DOWN\n"
                               "340 tap CROSS\n");
    ModuleRun run = runModule(kModule,
                              {{"QVL_FRAME_LIMIT", "600"},
                               {"QVL_SCRIPT", dir + "/script"},
                               {"QVL_BIN_DIR", dir + "/bin"},
                               {"QVL_DISC_ROOT", dir}, // the stand-in reads no disc; the folder must exist
                               {"QVL_MS_ROOT", dir + "/ms0"},
                               {"QVL_MS_FREE_BYTES", "100000000"},
                               {"QVL_TEST_ACTIVE_PLAYERS", "1"},
                               {"QVL_TEST_AREA_OUT", dir + "/received"},
                               {"QVL_DEBUG", "1"}},
                              launchArea());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string &log = run.log;
    EXPECT_NE(log.find("start pressed."), std::string::npos) << log;
    EXPECT_GE(countOf(log, "game paused."), 1u);
    EXPECT_NE(log.find("save data: autosave finished with result 0"), std::string::npos) << log;
    EXPECT_NE(log.find("load exec disc0:/PSP_GAME/USRDIR/VOSH_FE.prx"), std::string::npos);
    EXPECT_LT(log.find("save data: autosave"), log.find("load exec disc0:/PSP_GAME/USRDIR/VOSH_FE.prx"));

    // What the front end received: its media argument, "-clb", the extra NUL and the block.
    std::vector<uint8_t> area = readBytes(dir + "/received");
    const char strings[] = "-dvd\0-clb\0";
    ASSERT_GT(area.size(), sizeof strings + 26368);
    ASSERT_EQ(std::memcmp(area.data(), strings, sizeof strings), 0);
    cCrossLaunchBlock block(pd::kBlockSize);
    ASSERT_TRUE(block.ReadFrom(area.data() + sizeof strings, area.size() - sizeof strings));
    ASSERT_TRUE(block.IsValid());
    const uint8_t *d = block.GetData();
    EXPECT_EQ(pd::ReadU32(d + pd::kHandOverFlagsOffset), pd::kHandOverFromFrontEnd | pd::kHandOverReturning);
    EXPECT_EQ(int32_t(pd::ReadU32(d + pd::kCurrentGameOffset)), kUlthane);
    for (int i = 0; i < pd::kLaunchAreaSize; ++i)
        ASSERT_EQ(d[pd::kLaunchAreaOffset + i], 0) << "launch area byte " << i;
    const uint8_t *settings = d + pd::kSettingsOffset + pd::kSettingsRecordSize * kUlthane;
    EXPECT_EQ(settings[pd::kSettingsPortConfig], 1) << "the controls menu chose Custom 1 for player 1";

    // The autosave holds the saved part of that block.
    std::vector<uint8_t> saved = readBytes(dir + "/ms0/PSP/SAVEDATA/ZQPA90417BEEF/QVLPSP.DAT");
    ASSERT_EQ(saved.size(), 26176u);
    EXPECT_EQ(std::memcmp(saved.data(), d, pd::kSavedSize), 0);
}

// Entered from the front end, a game on a timed loop (Dravenhall's) says in the log that the "Press START"
// prompt comes; one on the frame-skip loop (Ulthane's) shows the prompt without that line.
TEST(GameFlow, TimedLoopsAnnounceThePressStartPrompt) {
    const std::string announcement = "Entering WAIT FOR PRESS START CAUSE I'm ZEBULO FARNE!\n";
    struct Case {
        const char *key;
        int game;
        bool announced;
    } cases[] = {{"drav", 10, true}, {"ulth", kUlthane, false}};
    for (const Case &c : cases) {
        std::string dir = makeTempDir("press-start");
        writeText(dir + "/script", "[QVLTEST#1]\n40 tap START\n");
        ModuleRun run = runModule(kModule,
                                  {{"QVL_FRAME_LIMIT", "80"},
                                   {"QVL_SCRIPT", dir + "/script"},
                                   {"QVL_DISC_ROOT", dir},
                                   {"QVL_MS_ROOT", dir + "/ms0"},
                                   {"QVL_DEBUG", "1"}},
                                  launchArea(c.key, c.game));
        ASSERT_EQ(run.exitCode, 0) << c.key << ":\n" << run.log;
        const size_t started = run.log.find("start pressed.");
        ASSERT_NE(started, std::string::npos) << c.key << ":\n" << run.log;
        const size_t line = run.log.find(announcement);
        EXPECT_EQ(line != std::string::npos, c.announced) << c.key << ":\n" << run.log;
        if (c.announced) {
            EXPECT_LT(line, started) << c.key;
        }
    }
}

// Autosave off: straight to the hand-over after the game's exit.
TEST(GameFlow, WithoutAutosaveTheExitHandsOverAtOnce) {
    std::string dir = makeTempDir("noautosave");
    std::filesystem::create_directories(dir + "/bin");
    std::filesystem::create_symlink(kModule, dir + "/bin/VOSH_FE");
    std::vector<uint8_t> area = launchArea();
    // Autosave word off (inside the block, after the 8-byte header); the header's checksum follows the data.
    cCrossLaunchBlock block(pd::kBlockSize);
    const size_t blockAt =
        std::strlen("-dvd") + std::strlen("-game") + std::strlen("ulth") + std::strlen("-clb") + 5;
    ASSERT_TRUE(block.ReadFrom(area.data() + blockAt, area.size() - blockAt));
    pd::WriteU32(block.GetData() + pd::kAutosaveOffset, 0);
    block.WriteTo(area.data() + blockAt);
    writeText(dir + "/script", "[*]\n60 tap START\n120 tap START\n160 tap DOWN\n180 tap DOWN\n200 tap CROSS\n"
                               "240 tap DOWN\n260 tap CROSS\n");
    ModuleRun run = runModule(kModule,
                              {{"QVL_FRAME_LIMIT", "400"},
                               {"QVL_SCRIPT", dir + "/script"},
                               {"QVL_MS_ROOT", dir + "/ms0"},
                               {"QVL_BIN_DIR", dir + "/bin"},
                               {"QVL_DISC_ROOT", dir}, // the stand-in reads no disc; the folder must exist
                               {"QVL_TEST_ACTIVE_PLAYERS", "1"},
                               {"QVL_LAUNCH_CAPTURE", dir + "/capture"}},
                              area);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("save data: autosave"), std::string::npos) << run.log;
    std::string capture = readFile(dir + "/capture");
    EXPECT_EQ(capture.substr(0, 8), "VOSH_FE\n") << run.log;
    EXPECT_FALSE(std::filesystem::exists(dir + "/ms0/PSP/SAVEDATA/ZQPA90417BEEF/QVLPSP.DAT"));
}

// A card the autosave at the exit cannot write, made for real in a private mount namespace (file modes do
// not stop the root user the tests run as): write-protected, a read-only bind mount; full, a small
// tmpfs filled up after the old entry was put on it. The player reads why the save failed before the
// module hands over, and the old entry is left as it was.
TEST(GameFlow, AnAutosaveOnACardItCannotWriteIsToldAndKeepsTheOldSave) {
    struct Case {
        const char *card;
        const char *mount;
        const char *message;
    } cases[] = {
        {"write-protected", "mount --bind \"$ms\" \"$ms\" && mount -o remount,bind,ro \"$ms\"",
         "message dialog: \"The Memory Stick\xE2\x84\xA2 is write-protected. Nothing on it was changed.\""},
        {"full",
         "mount -t tmpfs -o size=256k qvl-card \"$ms\" && cp -a \"$old/.\" \"$ms/\" && "
         "{ cat /dev/zero > \"$ms/filler\" 2>/dev/null; true; }",
         "message dialog: \"There is insufficient space on the Memory Stick\xE2\x84\xA2. At least 128KB is "
         "needed to save this game data. \""},
    };
    const std::string entry = "/PSP/SAVEDATA/ZQPA90417BEEF/";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card);
        std::string dir = makeTempDir("badcard");
        std::filesystem::create_directories(dir + "/bin");
        std::filesystem::create_symlink(kModule, dir + "/bin/VOSH_FE");
        std::filesystem::create_directories(dir + "/old" + entry);
        std::vector<uint8_t> oldData(26176);
        for (size_t i = 0; i < oldData.size(); ++i)
            oldData[i] = uint8_t(i * 7);
        std::ofstream(dir + "/old" + entry + "QVLPSP.DAT", std::ios::binary)
            .write(reinterpret_cast<const char *>(oldData.data()), std::streamsize(oldData.size()));
        writeText(dir + "/old" + entry + "ICON0.PNG", "an older icon");
        writeText(dir + "/old" + entry + "PARAM.TXT", "TITLE=an older save\n");
        std::filesystem::create_directories(dir + "/ms0");
        std::filesystem::copy(dir + "/old", dir + "/ms0", std::filesystem::copy_options::recursive);
        // Exit through the pause menu with autosave on; the message is answered as soon as it shows.
        writeText(dir + "/script", "[QVLTEST#1]\n60 tap START\n120 tap START\n160 tap DOWN\n180 tap DOWN\n"
                                   "200 tap CROSS\n240 tap DOWN\n260 tap CROSS\n262 dialog ok\n");
        // The module runs inside the namespace; what it left on the card is copied out afterwards.
        writeText(dir + "/run.sh", std::string("ms=\"$QVL_MS_ROOT\"; old=\"$1\"\n") + "{ " + c.mount +
                                       "; } || exit 77\n"
                                       "\"$2\"; status=$?\n"
                                       "cp -a \"$ms/PSP\" \"$3/\" || exit 78\n"
                                       "exit $status\n");
        std::filesystem::create_directories(dir + "/after");
        ModuleRun run = runModule("/usr/bin/unshare",
                                  {{"QVL_FRAME_LIMIT", "500"},
                                   {"QVL_SCRIPT", dir + "/script"},
                                   {"QVL_MS_ROOT", dir + "/ms0"},
                                   {"QVL_BIN_DIR", dir + "/bin"},
                                   {"QVL_DISC_ROOT", dir},
                                   {"QVL_TEST_ACTIVE_PLAYERS", "1"},
                                   {"QVL_DEBUG", "1"}},
                                  launchArea(),
                                  {"-m", "/bin/sh", dir + "/run.sh", dir + "/old", kModule, dir + "/after"});
        if (run.exitCode == 77 || run.exitCode == 127)
            GTEST_SKIP() << "no private mount namespace here";
        ASSERT_EQ(run.exitCode, 0) << run.log;
        const std::string &log = run.log;
        size_t told = log.find(c.message);
        ASSERT_NE(told, std::string::npos) << log;
        size_t answered = log.find("message dialog: answered", told);
        size_t handOver = log.find("load exec disc0:/PSP_GAME/USRDIR/VOSH_FE.prx");
        EXPECT_NE(answered, std::string::npos);
        EXPECT_NE(handOver, std::string::npos);
        EXPECT_LT(answered, handOver) << "the message closes before the module is left";
        EXPECT_EQ(readBytes(dir + "/after" + entry + "QVLPSP.DAT"), oldData);
        EXPECT_EQ(readFile(dir + "/after" + entry + "ICON0.PNG"), "an older icon");
        EXPECT_EQ(readFile(dir + "/after" + entry + "PARAM.TXT"), "TITLE=an older save\n");
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(dir + "/after" + entry))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"ICON0.PNG", "PARAM.TXT", "QVLPSP.DAT"}))
            << "nothing new is left on the card";
    }
}

// Pulling the controller out while player 1 plays pauses the game under the unplugged-controller menu;
// putting it back closes the menu and the game runs on.
TEST(GameFlow, UnpluggedControllerMenuFollowsThePad) {
    std::string dir = makeTempDir("unplug");
    writeText(dir + "/script", "[*]\n60 unplug\n120 plug\n");
    ModuleRun run = runModule(kModule,
                              {{"QVL_FRAME_LIMIT", "200"},
                               {"QVL_SCRIPT", dir + "/script"},
                               {"QVL_TEST_ACTIVE_PLAYERS", "1"},
                               {"QVL_TEST_STATS", dir + "/stats"},
                               {"QVL_DEBUG", "1"}},
                              {}, {"-game", "ulth"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    size_t paused = run.log.find("game paused.");
    ASSERT_NE(paused, std::string::npos) << run.log;
    EXPECT_NE(run.log.find("game unpaused.", paused), std::string::npos) << run.log;
    std::istringstream stats(readFile(dir + "/stats"));
    std::string kind, number, time;
    int during = 0, after = 0;
    while (stats >> kind >> number >> time) {
        if (kind != "update")
            continue;
        double vblank = double(std::stoull(time.substr(2))) / (50000.0 / 3.0);
        if (vblank > 64 && vblank < 120)
            ++during;
        if (vblank > 150)
            ++after;
    }
    EXPECT_EQ(during, 0);
    EXPECT_GT(after, 30);
}

TEST(GameFlow, GoldenFramesOfTheLoadingScreenAndThePauseMenu) {
    std::string dir = makeTempDir("flowgolden");
    writeText(dir + "/script", "[*]\n60 tap START\n120 tap START\n");
    ModuleRun run = runModule(kModule,
                              {{"QVL_FRAME_LIMIT", "160"},
                               {"QVL_SCRIPT", dir + "/script"},
                               {"QVL_MS_ROOT", dir + "/ms0"},
                               {"QVL_TEST_ACTIVE_PLAYERS", "1"},
                               {"QVL_CAPTURE_DIR", dir},
                               {"QVL_CAPTURE_FRAMES", "30,150"}},
                              launchArea());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    expectGolden(capture(dir, 30), "loading_screen.png", dir);
    expectGolden(capture(dir, 150), "pause_menu.png", dir);
}
