// The console log prints a message that comes again and again once, with a count of the repeats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/Log.h"

namespace {

// Returns only what follows `offset`, so each case sees just the text it added; substr throws if
// offset is past the end.
std::string ReadFrom(const std::string &path, size_t offset) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str().substr(offset);
}

TEST(HostLog, RepeatedLinesArePrintedOnceWithACount) {
    // One file serves every case, which is why the offset must track everything already written.
    const std::string path = (std::filesystem::temp_directory_path() / "console.log").string();
    setenv("QVL_LOG", path.c_str(), 1); // read at the first line the process logs
    struct Case {
        const char *what;
        std::vector<const char *> calls;
        const char *printed;
    };
    const Case cases[] = {
        {"different lines pass", {"a\n", "b\n", "a\n"}, "a\nb\na\n"},
        {"a run of one line",
         {"Swapping outside of callback\n", "Swapping outside of callback\n",
          "Swapping outside of callback\n", "next\n"},
         "Swapping outside of callback\n(the line above came 2 more times)\nnext\n"},
        {"one repeat", {"x\n", "x\n", "y\n"}, "x\n(the line above came 1 more time)\ny\n"},
        {"the count comes at a flush", {"z\n", "z\n"}, "z\n(the line above came 1 more time)\n"},
        {"pieces of a line are not compared", {"score ", "1\n", "score ", "1\n"}, "score 1\nscore 1\n"},
        {"a line that ends a piece is not a repeat", {"p\n", "q", "p\n", "p\n"}, "p\nqp\np\n"},
        {"two lines in one call", {"a\nb\n", "a\nb\n", "c"}, "a\nb\n(the line above came 1 more time)\nc"},
    };
    size_t offset = 0;
    for (const Case &c : cases) {
        for (const char *text : c.calls)
            host::hostLog("%s", text);
        // The flush also writes any pending repeat count, which the "count comes at a flush" case
        // depends on.
        host::hostLogFlush();
        const std::string printed = ReadFrom(path, offset);
        offset += printed.size();
        EXPECT_EQ(printed, c.printed) << c.what;
        host::hostLog("\n"); // each case starts at the beginning of a line
        host::hostLogFlush();
        // Skips the single byte of the separator line, so the next case's text starts at the
        // offset.
        offset += 1;
    }
}

} // namespace
