#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/flow/PSPFramework.h"
#include "host/Launch.h"

namespace {

enum class Block { None, Valid, Corrupt, Truncated };

// An argument area as Run builds it: strings, an extra NUL, optionally the block, two NULs.
std::vector<uint8_t> makeArea(const std::vector<std::string> &strings, Block block) {
    std::vector<uint8_t> area;
    for (const std::string &s : strings)
        area.insert(area.end(), s.c_str(), s.c_str() + s.size() + 1);
    area.push_back(0);
    if (block != Block::None) {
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
        uint8_t *copy = host::hostSetArgumentArea(area.data(), area.size());
        char *argv[host::kMaxArguments + 1] = {};
        int argc = host::hostSplitArguments(copy, area.size(), argv, host::kMaxArguments);
        EXPECT_EQ(argc, int(c.strings.size()));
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
    EXPECT_EQ(host::hostSplitArguments(area.data(), area.size(), argv, host::kMaxArguments), 20);

    // A block right after the strings is never read as arguments: the double NUL ends them.
    std::vector<uint8_t> withBlock = makeArea({"-dvd", "-clb"}, Block::Valid);
    EXPECT_EQ(host::hostSplitArguments(withBlock.data(), withBlock.size(), argv, host::kMaxArguments), 2);

    // A string without its terminator at the end of the area is not an argument.
    std::vector<uint8_t> cut = {'-', 'd', 'v', 'd', 0, '-', 'g', 'a'};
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
