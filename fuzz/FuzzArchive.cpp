// Resource archives: the directory, then entries opened by name and read directly and asynchronously,
// with seeks to every kind of position. The first input byte chooses the read paths; the rest is the file.
#include <cstring>

#include "FuzzSupport.h"
#include "framework/files/PlatformFile.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/PSPFramework.h"
#include "host/Files.h"
#include "host/Scheduler.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/UiFixtures.h"

namespace {

// Five names are tried against each archive. Up to five handles can be open at once, which fits
// the six-slot array below.
const char *const kNames[] = {"pausemenu.ia", "scroll.wav", "data.bin", "classic/empty.bin", "missing.bin"};

// The UI entries plus two more. "data.bin" is 5000 bytes of pattern, each byte the low 8 bits of
// i*7 + (i >> 8); for example i = 300 gives 2101, stored as 53. "empty.bin" has no bytes.
std::vector<testkit::SrEntrySpec> seedEntries() {
    std::vector<testkit::SrEntrySpec> entries = testkit::makeUiArchiveEntries();
    FuzzBytes data(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7 + (i >> 8));
    entries.push_back({"data.bin", data});
    entries.push_back({"empty.bin", {}});
    return entries;
}

void exercise(int handle, bool asynchronous) {
    const int size = srSize(handle);
    FUZZ_CHECK(size >= 0);
    // The buffer is 8192 bytes larger than the entry. Piece reads (at most 4096) fit in it, and
    // the asynchronous request below asks for more than the entry holds.
    std::vector<uint8_t> buffer(size_t(size) + 8192);
    // Direct reads in pieces, seeks of every mode and past both ends.
    for (int piece : {1, 100, 2048, 4096}) {
        const int got = srRead(handle, buffer.data(), piece);
        // Each read returns between 0 and the piece asked for, and the position never passes the
        // entry's size.
        FUZZ_CHECK(got >= 0 && got <= piece && srTell(handle) <= size);
    }
    // Seeks with modes 0, 1 and 2, with offsets below zero, in the middle and far past the end.
    // Every result must lie inside [0, size] and agree with srTell.
    for (auto [offset, mode] :
         {std::pair{-5, 0}, {size / 2, 0}, {7, 1}, {-100000, 1}, {0, 2}, {1 << 30, 0}}) {
        const int at = srSeek(handle, offset, mode);
        FUZZ_CHECK(at >= 0 && at <= size && at == srTell(handle));
    }
    // A 64-bit target of 2^33 is beyond any int offset. Its result is not checked, and the rewind
    // after it gives the next read a known start.
    srSeek64(handle, int64_t(1) << 33, 0);
    srSeek(handle, 0, 0);
    // Reads up to 5 items of 3 bytes each, so the count returned is 0 to 5.
    const int items = srReadItems(buffer.data(), 3, 5, handle);
    FUZZ_CHECK(items >= 0 && items <= 5);
    int channels = 0, rate = 0, bits = 0, kind = 0;
    // The sound description is read from whatever bytes the entry has; the four outputs are not
    // checked.
    srGetSoundInfo(handle, &channels, &rate, &bits, &kind);
    srSeek(handle, 0, 0);
    uint8_t *all = nullptr;
    int32_t allSize = 0;
    // srReadAll hands back a buffer that is released here with std::free. The byte count must not
    // exceed the size it reports.
    const int got = srReadAll(handle, &all, &allSize);
    FUZZ_CHECK(got >= 0 && got <= allSize);
    std::free(all);
    if (asynchronous) {
        srSeek(handle, 0, 0);
        PlatformFileRequest *request = nullptr;
        // A request that queued nothing (0 or less) skips the wait. Otherwise the loop waits up to
        // 10000 short delays for srIsRequestDone to report 1.
        const int queued = srReadAsyncRequest(handle, buffer.data(), int(buffer.size()), &request, 0);
        FUZZ_CHECK(queued <= int(buffer.size()));
        for (int wait = 0; queued > 0 && wait < 10000 && srIsRequestDone(handle, request) != 1; ++wait)
            host::hostDelay(100);
        srPollAsync(handle);
    }
}

} // namespace

// The seed's first byte is the mode. Bit 0 turns on asynchronous mode and bit 1 runs the
// asynchronous read in exercise, so the seeds 0, 1 and 3 cover none, one and both.
std::vector<FuzzBytes> qvlFuzzSeeds() {
    std::vector<FuzzBytes> seeds;
    for (uint8_t mode : {0, 1, 3}) {
        FuzzBytes seed{mode};
        const FuzzBytes archive = testkit::buildSrArchive(seedEntries(), mode == 3 ? 80 : 0);
        seed.insert(seed.end(), archive.begin(), archive.end());
        seeds.push_back(seed);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    // Everything after the mode byte becomes the disc file that is opened below.
    fuzz::writeFile(fuzz::discFile("FUZZ.SR"), data + 1, size - 1);
    // Without a framework object the reads wait in short delays instead of whole frames (no drawing).
    Framework *saved = gFramework;
    gFramework = nullptr;
    fuzz::runOnMainThread([mode] {
        // Closes any archive left from the previous input before opening this one.
        srCloseArchive();
        srSetAsyncMode(mode & 1);
        const int count = srOpenArchive("FUZZ.SR");
        // -1 means the archive did not open; in that case no entry is opened.
        FUZZ_CHECK(count >= -1);
        if (count >= 0) {
            int handles[6];
            int opened = 0;
            for (const char *name : kNames) {
                const int h = srOpen(name);
                FUZZ_CHECK(h >= -1 && h < kSrHandleCount);
                if (h >= 0) {
                    exercise(h, mode & 2);
                    handles[opened++] = h;
                }
            }
            // Each handle is closed before the archive itself is closed.
            for (int i = 0; i < opened; ++i)
                srClose(handles[i]);
        }
        srSetAsyncMode(0);
        srCloseArchive();
    });
    gFramework = saved;
    // After the archive is closed, at most one host file may still be open, so no run may leave
    // handles behind.
    FUZZ_CHECK(host::hostIoOpenCount() <= 1);
    return 0;
}
