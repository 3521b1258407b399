// The glue's input step and control remapping: d-pad into the stick bits, the eight-way pattern, the
// control types and the analog accumulator.
#include <gtest/gtest.h>

#include "GlueFakes.h"
#include "machines/m68k/TrobInput.h"

namespace {

TEST(TrobInput, DirectionModeZeroCopiesTheDpadIntoTheStickBits) {
    gTrobRemap = TrobRemapState{};
    EXPECT_EQ(TrobGlueRemapButtons(kGlueFerrond, 0xFu << 6), (0xFu << 6) | (0xFu << 10));
    EXPECT_EQ(TrobGlueRemapButtons(kGlueFerrond, 1u << 7), (1u << 7) | (1u << 11));
    gTrobRemap.directionMode[kGlueRivulo] = 1;
    EXPECT_EQ(TrobGlueRemapButtons(kGlueRivulo, 1u << 7), 1u << 7);
    gTrobRemap = TrobRemapState{};
}

TEST(TrobInput, TheStepReplacesTheSticksDirectionsByTheDpads) {
    GlueFixture f(kGlueFerrond);
    const uint32_t buttons[4] = {(1u << 11) | (1u << 18), (1u << 8), 1u << 30, 0x12345678};
    int16_t x[16], y[16];
    for (int i = 0; i < 16; ++i)
        x[i] = y[i] = int16_t(100 + i);
    TrobGlueInputStep(kGlueFerrond, buttons, x, y);
    ASSERT_EQ(f.props.inputs.size(), 3u);
    EXPECT_EQ(f.props.inputs[0].word, 1u << 18);
    EXPECT_EQ(f.props.inputs[1].word, (1u << 8) | (1u << 12));
    EXPECT_EQ(f.props.inputs[2].word, 1u << 30);
    // Player p reads entry 2p of each array; the fourth controller is not passed on.
    EXPECT_EQ(f.props.inputs[1].x, 102);
    EXPECT_EQ(f.props.inputs[2].y, 104);
    EXPECT_EQ(f.props.writes, 1);
}

TEST(TrobInput, EightWayPatternOfTheStick) {
    gTrobRemap = TrobRemapState{};
    gTrobRemap.controlType[0] = 1;
    struct Case {
        uint32_t stick; // up, down, left, right as bits 0-3
        uint32_t expected;
    } cases[] = {
        {0x1, (1u << 21) | (1u << 19)}, // up
        {0x4, (1u << 21) | (1u << 20)}, // left
        {0x5, 1u << 21},                // up-left
        {0xA, 1u << 18},                // down-right
        {0xC, 0},                       // left with right: none
        {0xD, (1u << 21) | (1u << 19)}, // up with both: up
        {0x0, 0},
    };
    for (const Case &c : cases) {
        const uint32_t w = c.stick << 10;
        EXPECT_EQ(TrobGlueMapDirections(w) & 0x3C0000u, c.expected) << c.stick;
    }
    gTrobRemap = TrobRemapState{};
}

TEST(TrobInput, ControlTypes) {
    struct Case {
        uint8_t a, b;
        bool keep;
        int types[3];
    } cases[] = {{2, 3, false, {3, 4, 1}}, {0, 1, false, {0, 1, 1}}, {2, 3, true, {2, 3, 1}}};
    for (const Case &c : cases) {
        const uint8_t options[10] = {c.a, c.b};
        TrobGlueSetControlTypes(options, c.keep);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(gTrobRemap.controlType[i], c.types[i]);
    }
    // Type 2 of the stick copy sets bits 24 and 25 from its left and right; type 3 of the third copy
    // sets bits 20 and 21 from the d-pad's up and down.
    gTrobRemap = TrobRemapState{};
    gTrobRemap.controlType[0] = 2;
    EXPECT_EQ(TrobGlueMapDirections(1u << 12) & (3u << 24), 1u << 24);
    gTrobRemap.controlType[0] = 0;
    gTrobRemap.controlType[2] = 3;
    EXPECT_EQ(TrobGlueMapDirections(1u << 7) & (3u << 20), 1u << 21);
    gTrobRemap = TrobRemapState{};
}

TEST(TrobInput, AccumulateAnalog) {
    gTrobRemap = TrobRemapState{};
    struct Case {
        int position, type;
        uint32_t word;
        int16_t v0, v1, v8, v9;
        int expected;
    } cases[] = {
        {100, 1, 0, 0, 0, 0, 0, 163},           // full left: +63
        {100, 1, 0, 255, 0, 0, 0, 37},          // full right: -63
        {100, 1, 0, 120, 0, 0, 0, 100},         // inside the dead zone
        {100, 1, 0, kAnalogNone, 0, 0, 0, 100}, // no value
        {250, 1, 0, 0, 0, 0, 0, 255},           // clamped
        {100, 4, 0, 128, 0, 0, 0, 163},         // type 4 reads the second value
        {100, 6, 0x80, 0, 0, 0, 0, 98},         {100, 6, 0xC0, 0, 0, 0, 0, 102}, // bit 6 wins
        {100, 5, 0x80, 0, 0, 0, 0, 0},          {100, 5, 0, 0, 0, 0, 0, 128},    {100, 2, 0, 0, 0, 0, 77, 77},
        {100, 3, 0, 0, 55, 0, 0, 200},          {100, 7, 0, 0, 0, 66, 0, 66},    {100, 0, 0, 5, 0, 0, 0, 250},
        {100, 0, 0, kAnalogNone, 0, 0, 0, 128},
    };
    for (const Case &c : cases) {
        int16_t v[16] = {};
        v[0] = c.v0;
        v[1] = c.v1;
        v[8] = c.v8;
        v[9] = c.v9;
        EXPECT_EQ(TrobGlueAccumulateAnalog(c.position, c.type, c.word, v), c.expected)
            << "type " << c.type << " value " << c.v0;
    }
}

TEST(TrobInput, SmallHelpers) {
    EXPECT_EQ(TrobGlueLargerDeflection(100, 160), 160);
    EXPECT_EQ(TrobGlueLargerDeflection(100, 156), 100); // a tie keeps the first
    EXPECT_EQ(TrobGlueMaskIfInactive(0xFFFF, 1, 0x1, 0x30), 0xFFCFu);
    EXPECT_EQ(TrobGlueMaskIfInactive(0xFFFF, 0, 0x1, 0x30), 0xFFFFu);
    EXPECT_EQ(TrobGlueMaskStartIfActive(0x30, 0, 0x1), 0x20u);
    EXPECT_EQ(TrobGlueClampByte(200, 100), 255);
    EXPECT_EQ(TrobGlueClampByte(20, -100), 0);
}

} // namespace
