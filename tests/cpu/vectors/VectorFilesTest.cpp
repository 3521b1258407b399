// The vector bundle reader: a well-formed bundle gives its files in order; a damaged one is refused with a
// message naming the fault, after no file or only the whole files before it.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "testkit/common/VectorFiles.h"

namespace {

namespace fs = std::filesystem;

// Writes the bytes as a gzip file in the temporary directory and returns its path, or an empty
// path when gzopen fails.
std::string WriteGzip(const std::string &name, const std::string &bytes) {
    const std::string path = (fs::temp_directory_path() / name).string();
    gzFile f = gzopen(path.c_str(), "wb");
    if (!f)
        return {};
    gzwrite(f, bytes.data(), unsigned(bytes.size()));
    gzclose(f);
    return path;
}

using Files = std::vector<std::pair<std::string, std::string>>;

// Collects every file the reader hands over, in visit order, and returns the reader's error text,
// which the tests expect to be empty on success.
std::string Read(const std::string &path, Files &files) {
    return testkit::ForEachBundledVectorFile(
        path, [&](const std::string &name, const std::string &text) { files.emplace_back(name, text); });
}

TEST(VectorBundle, FilesComeInOrderWithTheirBytes) {
    // Each entry is a header of name, tab, decimal size and newline, followed by exactly that many
    // bytes with no separator; a name may hold spaces, and a size of 0 gives an empty file.
    const std::string text = std::string("a.json\t3\n[1]") + "dd cb __ 06.json\t2\n[]" + "empty.json\t0\n";
    Files files;
    ASSERT_EQ(Read(WriteGzip("good.gz", text), files), "");
    const Files want = {{"a.json", "[1]"}, {"dd cb __ 06.json", "[]"}, {"empty.json", ""}};
    EXPECT_EQ(files, want);
}

TEST(VectorBundle, DamagedBundlesAreRefusedByName) {
    // filesBefore counts the whole files visited before the fault, and each of them must still
    // reach the callback.
    struct Case {
        const char *what;
        std::string bytes;
        const char *message; // a part of the error text
        size_t filesBefore;
    };
    const std::string good = "a.json\t3\n[1]";
    const Case cases[] = {
        {"no file at all", "", "holds no file", 0},
        {"size beyond the data", good + "b.json\t10\n[]", "b.json is truncated", 1},
        {"header without a size", good + "b.json\n[]", "malformed header", 1},
        {"size that is not a number", "a.json\t3x\n[1]", "malformed header", 0},
        {"size beyond any vector file", "a.json\t99999999999\n", "malformed header", 0},
        {"size of a gigabyte", "a.json\t1000000000\n", "claims", 0},
        {"name with a slash", "../a.json\t3\n[1]", "malformed header", 0},
        {"header cut off", good + "b.js", "truncated header", 1},
        {"endless header", std::string(400, 'x'), "header line too long", 0},
    };
    for (const Case &c : cases) {
        Files files;
        // Every case rewrites the same bad.gz, and the expected message is matched as a substring
        // of the returned error.
        const std::string error = Read(WriteGzip("bad.gz", c.bytes), files);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(files.size(), c.filesBefore) << c.what;
    }
}

TEST(VectorBundle, MissingOrCorruptBundleIsNamed) {
    Files files;
    const std::string missing = (fs::temp_directory_path() / "no-such-bundle.gz").string();
    // A missing bundle must name its own path in the error.
    EXPECT_NE(Read(missing, files).find(missing), std::string::npos);

    // A gzip stream whose compressed body was overwritten.
    std::string path = WriteGzip("corrupt.gz", std::string(5000, 'a') + "\t1\n");
    {
        // Reopens the written file in place; offset 12 lies past the 10-byte fixed gzip header, so
        // the eight 0xFF bytes land in the compressed data.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(12);
        f.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
    }
    const std::string error = Read(path, files);
    // The test requires only that some error is returned and no file is visited; the wording is
    // left open.
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(files.empty());
}

TEST(VectorDirectory, MissingOrEmptyDirectoryIsNamed) {
    Files files;
    const fs::path dir = fs::temp_directory_path() / "vector-set";
    fs::create_directories(dir);
    auto visit = [&](const std::string &name, const std::string &text) { files.emplace_back(name, text); };
    EXPECT_NE(testkit::ForEachVectorFileInDirectory(dir.string(), visit).find("no .json vector file"),
              std::string::npos);
    EXPECT_NE(
        testkit::ForEachVectorFileInDirectory((dir / "absent").string(), visit).find("no vector directory"),
        std::string::npos);
    // b.json is written before a.json and notes.txt sits beside them, so the expected list shows
    // that the reader sorts by name and skips files that are not .json; each temporary stream
    // closes at the end of its statement, which flushes the text.
    std::ofstream(dir / "b.json") << "[2]";
    std::ofstream(dir / "a.json") << "[1]";
    std::ofstream(dir / "notes.txt") << "not a vector file";
    EXPECT_EQ(testkit::ForEachVectorFileInDirectory(dir.string(), visit), "");
    const Files want = {{"a.json", "[1]"}, {"b.json", "[2]"}};
    EXPECT_EQ(files, want);
}

} // namespace
