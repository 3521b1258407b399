// The resource archive over the platform file layer: opening from the disc and the host, name lookup,
// seeks and reads, handles, asynchronous reads, and malformed archives.
#include <cstring>

#include "FilesFixture.h"
#include "testkit/common/UiFixtures.h"

namespace {

// Four entries with distinct sizes 11 to 14, so the srSize of a lookup tells which entry matched;
// snd.wav stands before snd.wavx so that a name matching both finds the earlier one.
std::vector<testkit::SrEntrySpec> lookupEntries() {
    return {{"snd.wav", std::vector<uint8_t>(11, 1)},
            {"snd.wavx", std::vector<uint8_t>(12, 2)},
            {"c.ia", std::vector<uint8_t>(13, 3)},
            {"ROM.1", std::vector<uint8_t>(14, 4)}};
}

} // namespace

using Archive = FilesFixture;

TEST_F(Archive, OpensFromTheDiscRootUpperCasedAndFromTheHostRootInAnyCase) {
    const auto entries = testkit::makeUiArchiveEntries();
    // The disc copy is named in capitals and holds every entry, while the host copy is in lower
    // case and holds only entries 3 and 4, so the count srOpenArchive returns shows which root was
    // read.
    testkit::writeSrArchive(discFile("UI.SR"), entries);
    testkit::writeSrArchive(hostFile("ui.sr"), {entries[3], entries[4]});

    SetMediaType(0);
    // Media type 0 reads the disc: the lower-case name still finds UI.SR there.
    ASSERT_EQ(srOpenArchive("ui.sr"), int(entries.size()));
    for (const auto &entry : entries) {
        const int h = srOpen(entry.name.c_str());
        ASSERT_GE(h, 0) << entry.name;
        // Eight spare bytes make the read ask for more than the entry holds; srRead must return
        // only the entry's size.
        std::vector<uint8_t> data(entry.data.size() + 8);
        EXPECT_EQ(srRead(h, data.data(), int(data.size())), int(entry.data.size())) << entry.name;
        data.resize(entry.data.size());
        EXPECT_EQ(data, entry.data) << entry.name;
        srClose(h);
    }
    srCloseArchive();

    // The host root finds a name whatever the case of its letters, in the folder's name too.
    SetMediaType(3);
    // Renaming the folder to capitals shows that the host root also matches the directory name
    // whatever its case.
    std::filesystem::rename(root / "host" / "classic", root / "host" / "CLASSIC");
    for (const char *name : {"ui.sr", "UI.SR", "Ui.Sr"}) {
        SCOPED_TRACE(name);
        // Closing first matters: reopening the name already open changes nothing, so without the
        // close only the first spelling would reach the file.
        srCloseArchive();
        EXPECT_EQ(srOpenArchive(name), 2);
        const int h = srOpen(entries[4].name.c_str());
        ASSERT_GE(h, 0);
        EXPECT_EQ(srSize(h), int(entries[4].data.size()));
    }
    srCloseArchive();
    testing::internal::CaptureStdout();
    // With media type 3 the log line for the missing archive names the path under host0: with the
    // folder as classic and a backslash; after the failure no archive is open, so srOpen gives -1.
    const int missing = srOpenArchive("UI.SRX");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(missing, -1);
    EXPECT_NE(log.find("host0:classic\\UI.SRX: no such file"), std::string::npos) << log;
    EXPECT_EQ(srOpen("popup.wav"), -1);
    // Media type is global state and goes back to 0 for the tests that follow.
    SetMediaType(0);
}

TEST_F(Archive, LookupByExactNamePrefixAndDirectoryPart) {
    testkit::writeSrArchive(discFile("LOOK.SR"), lookupEntries());
    EXPECT_EQ(srOpen("snd.wav"), -1) << "no archive open";
    ASSERT_EQ(srOpenArchive("look.sr"), 4);
    // Matching ignores case and everything up to the last slash or backslash, and accepts an entry
    // when one name begins the other: snd finds snd.wav, ROM.10 finds ROM.1, and snd.wavx finds
    // snd.wav, the earlier entry. d.ia matches nothing although it differs from c.ia only in its
    // first letter.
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
        // A fresh handle starts at position 0.
        EXPECT_EQ(srTell(h), 0) << c.wanted;
        srClose(h);
    }
    // srCompareNames folds to capitals and returns the difference of the first unequal characters:
    // c against D gives 'C' - 'D', which is -1.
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
    // From 90 only 10 of the 100 requested bytes remain; the read stops at the entry's end, the
    // position lands on 100, and a further read returns 0.
    EXPECT_EQ(srRead(h, buffer, 100), 10);
    EXPECT_EQ(std::memcmp(buffer, data.data() + 90, 10), 0);
    EXPECT_EQ(srTell(h), 100);
    EXPECT_EQ(srRead(h, buffer, 100), 0);
    srSeek(h, 0, 0);
    // srReadItems counts items of 8 bytes: three fit from position 0 and move the position by 24.
    EXPECT_EQ(srReadItems(buffer, 8, 3, h), 3);
    EXPECT_EQ(srTell(h), 24);
    // From 96 only 4 bytes remain, less than one 8-byte item.
    srSeek(h, 96, 0);
    EXPECT_EQ(srReadItems(buffer, 8, 3, h), 0) << "only whole items count";

    uint8_t *all = nullptr;
    int32_t size = 0;
    srSeek(h, 0, 0);
    // srReadAll hands back a buffer the caller releases with std::free, and returns the byte count
    // that it also stores in size.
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
    // Each entry carries channels, rate and bits, except y.at3x, which has none, and plain, which
    // has no extension.
    testkit::writeSrArchive(discFile("K.SR"), {{"jump.AT3", {1}, 2, 44100, 16},
                                               {"x.A3P", {1}, 1, 22050, 8},
                                               {"x.apm", {1}, 1, 11025, 4},
                                               {"x.wav", {1}, 1, 8000, 16},
                                               {"y.at3x", {1}},
                                               {"plain", {1}, 3, 4, 5}});
    ASSERT_EQ(srOpenArchive("K.SR"), 6);
    // The kind comes from the extension whatever its case, and y.at3x gets the same kind as .AT3;
    // y.at3x reads 0 for channels, rate and bits because its spec gives none.
    struct Case {
        const char *name;
        int kind, channels, rate, bits;
    } cases[] = {{"jump.AT3", 4, 2, 44100, 16}, {"x.A3P", 3, 1, 22050, 8}, {"x.apm", 17, 1, 11025, 4},
                 {"x.wav", 1, 1, 8000, 16},      {"y.at3x", 4, 0, 0, 0},   {"plain", -7, 3, 4, 5}};
    for (const Case &c : cases) {
        const int h = srOpen(c.name);
        ASSERT_GE(h, 0) << c.name;
        int channels = 0, rate = 0, bits = 0, kind = -7; // a name without '.' leaves the kind alone
        // srGetSoundInfo returns 1 for any open handle, whether or not the entry has sound
        // numbers.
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
    // Opening the name that is already open returns the count again and leaves handles valid.
    EXPECT_EQ(srOpenArchive("A.SR"), 4);
    EXPECT_EQ(srSize(h), 13) << "the same archive again changes nothing";
    // A name that fails to open closes the current archive with all its handles: the old handle
    // reports size 0 and lookups fail.
    EXPECT_EQ(srOpenArchive("no-such-file"), -1);
    EXPECT_EQ(srSize(h), 0);
    EXPECT_EQ(srOpen("c.ia"), -1);

    // After a close the name is forgotten: the next open reads the file again.
    ASSERT_EQ(srOpenArchive("A.SR"), 4);
    srCloseArchive();
    auto entries = lookupEntries();
    entries.pop_back();
    testkit::writeSrArchive(discFile("A.SR"), entries);
    // The rewritten file has three entries and is reported as such, so the close dropped the
    // remembered name; afterwards exactly one host file is open.
    EXPECT_EQ(srOpenArchive("A.SR"), 3);
    EXPECT_EQ(host::hostIoOpenCount(), 1);
}

TEST_F(Archive, SixHundredSixtyHandlesAtMost) {
    testkit::writeSrArchive(discFile("H.SR"), lookupEntries());
    ASSERT_EQ(srOpenArchive("H.SR"), 4);
    // Handles are given out in order from 0; once all kSrHandleCount are taken, the next open
    // fails.
    for (int i = 0; i < kSrHandleCount; ++i)
        ASSERT_EQ(srOpen("c.ia"), i);
    EXPECT_EQ(srOpen("c.ia"), -1);
    // Freeing a handle in the middle makes it the next one given out, whatever the entry.
    srClose(123);
    EXPECT_EQ(srOpen("snd"), 123) << "the lowest free handle";
    EXPECT_EQ(srSize(123), 11);
}

TEST_F(Archive, TransientFaultsAreRetriedAndPersistentOnesGiveUpNamingTheFile) {
    const auto data = pattern(300, 3);
    testkit::writeSrArchive(discFile("T.SR"), {{"t.bin", data}});
    // The retries absorb one fault fewer than kPlatformFileRetries, both when opening and when
    // reading.
    host::hostIoInjectTransientFaults(kPlatformFileRetries - 1);
    ASSERT_EQ(srOpenArchive("T.SR"), 1);
    const int h = srOpen("t.bin");
    std::vector<uint8_t> buffer(300);
    host::hostIoInjectTransientFaults(kPlatformFileRetries - 1);
    EXPECT_EQ(srRead(h, buffer.data(), 300), 300);
    EXPECT_EQ(buffer, data);
    srCloseArchive();

    // As many faults as there are retries make the open fail; the log names the full disc path and
    // carries a halting line from platfileOpen.
    host::hostIoInjectTransientFaults(kPlatformFileRetries);
    testing::internal::CaptureStdout();
    const int opened = srOpenArchive("T.SR");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(opened, -1);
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
    // The single entry's bytes end the file, so cutting 1000 bytes leaves 3000 of its 4000
    // readable.
    std::filesystem::resize_file(discFile("R.SR"), size - 1000);
    std::vector<uint8_t> buffer(4000);
    // srRead returns what arrived and advances the position by that much; the next read returns 0
    // and the position stays at 3000.
    EXPECT_EQ(srRead(h, buffer.data(), 4000), 3000);
    EXPECT_EQ(srTell(h), 3000);
    EXPECT_EQ(srRead(h, buffer.data(), 4000), 0);
    EXPECT_EQ(srTell(h), 3000);
}

namespace {

// The bytes are seed, seed+7, seed+14 and so on, wrapping at 256; seed 1 gives 1, 8, 15 and seed 2
// gives 2, 9, 16, so a.bin and b.bin differ at every byte.
std::vector<uint8_t> numbered(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 7);
    return bytes;
}

// Two entries, a.bin (40 bytes) and b.bin (60 bytes, the last bytes of the file), in 64-byte records.
struct TwoEntryArchive {
    std::vector<uint8_t> a = numbered(40, 1), b = numbered(60, 2);
    // Passing 64 makes each directory record 64 bytes long; the header is the text before the
    // first newline.
    std::vector<uint8_t> good = testkit::buildSrArchive({{"a.bin", a}, {"b.bin", b}}, 64);
    std::string text{good.begin(), good.end()};
    size_t directory = text.find('\n') + 1;

    // The archive with record `index` replaced by `record` (padded with spaces to the record size).
    std::string withRecord(int index, std::string record) const {
        std::string s = text;
        record.resize(64, ' ');
        // Record index starts at directory + 64 * index, and padding to 64 keeps every later
        // record and the data at their offsets.
        s.replace(directory + 64 * index, 64, record);
        return s;
    }
};

} // namespace

TEST_F(Archive, ArchivesWhoseHeaderOrDirectoryCannotBeReadAreRefusedWithALogLine) {
    const TwoEntryArchive archive;
    // The directory of the good archive is reused behind the broken headers, so only the header is
    // at fault.
    const std::string directory = archive.text.substr(archive.directory);
    // The header must be three decimal numbers followed by a newline: the count, the record size
    // and the data base. A count that needs more records than the file has, a record size of 0, a
    // value of 4294967296 that does not fit 32 bits, and a data base past the end are all refused.
    struct Case {
        const char *what;
        std::string bytes;
        const char *logged;
    } cases[] = {
        {"empty file", "", "cannot read the header"},
        {"truncated header", "2 64", "three numbers"},
        {"no separator after the header", "2 64 1000", "not followed by a separator"},
        {"bad counts", "99999 64 300\n" + directory, "do not fit"},
        {"zero record size", "2 0 300\n", "do not fit"},
        {"number too large", "4294967296 64 300\n", "three numbers"},
        {"data base past the end", "2 64 9999999\n" + directory, "do not fit"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::writeFile(discFile("BAD.SR"), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        testing::internal::CaptureStdout();
        const int opened = srOpenArchive("BAD.SR");
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(opened, -1);
        EXPECT_NE(log.find("srOpenArchive: BAD.SR: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // A refused archive leaves nothing open, so lookups fail.
        EXPECT_EQ(srOpen("a.bin"), -1);
        EXPECT_EQ(host::hostIoOpenCount(), 0) << "the refused archive is closed";
    }
    testkit::writeFile(discFile("BAD.SR"), archive.good);
    EXPECT_EQ(srOpenArchive("BAD.SR"), 2) << "a refused name is looked at again";
}

// One damaged record costs at most its own entry: a missing number reads as 0, an entry that runs past the
// end of the file keeps the bytes that are there, a record without a name is left out; the archive opens
// and the other entry reads as before.
TEST_F(Archive, ADamagedRecordLeavesTheOtherEntriesReadable) {
    const TwoEntryArchive archive;
    // Records read as offset, size, channels, rate, bits and name; a.bin has offset 0 and 40
    // bytes, and b.bin has offset 40 and 60 bytes, which reach the end of the file.
    struct Case {
        const char *what;
        std::string bytes;
        int damaged;        // the damaged record's index
        int damagedSize;    // the damaged entry's size after opening; -1: it cannot be found
        int bitsPerSample;  // its third sample number
        const char *logged; // the open's log line ("" for none)
    } cases[] = {
        {"a record with four numbers", archive.withRecord(0, "       0 40 1 22050 a.bin "), 0, 40, 0, ""},
        {"an entry one byte past the end", archive.withRecord(1, "       40 61 0 0 0 b.bin "), 1, 60, 0,
         "1 entry runs past the end of the file"},
        {"a size far past the end", archive.withRecord(1, "       40 99999 0 0 0 b.bin "), 1, 60, 0,
         "1 entry runs past the end of the file (237 bytes) and keeps only the bytes there, the first entry 1 "
         "(b.bin)\n"},
        {"an offset past the end", archive.withRecord(0, "  2147483000 1 0 0 0 a.bin "), 0, 0, 0,
         "1 entry runs past the end of the file"},
        {"a number too large", archive.withRecord(1, "  40 99999999999 0 0 0 b.bin "), 1, 60, 0,
         "1 entry runs past the end of the file"},
        {"a record whose name does not end",
         archive.withRecord(0, std::string(20, ' ') + "0 40 0 0 0 " + std::string(60, 'x')), 0, -1, 0,
         "1 record without a name is left out, the first as entry 0: its name does not end"},
        {"an empty name", archive.withRecord(0, "       0 40 0 0 0  a.bin"), 0, -1, 0,
         "1 record without a name is left out, the first as entry 0: empty name\n"},
    };
    const char *names[2] = {"a.bin", "b.bin"};
    const std::vector<uint8_t> *data[2] = {&archive.a, &archive.b};
    int serial = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A name of its own for each case: the log folds a line that repeats the one before.
        const std::string name = "ONE" + std::to_string(serial++) + ".SR";
        testkit::writeFile(discFile(name), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        testing::internal::CaptureStdout();
        const int opened = srOpenArchive(name.c_str());
        const std::string log = testing::internal::GetCapturedStdout();
        // srOpenArchive returns 2 in every case, even when a nameless record is left out of
        // lookup.
        ASSERT_EQ(opened, 2) << log;
        // When a case expects no log line, the output must not mention srOpenArchive at all.
        if (*c.logged)
            EXPECT_NE(log.find("srOpenArchive: " + name + ": " + c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("srOpenArchive"), std::string::npos) << log;
        // The undamaged record's entry must read exactly its original bytes.
        const int other = 1 - c.damaged;
        const int h = srOpen(names[other]);
        ASSERT_GE(h, 0);
        std::vector<uint8_t> read(100);
        read.resize(size_t(srRead(h, read.data(), 100)));
        EXPECT_EQ(read, *data[other]) << names[other];
        srClose(h);
        const int d = srOpen(names[c.damaged]);
        // A record without a name cannot be found by any name.
        if (c.damagedSize < 0) {
            EXPECT_EQ(d, -1);
            continue;
        }
        ASSERT_GE(d, 0);
        // An entry that runs past the end keeps only the bytes present: sizes of 61 or 99999 at
        // offset 40 shrink to 60, and an offset past the end leaves 0.
        EXPECT_EQ(srSize(d), c.damagedSize);
        read.assign(100, 0);
        read.resize(size_t(srRead(d, read.data(), 100)));
        const std::vector<uint8_t> &whole = *data[c.damaged];
        EXPECT_EQ(read, std::vector<uint8_t>(whole.begin(), whole.begin() + c.damagedSize));
        int channels = -1, rate = -1, bits = -1;
        srGetSoundInfo(d, &channels, &rate, &bits, nullptr);
        // In the record with four numbers, the bits field meets the name a.bin and reads as 0, and
        // the name is still taken, so the entry is found with 40 bytes.
        EXPECT_EQ(bits, c.bitsPerSample);
        srClose(d);
    }
}

TEST_F(Archive, ParseDecimalSkipsSeparators) {
    int consumed = 0;
    // Leading space, tab, CR and LF are skipped: four separators and two digits make 6 consumed,
    // and the space before 7 ends the number.
    EXPECT_EQ(parseDecimal(" \t\r\n42 7", &consumed), 42);
    EXPECT_EQ(consumed, 6);
    // Without a digit the result is 0 and nothing is consumed.
    EXPECT_EQ(parseDecimal("x", &consumed), 0);
    EXPECT_EQ(consumed, 0);
}
