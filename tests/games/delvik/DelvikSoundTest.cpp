// DELVIK's sample table and music states.
#include <gtest/gtest.h>

#include <vector>

#include "games/delvik/DelvikSound.h"

namespace {

// Records every call that reaches PlaySound (the chained ones included) and then plays it.
class MusicSpy : public SoundDL {
public:
    // Every call that reaches PlaySound, including the ones the music chains on its own.
    std::vector<int> played;
    void Call(int call) {
        const sSoundListEntry *e = Table().Find(call);
        ASSERT_NE(e, nullptr) << call;
        PlaySound(call, e, e->type);
    }
    // Records and then forwards to the base class, so the real music logic still runs and its
    // chained calls come back through here.
    void PlaySound(int n, const sSoundListEntry *entry, int type) override {
        played.push_back(n);
        SoundDL::PlaySound(n, entry, type);
    }
};

} // namespace

// Call 54 in state 0 followed by 40 leaves state 40, call 20 sets state 40, and call 35 leaves
// state 54 as it was.
TEST(DelvikSound, MusicStates) {
    struct Case {
        const char *name;
        int state;
        std::vector<int> calls;
        std::vector<int> played;
        int stateAfter;
    } cases[] = {
        {"title: the long loop", 0, {40}, {40}, 0},
        {"result tune after call 54", 0, {54, 40}, {54, 40}, 40},
        {"race tune only in state 40", 40, {30}, {30}, 40},
        {"no race tune elsewhere", 0, {30}, {30}, 0},
        {"call 20 sets state 40", 0, {20, 30}, {20, 30}, 40},
        {"an effect without a parameter leaves the state", 54, {35}, {35}, 54},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MusicSpy s;
        // The table is loaded before musicState is seeded, so the seeded state is the one the
        // calls see.
        s.LoadSoundTable();
        s.musicState = c.state;
        for (int call : c.calls)
            s.Call(call);
        // The calls the music starts through PlayCall reach PlaySound too.
        std::vector<int> direct;
        // Calls 155 to 158 are the music's own follow-ups, so they are dropped to keep just the
        // calls the case made.
        for (int n : s.played)
            if (n != 155 && n != 157 && n != 158 && n != 156)
                direct.push_back(n);
        EXPECT_EQ(direct, c.played);
        EXPECT_EQ(s.musicState, c.stateAfter);
    }
}

// played[1] is the first call the music chains after the direct one (0 when there is none): 40 is
// followed by 157 in state 54 and by 155 elsewhere, 30 by 158 in state 40, and 33 by 156.
TEST(DelvikSound, MusicCallsThatFollow) {
    struct Case {
        const char *name;
        int state;
        int call;
        int follows; // the call the music plays next (0: none)
    } cases[] = {
        {"state 54: result tune 157", 54, 40, 157},
        {"other states: long loop 155", 7, 40, 155},
        {"state 40: race tune 158", 40, 30, 158},
        {"stop the music and loop 156", 0, 33, 156},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MusicSpy s;
        s.LoadSoundTable();
        s.musicState = c.state;
        s.Call(c.call);
        ASSERT_GE(s.played.size(), 1u);
        EXPECT_EQ(s.played.size() > 1 ? s.played[1] : 0, c.follows);
    }
}

TEST(DelvikSound, TableRows) {
    SoundDL s;
    // 135 rows; 149 has no row although 148 and 150 do.
    EXPECT_EQ(s.Table().Rows().size(), 135u);
    struct Case {
        int call;
        const char *name;
        int type, param;
    } cases[] = {
        {28, "snga_top.wav", 32, 154}, {154, "snga_inloop.wav", 5, 0}, {157, "07.wav", 3, 0},
        {47, "0E.wav", 3, 0},          {54, "15.wav", 3, 1},           {78, "2D.wav", 3, 0},
        {83, "32.wav", 10, 0},         {148, "73.wav", 10, 0},         {150, "75.wav", 10, 0},
        {153, "78.wav", 10, 0},        {41, "41left.wav", 6, 0},       {82, "82right.wav", 7, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        const sSoundListEntry *e = s.Table().Find(c.call);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->name, c.name);
        EXPECT_EQ(e->type, c.type);
        EXPECT_EQ(e->param, c.param);
    }
    EXPECT_EQ(s.Table().Find(149), nullptr);
}
