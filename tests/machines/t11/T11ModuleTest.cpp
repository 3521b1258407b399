// Brisko and DELVIK end to end on the demo disc, headless with scripted pads: the program's mailbox
// (self-test, frame and slice interrupts, the bank signature, the sound board's reply), its sound calls and
// the frame hashes over 600 frames against the goldens; the board's tables in the caller's block after an
// exit once the scores were loaded, and not after an earlier exit; a disc without the program images; the
// pause menu over the game's picture after a hand-over. Remake the goldens with:
// QVL_UPDATE_GOLDENS=1 build/tests/t11_module_test
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/state/PersistentData.h"
#include "framework/state/PersistentDataManager.h"
#include "testkit/common/ArchiveWriter.h"
#include "tests/framework/testmodule/CapturedBlock.h"
#include "tests/framework/testmodule/ModuleGoldens.h"
#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/host/GfxTestSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/machines/t11/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";

struct Module {
    const char *executable;
    const char *key;
    const char *archive;
    const char *program; // the fixed program image's member
    int frontEndIndex;
    uint32_t topScore; // the board's default first entry of table 0
    const char *topName;
    const char *probeReply; // the substitute's answer to the program's probe command
    // Emulated frames per displayed one, in tenths: six in five at 60 Hz; DELVIK's longer frames leave the
    // frame-skip loop fewer rendered frames to pace.
    int minPacing;
    // Bytes 3-6 of the game's settings record in a handed-over block, and the option word the program then
    // reads back from the sound board (only the low byte where the board reports no more).
    uint8_t settings[4];
    const char *optionWord;
};

const Module kModules[] = {
    // Brisko: 12,000 tickets (index 3), start tickets 2 (-> 2), timer 1, continues 3 (-> 3).
    {"Brisko", "Brisko", "BRISKO.SR", "fixedcpu.brs", 9, 20000, "ONE", "00", 12, {3, 2, 1, 3}, "0237"},
    // DELVIK: 5 lives, a bonus at 20,000, difficulty 3, each the fourth of its list.
    {"DELVIK", "delvik", "DELVI.SR", "fixedcpu.dlv", 0, 4900, nullptr, "7b", 10, {3, 3, 3, 0}, "003f"},
};

// The words of the last mailbox line: frame, status, frame and slice interrupts, input, buttons, sprite X
// and Y, bank signature, reply (hexadecimal where the line has it).
std::vector<std::string> lastMailbox(const std::string &log) {
    const std::string lines = linesStartingWith(log, "T11 frame ");
    const size_t at = lines.rfind("T11 frame ");
    std::vector<std::string> words;
    if (at == std::string::npos)
        return words;
    std::istringstream in(lines.substr(at + 10));
    for (std::string w; in >> w;)
        if (w != "mail")
            words.push_back(w);
    return words;
}

class T11Module : public ::testing::TestWithParam<Module> {
protected:
    // The script's section is the module's name.
    std::map<std::string, std::string> Environment(const std::string &script, const std::string &frames) {
        return box.Environment(script, frames);
    }
    ModuleRun Run(const std::map<std::string, std::string> &env) {
        return runModule(dir + "/bin/" + GetParam().executable, env, {}, {"-game", GetParam().key});
    }
    // The persistent block the module handed to the front end at its exit.
    bool ExitBlock(cPersistentDataManager &store) { return loadCapturedBlock(dir + "/launch", store); }
    ModuleRun RunWithArea(const std::map<std::string, std::string> &env, const std::vector<uint8_t> &area) {
        return runModule(dir + "/bin/" + GetParam().executable, env, area);
    }
    // The area the module handed to the front end at its exit, as the front end hands it back for this
    // game: "-game KEY" put back before "-clb".
    std::vector<uint8_t> CapturedArea() {
        return withGameKey(capturedLaunchArea(dir + "/launch"), GetParam().key);
    }
    ModuleSandbox box{GetParam().executable, GetParam().key};
    const std::string &dir = box.dir;
};

// Every entry of a game's tables as "table entry score+flags name" lines.
std::string TablesOf(cPersistentDataManager &store, int game) {
    std::string out;
    for (int t = 0; t < store.GetHighScoreTableCount(game); ++t)
        for (int e = 0; e < store.GetHighScoreEntryCount(game); ++e) {
            char *name = nullptr;
            uint32_t score = 0, flags = 0;
            store.GetHighScore(game, t, &name, e, &score, -1, &flags);
            out += std::to_string(t) + " " + std::to_string(e) + " " + std::to_string(score | flags) + " " +
                   (name ? std::string(name, 3) : "") + "\n";
        }
    return out;
}

// The stick turns the skater; the buttons kick, jump and start.
const char kPlay[] = "100 press LEFT\n130 release LEFT\n150 tap CROSS\n200 press UP RIGHT\n240 release ALL\n"
                     "300 tap CROSS\n400 tap SQUARE\n";
// Pause menu -> EXIT GAME -> YES.
const char kExitMenu[] =
    "tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";

TEST_P(T11Module, SixHundredFramesMatchTheGolden) {
    auto env = Environment(kPlay, "600");
    env["QVL_FRAME_LOG"] = dir + "/frames.log";
    env["QVL_WAV"] = dir + "/sound.wav";
    ModuleRun run = Run(env);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string frames = readFile(dir + "/frames.log");
    const std::vector<std::string> hashes = frameHashes(frames);
    ASSERT_EQ(hashes.size(), 600u);
    // The first four frames draw nothing; the program's picture follows.
    EXPECT_EQ(std::count(hashes.begin(), hashes.begin() + 4, hashes[0]), 4);
    EXPECT_NE(hashes[100], hashes[0]);

    const std::vector<std::string> mail = lastMailbox(run.log);
    ASSERT_EQ(mail.size(), 11u) << run.log;
    EXPECT_EQ(mail[1], "5a5a"); // the self-test passed
    // At most six emulated frames per five displayed, seven slices a frame.
    const long updates = std::stol(mail[0]);
    const long frameInterrupts = std::stol(mail[2]);
    EXPECT_GE(frameInterrupts, updates * GetParam().minPacing / 10 - 8);
    EXPECT_LE(frameInterrupts, updates * 6 / 5);
    EXPECT_GE(std::stol(mail[3]), 7 * frameInterrupts - 7);
    EXPECT_EQ(mail[8], "b005"); // paged bank 5's signature
    EXPECT_EQ(mail[9], GetParam().probeReply);
    const std::string lines = linesStartingWith(run.log, "T11 ");
    EXPECT_NE(lines.find("T11 sound call "), std::string::npos);
    // The program's sound calls, rendered through the null sink: the samples reach the output.
    const std::string wav = readFile(dir + "/sound.wav");
    ASSERT_GT(wav.size(), 44u + 44100u * 4u);
    EXPECT_GT(sampleChanges(wav), 1000u);
    const std::string tag = GetParam().key;
    if (rewriteOrMatchGoldens(
            kGoldenDir,
            {{tag + ".log", lines}, {tag + ".framelog", frames}, {tag + ".soundhash", soundHash(wav)}}, dir))
        GTEST_SKIP() << "goldens rewritten";
}

TEST_P(T11Module, ExitAfterTheScoreLoadHandsTheBoardsTablesToTheCaller) {
    ModuleRun run = Run(Environment("200 " + std::string(kExitMenu), "600"));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    cPersistentDataManager store;
    ASSERT_TRUE(ExitBlock(store)) << run.log;
    char *name = nullptr;
    uint32_t score = 0;
    store.GetHighScore(GetParam().frontEndIndex, 0, &name, 0, &score, -1);
    EXPECT_EQ(score, GetParam().topScore);
    if (GetParam().topName) {
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name, 3), GetParam().topName);
    }
}

TEST_P(T11Module, AnEarlierExitLeavesTheStoredTables) {
    // The menu opens at frame 10, so the game has run far fewer than the 91 frames of the score load.
    ModuleRun run = Run(Environment("10 " + std::string(kExitMenu), "600"));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    cPersistentDataManager store;
    ASSERT_TRUE(ExitBlock(store)) << run.log;
    uint32_t score = 0;
    store.GetHighScore(GetParam().frontEndIndex, 0, nullptr, 0, &score, -1);
    EXPECT_NE(score, GetParam().topScore);
}

TEST_P(T11Module, AMissingProgramStopsWithTheFatalErrorScreen) {
    const std::string disc = makeTempDir(std::string(GetParam().key) + "-disc");
    fs::create_directories(disc + "/classic");
    fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
    testkit::writeSrArchive(disc + "/classic/" + GetParam().archive,
                            {{"anrom.brs", std::vector<uint8_t>(100, 0)}});
    auto env = Environment("", "300");
    env["QVL_DISC_ROOT"] = disc;
    ModuleRun run = Run(env);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.log.find(std::string(GetParam().program) + " is missing or short"), std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("T11 frame"), std::string::npos);
}

// Started as the front end starts a game, with a block holding stored tables: the entries reach the board
// at the score load (a score-0 entry keeps the board's default) and come back at the exit; an exit before
// the load hands the stored tables back byte for byte.
TEST_P(T11Module, HandedOverTablesReachTheBoardAndAnEarlyExitKeepsThem) {
    ModuleRun first = Run(Environment("200 " + std::string(kExitMenu), "600"));
    ASSERT_EQ(first.exitCode, 0) << first.log;
    std::vector<uint8_t> area = CapturedArea();
    cPersistentDataManager store;
    ASSERT_TRUE(readCrossLaunchBlock(area, store)) << first.log;
    const int game = GetParam().frontEndIndex;
    uint32_t scores[5] = {};
    char *name = nullptr;
    for (int e = 0; e < 5; ++e)
        ASSERT_EQ(store.GetHighScore(game, 0, &name, e, &scores[e], -1), 1);
    ASSERT_GT(scores[1], scores[2] + 1);
    ASSERT_EQ(store.SetHighScore(game, 0, "HND", 2, scores[2] + 1, -1), 1);
    ASSERT_EQ(store.SetHighScore(game, 0, "ZZZ", 4, 0, -1), 1);
    writeCrossLaunchBlock(area, store);
    const std::string handed = TablesOf(store, game);

    fs::remove(dir + "/launch");
    ModuleRun second = RunWithArea(Environment("200 " + std::string(kExitMenu), "600"), area);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    cPersistentDataManager back;
    ASSERT_TRUE(readCrossLaunchBlock(CapturedArea(), back)) << second.log;
    uint32_t score = 0;
    back.GetHighScore(game, 0, &name, 2, &score, -1);
    EXPECT_EQ(score, scores[2] + 1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name, 3), "HND");
    back.GetHighScore(game, 0, &name, 4, &score, -1);
    EXPECT_EQ(score, scores[4]); // the board's default

    fs::remove(dir + "/launch");
    ModuleRun early = RunWithArea(Environment("10 " + std::string(kExitMenu), "600"), area);
    ASSERT_EQ(early.exitCode, 0) << early.log;
    cPersistentDataManager kept;
    ASSERT_TRUE(readCrossLaunchBlock(CapturedArea(), kept)) << early.log;
    EXPECT_EQ(TablesOf(kept, game), handed);
}

// The front end's settings of the game, handed over in the block, become the option word the program reads
// from the sound board.
TEST_P(T11Module, HandedOverSettingsReachTheProgramAsTheOptionWord) {
    ModuleRun first = Run(Environment("200 " + std::string(kExitMenu), "600"));
    ASSERT_EQ(first.exitCode, 0) << first.log;
    std::vector<uint8_t> area = CapturedArea();
    cPersistentDataManager store;
    ASSERT_TRUE(readCrossLaunchBlock(area, store)) << first.log;
    store.SetCurrentGame(GetParam().frontEndIndex);
    uint8_t *record = store.GetGameSettings(GetParam().frontEndIndex);
    ASSERT_NE(record, nullptr);
    for (int i = 0; i < 4; ++i)
        record[3 + i] = GetParam().settings[i];
    writeCrossLaunchBlock(area, store);
    fs::remove(dir + "/launch");
    ModuleRun run = RunWithArea(Environment("", "200"), area);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> mail = lastMailbox(run.log);
    ASSERT_EQ(mail.size(), 11u) << run.log;
    EXPECT_EQ(mail[1], "5a5a");
    EXPECT_EQ(mail[10], GetParam().optionWord);
}

// Started from the front end (past its "Press START button" prompt), the game is paused with SELECT: the
// pause menu shows over the game's last picture, whether the pause came on a frame the game drew or on one
// it skipped (DELVIK draws every second frame).
TEST_P(T11Module, ThePauseMenuAfterAHandOverShowsOverTheGame) {
    ModuleRun first = Run(Environment("200 " + std::string(kExitMenu), "400"));
    ASSERT_EQ(first.exitCode, 0) << first.log;
    std::vector<uint8_t> area = CapturedArea();
    ASSERT_FALSE(area.empty()) << first.log;
    // As the front end launches the game: a hand-over from it (not a return to it), for this game.
    patchCrossLaunchBlock(area, size_t(pd::kHandOverFlagsOffset),
                          {uint8_t(pd::kHandOverFromFrontEnd), 0, 0, 0});
    patchCrossLaunchBlock(area, size_t(pd::kCurrentGameOffset), {uint8_t(GetParam().frontEndIndex), 0, 0, 0});

    constexpr int kBefore = 230;           // the game's picture, no menu yet
    const int selectFrames[] = {240, 241}; // one of each parity of DELVIK's drawn frames
    for (const int select : selectFrames) {
        SCOPED_TRACE("SELECT at vertical blank " + std::to_string(select));
        const int during = select + 40; // the menu's opening animation is over
        const std::string shots = dir + "/shots-" + std::to_string(select);
        fs::create_directories(shots);
        auto env = Environment("30 tap START\n" + std::to_string(select) + " tap SELECT\n",
                               std::to_string(during + 5));
        env["QVL_CAPTURE_DIR"] = shots;
        env["QVL_CAPTURE_FRAMES"] = std::to_string(kBefore) + "," + std::to_string(during);
        ModuleRun run = RunWithArea(env, area);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        ASSERT_NE(run.log.find("game paused."), std::string::npos) << run.log;
        gfxtest::Picture pictures[2];
        const int frames[2] = {kBefore, during};
        for (int i = 0; i < 2; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/%s-%06d.png", GetParam().executable, frames[i]);
            int width = 0, height = 0;
            ASSERT_TRUE(gfxtest::readPng(shots + name, pictures[i], width, height)) << shots + name;
            const size_t lit = size_t(std::count_if(pictures[i].begin(), pictures[i].end(),
                                                    [](uint32_t c) { return (c & 0xFFFFFF) != 0; }));
            // The game's picture fills much of the screen; a cleared one lights nothing.
            EXPECT_GT(lit, pictures[i].size() / 4) << "vertical blank " << frames[i] << ": " << lit << " of "
                                                   << pictures[i].size() << " pixels lit";
        }
        EXPECT_FALSE(gfxtest::samePicture(pictures[0], pictures[1])) << "no menu drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, T11Module, ::testing::ValuesIn(kModules),
                         [](const auto &info) { return std::string(info.param.executable); });

} // namespace
