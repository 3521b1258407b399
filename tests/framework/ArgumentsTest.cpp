/*
 * Checks how the module's launch arguments are handled. hostSetArgumentArea copies an argument
 * area made of NUL-terminated strings, an extra NUL and an optional cross-launch block.
 * hostSplitArguments splits that copy into argv, and ParseArguments reads argv into a
 * PSPFramework. The resulting game index, key, media type, PAL and lockstep flags, stored block
 * and main loop are compared with a table. Other tests cover the split's limits, the game key
 * table, the log lines for dropped or rejected input, and the descriptor environment variable read
 * by hostReadArgumentArea. The media type is global state and is set back to 0 around each parse.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/flow/PSPFramework.h"
#include "host/Launch.h"
#include "host/Log.h"

namespace {

// How makeArea ends the strings: with nothing more, with a well-formed block, with a block that
// has one bit flipped, or with only the first 1000 bytes of a block.
enum class Block { None, Valid, Corrupt, Truncated };

// An argument area as Run builds it: strings, an extra NUL, optionally the block, two NULs.
std::vector<uint8_t> makeArea(const std::vector<std::string> &strings, Block block) {
    std::vector<uint8_t> area;
    for (const std::string &s : strings)
        area.insert(area.end(), s.c_str(), s.c_str() + s.size() + 1);
    area.push_back(0);
    if (block != Block::None) {
        // 26176 is the size the log shows the parser expects; byte 100 of the data gets a marker
        // that is checked after parsing.
        cCrossLaunchBlock source(26176);
        source.GetData()[100] = 42;
        std::vector<uint8_t> bytes(source.GetBufferSize());
        source.WriteTo(bytes.data());
        if (block == Block::Corrupt)
            bytes[8 + 5000] ^= 1;
        if (block == Block::Truncated)
            bytes.resize(1000);
        area.insert(area.end(), bytes.begin(), bytes.end());
    }
    if (block != Block::Truncated) {
        area.push_back(0);
        area.push_back(0);
    }
    return area;
}

// One row gives the strings, the block after them and every value ParseArguments should leave:
// game index, stored key, media, PAL, lockstep, block validity and the loop SelectMainLoop picks.
struct Case {
    const char *name;
    std::vector<std::string> strings;
    Block block;
    int gameIndex;
    const char *key; // nullptr: none stored
    int media;       // 0 DVD, 1 CD, 3 host
    bool pal;
    bool lockstep;
    bool blockValid;
    MainLoopKind loop;
};

} // namespace

TEST(Arguments, TableOfAreas) {
    // A lone argument is ignored, so -cd alone leaves DVD media. An unknown key is still stored,
    // with index 0. A -game at the end is skipped while -cd still applies, and a later -game
    // replaces an earlier one. Without -clb memCardData reports valid. ulth, quellmaw, krellos and
    // rivulo take Frameskip, and the rest of the table takes Timed.
    const Case cases[] = {
        {"no arguments", {}, Block::None, 0, nullptr, 0, false, false, true, MainLoopKind::Timed},
        {"one argument is not parsed", {"-cd"}, Block::None, 0, nullptr, 0, false, false, true, MainLoopKind::Timed},
        {"host media", {"-host0", "-game", "ulth"}, Block::None, 7, "ulth", 3, false, false, true,
         MainLoopKind::Frameskip},
        {"unknown key keeps index 0", {"-dvd", "-game", "nosuch"}, Block::None, 0, "nosuch", 0, false, false, true,
         MainLoopKind::Timed},
        {"-game last is ignored", {"-cd", "-game"}, Block::None, 0, nullptr, 1, false, false, true,
         MainLoopKind::Timed},
        {"the later -game wins", {"-dvd", "-game", "ulth", "-game", "sg2"}, Block::None, 19, "sg2", 0, false, false,
         true, MainLoopKind::Timed},
        {"drav takes the timed loop", {"-dvd", "-game", "drav"}, Block::None, 10, "drav", 0, false, false, true,
         MainLoopKind::Timed},
        {"-pal", {"-dvd", "-game", "quellmaw", "-pal"}, Block::None, 6, "quellmaw", 0, true, false, true,
         MainLoopKind::Frameskip},
        {"-qz", {"-dvd", "-game", "krellos", "-clb", "-qz"}, Block::Valid, 8, "krellos", 0, false, true, true,
         MainLoopKind::Frameskip},
        {"valid block", {"-dvd", "-game", "sg1", "-clb"}, Block::Valid, 18, "sg1", 0, false, false, true,
         MainLoopKind::Timed},
        {"corrupted block", {"-dvd", "-game", "rivulo", "-clb"}, Block::Corrupt, 5, "rivulo", 0, false, false, false,
         MainLoopKind::Frameskip},
        {"truncated block", {"-dvd", "-game", "rivulo", "-clb"}, Block::Truncated, 5, "rivulo", 0, false, false,
         false, MainLoopKind::Frameskip},
        {"-clb with nothing after the strings", {"-dvd", "-clb"}, Block::None, 0, nullptr, 0, false, false, false,
         MainLoopKind::Timed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> area = makeArea(c.strings, c.block);
        // hostSetArgumentArea returns its own copy of the area, and that copy is what gets split.
        uint8_t *copy = host::hostSetArgumentArea(area.data(), area.size());
        char *argv[host::kMaxArguments + 1] = {};
        int argc = host::hostSplitArguments(copy, area.size(), argv, host::kMaxArguments);
        EXPECT_EQ(argc, int(c.strings.size()));
        // The media type is reset so that each row sees only its own media argument.
        SetMediaType(0);
        auto framework = std::make_unique<PSPFramework>();
        bool clb = false, pal = false;
        ParseArguments(framework.get(), argc, argv, clb, pal);
        EXPECT_EQ(framework->gameIndex, c.gameIndex);
        if (c.key) {
            EXPECT_STREQ(framework->requestedKey, c.key);
        } else {
            EXPECT_EQ(framework->requestedKey, nullptr);
        }
        EXPECT_EQ(IsHostMedia(), c.media == 3);
        EXPECT_EQ(IsCdMedia(), c.media == 1);
        EXPECT_EQ(IsDvdMedia(), c.media == 0);
        EXPECT_EQ(pal, c.pal);
        EXPECT_EQ(framework->lockstep != 0, c.lockstep);
        EXPECT_EQ(framework->memCardData.IsValid(), c.blockValid);
        // The marker written at data byte 100 survives the trip through the area.
        if (c.blockValid && c.block == Block::Valid) {
            EXPECT_EQ(framework->memCardData.GetData()[100], 42);
        }
        EXPECT_EQ(SelectMainLoop(*framework), c.loop);
    }
}

TEST(Arguments, SplitStopsAtFirstEmptyStringAndAtTwenty) {
    std::vector<std::string> many;
    for (int i = 0; i < 25; ++i)
        many.push_back("-x" + std::to_string(i));
    std::vector<uint8_t> area = makeArea(many, Block::None);
    char *argv[host::kMaxArguments + 1] = {};
    // Of 25 strings only the first 20 become arguments.
    EXPECT_EQ(host::hostSplitArguments(area.data(), area.size(), argv, host::kMaxArguments), 20);

    // A block right after the strings is never read as arguments: the double NUL ends them.
    std::vector<uint8_t> withBlock = makeArea({"-dvd", "-clb"}, Block::Valid);
    EXPECT_EQ(host::hostSplitArguments(withBlock.data(), withBlock.size(), argv, host::kMaxArguments), 2);

    // A string without its terminator at the end of the area is not an argument.
    std::vector<uint8_t> cut = {'-', 'd', 'v', 'd', 0, '-', 'g', 'a'};
    // -dvd has its NUL and -ga runs off the end, so there is one argument.
    EXPECT_EQ(host::hostSplitArguments(cut.data(), cut.size(), argv, host::kMaxArguments), 1);
}

TEST(Arguments, GameKeyTable) {
    const char *keys[21] = {"delvik", "Thuldra", "ferrond", "Morvane", "Corvadine", "rivulo", "quellmaw",
                            "ulth",   "krellos", "Brisko",  "drav",    "ald",       "gridmoor", "Vexaris",
                            "ostrany", "Talmor", "quib",    "sollumbra", "sg1",     "sg2",      "sg3"};
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(GameIndexForKey(keys[i]), i) << keys[i];
    EXPECT_EQ(GameIndexForKey("ULTH"), -1); // case-sensitive
    EXPECT_EQ(GameIndexForKey("sg"), -1);   // whole strings only
    EXPECT_EQ(GameIndexForKey(nullptr), -1);
}

namespace {

// What the module logs while it splits and parses an area (the console log is standard output here).
std::string logOfParsing(const std::vector<uint8_t> &area) {
    // The log goes to standard output. hostLogFlush pushes out buffered lines before the capture
    // ends, and the media type is reset because the areas carry media arguments.
    testing::internal::CaptureStdout();
    uint8_t *copy = host::hostSetArgumentArea(area.data(), area.size());
    char *argv[host::kMaxArguments + 1] = {};
    const int argc = host::hostSplitArguments(copy, area.size(), argv, host::kMaxArguments);
    auto framework = std::make_unique<PSPFramework>();
    bool clb = false, pal = false;
    ParseArguments(framework.get(), argc, argv, clb, pal);
    SetMediaType(0);
    host::hostLogFlush();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(Arguments, WhatIsDroppedOrRejectedIsLogged) {
    std::vector<std::string> many = {"-dvd"};
    // -dvd plus 19 copies of -pal fill the 20 slots, so -game, ulth and -clb are the three
    // dropped.
    for (int i = 1; i < 20; ++i)
        many.push_back("-pal");
    many.insert(many.end(), {"-game", "ulth", "-clb"});
    std::vector<uint8_t> foreign = makeArea({"-dvd", "-clb"}, Block::Valid);
    // -dvd, -clb and their NULs take 10 bytes and the extra NUL is byte 10, so byte 11 is the low
    // byte of the size word; 0x6640 becomes 0x6610, the 26128 in the log.
    foreign[11] = 0x10; // the size word (0x6640) right after the strings and their extra NUL
    struct Case {
        const char *what;
        std::vector<uint8_t> area;
        const char *logged;
    };
    const Case cases[] = {
        {"strings past the 20th", makeArea(many, Block::Valid),
         "3 string(s) past the first 20 dropped, from '-game'"},
        {"an unterminated string",
         {'-', 'd', 'v', 'd', 0, '-', 'g', 'a'},
         "runs to the end of the area unterminated"},
        {"-clb alone", makeArea({"-clb"}, Block::Valid), "Argument '-clb' alone is ignored"},
        {"a damaged block", makeArea({"-dvd", "-clb"}, Block::Corrupt),
         "X-Launch block rejected: checksum 0x"},
        {"a block of another size", foreign, "X-Launch block rejected: size word 26128, not 26176"},
        {"a block cut short", makeArea({"-dvd", "-clb"}, Block::Truncated),
         "X-Launch block rejected: 1000 bytes hold less than its 26368"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // logOfParsing runs twice: once for the check and once to show the log when the check
        // fails.
        EXPECT_NE(logOfParsing(c.area).find(c.logged), std::string::npos) << logOfParsing(c.area);
    }
    // A well-formed area with a valid block logs no rejection.
    EXPECT_EQ(logOfParsing(makeArea({"-dvd", "-game", "ulth", "-clb"}, Block::Valid)).find("rejected"),
              std::string::npos);
}

TEST(Arguments, DescriptorVariableMustBeANumber) {
    // Standard input's descriptor flags are saved to show that a rejected descriptor text never
    // touches descriptor 0.
    const int stdinFlags = fcntl(0, F_GETFD);
    char program[] = "MODULE", dvd[] = "-dvd", game[] = "-game", key[] = "ulth";
    char *argv[] = {program, dvd, game, key, nullptr};
    // Only a plain decimal is accepted: letters, hex, a sign, a value too long to fit, and
    // trailing space are all rejected.
    for (const char *text : {"abc", "0x3", "-1", "12345678901", "3 "}) {
        SCOPED_TRACE(text);
        setenv("QVL_ARGS_FD", text, 1);
        testing::internal::CaptureStdout();
        // hostReadArgumentArea removes QVL_ARGS_FD once it has read it and falls back to argv
        // without argv[0], which is why three arguments result.
        std::vector<uint8_t> area = host::hostReadArgumentArea(4, argv);
        host::hostLogFlush();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("is not a descriptor number"), std::string::npos) << log;
        EXPECT_EQ(std::getenv("QVL_ARGS_FD"), nullptr);
        // The command line is used instead, and standard input is left alone.
        char *split[host::kMaxArguments + 1] = {};
        EXPECT_EQ(host::hostSplitArguments(area.data(), area.size(), split, host::kMaxArguments), 3);
        EXPECT_EQ(fcntl(0, F_GETFD), stdinFlags);
    }
    // A start by hand whose argument does not fit the area says what it dropped.
    std::string huge(host::kMaxArgumentArea, 'x');
    char *tooLong[] = {program, dvd, huge.data(), key, nullptr};
    testing::internal::CaptureStdout();
    // The area is 6 bytes, so neither the oversized argument nor ulth after it is kept.
    std::vector<uint8_t> area = host::hostReadArgumentArea(4, tooLong);
    host::hostLogFlush();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("argument 2 (27904 bytes) does not fit"),
              std::string::npos);
    EXPECT_EQ(area.size(), 6u);
}
