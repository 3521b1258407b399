// The host's console paths and files, the disc drive, and the platform file layer's synchronous and
// asynchronous reads.
#include <cstdio>

#include "FilesFixture.h"
#include "host/Power.h"

using HostFiles = FilesFixture;
using PlatformFiles = FilesFixture;

// ./ and doubled slashes collapse, and host0 backslashes become slashes. Any .. that would climb
// out of a root is refused, even after entering a subfolder. A prefix must match a whole folder
// name (USRDIRX), and only USRDIR is mapped under PSP_GAME. flash0 and bare relative paths are
// refused.
TEST_F(HostFiles, ConsolePathsMapUnderTheirRootsAndNeverLeaveThem) {
    struct Case {
        const char *console;
        const char *expected; // below the test root; null = refused
    } cases[] = {
        {"disc0:/PSP_GAME/USRDIR/classic/UI.SR", "disc/classic/UI.SR"},
        {"disc0:/PSP_GAME/USRDIR/./classic//UI.SR", "disc/classic/UI.SR"},
        {"host0:classic\\ui.sr", "host/classic/ui.sr"},
        {"ms0:/PSP/SAVEDATA/X/QVLPSP.DAT", "ms0/PSP/SAVEDATA/X/QVLPSP.DAT"},
        {"disc0:/PSP_GAME/USRDIR/../x", nullptr},
        {"disc0:/PSP_GAME/USRDIR/classic/../../x", nullptr},
        {"host0:..\\..\\etc\\passwd", nullptr},
        {"ms0:/a/../../b", nullptr},
        {"disc0:/PSP_GAME/USRDIRX/a", nullptr},
        {"disc0:/PSP_GAME/SYSDIR/EBOOT.BIN", nullptr},
        {"flash0:/kd/x.prx", nullptr},
        {"classic/UI.SR", nullptr},
    };
    for (const Case &c : cases) {
        std::string mapped;
        // Refusals are printed to stdout as "refusing '<path>'", so the output is captured to
        // check that message.
        testing::internal::CaptureStdout();
        const bool ok = host::hostMapPath(c.console, mapped);
        const std::string log = testing::internal::GetCapturedStdout();
        if (!c.expected) {
            EXPECT_FALSE(ok) << c.console << " -> " << mapped;
            EXPECT_NE(log.find(std::string("refusing '") + c.console + "'"), std::string::npos) << log;
            // hostIoOpen applies the same mapping, so a refused path fails with kIoErrBadPath
            // before any file is touched.
            EXPECT_EQ(host::hostIoOpen(c.console), host::kIoErrBadPath) << c.console;
            continue;
        }
        EXPECT_TRUE(ok) << c.console;
        EXPECT_EQ(mapped, (root / c.expected).string()) << c.console;
    }
}

TEST_F(HostFiles, MissingFilesAndFoldersFailAtOnceAndBadDescriptorsAreRefused) {
    // A missing file and an existing folder both give kIoErrNotFound at once.
    EXPECT_EQ(host::hostIoOpen("disc0:/PSP_GAME/USRDIR/classic/NONE.SR"), host::kIoErrNotFound);
    EXPECT_EQ(host::hostIoOpen("disc0:/PSP_GAME/USRDIR/classic"), host::kIoErrNotFound);
    testkit::writeFile(discFile("F.BIN"), pattern(10, 0));
    const int fd = host::hostIoOpen("disc0:/PSP_GAME/USRDIR/classic/F.BIN");
    ASSERT_GE(fd, 0);
    uint8_t b[16];
    EXPECT_EQ(host::hostIoSize(fd), 10);
    EXPECT_EQ(host::hostIoRead(fd, b, 0), 0);
    EXPECT_EQ(host::hostIoSeek(fd, 8), 8);
    // From position 8 of a 10-byte file, a 16-byte read returns the 2 remaining bytes, and the
    // next read returns 0 at the end. A length of 0 returns 0, and a negative length gives
    // kIoErrInvalid.
    EXPECT_EQ(host::hostIoRead(fd, b, 16), 2);
    EXPECT_EQ(host::hostIoRead(fd, b, 16), 0);
    EXPECT_EQ(host::hostIoRead(fd, b, -1), host::kIoErrInvalid);
    EXPECT_EQ(host::hostIoClose(fd), 0);
    // The closed descriptor behaves like -1, 64 and 1000: every call on it gives kIoErrBadFd.
    for (int bad : {-1, fd, 64, 1000}) {
        EXPECT_EQ(host::hostIoRead(bad, b, 1), host::kIoErrBadFd);
        EXPECT_EQ(host::hostIoSeek(bad, 0), host::kIoErrBadFd);
        EXPECT_EQ(host::hostIoClose(bad), host::kIoErrBadFd);
        EXPECT_EQ(host::hostIoReadAsync(bad, b, 1), host::kIoErrBadFd);
    }
    // An open count of 0 shows the close released the descriptor.
    EXPECT_EQ(host::hostIoOpenCount(), 0);
}

TEST_F(PlatformFiles, EdgesOfTheSynchronousLayer) {
    testkit::writeFile(discFile("E.BIN"), pattern(100, 0));
    // The file is opened by the lower-case name e.bin, although it was written as E.BIN.
    PlatformFileSlot *file = platfileOpen("e.bin", 0);
    ASSERT_NE(file, nullptr);
    uint8_t b[8];
    EXPECT_EQ(platfileSeek(file, 40), 40);
    EXPECT_EQ(platfileRead(file, b, 0), 0);
    EXPECT_EQ(file->position, 40) << "a read of length 0 leaves the position";
    EXPECT_EQ(platfileRead(file, b, 8), 8);
    EXPECT_EQ(file->position, 48);
    // Asking about a null request gives -1, as do reads and seeks on a null file.
    EXPECT_EQ(platfileIsRequestDone(file, nullptr), -1);
    EXPECT_EQ(platfileRead(nullptr, b, 8), -1);
    EXPECT_EQ(platfileSeek(nullptr, 0), -1);
    platfileClose(file);
    EXPECT_EQ(platfileRead(file, b, 8), -1) << "closed";
    platfileClose(nullptr);

    // Thirty files at once; the thirty-first is refused instead of waiting for a slot forever.
    std::vector<PlatformFileSlot *> open;
    // kPlatformFileSlots is the table size, 30, as the refusal message below states.
    for (int i = 0; i < kPlatformFileSlots; ++i) {
        open.push_back(platfileOpen("e.bin", 0));
        ASSERT_NE(open.back(), nullptr) << i;
    }
    testing::internal::CaptureStdout();
    const PlatformFileSlot *refused = platfileOpen("e.bin", 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(log.find("all 30 files are open"), std::string::npos) << log;
    // Every slot is closed again, and the host open count must then be 0.
    for (PlatformFileSlot *f : open)
        platfileClose(f);
    EXPECT_EQ(host::hostIoOpenCount(), 0);
}

TEST_F(PlatformFiles, AsynchronousReadsCompleteOnlyAtCallbackChecksAndInRequestOrder) {
    const auto one = pattern(5000, 1), two = pattern(3000, 2);
    testkit::writeSrArchive(discFile("Q.SR"), {{"one.bin", one}, {"two.bin", two}});
    runOnMainThread([&] {
        ASSERT_EQ(srOpenArchive("Q.SR"), 2);
        const int h1 = srOpen("one.bin"), h2 = srOpen("two.bin");
        host::hostIoSetAsyncLatency(50000); // three vertical blanks per operation
        std::vector<uint8_t> b1(5000, 0xEE), b2(3000, 0xEE);
        PlatformFileRequest *r1 = nullptr, *r2 = nullptr;
        // Asking 6000 bytes from a 5000-byte entry queues 5000, and the handle position moves to
        // 5000 when the read is queued, not when it lands.
        EXPECT_EQ(srReadAsyncRequest(h1, b1.data(), 6000, &r1, 0), 5000);
        EXPECT_EQ(srReadAsyncRequest(h2, b2.data(), 3000, &r2, 0), 3000);
        ASSERT_TRUE(r1 && r2);
        EXPECT_EQ(b1[0], 0) << "the buffer is zeroed when the read is queued";
        EXPECT_EQ(srTell(h1), 5000);

        // Far longer than the latency, but without a callback check nothing is reported.
        host::hostDelay(300000);
        // After 300 ms, well past the latency, the first request is still active with its seek
        // pending, because requests advance only when srIsRequestDone checks them.
        EXPECT_EQ(r1->active, 1);
        EXPECT_EQ(r1->seekPending, 1);
        EXPECT_EQ(r2->seekPending, 1);

        uint32_t done1 = 0, done2 = 0;
        std::vector<int> order;
        const uint32_t start = host::hostVblankCount();
        // Both requests are polled every millisecond until each reports 1; the bound of 600
        // vertical blanks stops a queue that never finishes.
        while (!done1 || !done2) {
            if (!done1 && srIsRequestDone(h1, r1) == 1) {
                done1 = host::hostVblankCount();
                order.push_back(1);
            }
            if (!done2 && srIsRequestDone(h2, r2) == 1) {
                done2 = host::hostVblankCount();
                order.push_back(2);
            }
            host::hostDelay(1000);
            ASSERT_LT(host::hostVblankCount(), start + 600) << "the queue never finished";
        }
        EXPECT_EQ(order, (std::vector<int>{1, 2}));
        // The second request begins only once the first is seen done, so it needs at least another
        // three vertical blanks.
        EXPECT_GE(done2, done1 + 3) << "the second request started only after the first was seen done";
        EXPECT_EQ(r1->bytesRead, 5000);
        EXPECT_EQ(r2->bytesRead, 3000);
        EXPECT_EQ(b1, one);
        EXPECT_EQ(b2, two);
        // With both requests seen done, srPollAsync on h1 reports 1.
        EXPECT_EQ(srPollAsync(h1), 1);
    });
}

TEST_F(PlatformFiles, ArchiveReadsInAsynchronousModeWaitAndReturnWhatArrived) {
    const auto data = pattern(3000, 4);
    testkit::writeSrArchive(discFile("M.SR"), {{"m.bin", data}, {"tail.bin", pattern(100, 9)}});
    runOnMainThread([&] {
        ASSERT_EQ(srOpenArchive("M.SR"), 2);
        // In asynchronous mode, srRead queues its read and waits for it to land before returning.
        srSetAsyncMode(1);
        const int h = srOpen("m.bin");
        // The read is run once with no latency and once with 20 ms, which is longer than a
        // vertical blank, so the second pass must see the blank count rise.
        for (uint64_t latency : {0, 20000}) {
            host::hostIoSetAsyncLatency(latency);
            std::vector<uint8_t> big(4096, 0xEE);
            const uint32_t before = host::hostVblankCount();
            srSeek(h, 0, 0);
            // The read is rounded up to 4096 bytes but stops at the 3000-byte entry end, so only
            // 3000 bytes are returned and big[3000] keeps 0xEE.
            EXPECT_EQ(srRead(h, big.data(), 4096), 3000) << "rounded up to 4,096, then cut at the entry end";
            if (latency > 0) {
                EXPECT_GT(host::hostVblankCount(), before) << "the read took its time";
            }
            EXPECT_TRUE(std::equal(data.begin(), data.end(), big.begin())) << latency;
            EXPECT_EQ(big[3000], 0xEE) << "nothing past the entry is written";
        }
        std::vector<uint8_t> exact(3000, 0xEE);
        srSeek(h, 0, 0);
        EXPECT_EQ(srRead(h, exact.data(), 3000), 3000);
        EXPECT_EQ(exact, data);

        // A file that lost its end under the open archive gives what arrived.
        const int tail = srOpen("tail.bin");
        // Cutting 60 bytes from the archive's end removes the last 60 of tail.bin's 100 bytes, so
        // the read returns the 40 that remain and the position stops at 40.
        std::filesystem::resize_file(discFile("M.SR"), std::filesystem::file_size(discFile("M.SR")) - 60);
        std::vector<uint8_t> b(100);
        EXPECT_EQ(srRead(tail, b.data(), 100), 40);
        EXPECT_EQ(srTell(tail), 40);
        // Asynchronous mode is switched off so later tests start in the synchronous default.
        srSetAsyncMode(0);
    });
}

TEST_F(PlatformFiles, TheDriveIsWaitedForUnlessNoWaitIsAsked) {
    testkit::writeSrArchive(discFile("D.SR"), {{"d.bin", pattern(100, 1)}});
    ASSERT_EQ(srOpenArchive("D.SR"), 1);
    const int h = srOpen("d.bin");
    host::hostDriveSetDiscPresent(false);
    EXPECT_EQ(host::hostDriveState(), host::kDriveNoDisc);
    // With no disc present, a no-wait check returns 0 at once instead of blocking.
    EXPECT_EQ(platfileWaitDiscReady(1), 0);
    std::vector<uint8_t> b(50, 0xEE);
    // A read while the drive is not ready fails with a negative value, zero-fills the buffer and
    // leaves the position at 0.
    EXPECT_LT(srReadAsync(h, b.data(), 50, 1), 0);
    EXPECT_EQ(b[0], 0) << "zero-filled when the drive is not ready";
    EXPECT_EQ(srTell(h), 0);
    // Media type 3 reports 1 from the same no-wait call; it is set back to 0 afterwards.
    SetMediaType(3);
    EXPECT_EQ(platfileWaitDiscReady(1), 1) << "the development host has no drive to wait for";
    SetMediaType(0);
    srCloseArchive();

    // The power-lock count is recorded, so the open that waits for the disc must leave it at the
    // same value.
    const int locks = host::hostPowerLockCount();
    int opened = 0, locksAfter = 0;
    uint64_t waited = 0;
    testing::internal::CaptureStdout();
    runOnMainThread([&] {
        // A second thread inserts the disc after 350 ms, so srOpenArchive must wait at least that
        // long and print the waiting message.
        host::hostThreadCreate("disc", 30, [] {
            host::hostDelay(350000);
            host::hostDriveSetDiscPresent(true);
        });
        const uint64_t start = host::hostTimeUs();
        opened = srOpenArchive("D.SR");
        waited = host::hostTimeUs() - start;
        locksAfter = host::hostPowerLockCount();
    });
    // stdout is flushed before the capture ends, so the waiting message is in the captured text.
    std::fflush(stdout);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(opened, 1) << log;
    EXPECT_GE(waited, 350000u);
    EXPECT_EQ(locksAfter, locks);
    EXPECT_NE(log.find("UMD not ready, waiting..."), std::string::npos);
}

TEST_F(PlatformFiles, ClosingAHandleWithAReadInFlightLetsTheReadLandFirst) {
    const auto data = pattern(100, 6);
    testkit::writeSrArchive(discFile("C.SR"), {{"c.bin", data}});
    runOnMainThread([&] {
        ASSERT_EQ(srOpenArchive("C.SR"), 1);
        host::hostIoSetAsyncLatency(50000);
        const int h = srOpen("c.bin");
        auto buffer = std::make_unique<std::vector<uint8_t>>(100);
        PlatformFileRequest *request = nullptr;
        ASSERT_EQ(srReadAsyncRequest(h, buffer->data(), 100, &request, 0), 100);
        // Closing with a read in flight lets the read land first: after srClose the request is
        // inactive and the buffer already holds the data.
        srClose(h);
        EXPECT_EQ(request->active, 0);
        EXPECT_EQ(*buffer, data);
        // The buffer is freed right after the close, and the 200 ms delay gives any late write
        // time to land in freed memory.
        buffer.reset(); // nothing may be written into it any more
        host::hostDelay(200000);
        // After the delay, srPollAsync(0) still reports 1.
        EXPECT_EQ(srPollAsync(0), 1);
    });
}
