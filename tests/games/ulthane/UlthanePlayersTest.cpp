// ULTHANE inputs, players, Dravenhall's state, the score merge and Ulthane's strips.
#include <gtest/gtest.h>

#include "UlthaneFixture.h"

namespace {

using namespace ulthanebutton;

// Writes each character into every `step`-th byte of video RAM from `offset` and stops at the
// terminating zero, which is not written. With the default step of 4 each character lands one cell
// further on.
void writeText(uint32_t offset, const char *text, uint32_t step = 4) {
    for (uint32_t i = 0; text[i]; ++i)
        gUlthaneImage[kUlthaneVideoRam + offset + step * i] = uint8_t(text[i]);
}

// Ports are active low: setting a bit clears it in a 0xFF byte. Ulthane puts bits 0-7 at the lower
// address and 8-15 at the upper (bit 9 clears bit 1 of 0x0D0001, giving 0xFD). Dravenhall swaps
// the two bytes (bit 13 clears bit 5 of 0x0D0000, giving 0xDF).
TEST(UlthanePlayers, PortByteOrderPerTitle) {
    struct Case {
        int title, bit;
        uint32_t address;
        uint8_t value;
    } cases[] = {
        {kUlthaneTitle, 0, 0x0D0000, 0xFE},     {kUlthaneTitle, 9, 0x0D0001, 0xFD},
        {kUlthaneTitle, 16, 0x0E0000, 0xFE},    {kUlthaneTitle, 31, 0x0E0001, 0x7F},
        {kDravenhallTitle, 0, 0x0D0001, 0xFE},  {kDravenhallTitle, 13, 0x0D0000, 0xDF},
        {kDravenhallTitle, 17, 0x0E0001, 0xFD}, {kDravenhallTitle, 24, 0x0E0000, 0xFE},
    };
    for (const Case &c : cases) {
        // Both ports return to all released before each case, so only the one cleared bit can
        // show.
        std::memset(gUlthaneImage + 0x0D0000, 0xFF, 2);
        std::memset(gUlthaneImage + 0x0E0000, 0xFF, 2);
        ulthaneSetInputBit(c.title, c.bit, true);
        EXPECT_EQ(gUlthaneImage[c.address], c.value) << c.title << " bit " << c.bit;
    }
}

TEST(UlthanePlayers, UlthaneJoinContinueAndResume) {
    startUlthane(kUlthaneTitle, nullptr);
    UlthanePad pads[3];
    pads[1].held = kStart;
    // START on pad 1 clears input bit 9 and starts that player's join timer at 1.
    ulthaneReadInputs(kUlthaneTitle, pads);
    EXPECT_EQ(gUlthaneImage[0x0D0001], 0xFD); // bit 9
    EXPECT_EQ(gUlthanePlayers.player[1].joinTimer, 1);
    EXPECT_EQ(ulthaneActivePlayers(kUlthaneTitle), 2u);
    // While the join timer runs, "TOCON" at player 1's place is ignored.
    writeText(0x6CD, "TO");
    writeText(0x6D9, "CON");
    // One tracking pass while the timer is still running must not mark player 1 as continuing.
    ulthaneTrackPlayers();
    EXPECT_FALSE(gUlthanePlayers.player[1].continuing);
    // After kUlthaneJoinFrames more passes the timer has run out, so the same text now marks the
    // player as continuing. The game stays in progress.
    for (int f = 0; f < kUlthaneJoinFrames; ++f)
        ulthaneTrackPlayers();
    EXPECT_TRUE(gUlthanePlayers.player[1].continuing);
    EXPECT_FALSE(gUlthanePlayers.player[1].inGame);
    EXPECT_TRUE(ulthaneInProgress(kUlthaneTitle));
    // Square returns the player to the game; its direction bits use base 24.
    UlthanePad resume[3];
    resume[1].held = kSquare | kUp;
    // 0xBE clears bits 0 and 6 of the upper byte, that is input bits 24 and 30.
    ulthaneReadInputs(kUlthaneTitle, resume);
    EXPECT_TRUE(gUlthanePlayers.player[1].inGame);
    EXPECT_FALSE(gUlthanePlayers.player[1].continuing);
    EXPECT_EQ(gUlthaneImage[0x0E0001], 0xBE); // bits 24 and 30
    // "GAME" ends it.
    writeText(0x8AD, "GAME");
    ulthaneTrackPlayers();
    EXPECT_FALSE(ulthaneInProgress(kUlthaneTitle));
}

TEST(UlthanePlayers, BestScoresAndTheMerge) {
    startUlthane(kUlthaneTitle, nullptr);
    // Only a player in the game has their score word tracked.
    gUlthanePlayers.player[0].inGame = true;
    // The score word is read as a big-endian long, so 0x10 in its third byte is 0x00001000, or
    // 4096.
    gUlthaneImage[kUlthaneScoreWords[0] + 2] = 0x10; // 4096
    ulthaneTrackPlayers();
    // 0x01 there reads as 256, which is below 4096, so the best stays 4096.
    gUlthaneImage[kUlthaneScoreWords[0] + 2] = 0x01; // a lower score later keeps the best
    ulthaneTrackPlayers();
    EXPECT_EQ(gUlthanePlayers.player[0].best, 4096u);
    // The merged table is the three highest of the stored and best scores, in descending order.
    // Equal values are both kept, as in 5000, 3000, 3000.
    struct Case {
        uint32_t stored[3], best[3], merged[3];
    } cases[] = {
        {{5000, 3000, 1000}, {4000, 0, 6000}, {6000, 5000, 4000}},
        {{5000, 3000, 1000}, {0, 0, 0}, {5000, 3000, 1000}},
        {{5000, 3000, 0}, {3000, 0, 0}, {5000, 3000, 3000}},
        {{0, 0, 0}, {10, 20, 30}, {30, 20, 10}},
    };
    for (const Case &c : cases) {
        // The merge writes into the table in place, so each case works on its own copy.
        uint32_t stored[3] = {c.stored[0], c.stored[1], c.stored[2]};
        ulthaneMergeScores(stored, c.best);
        EXPECT_EQ(stored[0], c.merged[0]);
        EXPECT_EQ(stored[1], c.merged[1]);
        EXPECT_EQ(stored[2], c.merged[2]);
    }
}

TEST(UlthanePlayers, DravenhallSticksAndPlayModes) {
    struct Stick {
        uint32_t held;
        uint8_t x, y, value;
    } sticks[] = {{0, 0x80, 0x80, 0x88},
                  {kLeft, 0x80, 0x80, 0x87},
                  {kRight | kDown, 0, 0, 0xFF},
                  {kUp, 0x80, 0x80, 0x78},
                  {0, 0, 0xF0, 0xF7}};
    // Traced values: centred gives 0x88 and LEFT gives 0x87. UP gives 0x78. RIGHT with DOWN gives
    // 0xFF even with the stick at 0, 0. A stick at x 0 and y 0xF0 with no buttons gives 0xF7.
    for (const Stick &s : sticks) {
        UlthanePad pad{s.held, s.x, s.y};
        EXPECT_EQ(dravenhallJoystickByte(pad), s.value) << std::hex << s.held;
    }
    startUlthane(kDravenhallTitle, nullptr);
    UlthanePad pads[3];
    pads[1] = {kStart | kCross | kLeft, 0x80, 0x80};
    ulthaneReadInputs(kDravenhallTitle, pads);
    // Right after a reset Dravenhall is in play mode 1.
    EXPECT_EQ(gUlthaneImage[0x0D0000], 0xFF); // pad 1's buttons press nothing in play mode 1
    EXPECT_EQ(gUlthaneImage[0x0D0001], 0xFF);
    EXPECT_EQ(gUlthaneImage[0x0E0000], 0x87); // but its joystick byte is written
    EXPECT_EQ(gUlthaneImage[0x0E0001], 0x88);
    gUlthanePlayers.playMode = 2;
    ulthaneReadInputs(kDravenhallTitle, pads);
    // 0x7D clears bits 1 and 7 of the byte that holds input bits 8-15.
    EXPECT_EQ(gUlthaneImage[0x0D0000], 0x7D); // bit 9 (START) and bit 15 (cross)
}

TEST(UlthanePlayers, DravenhallStateTable) {
    struct Case {
        const char *what;
        void (*draw)();
        DravState state;
        uint32_t active, continuing;
        bool inProgress;
    } cases[] = {
        {"intro",
         [] {
             writeText(0xBB9, "iw");
             writeText(0xB39, "hv");
         },
         DravState::Intro, 0, 1, true},
        {"game",
         [] {
             writeText(0x29D, "PLAYER");
             writeText(0x399, "CONTROL");
         },
         DravState::Game, 1, 0, true},
        {"video time",
         [] {
             const uint8_t bytes[][2] = {{0x45, 0xA4}, {0x47, 0x43}, {0x49, 0xA3}, {0x51, 0x81},
                                         {0x53, 'c'},  {0x55, 0x80}, {0x57, 'c'},  {0x59, 0x8F}};
             for (auto &b : bytes)
                 gUlthaneImage[kUlthaneVideoRam + 0x100 + b[0]] = b[1];
         },
         DravState::VideoTime, 0, 0, true},
        {"attract wins over the game text",
         [] {
             writeText(0x29D, "PLAYER");
             writeText(0x399, "CONTROL");
             const uint8_t attract[] = {0x84, 0x82, 0x81, 0x80, 0x91, 0x90, 0x8F, 0};
             // The attract bytes end in zero, so writeText stops there. This pattern decides the
             // state even though PLAYER and CONTROL are also on screen.
             writeText(0x289, reinterpret_cast<const char *>(attract));
         },
         DravState::Attract, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startUlthane(kDravenhallTitle, nullptr);
        // The state is preset to something other than the expected one, so detection has to report
        // a change.
        gUlthanePlayers.state = c.state == DravState::Attract ? DravState::Game : DravState::Attract;
        c.draw();
        // A non-null result means the state changed.
        EXPECT_NE(dravenhallDetectState(), nullptr);
        EXPECT_EQ(gUlthanePlayers.state, c.state);
        EXPECT_EQ(ulthaneActivePlayers(kDravenhallTitle), c.active);
        EXPECT_EQ(ulthaneContinuePlayers(kDravenhallTitle), c.continuing);
        EXPECT_EQ(ulthaneInProgress(kDravenhallTitle), c.inProgress);
        EXPECT_EQ(dravenhallDetectState(), nullptr); // unchanged: no second line
    }
}

TEST(UlthanePlayers, StripsConvergeOneLineAFrameAndStayOnScreen) {
    UlthaneStrips s{{0, 91, 182}};
    // Each converging call moves a strip top by at most one line. After 200 frames the tops have
    // covered the 29-line gap from 91 to 62.
    EXPECT_EQ(ulthaneNextStrips(s, 0).top[1], 91); // nobody active: three strips of 91
    for (int f = 0; f < 200; ++f)
        s = ulthaneNextStrips(s, 2);
    EXPECT_EQ(s.top[0], 0);
    EXPECT_EQ(s.top[1], 62);
    EXPECT_EQ(s.top[2], 210);
    UlthaneStrips one{{0, 91, 182}};
    one = ulthaneNextStrips(one, 2);
    EXPECT_EQ(one.top[1], 90);
    EXPECT_EQ(one.top[2], 183);
    // Three players: the targets run past the screen; the spans are clipped and the last one empty.
    UlthaneStrips three{{0, 148, 296}};
    for (int i = 0; i < 3; ++i) {
        const UlthaneStripSpan span = ulthaneStripSpan(three, i);
        EXPECT_GE(span.top, 0);
        EXPECT_LE(span.bottom, kUlthaneScreenLines);
        EXPECT_LE(span.top, span.bottom);
    }
    EXPECT_EQ(ulthaneStripSpan(three, 2).bottom - ulthaneStripSpan(three, 2).top, 0);
}

} // namespace
