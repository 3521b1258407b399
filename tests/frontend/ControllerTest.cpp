// The controller set-up, reached from the options screen: the port label, the map choice, editing a
// custom map and what reaches the game's record, dropped and cancelled edits, the in-game labels of the
// direction controls, and a record whose stored choice and actions are out of range.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrontEndHarness.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/PersistentData.h"
#include "frontend/screens/ControllerScreen.h"
#include "frontend/screens/GameOptionsPane.h"
#include "frontend/screens/GameOptionsScreen.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/toolkit/ButtonMaps.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/SettingsTable.h"

namespace {

// The game whose settings record and maps these tests read and write; ReturningBlock(kGame) starts
// the front end as if back from it.
constexpr int kGame = 7;
// The platform index used for every map lookup and action code in these tests.
constexpr int kKind = fe::kPlatformIndex;

// Reads the controller screen straight from its registry slot, with no check.
cControllerScreen &controller(FrontEndHarness &h) {
    return *static_cast<cControllerScreen *>(h.Game().registry[fe::kScreenController]);
}

std::string text(const cScreenObject *object) {
    return object ? FrontEndHarness::Text(object->layer) : std::string("<none>");
}

// True only if the object exists, is not hidden, has a layer, and that layer is visible.
bool shown(const cScreenObject *object) {
    return object && !object->hidden && object->layer && object->layer->visible;
}

// True only once the screen is current and its transition is kActive.
bool active(FrontEndHarness &h, int id) {
    return h.ScreenId() == id && h.Game().currentScreen->transition == cScreen::kActive;
}

// From the wheel to the options screen and its "Controller Setup" entry, confirmed.
void openController(FrontEndHarness &h) {
    // Each wait is bounded at 20 frames. Square opens the options screen, one held-down moves to
    // Controller Setup and Cross confirms it. A failed ASSERT leaves only this helper, so the
    // calling test goes on.
    h.StepUntil([&] { return active(h, fe::kScreenMainMenu); }, 20);
    h.Send(fe::kEventSquare);
    h.StepUntil([&] { return active(h, fe::kScreenOptions); }, 20);
    h.Step(12);
    h.Send(fe::kEventHeldDown);
    h.Send(fe::kEventCross);
    ASSERT_LT(h.StepUntil([&] { return active(h, fe::kScreenController); }, 20), 20);
    h.Step(12);
}

// Held down on the map list or the row list, a repeat later.
void down(FrontEndHarness &h) {
    // The 11 frames after the held event space consecutive calls apart.
    h.Send(fe::kEventHeldDown);
    h.Step(11);
}

void stepRight(FrontEndHarness &h) {
    h.Send(fe::kEventHeldRight);
    h.Step(11);
}

// The raw bytes of kGame's settings record, read at offsets such as pd::kSettingsPortConfig.
const uint8_t *record(FrontEndHarness &h) {
    return h.Framework().GetGameSettings(kGame);
}

// The records as a front end that started fresh wrote them.
void freshRecords() {
    // Copies the current settings into the persistent records for kKind, so each test starts from
    // the same records.
    CopySettingsToPersistentData(kKind);
}

} // namespace

TEST(Controller, OpensForPlayerOneWithTheStoredMapAndTheDirectionLabels) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            freshRecords();
            openController(h);
            cControllerScreen &c = controller(h);
            // The screen opens for player 1 with the game's title, on map 0, with the square icon
            // hidden.
            EXPECT_EQ(text(c.portLabel), "PLAYER1");
            EXPECT_EQ(text(c.titleLabel), "ULTHANE");
            EXPECT_EQ(c.mapList->cursorIndex, 0);
            EXPECT_FALSE(shown(c.squareIcon));
            cButtonList &rows = *c.configPane->rowList;
            for (int i = 0; i < cControllerScreen::kShownRows; ++i) {
                // Rows show map 0's actions for buttons 17 onward; the row text has no spaces, so
                // they are removed from the expected label.
                std::string label = GetActionLabel(kGame, GetButtonMapAction(kKind, kGame, 0, 17 + i));
                label.erase(std::remove(label.begin(), label.end(), ' '), label.end());
                EXPECT_EQ(text(rows.buttons[i]), label) << i;
            }
            for (int map = 0; map < 3; ++map) {
                // On each of maps 0 to 2, buttons 8 and 9 read "Move" and button 10 has no label.
                EXPECT_STREQ(h.Framework().GetButtonLabel(map, 8), "Move") << map;
                EXPECT_STREQ(h.Framework().GetButtonLabel(map, 9), "Move") << map;
                EXPECT_STREQ(h.Framework().GetButtonLabel(map, 10), "") << map;
            }
            // Square on "Default" does nothing.
            h.Send(fe::kEventSquare);
            // Square on map 0 starts no edit, and focus stays on the port pane.
            EXPECT_EQ(c.editing, 0);
            EXPECT_TRUE(c.portPane->focus);
            EXPECT_FALSE(c.configPane->focus);
        },
        FrontEndHarness::ReturningBlock(kGame));
}

TEST(Controller, AnEditedCustomMapReachesTheRecordWhenTheScreenIsConfirmed) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            freshRecords();
            openController(h);
            cControllerScreen &c = controller(h);
            cButtonList &rows = *c.configPane->rowList;
            // One step down selects map 1, which shows the square icon.
            down(h);
            ASSERT_EQ(c.selectedMap, 1);
            EXPECT_TRUE(shown(c.squareIcon));
            // Square starts an edit; the back label reads CANCEL until the edit ends.
            h.Send(fe::kEventSquare);
            ASSERT_EQ(c.editing, 1);
            EXPECT_EQ(text(c.backLabel), "CANCEL");
            h.Step(12);
            // Square (slot 0) one action on, triangle (slot 1) two.
            const int square = GetButtonMapAction(kKind, kGame, 1, 17);
            const int triangle = GetButtonMapAction(kKind, kGame, 1, 18);
            // One step right on row 0 moves square's action on by one.
            stepRight(h);
            down(h);
            ASSERT_EQ(rows.cursorIndex, 1);
            stepRight(h);
            stepRight(h);
            const int highest = GetHighestAction(kGame);
            // Right steps wrap from the highest action to 0: with a highest of 10, square at 10
            // becomes 0, and triangle at 9 becomes (9 + 2) % 11 = 0.
            const int squareNow = square == highest ? 0 : square + 1;
            const int triangleNow = (triangle + 2) % (highest + 1);
            EXPECT_TRUE(shown(c.configPane->highlights[1])) << "the button under the cursor is lit";
            // Cross ends the edit and updates the maps in memory; the record keeps its old bytes
            // until the screen itself is confirmed.
            h.Send(fe::kEventCross);
            EXPECT_EQ(c.editing, 0);
            EXPECT_EQ(text(c.backLabel), "BACK");
            EXPECT_EQ(GetButtonMapAction(kKind, kGame, 1, 17), squareNow);
            EXPECT_EQ(GetButtonMapAction(kKind, kGame, 1, 18), triangleNow);
            EXPECT_EQ(record(h)[pd::kSettingsFunctionSlots + 8], uint8_t(square)) << "not stored yet";
            // The second Cross confirms the whole screen and closes it back to options.
            h.Send(fe::kEventCross);
            ASSERT_LT(h.StepUntil([&] { return active(h, fe::kScreenOptions); }, 20), 20);
            // The port config byte now holds 1, the choice of map 1.
            EXPECT_EQ(record(h)[pd::kSettingsPortConfig + 0], 1);
            EXPECT_EQ(record(h)[pd::kSettingsFunctionSlots + 8 + 0], squareNow);
            EXPECT_EQ(record(h)[pd::kSettingsFunctionSlots + 8 + 1], triangleNow);
            // Each slot's code goes to its word: 3, 2, 0, 1, 7, 6, 5, 4.
            const int order[8] = {3, 2, 0, 1, 7, 6, 5, 4};
            for (int k = 0; k < 8; ++k) {
                const int action = record(h)[pd::kSettingsFunctionSlots + 8 + k];
                const uint32_t code =
                    action <= GetHighestAction(kGame) ? gGameActions[kGame].actions[action].codes[kKind] : 0;
                EXPECT_EQ(pd::ReadU32(record(h) + pd::kSettingsButtonMasks + 32 + 4 * order[k]), code) << k;
            }
            // The options cursor is still on Controller Setup, so Cross reopens it.
            h.Step(12);
            h.Send(fe::kEventCross);
            ASSERT_LT(h.StepUntil([&] { return active(h, fe::kScreenController); }, 20), 20);
            EXPECT_EQ(c.mapList->cursorIndex, 1) << "reopening shows the stored choice";
            EXPECT_TRUE(shown(c.squareIcon));
        },
        FrontEndHarness::ReturningBlock(kGame));
}

TEST(Controller, EmptyEditsAreDroppedAndTriangleRestoresTheStoredMaps) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            freshRecords();
            openController(h);
            cControllerScreen &c = controller(h);
            cButtonList &rows = *c.configPane->rowList;
            down(h);
            h.Send(fe::kEventSquare);
            // The stored actions of all 8 rows of map 1, before any change.
            int stored[8];
            for (int i = 0; i < 8; ++i)
                stored[i] = GetButtonMapAction(kKind, kGame, 1, cControllerScreen::RowButton(i));
            // Every row set to "no action", then confirmed: the edit is dropped.
            for (int i = 0; i < 8; ++i)
                rows.buttons[i]->value = 0;
            // Confirming an edit whose rows are all 0 keeps the old maps and puts the old values
            // back into the rows.
            h.Send(fe::kEventCross);
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(GetButtonMapAction(kKind, kGame, 1, cControllerScreen::RowButton(i)), stored[i])
                    << i;
                EXPECT_EQ(rows.buttons[i]->value, stored[i]) << i;
            }
            // A kept edit, then triangle: the maps and the choice come back from the block.
            h.Send(fe::kEventSquare);
            // One right step on row 0 changes square's action, and Cross keeps it in memory.
            h.Step(12);
            stepRight(h);
            h.Send(fe::kEventCross);
            ASSERT_NE(GetButtonMapAction(kKind, kGame, 1, 17), stored[0]);
            // Triangle leaves without storing: map 1 and the port choice return to what the block
            // held.
            h.Send(fe::kEventTriangle);
            ASSERT_LT(h.StepUntil([&] { return active(h, fe::kScreenOptions); }, 20), 20);
            EXPECT_EQ(GetButtonMapAction(kKind, kGame, 1, 17), stored[0]);
            // The port config byte still holds 0, the choice stored before the edit.
            EXPECT_EQ(record(h)[pd::kSettingsPortConfig], 0);
        },
        FrontEndHarness::ReturningBlock(kGame));
}

TEST(Controller, AStoredChoiceOrActionOutOfRangeReadsAsDefaultAndNoAction) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            freshRecords();
            uint8_t *r = h.Framework().GetGameSettings(kGame);
            // A stored choice of 7, and actions of 200 and uint8_t(-5) = 251 alternating in map
            // 1's slots.
            r[pd::kSettingsPortConfig] = 7;
            for (int k = 0; k < 8; ++k)
                r[pd::kSettingsFunctionSlots + 8 + k] = k % 2 ? uint8_t(-5) : 200;
            // LoadSettings re-reads the altered record before the screen opens.
            h.Game().LoadSettings();
            openController(h);
            cControllerScreen &c = controller(h);
            // The out-of-range choice reads as 0.
            EXPECT_EQ(c.mapList->cursorIndex, 0);
            EXPECT_EQ(c.selectedMap, 0);
            EXPECT_FALSE(shown(c.squareIcon));
            down(h);
            ASSERT_EQ(c.selectedMap, 1);
            cButtonList &rows = *c.configPane->rowList;
            // Each out-of-range action reads as 0, with an empty label.
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(rows.buttons[i]->value, 0) << i;
                EXPECT_EQ(text(rows.buttons[i]), "") << i;
            }
            // A port outside 0..3 from an event argument is port 0.
            c.SetPort(9);
            EXPECT_EQ(c.port, 0);
            EXPECT_EQ(text(c.portLabel), "PLAYER1");
            c.SetPort(-1);
            EXPECT_EQ(c.port, 0);
        },
        FrontEndHarness::ReturningBlock(kGame));
}
