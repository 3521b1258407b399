/*
 * Tests per-frame pad input and the players' join handling against a scripted framework and Game.
 * SetUp points the globals gFramework and gGame at the fixture's own objects, and TearDown clears
 * them. Each Frame call queues one scripted PadFrame and reads it. Players are updated only when
 * that frame came in complete, and the buttons Game mode reports for player 0 are kept in
 * gameSees. The tests then inspect join states, pad numbers, button edges, the reserved START and
 * the masked buttons through the framework's accessors.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "framework/input/Controller.h"

namespace {

class PlayersTest : public testing::Test {
protected:
    void SetUp() override {
        gFramework = &fw;
        gGame = &game;
        // Each test starts with the assignment mode the join scenarios use when freeAssignment is
        // false.
        fw.ResetPadAssignment();
    }
    void TearDown() override {
        gFramework = nullptr;
        gGame = nullptr;
    }
    // One frame as the main loop runs it: the controller step, the players, then the Game's view.
    bool Frame(const PadFrame &in) {
        fw.frames.push_back(in);
        bool complete = fw.GetPadStates();
        if (complete)
            fw.UpdatePlayerStates();
        // Mode 1 is switched on only to read the Game's view and is then put back to 0, so checks
        // made after Frame run in mode 0.
        fw.SetGameInputMode(1);
        gameSees = fw.GetButtons(0);
        fw.SetGameInputMode(0);
        return complete;
    }
    // connected has one bit per pad; the default 0xF connects all four. Pads(kButtonStart) presses
    // START on pad 0 only.
    static PadFrame Pads(uint32_t p0, uint32_t p1 = 0, uint32_t p2 = 0, uint32_t p3 = 0,
                         uint8_t connected = 0xF) {
        PadFrame f;
        f.buttons[0] = p0;
        f.buttons[1] = p1;
        f.buttons[2] = p2;
        f.buttons[3] = p3;
        f.connected = connected;
        return f;
    }

    ScriptedPadsFramework fw;
    ScriptedGame game;
    uint32_t gameSees = 0;
};

// The join-state machine: each step is some frames of input with the Game's answers, then the expected
// state and pad of every player.
TEST_F(PlayersTest, JoinStateMachine) {
    // active and continuing are the Game's answers as one bit per player, so 0x2 is player 1.
    // state and pad are what each player must hold after the step's frames have run.
    struct Step {
        int frames;
        uint32_t pads[4];
        uint32_t active, continuing;
        int inProgress;
        int state[4];
        int pad[4];
    };
    struct Scenario {
        const char *name;
        bool freeAssignment;
        std::vector<Step> steps;
    } scenarios[] = {
        {"join by START, hold, time out",
         false,
         {{1, {0}, 0, 0, 0, {0, 0, 0, 0}, {0, 1, 2, 3}},
          {1, {kButtonStart}, 0, 0, 0, {1, 0, 0, 0}, {0, 1, 2, 3}},
          {31, {0}, 0, 0, 0, {1, 0, 0, 0}, {0, 1, 2, 3}},
          {1, {0}, 0, 0, 0, {0, 0, 0, 0}, {0, 1, 2, 3}}}},
        {"join, play, wait for the end, out",
         false,
         {{1, {0, kButtonStart}, 0, 0, 0, {0, 1, 0, 0}, {0, 1, 2, 3}},
          {1, {0}, 0x2, 0, 1, {0, 2, 0, 0}, {0, 1, 2, 3}},
          {2, {0}, 0, 0, 1, {0, 3, 0, 0}, {0, 1, 2, 3}},
          {1, {0}, 0x2, 0, 1, {0, 2, 0, 0}, {0, 1, 2, 3}},
          {1, {0}, 0, 0, 1, {0, 3, 0, 0}, {0, 1, 2, 3}},
          {1, {0}, 0, 0, 0, {0, 0, 0, 0}, {0, 1, 2, 3}}}},
        {"active without a join, continue, play again",
         false,
         {{1, {0}, 0x1, 0, 1, {2, 0, 0, 0}, {0, 1, 2, 3}},
          {1, {0}, 0, 0x1, 1, {5, 0, 0, 0}, {0, 1, 2, 3}},
          {3, {0}, 0, 0x1, 0, {5, 0, 0, 0}, {0, 1, 2, 3}},
          {1, {0}, 0x1, 0, 1, {2, 0, 0, 0}, {0, 1, 2, 3}},
          {1, {0}, 0, 0, 0, {0, 0, 0, 0}, {0, 1, 2, 3}}}},
        {"joining player allowed to continue",
         false,
         {{1, {0, 0, kButtonStart}, 0, 0x4, 0, {0, 0, 1, 0}, {0, 1, 2, 3}},
          {1, {0}, 0, 0x4, 0, {0, 0, 5, 0}, {0, 1, 2, 3}}}},
        {"free assignment: a START takes the lowest free player",
         true,
         {{1, {0, 0, kButtonStart}, 0, 0, 0, {1, 0, 0, 0}, {2, -1, -1, -1}},
          {1, {kButtonStart}, 0x1, 0, 1, {2, 1, 0, 0}, {2, 0, -1, -1}},
          {1, {0}, 0, 0, 0, {0, 1, 0, 0}, {-1, 0, -1, -1}}}},
        {"free assignment: active without a pad",
         true,
         {{1, {0}, 0x8, 0, 1, {0, 0, 0, 4}, {-1, -1, -1, -1}},
          {1, {0}, 0, 0, 0, {0, 0, 0, 4}, {-1, -1, -1, -1}}}},
    };
    // Scenarios run one after another in the same fixture, so each one first resets the players
    // and the assignment mode.
    for (const Scenario &s : scenarios) {
        SCOPED_TRACE(s.name);
        // Default-constructed players keep one scenario's join state from leaking into the next.
        for (sPlayerState &p : fw.input.players)
            p = sPlayerState{};
        if (s.freeAssignment)
            fw.EnablePadReassignment();
        else
            fw.ResetPadAssignment();
        int frame = 0;
        for (const Step &step : s.steps) {
            // frame counts every frame of the scenario, so a failure message names the absolute
            // frame.
            for (int k = 0; k < step.frames; ++k, ++frame) {
                game.active = step.active;
                game.continuing = step.continuing;
                game.inProgress = step.inProgress;
                // Every scripted frame is complete, so Frame must return true. A false return ends
                // the test here.
                ASSERT_TRUE(Frame(Pads(step.pads[0], step.pads[1], step.pads[2], step.pads[3])));
            }
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(fw.input.players[i].joinState, step.state[i])
                    << "player " << i << " frame " << frame;
                EXPECT_EQ(fw.input.players[i].pad, step.pad[i]) << "player " << i << " frame " << frame;
            }
        }
    }
    // The last scenario leaves player 3 with state 4 and pad -1, and the search returns that
    // player.
    EXPECT_EQ(fw.FindPlayerWithoutPad(), 3);
}

TEST_F(PlayersTest, JoiningPlayerHoldsStartForTheGame) {
    for (sPlayerState &p : fw.input.players)
        p = sPlayerState{}; // as constructed: fixed assignment, no pad numbers set
    Frame(Pads(0));
    Frame(Pads(kButtonStart));
    EXPECT_EQ(gameSees & kButtonStart, kButtonStart);
    int framesWithStart = 0;
    for (int k = 0; k < 40; ++k) {
        Frame(Pads(0));
        if (gameSees & kButtonStart)
            ++framesWithStart;
    }
    // START was pressed on one frame. The Game then keeps seeing it for 31 of the following 40
    // frames, the same 31 frames the first scenario spends in state 1 before it drops to 0.
    EXPECT_EQ(framesWithStart, 31);
    EXPECT_EQ(fw.input.players[0].joinState, kJoinOut);
}

TEST_F(PlayersTest, ReservedStartInRawAndGameMode) {
    Frame(Pads(0));
    Frame(Pads(kButtonStart, kButtonStart));
    fw.SetPlayerActive(1, true);
    // Player 0 joined with its START but is forced out. Player 1 is marked active, so the cases
    // compare a non-playing pad with a playing one.
    fw.input.players[0].joinState = kJoinOut;
    struct Case {
        const char *name;
        int mode;
        uint8_t menuOpen;
        bool pad0, pad1;
    } cases[] = {
        // Raw mode: START belongs to playing players only, unless a menu is open.
        {"raw", 0, 0, false, true},
        {"raw with a menu open", 0, 1, true, true},
        // Game mode: a playing player's START is kept for the pause menu.
        {"game", 1, 0, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fw.menuOpen = c.menuOpen;
        fw.SetGameInputMode(c.mode);
        EXPECT_EQ(fw.IsButtonDown(0, kButtonStart), c.pad0);
        EXPECT_EQ(fw.IsButtonDown(1, kButtonStart), c.pad1);
    }
}

TEST_F(PlayersTest, ButtonEdgesAndConnection) {
    Frame(Pads(0, 0, 0, 0, 0x1));
    Frame(Pads(kButtonCross, kButtonCross, 0, 0, 0x3)); // pad 1 connects with cross held
    EXPECT_TRUE(fw.IsButtonPressed(0, kButtonCross));
    EXPECT_FALSE(fw.IsButtonPressed(1, kButtonCross)); // not connected in the previous frame
    // On the frame pad 1 connects, its held cross shows as down and raw but not in GetButtons. The
    // next frame's GetButtons shows it.
    EXPECT_EQ(fw.GetButtons(1), 0u);
    EXPECT_TRUE(fw.IsButtonDown(1, kButtonCross));
    EXPECT_EQ(fw.GetRawButtons(1), kButtonCross);
    Frame(Pads(0, kButtonCross, 0, 0, 0x3));
    EXPECT_TRUE(fw.IsButtonReleased(0, kButtonCross));
    EXPECT_EQ(fw.GetButtons(1), kButtonCross);
    // Out-of-range pads are never connected.
    for (int n : {-1, 5, 1000}) {
        EXPECT_FALSE(fw.IsButtonDown(n, ~0u));
        EXPECT_FALSE(fw.IsButtonPressed(n, ~0u));
        EXPECT_EQ(fw.GetRawButtons(n), 0u);
        EXPECT_EQ(fw.HoldButtonsUntilReleased(n, kButtonCross), 0u);
    }
}

TEST_F(PlayersTest, IncompleteFrameKeepsTheRecords) {
    Frame(Pads(0));
    PadFrame lost = Pads(kButtonCross);
    lost.complete = false;
    EXPECT_FALSE(Frame(lost));
    // An incomplete frame leaves the current records as they were, so the raw buttons are still 0.
    // The cross on the next complete frame therefore still counts as a new press.
    EXPECT_EQ(fw.input.current[0].rawButtons, 0u);
    EXPECT_TRUE(Frame(Pads(kButtonCross)));
    EXPECT_TRUE(fw.IsButtonPressed(0, kButtonCross)); // the edge is not lost
}

TEST_F(PlayersTest, HeldAndWaitForReleaseButtons) {
    game.active = 0x1; // player 0 plays, so START does not make it join
    fw.SetPlayerActive(0, true);
    Frame(Pads(0));
    Frame(Pads(kButtonCross | kButtonStart));
    EXPECT_EQ(fw.HoldButtonsUntilReleased(0, kButtonCross), kButtonCross);
    fw.WaitForRelease(0, kButtonStart);
    // Both buttons are still held, so the held cross reads as up and START is masked out of the
    // buttons. Releasing them on the next frame clears both holds.
    Frame(Pads(kButtonCross | kButtonStart));
    EXPECT_FALSE(fw.IsButtonDown(0, kButtonCross));
    EXPECT_EQ(fw.input.current[0].buttons & kButtonStart, 0u);
    Frame(Pads(0));
    Frame(Pads(kButtonCross | kButtonStart));
    EXPECT_TRUE(fw.IsButtonPressed(0, kButtonCross));
    EXPECT_EQ(fw.input.current[0].buttons & kButtonStart, kButtonStart);
}

TEST_F(PlayersTest, FreePadsRecordAndPadlessPlayer) {
    game.joinButtonMask = kButtonSelect;
    game.customButtonMask = kButtonTriangle;
    game.active = 0x1;
    fw.EnablePadReassignment();
    fw.AssignPad(0, 0);
    fw.SetPlayerActive(0, true);
    const uint32_t everything = kButtonCross | kButtonStart | kButtonSelect | kButtonTriangle;
    Frame(Pads(0));
    Frame(Pads(kButtonCircle, everything, kButtonUp, 0, 0x7));
    // Record 4 gathers the pads no player owns, here pads 1 and 2. It drops START and the Game's
    // join mask SELECT but keeps the custom triangle. Pad 0's circle is absent because pad 0
    // belongs to player 0.
    EXPECT_EQ(fw.input.current[4].buttons, kButtonCross | kButtonTriangle | kButtonUp);
    fw.SetGameInputMode(1);
    // Player 2 has no pad: it reads the free pads without the Game's own buttons.
    EXPECT_EQ(fw.GetButtons(2), kButtonCross | kButtonUp);
    EXPECT_EQ(fw.GetButtons(0), kButtonCircle);
}

TEST_F(PlayersTest, PortsPastTheGamesPadCountAreCleared) {
    game.padCount = 2;
    Frame(Pads(0));
    Frame(Pads(kButtonUp, kButtonUp, kButtonUp, kButtonUp));
    // With padCount 2, only ports 0 and 1 are reported as connected, and port 3's raw buttons are
    // cleared even though it pressed up.
    EXPECT_EQ(GetConnectedPadMask(), 0x3u);
    EXPECT_EQ(fw.input.current[3].rawButtons, 0u);
}

} // namespace
