// Save data on the Memory Stick: save and load across processes, delete, refused files, a writer killed
// in the middle of a save and what it leaves, write-protected and full cards, the free-space check, Memory
// Stick events and the high-score summary.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ServicesFixture.h"
#include "framework/events/EventHandler.h"
#include "framework/state/PersistentData.h"
#include "host/Dialog.h"

extern char **environ;

namespace {

std::vector<uint8_t> readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The message the event handler queued last (its ring wraps after kMaxPending places).
const char *lastMessage() {
    int last = (gEventHandler->writeIndex + cEventHandler::kMaxPending - 1) % cEventHandler::kMaxPending;
    return gEventHandler->queue[last].text;
}

void writeAll(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Names in `dir` that an interrupted atomic write leaves (".NAME.tmp").
std::vector<std::string> temporaries(const std::string &dir) {
    std::vector<std::string> found;
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.size() > 4 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0)
            found.push_back(name);
    }
    return found;
}

// Counts the save-data-loaded events a screen would hear.
class LoadEndCounter : public cEventReceiver {
public:
    LoadEndCounter() : cEventReceiver("LoadEndCounter") {}
    void OnEvent(uint32_t code, sEventMessage) override { count += code == kEventSaveDataLoaded ? 1 : 0; }
    int count = 0;
};

// Messages stay in the event handler's queue, where the test reads them, instead of opening the dialog.
void holdMessages() {
    gEventHandler->saveDataBusy = [] { return true; };
    gEventHandler->pending = 0;
}

// Runs this test program again with only the child test, in `role`; returns its wait status.
int runChild(const std::string &role, const std::string &msRoot) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("QVL_SAVEDATA_CHILD", role.c_str(), 1);
        setenv("QVL_SAVEDATA_CHILD_ROOT", msRoot.c_str(), 1);
        char self[] = "/proc/self/exe";
        char filter[] = "--gtest_filter=SaveDataChild.DISABLED_Run";
        char disabled[] = "--gtest_also_run_disabled_tests";
        char *argv[] = {self, filter, disabled, nullptr};
        execv(self, argv);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class SaveData : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        cEventHandler::Create()->Init();
        manager = cPSPMemoryCardManager::CreateInstance();
        framework->memoryCardManager = manager;
    }
    // The saved part gets a pattern (with the words every module writes); the rest another one.
    void fillBlock(uint8_t seed) {
        uint8_t *data = block();
        for (int i = 0; i < pd::kBlockSize; ++i)
            data[i] = uint8_t(seed + i * 13 + (i >> 9));
        pd::WriteU32(data + pd::kDataVersionOffset, pd::kDataVersion);
        pd::WriteU32(data + pd::kSavedSizeOffset, pd::kSavedSize);
        framework->SanitizeBlock(); // option counts and configuration numbers within range
    }
    // Starts `start` on the main thread and runs frames until the manager is idle again.
    int operate(const std::function<int()> &start, int frameLimit = 2000) {
        int result = 0;
        runOnMainThread([&] {
            result = start();
            for (int frame = 0; manager->IsBusy() && frame < frameLimit; ++frame) {
                manager->Update();
                host::hostWaitVblank();
            }
        });
        EXPECT_FALSE(manager->IsBusy());
        return result;
    }
    std::string dataFile() const { return entryDir() + "/QVLPSP.DAT"; }

    cPSPMemoryCardManager *manager = nullptr;
};

} // namespace

// The child half of the cross-process tests: disabled, so that only runChild starts it.
class SaveDataChild : public SaveData {};

TEST_F(SaveDataChild, DISABLED_Run) {
    const char *role = std::getenv("QVL_SAVEDATA_CHILD");
    ASSERT_NE(role, nullptr) << "runs only as the child of another test";
    host::hostOptionsForTest().memoryStickRoot = std::getenv("QVL_SAVEDATA_CHILD_ROOT");
    std::string what = role;
    manager->CheckCardPresent();
    if (what == "save" || what == "kill") {
        fillBlock(what == "save" ? 7 : 99);
        if (what == "kill")
            host::hostSaveSetKillAfterBytes(12000);
        operate([&] { return manager->Save(1); });
    } else if (what == "load") {
        std::memset(block(), 0xEE, pd::kBlockSize);
        operate([&] { return manager->Load(1); });
        // Compare with the pattern the saver wrote: the saved part only; the rest stays as it was.
        std::vector<uint8_t> expected(block(), block() + pd::kBlockSize);
        fillBlock(7);
        std::vector<uint8_t> pattern(block(), block() + pd::kBlockSize);
        for (int i = 0; i < pd::kBlockSize; ++i) {
            uint8_t want = i < pd::kSavedSize ? pattern[size_t(i)] : 0xEE;
            ASSERT_EQ(expected[size_t(i)], want) << "byte " << i;
        }
    }
}

TEST_F(SaveData, SaveThenLoadInASecondProcessRestoresTheSavedPart) {
    std::string ms = (root / "ms0").string();
    int saved = runChild("save", ms);
    ASSERT_TRUE(WIFEXITED(saved) && WEXITSTATUS(saved) == 0);
    std::vector<uint8_t> file = readAll(dataFile());
    ASSERT_EQ(file.size(), 26176u);
    EXPECT_TRUE(std::all_of(file.begin() + pd::kSavedSize, file.end(), [](uint8_t b) { return b == 0; }))
        << "a module that never loaded writes zeros after the saved part";
    EXPECT_FALSE(readAll(entryDir() + "/ICON0.PNG").empty());
    std::vector<uint8_t> paramBytes = readAll(entryDir() + "/PARAM.TXT");
    std::string param(paramBytes.begin(), paramBytes.end());
    EXPECT_NE(param.find("SAVEDATA_TITLE=High Scores and Settings"), std::string::npos) << param;
    EXPECT_NE(param.find("TITLE=Tovembry:Lumira"), std::string::npos);
    EXPECT_NE(param.find("PARENTAL_LEVEL=7"), std::string::npos);
    int loaded = runChild("load", ms);
    EXPECT_TRUE(WIFEXITED(loaded) && WEXITSTATUS(loaded) == 0);
}

TEST_F(SaveData, AWriterKilledInTheMiddleLeavesThePreviousFile) {
    manager->CheckCardPresent();
    fillBlock(3);
    operate([&] { return manager->Save(1); });
    std::vector<uint8_t> before = readAll(dataFile());
    ASSERT_EQ(before.size(), 26176u);
    int status = runChild("kill", (root / "ms0").string());
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was to die in its write";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(readAll(dataFile()), before);
    // The dead writer's temporary file is cleared at the next start; a file of the player's is not, nor
    // the temporary file of a save another process is writing (it holds the file's lock).
    const std::vector<std::string> left = temporaries(entryDir());
    ASSERT_EQ(left.size(), 1u) << "the kill was to leave its temporary file";
    writeAll(entryDir() + "/notes.tmp", {1, 2, 3});
    int running = open((entryDir() + "/.PARAM.TXT.tmp").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(running, 0);
    ASSERT_EQ(flock(running, LOCK_EX), 0);
    runOnMainThread([&] { manager->Initialize(); });
    EXPECT_EQ(temporaries(entryDir()), std::vector<std::string>{".PARAM.TXT.tmp"});
    EXPECT_TRUE(std::filesystem::exists(entryDir() + "/notes.tmp"));
    close(running);
    runOnMainThread([&] { manager->Initialize(); });
    EXPECT_TRUE(temporaries(entryDir()).empty());
    EXPECT_EQ(readAll(dataFile()), before);
    // The next save replaces the file whole, leftovers of the dead writer notwithstanding.
    fillBlock(4);
    operate([&] { return manager->Save(1); });
    std::vector<uint8_t> after = readAll(dataFile());
    ASSERT_EQ(after.size(), 26176u);
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + pd::kSavedSize, block()));
}

TEST_F(SaveData, RefusedFilesLeaveBlockAndFileAsTheyWere) {
    manager->CheckCardPresent();
    fillBlock(5);
    operate([&] { return manager->Save(1); });
    const std::vector<uint8_t> good = readAll(dataFile());
    struct Case {
        const char *what;
        std::function<void(std::vector<uint8_t> &)> damage;
    } cases[] = {
        {"truncated to the saved part less one", [](std::vector<uint8_t> &f) { f.resize(23243); }},
        {"one byte short", [](std::vector<uint8_t> &f) { f.resize(26175); }},
        {"one byte long", [](std::vector<uint8_t> &f) { f.push_back(0); }},
        {"larger than the buffer", [](std::vector<uint8_t> &f) { f.resize(70000, 1); }},
        {"empty", [](std::vector<uint8_t> &f) { f.clear(); }},
        {"version 0", [](std::vector<uint8_t> &f) { pd::WriteU32(f.data() + pd::kDataVersionOffset, 0); }},
        {"a future version",
         [](std::vector<uint8_t> &f) { pd::WriteU32(f.data() + pd::kDataVersionOffset, 23); }},
        {"wrong saved-size word",
         [](std::vector<uint8_t> &f) { pd::WriteU32(f.data() + pd::kSavedSizeOffset, 9); }},
    };
    fillBlock(6);
    const std::vector<uint8_t> blockBefore(block(), block() + pd::kBlockSize);
    LoadEndCounter screen;
    gEventHandler->RegisterReceiver(&screen, kEventSaveDataLoaded);
    holdMessages();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = good;
        c.damage(file);
        writeAll(dataFile(), file);
        // The automatic load at boot and the load the options screen asks for: the player is told of the
        // damaged file both times; the screen that asked hears that its load ended.
        for (int flag : {1, 0}) {
            SCOPED_TRACE(flag == 1 ? "automatic load" : "load with the dialog");
            gEventHandler->pending = 0;
            screen.count = 0;
            if (flag == 0)
                host::hostDialogAnswer(host::DialogAnswer::Yes);
            operate([&] { return manager->Load(flag); });
            EXPECT_TRUE(std::equal(blockBefore.begin(), blockBefore.end(), block()));
            EXPECT_EQ(readAll(dataFile()), file);
            EXPECT_EQ(framework->paused, 0);
            ASSERT_EQ(gEventHandler->pending, 1);
            EXPECT_STREQ(lastMessage(), "The saved data is damaged and cannot be loaded.");
            EXPECT_EQ(screen.count, flag == 0 ? 1 : 0);
        }
    }
    // The good file still loads.
    writeAll(dataFile(), good);
    operate([&] { return manager->Load(1); });
    EXPECT_EQ(std::memcmp(block(), good.data(), pd::kSavedSize), 0);
}

// A card that can be read but not written (write-protected, or full with the save already on it): the
// save on it is loaded, every save says that it failed, and the entry stays as it was.
TEST_F(SaveData, AWriteProtectedOrFullCardLoadsItsSaveAndTellsOfFailedSaves) {
    struct Case {
        const char *card;
        int error;
        int64_t freeBytes;
        const char *message;
    } cases[] = {
        {"write-protected", EROFS, -1,
         "The Memory Stick\xE2\x84\xA2 is write-protected. Nothing on it was changed."},
        {"full", ENOSPC, 0, cPSPMemoryCardManager::kNoSpaceMessage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card);
        host::hostMsSetWriteErrorForTest(0);
        host::hostMsSetFreeBytesForTest(-1);
        manager->CheckCardPresent();
        fillBlock(11);
        operate([&] { return manager->Save(1); });
        const std::vector<uint8_t> data = readAll(dataFile());
        const std::vector<uint8_t> icon = readAll(entryDir() + "/ICON0.PNG");
        const std::vector<uint8_t> param = readAll(entryDir() + "/PARAM.TXT");
        ASSERT_EQ(data.size(), 26176u);

        host::hostMsSetWriteErrorForTest(c.error);
        host::hostMsSetFreeBytesForTest(c.freeBytes);
        // A cold start finds the card and warns of nothing; the automatic load brings the save back.
        std::memset(block(), 0, pd::kSavedSize);
        pd::WriteU32(block() + pd::kHandOverFlagsOffset, 0);
        gEventHandler->pending = 0;
        runOnMainThread([&] { manager->Initialize(); });
        EXPECT_EQ(gEventHandler->pending, 0);
        holdMessages();
        EXPECT_TRUE(manager->IsCardPresent());
        operate([&] { return manager->Load(1); });
        EXPECT_EQ(std::memcmp(block(), data.data(), pd::kSavedSize), 0);

        fillBlock(12);
        for (int flag : {1, 0}) {
            SCOPED_TRACE(flag == 1 ? "autosave" : "save with the dialog");
            gEventHandler->pending = 0;
            if (flag == 0)
                host::hostDialogAnswer(host::DialogAnswer::Yes);
            operate([&] { return manager->Save(flag); });
            ASSERT_EQ(gEventHandler->pending, 1);
            EXPECT_STREQ(lastMessage(), c.message);
            EXPECT_EQ(framework->paused, 0);
        }
        EXPECT_EQ(readAll(dataFile()), data);
        EXPECT_EQ(readAll(entryDir() + "/ICON0.PNG"), icon);
        EXPECT_EQ(readAll(entryDir() + "/PARAM.TXT"), param);
        EXPECT_TRUE(temporaries(entryDir()).empty());
    }
}

TEST_F(SaveData, DialogOperationsFollowTheAnswer) {
    manager->CheckCardPresent();
    fillBlock(8);
    // Save with the dialog, cancelled: nothing written, the game resumes.
    host::hostDialogAnswer(host::DialogAnswer::Cancel);
    operate([&] { return manager->Save(0); });
    EXPECT_TRUE(readAll(dataFile()).empty());
    EXPECT_EQ(framework->paused, 0);
    EXPECT_EQ(framework->utilityDialog, 0);
    host::hostDialogAnswer(host::DialogAnswer::Yes);
    operate([&] { return manager->Save(0); });
    EXPECT_EQ(readAll(dataFile()).size(), 26176u);
    // Delete, confirmed: the entry is gone.
    host::hostDialogAnswer(host::DialogAnswer::Yes);
    operate([&] { return manager->Delete(); });
    EXPECT_FALSE(std::filesystem::exists(dataFile()));
    EXPECT_FALSE(std::filesystem::exists(entryDir()));
    EXPECT_EQ(manager->FindSaveFile(), 0);
    // Loading what is not there changes nothing.
    std::vector<uint8_t> before(block(), block() + pd::kBlockSize);
    host::hostDialogAnswer(host::DialogAnswer::Yes);
    operate([&] { return manager->Load(0); });
    EXPECT_TRUE(std::equal(before.begin(), before.end(), block()));
}

TEST_F(SaveData, AnAutosaveWhileAnotherRunsStartsNothing) {
    manager->CheckCardPresent();
    runOnMainThread([&] {
        EXPECT_EQ(manager->Save(1), 0);
        EXPECT_TRUE(manager->IsBusy());
        EXPECT_EQ(manager->Save(1), 1);
        while (manager->IsBusy()) {
            manager->Update();
            host::hostWaitVblank();
        }
    });
    // Without a Memory Stick an autosave does nothing at all.
    host::hostMsSetPresentForTest(0);
    manager->CheckCardPresent();
    EXPECT_EQ(manager->Save(1), 0);
    EXPECT_FALSE(manager->IsBusy());
}

TEST_F(SaveData, FreeSpaceCheckAndTheMessage) {
    manager->CheckCardPresent();
    struct Case {
        int64_t freeBytes;
        int result;
    } cases[] = {{98304, -1}, {98305, 0}, {1 << 30, 0}, {0, -1}};
    for (const Case &c : cases) {
        host::hostMsSetFreeBytesForTest(c.freeBytes);
        gEventHandler->pending = 0;
        EXPECT_EQ(manager->CheckFreeSpace(), c.result) << c.freeBytes;
        EXPECT_EQ(gEventHandler->pending, c.result < 0 ? 1 : 0);
        if (c.result < 0) {
            EXPECT_STREQ(
                lastMessage(),
                "There is insufficient space on the Memory Stick\xE2\x84\xA2. At least 128KB is needed "
                "to save this game data. ");
        }
    }
    // An autosave that would need a new file on a full stick is refused and turns autosave off.
    host::hostMsSetFreeBytesForTest(1000);
    framework->SetAutosave(1);
    EXPECT_EQ(manager->Save(1), -1);
    EXPECT_EQ(framework->IsAutosaveEnabled(), 0u);
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_FALSE(std::filesystem::exists(dataFile()));
}

TEST_F(SaveData, MemoryStickEventsSwitchAutosave) {
    struct Case {
        int event;
        int present, status, autosave;
    } cases[] = {{4, 1, 0, 1}, {2, 0, 0, 0}, {1, 1, 1, 0}, {8, 0, 0, 0}};
    runOnMainThread([&] {
        manager->Initialize();
        for (const Case &c : cases) {
            host::hostMsRaiseEvent(c.event);
            manager->Update();
            EXPECT_EQ(manager->cardPresent, c.present) << c.event;
            EXPECT_EQ(manager->cardStatus, c.status) << c.event;
            EXPECT_EQ(framework->IsAutosaveEnabled(), uint32_t(c.autosave)) << c.event;
        }
    });
}

TEST_F(SaveData, HighScoreSummary) {
    framework->GetGameSettings(3)[2] = 1;
    EXPECT_EQ(manager->BuildHighScoreSummary(), "HIGHEST SCORES\n\n(none available)\n");
    framework->SetHighScore(3, 0, "ABC", 0, 1234, 0);
    EXPECT_EQ(manager->BuildHighScoreSummary(), "HIGHEST SCORES\n\nMORVANE\n  ABC  1234\n");
    // A blank name shows the score alone; a 23-byte name shows its first 20 bytes; games go by title.
    framework->SetHighScore(3, 0, "   ", 0, 1234, 0);
    framework->SetHighScore(15, 0, "ABCDEFGHIJKLMNOPQRSTUVW", 0, 99, 0);
    framework->SetHighScore(0, 0, "DEL", 0, 5, 0);
    framework->SetHighScore(9, 0, "BRI", 0, 6, 1); // variant 1 is not summarised
    EXPECT_EQ(manager->BuildHighScoreSummary(),
              "HIGHEST SCORES\n\nDELVIK\n  DEL  5\nMORVANE\n  1234\nTALMOR\n  ABCDEFGHIJKLMNOPQRST  99\n");
}

// The start-up warnings appear only when the module was started from the system, never after a hand-over.
TEST_F(SaveData, StartUpWarningsOnlyAtAColdStart) {
    struct Case {
        bool present;
        int64_t freeBytes;
        bool handOver;
        const char *message; // null: none
    } cases[] = {
        {false, -1, false,
         "Memory Stick\xE2\x84\xA2  is not found. At least 128 KB is needed to save this game's data."},
        {false, -1, true, nullptr},
        {true, 1000, false,
         "There is insufficient space on the Memory Stick\xE2\x84\xA2. At least 128KB is needed to "
         "save this game data. "},
        {true, 1000, true, nullptr},
        {true, 1 << 30, false, nullptr},
    };
    for (const Case &c : cases) {
        host::hostMsSetPresentForTest(c.present ? 1 : 0);
        host::hostMsSetFreeBytesForTest(c.freeBytes);
        pd::WriteU32(block() + pd::kHandOverFlagsOffset, c.handOver ? 1 : 0);
        gEventHandler->pending = 0;
        runOnMainThread([&] { manager->Initialize(); });
        if (c.message) {
            ASSERT_EQ(gEventHandler->pending, 1);
            EXPECT_STREQ(lastMessage(), c.message);
        } else {
            EXPECT_EQ(gEventHandler->pending, 0);
        }
    }
}
