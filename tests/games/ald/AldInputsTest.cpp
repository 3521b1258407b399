// ALD's inputs: the wheel model, START and the pedal, the switch word and selector bytes, active players,
// the option word, and the controls read from the framework's pads.
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "AldFixture.h"
#include "games/ald/AldControls.h"

namespace {

// Steps of `frames` frames with one steering value held.
std::vector<int> Steps(AldSteering &s, int steering, bool analog, int frames) {
    // Each frame's step comes from the same AldSteering, so the accumulator's remainder carries
    // from one frame to the next, as it would in play.
    std::vector<int> out;
    for (int i = 0; i < frames; ++i)
        out.push_back(s.Step(steering, analog));
    return out;
}

} // namespace

// The stick cases run 85 frames; over those the steps add up to one less than the stick's distance
// from 128, so 150 gives 21, 0 gives -127 and 255 gives 126. The button values 43 and 213 give a
// fixed step of 5 every frame.
TEST(AldInputs, WheelSequences) {
    struct Case {
        const char *name;
        int steering;
        bool analog;
        int frames;
        int sum;      // of all steps
        int nonZero;  // frames with a step
        int smallest; // step
        // Together with smallest, this bounds every single step; fully left, for example, yields
        // only -1 or -2.
        int largest;
    } cases[] = {
        {"stick fully left: 127 steps per 85 frames", 0, true, 85, -127, 85, -2, -1},
        {"stick at 150: 21 steps per 85 frames", 150, true, 85, 21, 21, 0, 1},
        {"stick centred", 128, true, 85, 0, 0, 0, 0},
        {"stick fully right", 255, true, 85, 126, 85, 1, 2},
        {"left button", 43, false, 10, -50, 10, -5, -5},
        {"right button", 213, false, 10, 50, 10, 5, 5},
        {"no steering", 128, false, 10, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AldSteering s;
        // A fresh AldSteering for each case, so no remainder leaks from one case into the next.
        const std::vector<int> steps = Steps(s, c.steering, c.analog, c.frames);
        EXPECT_EQ(std::accumulate(steps.begin(), steps.end(), 0), c.sum);
        // Frames with a step are counted as all frames minus those whose step is 0.
        EXPECT_EQ(c.frames - std::count(steps.begin(), steps.end(), 0), c.nonZero);
        EXPECT_EQ(*std::min_element(steps.begin(), steps.end()), c.smallest);
        EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), c.largest);
    }
}

TEST(AldInputs, AReversalOrButtonSteeringClearsTheAccumulator) {
    AldSteering s;
    Steps(s, 150, true, 10); // 10 x 21 taken off: the accumulator is part-way
    EXPECT_NE(s.accumulator, 0);
    // Moving from 150 to 100 reverses the direction from right to left, which resets the
    // accumulator before this frame's amount is taken.
    s.Step(100, true);
    EXPECT_EQ(s.lastDirection, -1);
    EXPECT_EQ(s.accumulator, 85 - 27); // cleared, then one remainder of 27 taken
    // 43 with analog off is button steering; it leaves neither an accumulator nor a direction
    // behind.
    s.Step(43, false);
    EXPECT_EQ(s.accumulator, 0);
    EXPECT_EQ(s.lastDirection, 0);
}

// START raises player 0's pedal to 255 in every state except 3. A pedal above 255 is clamped to
// 255 whether START is held or not.
TEST(AldInputs, StartForcesThePedalExceptInGameState3) {
    struct Case {
        const char *name;
        uint32_t buttons;
        int state;
        int16_t pedal;
        int expectedPedal;
        uint16_t switchBits; // input word bits 7, 6 and 3 (active low)
    } cases[] = {
        {"no start", 0, 0, 77, 77, 0x00C8},
        {"start in state 6", 0x10, 6, 77, 255, 0x0048},
        {"start in state 3", 0x10, 3, 77, 77, 0x0048},
        {"pedal above 255 is held", 0, 6, 300, 255, 0x00C8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AldFixture f;
        // With 0x00FF in the input word, every active-low switch bit starts high, so a cleared bit
        // can only have come from WriteInputs; player 0's START clears bit 7 (0x00C8 becomes
        // 0x0048).
        f.board.SetRamWord(kT11InputWord, 0x00FF);
        f.board.workRam[kAldGameState] = uint8_t(c.state);
        const int16_t steer = 128;
        f.inputs.ClearInputs();
        f.inputs.SetPlayerInput(0, c.buttons, &steer, &c.pedal);
        f.inputs.WriteInputs();
        EXPECT_EQ(f.inputs.wheel[0].pedal, c.expectedPedal);
        EXPECT_EQ(f.board.RamWord(kT11InputWord) & 0x00C8, c.switchBits);
        // The multiplexer byte is the pedal inverted: 255 - 77 = 178, and a forced 255 gives 0.
        EXPECT_EQ(f.board.inputMux[0], 255 - c.expectedPedal);
    }
}

TEST(AldInputs, SecondPlayersStartSelectorAndWheelBytes) {
    AldFixture f;
    const int16_t steer[2] = {43, 213};
    const int16_t pedal[2] = {10, 200};
    f.inputs.ClearInputs();
    f.inputs.SetPlayerInput(0, 0, &steer[0], &pedal[0]);
    f.inputs.SetPlayerInput(1, 0x10, &steer[1], &pedal[1]);
    // Only indices 0 and 1 reach the board: mux byte 2 stays 0 although this player holds START.
    f.inputs.SetPlayerInput(2, 0x10, &steer[1], &pedal[1]); // no third player from the controllers
    f.inputs.WriteInputs();
    EXPECT_EQ(f.board.RamWord(kT11InputWord) & 0x00C8, 0x0088); // bit 6 low: player 1's START
    // 255 - 10: player 0's pedal inverted.
    EXPECT_EQ(f.board.inputMux[0], 245);
    EXPECT_EQ(f.board.inputMux[1], 0); // 255 - forced 255
    EXPECT_EQ(f.board.inputMux[2], 0);
    // 0xFB is -5 as a byte, player 0's one left-button step; slot 3 carries the same byte.
    EXPECT_EQ(f.sound.wheelBytes[0], 0xFB);
    EXPECT_EQ(f.sound.wheelBytes[3], 0xFB);
    EXPECT_EQ(f.sound.wheelBytes[1], 5);
    EXPECT_EQ(f.sound.wheelBytes[2], 0);
    // One right-button frame moves player 1's wheel position from 0 to 5.
    EXPECT_EQ(f.inputs.wheel[1].wheelPosition, 5);
}

// GetActivePlayers returns one bit per car, bit p for player p. In states 6 and 9, and in state 2
// once aux is nonzero, the cars-out bytes clear bits from all three (out {1, 0} gives 7 with bit 0
// cleared, 6). In states 2 and 12 with aux 0, the cars-playing bytes give the mask ({1, 0, 1}
// gives 5), and states 0, 11 and 13 give 0.
TEST(AldInputs, ActivePlayersFromGameRam) {
    struct Case {
        const char *name;
        int state, aux;
        uint8_t cars[3];
        uint8_t out[2];
        int previous; // result of a call before, in state 3 with all three cars
        int expected;
    } cases[] = {
        {"attract", 0, 0, {1, 1, 1}, {0, 0}, 7, 0},
        {"state 2, aux 0: the cars", 2, 0, {1, 0, 1}, {1, 1}, 7, 5},
        {"state 12, aux 0", 12, 0, {0, 1, 0}, {0, 0}, 7, 2},
        {"state 6: player 0 out", 6, 0, {1, 1, 1}, {1, 0}, 7, 6},
        {"state 6: player 1 out", 6, 0, {1, 1, 1}, {0, 1}, 7, 5},
        {"state 2 with aux: as state 6", 2, 4, {0, 0, 0}, {1, 0}, 7, 6},
        {"state 9", 9, 0, {0, 1, 1}, {1, 1}, 7, 6},
        {"state 11", 11, 0, {1, 1, 1}, {0, 0}, 7, 0},
        {"state 13", 13, 0, {1, 1, 1}, {0, 0}, 7, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AldFixture f;
        uint8_t *ram = f.board.workRam.data();
        ram[kAldGameState] = 3;
        // State 3 with all three cars gives 7. Each case checks that call first, so its own result
        // follows a call that returned 7.
        ram[kAldCarsPlaying] = ram[kAldCarsPlaying + 1] = ram[kAldCarsPlaying + 2] = 1;
        ASSERT_EQ(f.inputs.GetActivePlayers(), c.previous);
        ram[kAldGameState] = uint8_t(c.state);
        ram[kAldGameAux] = uint8_t(c.aux);
        for (int p = 0; p < 3; ++p)
            ram[kAldCarsPlaying + p] = c.cars[p];
        ram[kAldCarsOut] = c.out[0];
        ram[kAldCarsOut + 1] = c.out[1];
        EXPECT_EQ(f.inputs.GetActivePlayers(), c.expected);
        // IsInGame is 1 only in states 6 and 12, whatever the cars hold.
        EXPECT_EQ(f.inputs.IsInGame(), (c.state == 6 || c.state == 12) ? 1 : 0);
    }
}

// ApplySettings rewrites only the low bits of the option word and keeps the high byte (0xFF00
// becomes 0xFF10). Index 5 of the record picks the wrenches; a value outside the list falls back
// to index 0. Setting 11 is 224 in every case.
TEST(AldInputs, OptionWordAndCoinSetting) {
    struct Case {
        const char *name;
        uint16_t before;
        std::vector<uint8_t> record;
        uint16_t word;
    } cases[] = {
        {"the module's fixed record", 0, {1, 2, 0, 0, 0, 2}, 0x0010},
        {"higher bits kept", 0xFF00, {1, 2, 0, 0, 0, 2}, 0xFF10},
        {"difficulty, drones, wrenches 5", 0x003F, {1, 2, 0, 3, 2, 5}, 0x003B},
        {"wrenches outside the list take index 0", 0, {1, 2, 0, 1, 1, 9}, 0x0005},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AldFixture f;
        // The log text is a single static string shared by all cases; without clearing it, each
        // case would also see the lines from the cases before.
        capturedLog().clear();
        f.inputs.log = &captureLog;
        f.settings.SetOptionWord(c.before);
        f.inputs.ApplySettings(0, 0, 0, c.record.data(), 0);
        EXPECT_EQ(uint16_t(f.settings.GetOptionWord()), c.word);
        EXPECT_EQ(f.settings.GetSetting(11), 224);
        char line[40];
        std::snprintf(line, sizeof line, "Low level SETOPTIONS %04x\n", unsigned(c.word));
        EXPECT_EQ(capturedLog(), line);
    }
}

// The 30 defaults fall from 10000 to 7100. ResetTablesAtStart restores every one of them,
// including entry 3, which SetEntry has just overwritten.
TEST(AldInputs, TheDefaultTableAndItsReset) {
    AldFixture f;
    EXPECT_EQ(f.store.GetScore(0, 0), 10000u);
    EXPECT_EQ(f.store.GetScore(6, 0), 9320u);
    EXPECT_EQ(f.store.GetScore(29, 0), 7100u);
    f.store.SetEntry(3, 1, "ZZZ", 0);
    f.inputs.ResetTablesAtStart();
    for (int e = 0; e < 30; ++e)
        EXPECT_EQ(f.store.GetScore(e, 0), kAldHiscoreDefaults[size_t(e)].score) << e;
    int32_t score = 0;
    char name[4] = "x";
    // This call fails with -1 and still writes its outputs: a score of -1 and an empty name.
    EXPECT_EQ(f.inputs.GetHighScoreEntry(0, 0, nullptr, &score, name), -1);
    EXPECT_EQ(score, -1);
    EXPECT_STREQ(name, "");
}

// Buttons 0x100 (left) and 0x40 (up) steer to 43, and 0x200 (right) and 0x80 (down) steer to 213.
// Left and right clear the analog flag while up and down keep it, and the stick sets the flag only
// when its analog bit is set. The pedal takes the largest of its sources.
TEST(AldInputs, ControlsFromThePads) {
    auto stick = [](int x, int y, bool analog) {
        sAnalogStick s;
        s.x = x;
        s.y = y;
        s.analog = analog ? 1 : 0;
        return s;
    };
    struct Case {
        const char *name;
        int analogBefore;
        uint32_t buttons;
        sAnalogStick steer;
        sAnalogStick pedalStick;
        sAnalogButton pedalButton;
        int steering, analog, pedal;
    } cases[] = {
        {"nothing", 0, 0, stick(128, 128, false), stick(128, 128, false), {0, 0}, 128, 0, 0},
        {"stick steers and sets the flag", 0, 0, stick(90, 128, true), {}, {}, 90, 1, 0},
        {"the flag is kept without the stick", 1, 0, stick(90, 128, false), {}, {}, 128, 1, 0},
        {"left overrides the stick and clears the flag", 0, 0x100, stick(200, 128, true), {}, {}, 43, 0, 0},
        {"right", 1, 0x200, stick(10, 128, true), {}, {}, 213, 0, 0},
        {"up keeps the flag", 0, 0x40, stick(200, 128, true), {}, {}, 43, 1, 0},
        {"down keeps the flag", 1, 0x80, stick(128, 128, false), {}, {}, 213, 1, 0},
        {"left wins over up", 1, 0x140, stick(128, 128, false), {}, {}, 43, 0, 0},
        {"pedal from the raised second stick", 0, 0, {}, stick(128, 0, true), {}, 128, 0, 254},
        {"second stick low gives nothing", 0, 0, {}, stick(128, 200, true), {}, 128, 0, 0},
        {"pedal from the analog button", 0, 0, {}, {}, {100, 1}, 128, 0, 100},
        {"the largest source wins", 0, 0x40000, {}, stick(128, 10, true), {100, 1}, 128, 0, 255},
        {"the button's value without its flag", 0, 0, {}, stick(128, 100, true), {200, 0}, 128, 0, 54},
    };
    // The analog button counts only when its flag is set, so in the last case the stick's 54 is
    // the pedal.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AldPlayerControls controls;
        controls.analogSteering = c.analogBefore;
        AldControllerSample sample;
        sample.buttons = c.buttons;
        sample.steeringStick = c.steer;
        sample.pedalStick = c.pedalStick;
        sample.pedalButton = c.pedalButton;
        aldReadControls(controls, sample);
        EXPECT_EQ(controls.steering, c.steering);
        EXPECT_EQ(controls.analogSteering, c.analog);
        EXPECT_EQ(controls.pedal, c.pedal);
        // Buttons are copied through unchanged while steering and pedal are derived from them.
        EXPECT_EQ(controls.buttons, c.buttons);
    }
}
