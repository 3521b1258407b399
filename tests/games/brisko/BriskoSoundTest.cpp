// Brisko's sample table and skateboard sound: call sequences against the channels they start, loop and
// stop.
#include <string>
#include <vector>

#include "games/brisko/BriskoSound.h"
#include "gtest/gtest.h"

namespace {

// Records what the skateboard sound does to channels; stopping every skate channel shows as "X".
class SkateSpy : public SoundBrisko {
public:
    // One entry per channel action, in call order; a StopAndClose shows as "X" only for
    // kBriskoRollingLoops and leaves no entry for any other channel, so the expected logs below
    // never show those other closes.
    std::vector<std::string> log;

    // Looks the call up in the sample table and returns null when it has no row; TableRows shows
    // 171 and 172 come back null.
    const sSoundListEntry *Entry(int call) const { return Table().Find(call); }
    void Call(int call) {
        const sSoundListEntry *e = Entry(call);
        // ASSERT_NE in a void function returns from Call on a missing row, so the test records a
        // failure instead of dereferencing null.
        ASSERT_NE(e, nullptr) << call;
        // Each call is played with the type taken from its own table row.
        PlaySound(call, e, e->type);
    }

protected:
    void Act(ChannelAction action, int channel) override {
        switch (action) {
        case ChannelAction::PlayOnce:
            log.push_back("once " + std::to_string(channel));
            break;
        case ChannelAction::Loop:
            log.push_back("loop " + std::to_string(channel));
            break;
        case ChannelAction::Stop:
            log.push_back("stop " + std::to_string(channel));
            break;
        case ChannelAction::StopAndClose:
            if (channel == kBriskoRollingLoops)
                log.push_back("X");
            break;
        }
    }
};

} // namespace

// Each case seeds enabled, skateLevel and lastLevel directly and then plays its calls. In the
// expected logs the rolling loop for level n is channel 185 + n: from level 3, call 72 stops 188
// and loops 189 and leaves the level at 4, and landing at 9 loops 194. At 15, call 72 and at 0,
// call 73 log nothing and keep the level. Call 5 empties the log, sets the level to -1 and turns
// the sound off.
TEST(BriskoSound, SkateCallSequences) {
    struct Case {
        const char *name;
        bool enabled;
        int level, last;
        std::vector<int> calls;
        std::vector<std::string> log;
        int levelAfter;
        bool enabledAfter;
    } cases[] = {
        {"jump and landing at level 9",
         true,
         9,
         9,
         {74, 75},
         {"X", "once 203", "loop 201", "X", "once 206", "loop 194"},
         9,
         true},
        {"spin jump and spin landing at 14",
         true,
         14,
         14,
         {76, 77},
         {"X", "once 203", "loop 202", "X", "once 213", "loop 199"},
         14,
         true},
        {"one level up at 15 keeps 15", true, 15, 15, {72}, {}, 15, true},
        {"one level up from 3", true, 3, 3, {72}, {"stop 188", "loop 189"}, 4, true},
        {"one level down from 0 keeps 0", true, 0, 0, {73}, {}, 0, true},
        {"start rolling", false, -1, -1, {70}, {"loop 185"}, 0, true},
        {"levels change silently while off", false, 2, 2, {72}, {"stop 187"}, 3, false},
        {"grind and its end at 5", true, 5, 5, {87, 88}, {"X", "once 215", "X", "loop 190"}, 5, true},
        {"jump with no level yet", true, -1, -1, {74}, {"X"}, -1, true},
        {"landing without a jump", true, 9, 9, {75}, {"X"}, 9, true},
        {"jump while off", false, 6, 6, {74}, {"X"}, 6, false},
        {"bail", true, 7, 7, {84}, {"X", "once 219"}, 7, false},
        {"stop", true, 7, 7, {83}, {"X"}, -1, false},
        {"sound reset", true, 7, 7, {5}, {}, -1, false},
    };
    // A fresh spy per case, so no level, flag or log carries from one case into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SkateSpy s;
        s.enabled = c.enabled;
        s.skateLevel = c.level;
        s.lastLevel = c.last;
        for (int call : c.calls)
            s.Call(call);
        // Compares the whole log, so the order of stops, one-shots and loops matters as well as
        // their count.
        EXPECT_EQ(s.log, c.log);
        EXPECT_EQ(s.skateLevel, c.levelAfter);
        EXPECT_EQ(s.enabled, c.enabledAfter);
    }
}

// Call 86 closes the rolling loops and turns the sound off like bail 84 does, but it plays no
// one-shot (84 also plays 219 once).
TEST(BriskoSound, RandomBailStopsTheSkateSound) {
    SkateSpy s;
    s.enabled = true;
    s.skateLevel = s.lastLevel = 4;
    s.Call(86);
    EXPECT_EQ(s.log, std::vector<std::string>{"X"});
    EXPECT_FALSE(s.enabled);
}

TEST(BriskoSound, TableRows) {
    SkateSpy s;
    // Call numbers run past 195, and 171 and 172 have no row, so row count and call numbers
    // differ.
    EXPECT_EQ(s.Table().Rows().size(), 195u);
    struct Case {
        int call;
        const char *name; // null: no sample
        int type, param;
    } cases[] = {
        {1, nullptr, 24, 60},          {6, nullptr, 24, 255},       {40, nullptr, 22, 14},
        {53, nullptr, 22, 1},          {58, "S__TUN1.wav", 19, 1},  {65, "S__TUN8.wav", 19, 1},
        {74, nullptr, 43, 0},          {88, nullptr, 55, 0},        {185, "_S__SKAT00.wav", 5, 0},
        {200, "_S__SKAT15.wav", 5, 0}, {208, "_land16.wav", 4, 0},  {213, "_sspin16.wav", 4, 0},
        {218, "_grnd16.wav", 4, 0},    {225, "_bail2_d.wav", 4, 0}, {107, "059.wav", 29, 0},
        {117, nullptr, 17, 111},       {161, "113.wav", 10, 0},     {163, "117.wav", 10, 0},
        {173, "125.wav", 10, 0},       {184, "136.wav", 10, 0},     {255, "NOT_a_file", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        const sSoundListEntry *e = s.Entry(c.call);
        ASSERT_NE(e, nullptr);
        // Rows with a null expected name get only their type and param checked.
        if (c.name) {
            EXPECT_STREQ(e->name, c.name);
        }
        EXPECT_EQ(e->type, c.type);
        EXPECT_EQ(e->param, c.param);
    }
    EXPECT_EQ(s.Entry(171), nullptr);
    EXPECT_EQ(s.Entry(172), nullptr);
    // The row found for call 221 reports entry number 222, so a row's own number need not equal
    // the call that finds it.
    EXPECT_EQ(SoundEntryNumber(*s.Entry(221)), 222);
}
