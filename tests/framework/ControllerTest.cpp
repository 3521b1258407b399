/*
 * Tests the pad layer. padAnalogDirections and padConvertButtons turn a stick position into
 * direction bits and report small offsets as the centre 128, and padConvertButtons also maps
 * controller button bits to framework bits. A fixture binds a PSPFramework and a ScriptedGame as
 * gFramework and gGame and takes game 3's settings record. Per-port configurations in that record
 * drive ApplyButtonRemap and gate EnableButtonRemap, and the connected-pad queries are checked
 * alongside.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "framework/input/Controller.h"

namespace {

TEST(PadConversion, StickDirectionsAndDeadBand) {
    // Smaller y is up. An offset of 26 from 128 gives a direction, 25 or less gives none, and an
    // axis with such a small offset reports 128. The ratio of the larger offset to the smaller
    // decides the kind: 2 still gives a diagonal, 2.5 only the larger axis.
    struct Case {
        int x, y;
        uint32_t directions;
        int reportedX, reportedY;
    } cases[] = {
        {128, 60, kStickUp, 128, 60},
        {200, 200, kStickRight | kStickDown, 200, 200}, // ratio 1: diagonal
        {150, 128, 0, 128, 128},                        // inside the dead zone, inside the dead band
        {102, 128, kStickLeft, 102, 128},               // |dx| 26: past the threshold
        {103, 153, 0, 128, 128},
        {154, 128, kStickRight, 154, 128},
        {128, 128, 0, 128, 128},
        {0, 0, kStickLeft | kStickUp, 0, 0},
        {255, 128, kStickRight, 255, 128},
        {128, 255, kStickDown, 128, 255},
        {228, 78, kStickRight | kStickUp, 228, 78},  // dx 100, dy 50: ratio 2, still diagonal
        {228, 88, kStickRight, 228, 88},             // dx 100, dy 40: ratio 2.5, horizontal
        {88, 28, kStickUp, 88, 28},                  // dx -40, dy 100: ratio 0.4, vertical
        {108, 28, kStickUp, 128, 28},                // dx -20: up; x inside the dead band
        {28, 178, kStickLeft | kStickDown, 28, 178}, // dx -100, dy -50
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.x << "," << c.y);
        EXPECT_EQ(padAnalogDirections(c.x, c.y), c.directions);
        // mask starts non-zero to show that the call sets it rather than adding bits, and x and y
        // start at -1 to show that both are written.
        uint32_t mask = 1;
        int x = -1, y = -1;
        padConvertButtons(0, c.x, c.y, &mask, &x, &y);
        EXPECT_EQ(mask, c.directions);
        EXPECT_EQ(x, c.reportedX);
        EXPECT_EQ(y, c.reportedY);
    }
}

TEST(PadConversion, ControllerButtonsMapToFrameworkBits) {
    // Controller bits not listed, such as 0x2, 0x4, 0x400, 0x800 and 0x10000, produce nothing, and
    // several bits combine.
    struct Case {
        uint32_t controller, framework;
    } cases[] = {
        {0x10, kButtonUp},
        {0x40, kButtonDown},
        {0x80, kButtonLeft},
        {0x20, kButtonRight},
        {0x4000, kButtonCross},
        {0x2000, kButtonCircle},
        {0x1000, kButtonTriangle},
        {0x8000, kButtonSquare},
        {0x100, kButtonL},
        {0x200, kButtonR},
        {0x8, kButtonStart},
        {0x1, kButtonSelect},
        {0x10000, 0},
        {0x2 | 0x4 | 0x400 | 0x800, 0},
        {0x4000 | 0x8, kButtonCross | kButtonStart},
    };
    for (const Case &c : cases) {
        uint32_t mask = 0;
        // Null stick pointers are accepted when only buttons matter, and a centred stick adds no
        // direction.
        padConvertButtons(c.controller, 128, 128, &mask, nullptr, nullptr);
        EXPECT_EQ(mask, c.framework) << std::hex << "controller 0x" << c.controller;
    }
}

class RemapTest : public testing::Test {
protected:
    void SetUp() override {
        gFramework = &fw;
        gGame = &game;
        // UseGameSettings returns game 3's settings record, where the tests write button masks and
        // port configurations.
        settings = UseGameSettings(fw, 3);
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        gFramework = nullptr;
        gGame = nullptr;
    }
    PSPFramework fw;
    ScriptedGame game;
    uint8_t *settings = nullptr;
};

TEST_F(RemapTest, ActionSlotsProduceTheConfiguredBits) {
    SetConfiguredMask(settings, 1, 0, kButtonCircle);           // cross gives circle
    SetConfiguredMask(settings, 1, 1, kButtonCross | kButtonL); // circle gives cross and L
    SetConfiguredMask(settings, 1, 7, kButtonR);
    SetConfiguredMask(settings, 0, 0, kButtonTriangle);
    // Port 0 uses configuration 1 and port 1 uses configuration 0; values out of range also fall
    // back to 0.
    settings[pd::kSettingsPortConfig + 0] = 1;
    settings[pd::kSettingsPortConfig + 1] = 0;
    settings[pd::kSettingsPortConfig + 2] = 7;   // out of range: configuration 0
    settings[pd::kSettingsPortConfig + 3] = 255; // out of range: configuration 0
    // Directions, Start and Select pass through unchanged. A configured slot replaces the pressed
    // button with its mask, and L or R in the result sets that side's analog value to 255. A
    // pressed button whose slot is empty disappears, and kDroppedPlayerMark passes as it is.
    struct Case {
        int port;
        uint32_t raw;
        uint32_t effective;
        uint32_t analogL, analogR;
    } cases[] = {
        {0, kButtonCross | kButtonUp | kButtonStart, kButtonCircle | kButtonUp | kButtonStart, 0, 0},
        {0, kButtonCircle, kButtonCross | kButtonL, 255, 0},
        {0, kButtonR | kStickLeft, kButtonR | kStickLeft, 0, 255},
        {0, kButtonSquare, 0, 0, 0}, // an unconfigured slot produces nothing
        {0, kDroppedPlayerMark, kDroppedPlayerMark, 0, 0},
        {1, kButtonCross, kButtonTriangle, 0, 0},
        {2, kButtonCross, kButtonTriangle, 0, 0},
        {3, kButtonCross | kButtonSelect, kButtonTriangle | kButtonSelect, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.port << std::hex << " raw 0x" << c.raw);
        for (sPadState &pad : fw.input.current)
            pad = sPadState{};
        fw.input.current[c.port].rawButtons = c.raw;
        fw.ApplyButtonRemap();
        EXPECT_EQ(fw.input.current[c.port].buttons, c.effective);
        EXPECT_EQ(fw.input.current[c.port].analog[0].value, c.analogL);
        EXPECT_EQ(fw.input.current[c.port].analog[1].value, c.analogR);
    }
    // RemapButtonMask applies the same mapping to a bare mask and gives configuration 1's result.
    EXPECT_EQ(fw.RemapButtonMask(kButtonCross | kButtonDown), kButtonCircle | kButtonDown);
}

TEST_F(RemapTest, WirelessInputsPassAsTheSenderRemappedThem) {
    SetConfiguredMask(settings, 0, 0, kButtonCircle);
    // With the launch role set to 1, port 2 passes as already remapped: cross stays cross although
    // configuration 0 maps it to circle, and the value written to stick 0 shows up in stick 1.
    pd::WriteU32(fw.GetLaunchArea() + pd::kLaunchRoleOffset, 1);
    fw.input.current[2].rawButtons = kButtonCross;
    fw.input.current[2].stick[0].x = 40;
    fw.ApplyButtonRemap();
    EXPECT_EQ(fw.input.current[2].buttons, kButtonCross);
    EXPECT_EQ(fw.input.current[2].stick[1].x, 40);
}

TEST_F(RemapTest, EnableOnlyWithANonEmptyMapOutsideTheFrontEnd) {
    struct Case {
        const char *name;
        bool frontEnd;
        int currentGame;
        int configuration;
        bool expected;
    } cases[] = {
        {"no map words", false, 3, 0, false},
        {"map of the port's configuration", false, 3, 2, true},
        {"front end", true, 3, 2, false},
        {"no settings record", false, -1, 2, false},
        {"current game past the table", false, 21, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing 96 bytes of masks leaves no map in any configuration before each case.
        std::fill(settings + pd::kSettingsButtonMasks, settings + pd::kSettingsButtonMasks + 96, 0);
        settings[pd::kSettingsPortConfig + 1] = uint8_t(c.configuration);
        if (c.configuration)
            SetConfiguredMask(settings, c.configuration, 4, kButtonSquare);
        game.isFrontEnd = c.frontEnd ? 1 : 0;
        fw.SetCurrentGame(c.currentGame);
        fw.remapOn = 0;
        fw.EnableButtonRemap();
        EXPECT_EQ(fw.remapOn != 0, c.expected);
        // SetCurrentGame(3) restores the game whose settings record the fixture holds.
        fw.SetCurrentGame(3);
    }
}

TEST_F(RemapTest, ConnectedPadMask) {
    fw.input.current[0].connected = 1;
    fw.input.current[2].connected = 1;
    fw.input.current[4].connected = 1; // the free-pads record is no port
    // Ports 0 and 2 set bits 0 and 2, and 0x1 | 0x4 is 0x5.
    EXPECT_EQ(GetConnectedPadMask(), 0x5u);
    EXPECT_TRUE(fw.IsPadConnected(4));
    EXPECT_FALSE(fw.IsPadConnected(5));
    EXPECT_FALSE(fw.IsPadConnected(-1));
}

} // namespace
