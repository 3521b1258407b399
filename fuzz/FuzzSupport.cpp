/*
 * Builds a throwaway environment for each fuzz process. On first use it creates a temporary folder
 * with disc, host and Memory Stick roots. It points the host options at that folder and creates
 * the one framework object, and the folder is removed at exit. Each accessor calls setUp first, so
 * any of them may come first. Input hands a target bytes, words and length-prefixed chunks, and
 * returns zeros once the input runs out. readPersistentBlock calls the framework's persistent-data
 * getters with indices one past each end.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "framework/files/PlatformFile.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/PersistentData.h"
#include "host/Clock.h"
#include "host/Options.h"
#include "host/Scheduler.h"

namespace fuzz {
namespace {

// Empty until setUp has made the temporary folder.
std::filesystem::path gRoot;
// Owns the framework. Once it is set, setUp does nothing.
std::unique_ptr<PSPFramework> gFrameworkObject;

void removeRoot() {
    // Errors are kept in a code, so a failed removal at exit does not throw.
    std::error_code ignored;
    if (!gRoot.empty())
        std::filesystem::remove_all(gRoot, ignored);
}

} // namespace

void setUp() {
    if (gFrameworkObject)
        return;
    // The last argument 0 keeps a QVL_LOG already set by the caller.
    setenv("QVL_LOG", "/dev/null", 0); // fuzzing prints millions of refusals
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/qvl-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("qvl fuzz: mkdtemp");
        std::abort();
    }
    gRoot = pattern;
    // Registered only after gRoot holds the folder, so removeRoot never sees an empty path here.
    std::atexit(removeRoot);
    for (const char *dir : {"disc/classic", "host/classic", "ms0"})
        std::filesystem::create_directories(gRoot / dir);
    host::HostOptions &o = host::hostOptionsForTest();
    o.discRoot = (gRoot / "disc").string();
    o.hostRoot = (gRoot / "host").string();
    o.memoryStickRoot = (gRoot / "ms0").string();
    o.headless = true;
    SetMediaType(0);
    gFrameworkObject = std::make_unique<PSPFramework>();
    // The global framework pointer refers to the object owned here.
    gFramework = gFrameworkObject.get();
    // The current, largest and smallest display rectangles are all set to the full 480 x 272.
    gDisplayRect = gDisplayRectMax = gDisplayRectMin = LayerRect(0, 0, 480, 272);
}

PSPFramework &framework() {
    setUp();
    return *gFrameworkObject;
}

std::string discFile(const std::string &name) {
    setUp();
    return (gRoot / "disc" / "classic" / name).string();
}

std::string memoryStickRoot() {
    setUp();
    return (gRoot / "ms0").string();
}

void writeFile(const std::string &path, const uint8_t *data, size_t size) {
    FILE *f = std::fopen(path.c_str(), "wb");
    // With size 0 the write is skipped, so an empty input only creates an empty file.
    if (!f || (size && std::fwrite(data, 1, size, f) != size)) {
        std::perror(path.c_str());
        std::abort();
    }
    std::fclose(f);
}

void runOnMainThread(const std::function<void()> &body) {
    // The clock is virtual only while the scheduler runs the body, and it is set back to real time
    // afterwards.
    host::hostClockSetVirtual(true);
    host::hostThreadCreate("user_main", 23, body);
    host::hostRunScheduler();
    host::hostClockSetVirtual(false);
}

void readPersistentBlock(PSPFramework &fw) {
    // Runs from -1 to kGameCount inclusive, so the getters also get an index one below and one
    // above the range. The loops over tables and entries do the same.
    for (int game = -1; game <= pd::kGameCount; ++game) {
        fw.GetGameSettings(game);
        fw.GetGameExtraData(game);
        if (const int32_t *rect = fw.GetGameDisplayRect(game))
            FUZZ_CHECK(rect[0] <= rect[1] && rect[2] <= rect[3]);
        const int tables = fw.GetHighScoreTableCount(game), entries = fw.GetHighScoreEntryCount(game);
        for (int table = -1; table <= tables; ++table) {
            fw.GetHighScoreTitle(game, table);
            fw.GetHighScoreHeading(game, table);
            for (int entry = -1; entry <= entries; ++entry) {
                char *name = nullptr;
                uint32_t score = 0, flags = 0;
                // Names are fixed-width fields of the block.
                if (fw.GetHighScore(game, table, &name, entry, &score, -1, &flags) && name)
                    FUZZ_CHECK(reinterpret_cast<uint8_t *>(name) >= fw.GetData() &&
                               reinterpret_cast<uint8_t *>(name) + fw.GetHighScoreNameLength(game) <=
                                   fw.GetData() + pd::kBlockSize);
            }
        }
    }
    for (int configuration = 0; configuration < 3; ++configuration)
        for (int button = 0; button < 16; ++button)
            FUZZ_CHECK(strnlen(fw.GetButtonLabel(configuration, button), 32) < 32);
    fw.GetLaunchRole();
    fw.GetCurrentGame();
    fw.IsAutosaveEnabled();
}

void checkFailed(const char *condition, const char *file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
    std::abort();
}

uint8_t Input::byte() {
    // Once exhausted it returns 0 and does not advance.
    return at < end ? *at++ : 0;
}

uint32_t Input::u32() {
    uint32_t v = 0;
    // Little-endian: the bytes 01 02 03 04 give 0x04030201.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(byte()) << (8 * i);
    return v;
}

FuzzBytes Input::chunk() {
    // The length byte is capped by what remains. A length of 10 with 4 bytes left gives 4 bytes.
    size_t n = std::min<size_t>(byte(), left());
    FuzzBytes out(at, at + n);
    at += n;
    return out;
}

FuzzBytes Input::rest() {
    FuzzBytes out(at, end);
    at = end;
    return out;
}

void appendChunk(FuzzBytes &out, const FuzzBytes &bytes) {
    // Capped at 255 so the length fits its byte, and longer chunks are cut short.
    const size_t n = std::min<size_t>(bytes.size(), 255);
    out.push_back(uint8_t(n));
    out.insert(out.end(), bytes.begin(), bytes.begin() + long(n));
}

} // namespace fuzz
