// The resource archive over the platform file layer: opening from the disc and the host, name lookup,
// seeks and reads, handles, asynchronous reads, and malformed archives.
#include <cstring>

#include "FilesFixture.h"
#include "testkit/common/UiFixtures.h"

namespace {

std::vector<testkit::SrEntrySpec> lookupEntries() {
    return {{"snd.wav", std::vector<uint8_t>(11, 1)},
            {"snd.wavx", std::vector<uint8_t>(12, 2)},
            {"c.ia", std::vector<uint8_t>(13, 3)},
            {"ROM.1", std::vector<uint8_t>(14, 4)}};
}

} // namespace

using Archive = FilesFixture;

TEST_F(Archive, OpensFromTheDiscRootUpperCasedAndFromTheHostRootAsSpelled) {
    const auto entries = testkit::makeUiArchiveEntries();
    testkit::writeSrArchive(discFile("UI.SR"), entries);
    testkit::writeSrArchive(hostFile("ui.sr"), {entries[3], entries[4]});

    SetMediaType(0);
    ASSERT_EQ(srOpenArchive("ui.sr"), int(entries.size()));
    for (const auto &entry : entries) {
        const int h = srOpen(entry.name.c_str());
        ASSERT_GE(h, 0) << entry.name;
        std::vector<uint8_t> data(entry.data.size() + 8);
        EXPECT_EQ(srRead(h, data.data(), int(data.size())), int(entry.data.size())) << entry.name;
        data.resize(entry.data.size());
        EXPECT_EQ(data, entry.data) << entry.name;
        srClose(h);
    }
    srCloseArchive();

    SetMediaType(3);
    EXPECT_EQ(srOpenArchive("ui.sr"), 2);
    srCloseArchive();
    testing::internal::CaptureStdout();
    EXPECT_EQ(srOpenArchive("UI.SR"), -1) << "the host spells names as given";
    EXPECT_NE(testing::internal::GetCapturedStdout().find("host0:classic\\UI.SR: no such file"), std::string::npos);
    EXPECT_EQ(srOpen("popup.wav"), -1);
    SetMediaType(0);
}

TEST_F(Archive, LookupByExactNamePrefixAndDirectoryPart) {
    testkit::writeSrArchive(discFile("LOOK.SR"), lookupEntries());
    EXPECT_EQ(srOpen("snd.wav"), -1) << "no archive open";
    ASSERT_EQ(srOpenArchive("look.sr"), 4);
    struct Case {
        const char *wanted;
        int size; // identifies the entry; -1 = not found
    } cases[] = {
        {"snd.wav", 11},  {"snd.wavx", 11}, // the first entry that begins the wanted name
        {"snd", 11},      {"SND.WAV", 11},   {"a/b\\c.ia", 13}, {"dir/C.IA", 13},
        {"rom.1", 14},    {"ROM.10", 14},    {"missing.bin", -1}, {"d.ia", -1},
    };
    for (const Case &c : cases) {
        const int h = srOpen(c.wanted);
        if (c.size < 0) {
            EXPECT_EQ(h, -1) << c.wanted;
            continue;
        }
        ASSERT_GE(h, 0) << c.wanted;
        EXPECT_EQ(srSize(h), c.size) << c.wanted;
        EXPECT_EQ(srTell(h), 0) << c.wanted;
        srClose(h);
    }
    EXPECT_EQ(srCompareNames("abc", "ABD"), 'C' - 'D');
}

TEST_F(Archive, SeeksClampAndReadsStopAtTheEntryEnd) {
    const auto data = pattern(100, 9);
    testkit::writeSrArchive(discFile("S.SR"),
                            {{"a.bin", pattern(50, 1)}, {"b.bin", data}, {"jump.AT3", {}, 2, 44100, 16}});
    ASSERT_EQ(srOpenArchive("s.sr"), 3);
    const int h = srOpen("b.bin");
    ASSERT_GE(h, 0);
    struct Case {
        int offset, mode, expected;
    } seeks[] = {{-5, 0, 0}, {5, 2, 100}, {30, 0, 30}, {10, 1, 40}, {500, 1, 100}, {-1000, 1, 0}, {7, 3, 0}};
    for (const Case &c : seeks)
        EXPECT_EQ(srSeek(h, c.offset, c.mode), c.expected) << c.offset << " mode " << c.mode;
    EXPECT_EQ(srSeek64(h, 0x100000000ll + 20, 0), 20) << "the low 32 bits count";

    uint8_t buffer[128];
    srSeek(h, 90, 0);
    EXPECT_EQ(srRead(h, buffer, 100), 10);
    EXPECT_EQ(std::memcmp(buffer, data.data() + 90, 10), 0);
    EXPECT_EQ(srTell(h), 100);
    EXPECT_EQ(srRead(h, buffer, 100), 0);
    srSeek(h, 0, 0);
    EXPECT_EQ(srReadItems(buffer, 8, 3, h), 3);
    EXPECT_EQ(srTell(h), 24);
    srSeek(h, 96, 0);
    EXPECT_EQ(srReadItems(buffer, 8, 3, h), 0) << "only whole items count";

    uint8_t *all = nullptr;
    int32_t size = 0;
    srSeek(h, 0, 0);
    EXPECT_EQ(srReadAll(h, &all, &size), 100);
    EXPECT_EQ(size, 100);
    EXPECT_EQ(std::memcmp(all, data.data(), 100), 0);
    std::free(all);

    // Negative, out-of-range and free handles are all harmless.
    for (int bad : {-1, 659, 660, 100000}) {
        EXPECT_EQ(srRead(bad, buffer, 10), 0);
        EXPECT_EQ(srSeek(bad, 5, 0), 0);
        EXPECT_EQ(srSize(bad), 0);
        EXPECT_EQ(srTell(bad), 0);
        EXPECT_EQ(srReadAll(bad, &all, &size), 0);
        EXPECT_EQ(srGetSoundInfo(bad, nullptr, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(srClose(bad), 0);
    }
    EXPECT_EQ(srGetHandle(660), nullptr);
}

TEST_F(Archive, SoundInfoAndTheAudioKindByExtension) {
    testkit::writeSrArchive(discFile("K.SR"), {{"jump.AT3", {1}, 2, 44100, 16},
                                               {"x.A3P", {1}, 1, 22050, 8},
                                               {"x.apm", {1}, 1, 11025, 4},
                                               {"x.wav", {1}, 1, 8000, 16},
                                               {"y.at3x", {1}},
                                               {"plain", {1}, 3, 4, 5}});
    ASSERT_EQ(srOpenArchive("K.SR"), 6);
    struct Case {
        const char *name;
        int kind, channels, rate, bits;
    } cases[] = {{"jump.AT3", 4, 2, 44100, 16}, {"x.A3P", 3, 1, 22050, 8}, {"x.apm", 17, 1, 11025, 4},
                 {"x.wav", 1, 1, 8000, 16},      {"y.at3x", 4, 0, 0, 0},   {"plain", -7, 3, 4, 5}};
    for (const Case &c : cases) {
        const int h = srOpen(c.name);
        ASSERT_GE(h, 0) << c.name;
        int channels = 0, rate = 0, bits = 0, kind = -7; // a name without '.' leaves the kind alone
        EXPECT_EQ(srGetSoundInfo(h, &channels, &rate, &bits, &kind), 1);
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(channels, c.channels) << c.name;
        EXPECT_EQ(rate, c.rate) << c.name;
        EXPECT_EQ(bits, c.bits) << c.name;
        srClose(h);
    }
}

TEST_F(Archive, ReopeningKeepsHandlesAndOtherNamesCloseEverything) {
    testkit::writeSrArchive(discFile("A.SR"), lookupEntries());
    ASSERT_EQ(srOpenArchive("A.SR"), 4);
    const int h = srOpen("c.ia");
    ASSERT_GE(h, 0);
    EXPECT_EQ(srOpenArchive("A.SR"), 4);
    EXPECT_EQ(srSize(h), 13) << "the same archive again changes nothing";
    EXPECT_EQ(srOpenArchive("no-such-file"), -1);
    EXPECT_EQ(srSize(h), 0);
    EXPECT_EQ(srOpen("c.ia"), -1);

    // After a close the name is forgotten: the next open reads the file again.
    ASSERT_EQ(srOpenArchive("A.SR"), 4);
    srCloseArchive();
    auto entries = lookupEntries();
    entries.pop_back();
    testkit::writeSrArchive(discFile("A.SR"), entries);
    EXPECT_EQ(srOpenArchive("A.SR"), 3);
    EXPECT_EQ(host::hostIoOpenCount(), 1);
}

TEST_F(Archive, SixHundredSixtyHandlesAtMost) {
    testkit::writeSrArchive(discFile("H.SR"), lookupEntries());
    ASSERT_EQ(srOpenArchive("H.SR"), 4);
    for (int i = 0; i < kSrHandleCount; ++i)
        ASSERT_EQ(srOpen("c.ia"), i);
    EXPECT_EQ(srOpen("c.ia"), -1);
    srClose(123);
    EXPECT_EQ(srOpen("snd"), 123) << "the lowest free handle";
    EXPECT_EQ(srSize(123), 11);
}

TEST_F(Archive, TransientFaultsAreRetriedAndPersistentOnesGiveUpNamingTheFile) {
    const auto data = pattern(300, 3);
    testkit::writeSrArchive(discFile("T.SR"), {{"t.bin", data}});
    host::hostIoInjectTransientFaults(kPlatformFileRetries - 1);
    ASSERT_EQ(srOpenArchive("T.SR"), 1);
    const int h = srOpen("t.bin");
    std::vector<uint8_t> buffer(300);
    host::hostIoInjectTransientFaults(kPlatformFileRetries - 1);
    EXPECT_EQ(srRead(h, buffer.data(), 300), 300);
    EXPECT_EQ(buffer, data);
    srCloseArchive();

    host::hostIoInjectTransientFaults(kPlatformFileRetries);
    testing::internal::CaptureStdout();
    EXPECT_EQ(srOpenArchive("T.SR"), -1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Could not open disc0:/PSP_GAME/USRDIR/classic/T.SR after 8 retries"), std::string::npos)
        << log;
    EXPECT_NE(log.find("*** platfileOpen: Halting"), std::string::npos);
}

TEST_F(Archive, AShortReadReportsWhatArrived) {
    const auto data = pattern(4000, 5);
    testkit::writeSrArchive(discFile("R.SR"), {{"r.bin", data}});
    ASSERT_EQ(srOpenArchive("R.SR"), 1);
    const int h = srOpen("r.bin");
    // The file shrinks under the open archive: the last 1,000 bytes are gone.
    const auto size = std::filesystem::file_size(discFile("R.SR"));
    std::filesystem::resize_file(discFile("R.SR"), size - 1000);
    std::vector<uint8_t> buffer(4000);
    EXPECT_EQ(srRead(h, buffer.data(), 4000), 3000);
    EXPECT_EQ(srTell(h), 3000);
    EXPECT_EQ(srRead(h, buffer.data(), 4000), 0);
    EXPECT_EQ(srTell(h), 3000);
}

TEST_F(Archive, MalformedArchivesAreRefusedWithALogLine) {
    const auto good = testkit::buildSrArchive({{"a.bin", pattern(40, 1)}, {"b.bin", pattern(60, 2)}}, 64);
    const std::string goodText(good.begin(), good.end());
    const size_t directory = goodText.find('\n') + 1;
    auto withRecord = [&](int index, const std::string &text) {
        std::string s = goodText;
        std::string record = text;
        record.resize(64, ' ');
        s.replace(directory + 64 * index, 64, record);
        return s;
    };
    struct Case {
        const char *what;
        std::string bytes;
        const char *logged;
    } cases[] = {
        {"empty file", "", "cannot read the header"},
        {"truncated header", "2 64", "three numbers"},
        {"no separator after the header", "2 64 1000", "not followed by a separator"},
        {"bad counts", "99999 64 300\n" + goodText.substr(directory), "do not fit"},
        {"zero record size", "2 0 300\n", "do not fit"},
        {"number too large", "4294967296 64 300\n", "three numbers"},
        {"record without a name end", withRecord(1, std::string(20, ' ') + "40 60 0 0 0 " + std::string(60, 'x')),
         "does not end inside its record"},
        {"record without numbers", withRecord(0, "                        a.bin "), "a number of its record"},
        {"entry past the file end", withRecord(1, "       40 99999 0 0 0 b.bin "), "runs past the end of the file"},
        {"offset past the file end", withRecord(0, "  2147483000 1 0 0 0 a.bin "), "runs past the end of the file"},
        {"empty name", withRecord(0, "       0 40 0 0 0  a.bin"), "empty name"},
        {"data base past the end", "2 64 9999999\n" + goodText.substr(directory), "do not fit"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::writeFile(discFile("BAD.SR"), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        testing::internal::CaptureStdout();
        EXPECT_EQ(srOpenArchive("BAD.SR"), -1);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("srOpenArchive: BAD.SR: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(srOpen("a.bin"), -1);
        EXPECT_EQ(host::hostIoOpenCount(), 0) << "the refused archive is closed";
    }
    testkit::writeFile(discFile("BAD.SR"), good);
    EXPECT_EQ(srOpenArchive("BAD.SR"), 2) << "a refused name is looked at again";
}

TEST_F(Archive, ParseDecimalSkipsSeparators) {
    int consumed = 0;
    EXPECT_EQ(parseDecimal(" \t\r\n42 7", &consumed), 42);
    EXPECT_EQ(consumed, 6);
    EXPECT_EQ(parseDecimal("x", &consumed), 0);
    EXPECT_EQ(consumed, 0);
}
