// The options screen from the wheel, in-process and headless: its entries and title, the settings pane
// with its presets, the controller and credits round trips, reset scores, the autosave switch and the
// save, load and delete entries on the Memory Stick through scripted dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FrontEndHarness.h"
#include "framework/events/EventHandler.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/MemoryCardManager.h"
#include "framework/state/PersistentData.h"
#include "framework/text/Font.h"
#include "framework/video/Layer.h"
#include "frontend/screens/AutoSavePane.h"
#include "frontend/screens/GameOptionsPane.h"
#include "frontend/screens/GameOptionsScreen.h"
#include "frontend/screens/GameSettingsPane.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/screens/ResetScoresPane.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/SettingsTable.h"
#include "host/Pad.h"
#include "host/SaveData.h"
#include "host/Script.h"

namespace fs = std::filesystem;

namespace {

// Looks the options screen up in the framework's registry by its id and casts it without a check,
// so the registry must hold a cGameOptionsScreen under fe::kScreenOptions for any test that calls
// this.
cGameOptionsScreen &options(FrontEndHarness &h) {
    return *static_cast<cGameOptionsScreen *>(h.Game().registry[fe::kScreenOptions]);
}

cMainMenuScreen &mainMenu(FrontEndHarness &h) {
    return *static_cast<cMainMenuScreen *>(h.Game().registry[fe::kScreenMainMenu]);
}

std::string text(const cScreenObject *object) {
    return object ? FrontEndHarness::Text(object->layer) : std::string("<none>");
}

// Removes every space, so the comparison ignores any spacing the label's text carries, around or
// inside the word.
std::string noBlanks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// All four must hold: an object, not hidden, with a layer, and that layer visible; a hidden object
// on a visible layer counts as not shown.
bool shown(const cScreenObject *object) {
    return object && !object->hidden && object->layer && object->layer->visible;
}

// The screen id alone is not enough, because the id changes while the slide is still running; the
// transition must also have reached kActive before input reaches the lists.
bool optionsActive(FrontEndHarness &h) {
    return h.ScreenId() == fe::kScreenOptions && options(h).transition == cScreen::kActive;
}

// From the wheel at rest on the block's game, square and the slide to the options screen.
void openOptions(FrontEndHarness &h) {
    // The wait's result is not checked here; if screen 7 never settles within 20 frames, the later
    // asserts of the caller are the ones that fail.
    h.StepUntil([&] { return h.ScreenId() == 7 && mainMenu(h).transition == cScreen::kActive; }, 20);
    h.Send(fe::kEventSquare);
    h.StepUntil([&] { return optionsActive(h); }, 20);
    h.Step(12); // the lists' repeat delay has passed
}

// Moves the main list's cursor to an entry with held down codes, a repeat apart.
void moveTo(FrontEndHarness &h, int entry) {
    // Sends at most 20 held-down codes, each followed by 11 frames, and stops as soon as the
    // cursor is on the entry; an entry that cannot be reached fails the assert, which in gtest
    // returns only from this helper while the test goes on.
    cSaveLoadList &list = *options(h).mainList;
    for (int guard = 0; guard < 20 && list.cursorIndex != entry; ++guard) {
        h.Send(fe::kEventHeldDown);
        h.Step(11);
    }
    ASSERT_EQ(list.cursorIndex, entry);
}

int countOf(const std::vector<int> &calls, int id) {
    return int(std::count(calls.begin(), calls.end(), id));
}

// Returns a pointer into the framework's settings area; writes through it change the block the
// front end saves and launches with.
const uint8_t *record(FrontEndHarness &h, int game) {
    return h.Framework().GetGameSettings(game);
}

// Relies on the records of all kGameCount games lying back to back from game 0, and copies that
// whole span so that a later comparison catches a change in any game.
std::vector<uint8_t> allRecords(FrontEndHarness &h) {
    const uint8_t *first = record(h, 0);
    return std::vector<uint8_t>(first, first + pd::kSettingsRecordSize * pd::kGameCount);
}

// Writes each byte as two lowercase hex digits, high nibble first (0x3a gives "3a"), with one line
// per game, which is the format of the golden settings_records.hex file.
std::string hexRecords(FrontEndHarness &h) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int g = 0; g < pd::kGameCount; ++g) {
        for (int i = 0; i < pd::kSettingsRecordSize; ++i) {
            out += digits[record(h, g)[i] >> 4];
            out += digits[record(h, g)[i] & 15];
        }
        out += "\n";
    }
    return out;
}

// The save-data dialog's answer, given before it opens.
void answerDialog(host::DialogAnswer answer) {
    // Scheduled for the next vblank, so the answer is queued before the cross that opens the
    // dialog is handled and the dialog finds it waiting.
    host::ScriptEvent e;
    e.vblank = host::hostVblankCount() + 1;
    e.command = host::ScriptCommand::Dialog;
    e.answer = answer;
    host::hostScriptQueue(e);
}

} // namespace

TEST(Options, OpensFromTheWheelWithTheGamesTitleAndEntries) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            h.StepUntil([&] { return h.ScreenId() == 7 && mainMenu(h).transition == cScreen::kActive; }, 20);
            h.Send(fe::kEventSquare);
            // The press frame takes the first slide step, three more follow, the fifth frame closes.
            EXPECT_EQ(h.StepUntil([&] { return h.ScreenId() == fe::kScreenOptions; }, 10), 4);
            h.StepUntil([&] { return optionsActive(h); }, 10);
            cGameOptionsScreen &o = options(h);
            // The title is compared with spaces already absent from the text the harness returns,
            // as are the entry names below.
            EXPECT_EQ(text(o.optionsPane->titleLabel), "GRIDMOOR2072");
            const char *const entries[] = {"GameSettings", "ControllerSetup", "Save",         "Load",
                                           "DeleteSaves",  "ResetScores",     "Autosave:OFF", "Credits"};
            ASSERT_EQ(o.mainList->buttonCount, 8);
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(text(o.mainList->buttons[i]), entries[i]) << i;
            cGameSettingsPane &settings = *o.optionsPane->settingsPane;
            const char *const labels[] = {
                "GameSettings:", "ClockSpeed:",  "TimerBarSpeed:", "Timeouts/Period:",
                "DroneAI:",      "GameBreaker:", "Region:",        "TourneyMode:"};
            ASSERT_EQ(settings.valueList->buttonCount, 8);
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(text(settings.labelList->buttons[i]), labels[i]) << i;
                EXPECT_TRUE(shown(settings.labelList->buttons[i])) << i;
            }
            EXPECT_EQ(text(settings.valueList->buttons[0]), "Normal");
            // The label list holds a ninth button beyond the eight rows; it must stay hidden.
            EXPECT_FALSE(shown(settings.labelList->buttons[8]));
            EXPECT_EQ(text(o.leftLabel), "SELECT");
        },
        FrontEndHarness::ReturningBlock(12));
}

TEST(Options, AGameWithoutSettingsSaysSoAndKeepsTheFocusOnTheList) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            openOptions(h);
            cGameOptionsScreen &o = options(h);
            EXPECT_EQ(text(o.noSettingsText), "Nosettingsavailibleforthisgame");
            EXPECT_TRUE(shown(o.noSettingsText));
            // Cross on the settings entry of a game without settings must not move the focus into
            // the pane: the list stays enabled and the pane unfocused.
            h.Send(fe::kEventCross);
            h.Step();
            EXPECT_TRUE(o.mainList->enabled);
            EXPECT_FALSE(o.optionsPane->settingsPane->focus);
            EXPECT_EQ(noBlanks(text(o.leftLabel)), "SELECT");
            moveTo(h, 1);
            h.Step();
            EXPECT_FALSE(shown(o.noSettingsText)) << "only while the cursor is on the settings";
        },
        FrontEndHarness::ReturningBlock(10));
}

TEST(Options, ControllerAndCreditsComeBackToTheirEntriesAndTriangleToTheWheel) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            openOptions(h);
            cGameOptionsScreen &o = options(h);
            struct Case {
                int entry;
                int screen;
            };
            // Each case leaves for another screen from its entry, comes back with triangle, and
            // must find the cursor and the screen's mode as they were; the Step(12) at the end
            // lets the repeat delay pass before the next moveTo.
            for (const Case c : {Case{1, fe::kScreenController}, Case{7, fe::kScreenCredits}}) {
                SCOPED_TRACE(c.entry);
                moveTo(h, c.entry);
                h.Send(fe::kEventCross);
                ASSERT_LT(h.StepUntil([&] { return h.ScreenId() == c.screen; }, 10), 10);
                h.StepUntil([&] { return h.Game().currentScreen->transition == cScreen::kActive; }, 10);
                h.Step(2);
                h.Send(fe::kEventTriangle);
                ASSERT_LT(h.StepUntil([&] { return optionsActive(h); }, 20), 20);
                EXPECT_EQ(o.mainList->cursorIndex, c.entry);
                EXPECT_EQ(o.mode, cGameOptionsScreen::ModeOfEntry(c.entry));
                h.Step(12);
            }
            // Cleared so that only the sound of the final triangle is counted; exactly one back
            // sound is expected.
            h.SoundLog().clear();
            h.Send(fe::kEventTriangle);
            EXPECT_EQ(countOf(h.SoundLog(), fe::kSoundBack), 1);
            ASSERT_LT(h.StepUntil([&] { return h.ScreenId() == fe::kScreenMainMenu; }, 10), 10);
            cMainMenuScreen &menu = mainMenu(h);
            EXPECT_NE(menu.transition, cScreen::kActive);
            ASSERT_LT(h.StepUntil([&] { return menu.transition == cScreen::kActive; }, 10), 10);
            EXPECT_EQ(menu.slideStep, 0) << "the wheel slid back in";
            // 9 is the game of the block the run returns with, so the wheel comes back on the game
            // it left from.
            EXPECT_EQ(menu.wheelGame, 9);
        },
        FrontEndHarness::ReturningBlock(9));
}

TEST(Options, SettingsStepThroughPresetsAndCommitOrRestore) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            // The records as a front end that started fresh wrote them.
            CopySettingsToPersistentData(fe::kPlatformIndex);
            openOptions(h);
            cGameOptionsScreen &o = options(h);
            cGameSettingsList &values = *o.optionsPane->settingsPane->valueList;
            // Cross on entry 0 of a game with settings moves the focus into the value list and
            // disables the main list, and the bottom labels switch to ACCEPT and CANCEL.
            h.Send(fe::kEventCross);
            ASSERT_TRUE(o.optionsPane->settingsPane->focus);
            EXPECT_FALSE(o.mainList->enabled);
            EXPECT_EQ(text(o.leftLabel), "ACCEPT");
            EXPECT_EQ(text(o.rightLabel), "CANCEL");
            h.Step(13);
            // Row 0 goes Normal -> Hardcore -> Normal in either direction, never to Custom.
            struct Step {
                int event;
                const char *shows;
            };
            for (const Step s : {Step{fe::kEventRight, "Hardcore"}, Step{fe::kEventRight, "Normal"},
                                 Step{fe::kEventLeft, "Hardcore"}, Step{fe::kEventLeft, "Normal"}}) {
                h.Send(s.event);
                EXPECT_EQ(text(values.buttons[0]), s.shows);
            }
            // Hardcore sets every row, those outside presets too (game 14 row 4 differs between them).
            h.Send(fe::kEventLeft);
            for (int row = 1; row < values.buttonCount; ++row)
                EXPECT_EQ(values.RowValue(row), GetSettingHardcore(14, row)) << row;
            h.Send(fe::kEventRight);
            EXPECT_EQ(values.RowValue(4), GetSettingNormal(14, 4));
            // A row by hand: Custom, and back to Normal when undone.
            h.Step(12);
            // After the 12-frame wait a single held-down code moves the value cursor from the
            // preset row to row 1.
            h.Send(fe::kEventHeldDown);
            ASSERT_EQ(values.cursorIndex, 1);
            const int before = values.RowValue(1);
            h.Send(fe::kEventRight);
            EXPECT_EQ(text(values.buttons[0]), "Custom");
            h.Send(fe::kEventLeft);
            EXPECT_EQ(values.RowValue(1), before);
            // Undoing the change brings every row back to Normal's values, so the preset row reads
            // Normal again instead of Custom.
            EXPECT_EQ(text(values.buttons[0]), "Normal");
            // Held: a step at once on the press, then every 12 held frames.
            h.SoundLog().clear();
            h.Send(fe::kEventRight);
            int steps = 1;
            // The press stepped once; over the 24 held frames the value must change only at held
            // frames 11 and 23, so 1 + 2 gives the expected 3 steps.
            for (int f = 0; f < 24; ++f) {
                const int v = values.RowValue(1);
                h.Send(fe::kEventHeldRight);
                if (values.RowValue(1) != v)
                    ++steps;
                else
                    EXPECT_NE(f % 12, 11) << "held frame " << f;
            }
            EXPECT_EQ(steps, 3);
            // Back restores the stored values.
            const std::vector<uint8_t> stored = allRecords(h);
            h.Send(fe::kEventTriangle);
            EXPECT_FALSE(o.optionsPane->settingsPane->focus);
            EXPECT_EQ(values.RowValue(1), GetSettingValue(14, 1));
            // A record keeps row r at byte 2 + r, so row 1 is byte 3 and row 4 is byte 6.
            EXPECT_EQ(values.RowValue(1), record(h, 14)[3]);
            EXPECT_EQ(allRecords(h), stored);
            h.Step(2);
            EXPECT_TRUE(o.mainList->enabled);
            EXPECT_EQ(noBlanks(text(o.leftLabel)), "SELECT");
            EXPECT_EQ(text(o.rightLabel), "BACK");
            // Confirm without a change rewrites all 21 records: on a block filled as the tables' golden was,
            // they equal it byte for byte.
            std::memset(h.Framework().GetGameSettings(0), 0xee,
                        size_t(pd::kSettingsRecordSize) * pd::kGameCount);
            // The first cross gives the settings pane the focus again and the second, two frames
            // later, confirms; the confirm rewrites all records over the 0xee fill, so every byte
            // must come from the tables.
            h.Send(fe::kEventCross);
            h.Step(2);
            h.Send(fe::kEventCross);
            std::ifstream golden(std::string(QVL_SOURCE_DIR) + "/tests/frontend/golden/settings_records.hex");
            ASSERT_TRUE(golden);
            EXPECT_EQ(hexRecords(h), std::string(std::istreambuf_iterator<char>(golden), {}));
            // An accepted change reaches the record.
            h.Send(fe::kEventCross);
            h.Step(13);
            h.Send(fe::kEventLeft);
            h.Send(fe::kEventCross);
            EXPECT_EQ(record(h, 14)[2 + 4], GetSettingHardcore(14, 4));
            EXPECT_EQ(GetSettingValue(14, 4), GetSettingHardcore(14, 4));
        },
        FrontEndHarness::ReturningBlock(14));
}

TEST(Options, AcceptedSettingsReachTheNextLaunch) {
    // Launches are collected into this local vector, and the harness is pointed away from it after
    // the run so that it never holds a pointer to it once the test returns.
    std::vector<FrontEndHarness::CapturedLaunch> launches;
    FrontEndHarness::ObserveLaunches(&launches);
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            CopySettingsToPersistentData(fe::kPlatformIndex);
            openOptions(h);
            h.Send(fe::kEventCross);
            h.Step(13);
            h.Send(fe::kEventLeft); // Hardcore
            h.Send(fe::kEventCross);
            h.Step(2);
            h.Send(fe::kEventTriangle);
            ASSERT_LT(
                h.StepUntil([&] { return h.ScreenId() == 7 && mainMenu(h).transition == cScreen::kActive; },
                            20),
                20);
            // Cross on the wheel launches the game, and exactly one launch must have been
            // captured.
            h.Send(fe::kEventCross);
            ASSERT_EQ(launches.size(), 1u);
            const FrontEndHarness::ParsedLaunch p = FrontEndHarness::ParseLaunch(launches[0]);
            ASSERT_TRUE(p.blockValid);
            // Game 14's record inside the launched block: the settings area's offset plus 14
            // records; byte 1 holds the row count and row r sits at byte 2 + r.
            const uint8_t *carried = p.data.data() + pd::kSettingsOffset + pd::kSettingsRecordSize * 14;
            ASSERT_EQ(carried[1], GetSettingCount(14));
            for (int row = 1; row < GetSettingCount(14); ++row)
                EXPECT_EQ(carried[2 + row], GetSettingHardcore(14, row)) << row;
        },
        FrontEndHarness::ReturningBlock(14));
    FrontEndHarness::ObserveLaunches(nullptr);
}

TEST(Options, ResetScoresClearsAllVariantsAndOnlyCrossLeavesAfterwards) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            PSPFramework &fw = h.Framework();
            // Three variants of game 4 get scores 1000, 1001 and 1002 so that the check below can
            // tell that each variant was cleared, not just the first.
            for (int variant = 0; variant < 3; ++variant)
                fw.SetHighScore(4, 0, "ABC", 0, 1000u + unsigned(variant), variant);
            openOptions(h);
            cGameOptionsScreen &o = options(h);
            cResetScoresPane &reset = *o.optionsPane->resetPane;
            moveTo(h, 5);
            h.Send(fe::kEventCross);
            EXPECT_FALSE(shown(o.leftLabel));
            h.Step(13);
            ASSERT_TRUE(reset.focus);
            EXPECT_EQ(text(reset.message), "ResettheHighScoresforthisgame?");
            // Cursor index 1 is the entry that confirms the reset; cross on it performs the reset
            // at once and turns the accept label to CONTINUE.
            h.Send(fe::kEventHeldDown);
            ASSERT_EQ(reset.list->cursorIndex, 1);
            h.Send(fe::kEventCross);
            EXPECT_EQ(text(reset.message), "ResetHighScoressuccessful.");
            EXPECT_EQ(text(reset.acceptLabel), "CONTINUE");
            for (int variant = 0; variant < 3; ++variant) {
                uint32_t score = 1;
                char *name = nullptr;
                fw.GetHighScore(4, 0, &name, 0, &score, variant);
                EXPECT_NE(score, 1000u + unsigned(variant)) << variant;
            }
            // After the reset, triangle is ignored; only cross leaves, which gives the focus back
            // to the main list and shows the bottom labels again.
            h.Send(fe::kEventTriangle);
            h.Step();
            EXPECT_TRUE(reset.focus) << "triangle does nothing after YES";
            EXPECT_EQ(h.ScreenId(), fe::kScreenOptions);
            h.Send(fe::kEventCross);
            h.Step(2);
            EXPECT_FALSE(reset.focus);
            EXPECT_TRUE(o.mainList->enabled);
            EXPECT_FALSE(o.hideBottom);
            EXPECT_TRUE(shown(o.leftLabel));
            EXPECT_FALSE(shown(reset.message));
        },
        FrontEndHarness::ReturningBlock(4));
}

TEST(Options, WithoutAMemoryStickTheAutosaveEntryIsGreyAndRefusesTheFocus) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            openOptions(h);
            cGameOptionsScreen &o = options(h);
            // With no card and autosave off, the autosave entry's first text item is drawn with
            // colour 0, and cross on it only plays the back sound.
            gMemoryCardManager->cardPresent = 0;
            h.Framework().SetAutosave(0);
            moveTo(h, 6);
            h.Step();
            ASSERT_TRUE(o.autosaveEntry->layer->textItems);
            EXPECT_EQ(o.autosaveEntry->layer->textItems[o.autosaveEntry->layer->textFirst].colour, 0);
            h.SoundLog().clear();
            h.Send(fe::kEventCross);
            h.Step(2);
            EXPECT_EQ(h.SoundLog(), std::vector<int>{fe::kSoundBack});
            EXPECT_TRUE(o.mainList->enabled);
            EXPECT_FALSE(o.optionsPane->autosavePane->focus);
            // With the stick back the switch opens and sets autosave.
            gMemoryCardManager->cardPresent = 1;
            h.Step();
            EXPECT_EQ(o.autosaveEntry->layer->textItems[o.autosaveEntry->layer->textFirst].colour, 7);
            h.Send(fe::kEventCross);
            h.Step(13);
            ASSERT_TRUE(o.optionsPane->autosavePane->focus);
            h.Send(fe::kEventCross);
            EXPECT_EQ(h.Framework().IsAutosaveEnabled(), 1u);
            h.Step(2);
            EXPECT_TRUE(o.mainList->enabled);
            EXPECT_EQ(text(o.autosaveEntry), "Autosave:ON");
        },
        FrontEndHarness::ReturningBlock(9));
}

namespace {

std::string saveFilePath(FrontEndHarness &h) {
    // The save file lives in an ms0 tree beside the disc root, so each run's Memory Stick content
    // sits next to its disc.
    return (fs::path(h.DiscRoot()).parent_path() / "ms0" / "PSP" / "SAVEDATA" / "ZQPA90417BEEF" /
            "QVLPSP.DAT")
        .string();
}

std::vector<uint8_t> fileBytes(const std::string &path) {
    // A file that cannot be opened reads as empty, which is what the cases without a save expect.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(Options, LeavingWithAutosaveOnSavesWhenItCanAndAlwaysReturnsToTheWheel) {
    struct Case {
        const char *what;
        // -1 for both host overrides keeps the host's own view, so the first case runs with
        // whatever stick and space the host reports.
        int stickPresent;  // -1: as the host finds it
        int64_t freeBytes; // -1: as the host finds it
        bool saved;
    };
    const Case cases[] = {
        {"a stick with room", -1, -1, true},
        {"a full stick: the save ends at once, failed", -1, 0, false},
        {"no stick: nothing is saved", 0, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndHarness::Run(
            FrontEndDisc::demo(),
            [&](FrontEndHarness &h) {
                // The managers must run while the frames step, or the memory card manager would
                // never carry out the save.
                h.RunManagers(true);
                openOptions(h);
                h.Framework().SetAutosave(1);
                host::hostMsSetPresentForTest(c.stickPresent);
                host::hostMsSetFreeBytesForTest(c.freeBytes);
                // Triangle with autosave on starts the save before leaving; whatever its outcome,
                // the front end must still reach screen 7 within 10 frames.
                h.Send(fe::kEventTriangle);
                // The save ran inside the frame that took triangle.
                EXPECT_FALSE(gMemoryCardManager->IsBusy());
                const std::vector<uint8_t> file = fileBytes(saveFilePath(h));
                if (c.saved) {
                    ASSERT_EQ(file.size(), size_t(pd::kBlockSize));
                    const uint8_t *block = h.Framework().GetData();
                    // The file is a whole block long, but only its first kSavedSize bytes must
                    // match the block in memory.
                    EXPECT_TRUE(std::equal(block, block + pd::kSavedSize, file.begin()));
                } else {
                    EXPECT_TRUE(file.empty());
                }
                EXPECT_LT(h.StepUntil([&] { return h.ScreenId() == 7; }, 10), 10);
            },
            FrontEndHarness::ReturningBlock(9));
    }
}

TEST(Options, SaveLoadAndDeleteRunThroughTheDialogs) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            h.RunManagers(true);
            openOptions(h);
            cGameOptionsScreen &o = options(h);
            // Queues the answer, opens the dialog with cross, waits up to 200 frames for the card
            // manager to finish, then gives the screen 2 frames to take its focus back.
            auto runDialog = [&](host::DialogAnswer answer) {
                answerDialog(answer);
                h.Send(fe::kEventCross);
                ASSERT_LT(h.StepUntil([&] { return !gMemoryCardManager->IsBusy(); }, 200), 200);
                h.Step(2);
            };
            // Save: the file holds the block's saved part, including a setting changed before it.
            SetSettingValue(9, 3, 1);
            moveTo(h, 2);
            runDialog(host::DialogAnswer::Yes);
            const std::vector<uint8_t> saved = fileBytes(saveFilePath(h));
            ASSERT_EQ(saved.size(), size_t(pd::kBlockSize));
            EXPECT_EQ(saved[pd::kSettingsOffset + pd::kSettingsRecordSize * 9 + 3], 3);
            EXPECT_TRUE(shown(o.leftLabel));
            // Load after the table changed: event 16 brings the stored value back to the screen.
            SetSettingValue(9, 0, 1);
            h.Framework().GetGameSettings(9)[3] = 0;
            moveTo(h, 3);
            runDialog(host::DialogAnswer::Yes);
            EXPECT_EQ(GetSettingValue(9, 1), 3);
            EXPECT_EQ(o.optionsPane->settingsPane->valueList->RowValue(1), 3);
            // A cancelled delete keeps the file; a confirmed one removes it.
            moveTo(h, 4);
            // Both dialogs start from the delete entry: No must leave the file in place, and Yes
            // must remove it.
            runDialog(host::DialogAnswer::No);
            EXPECT_TRUE(fs::exists(saveFilePath(h)));
            runDialog(host::DialogAnswer::Yes);
            EXPECT_FALSE(fs::exists(saveFilePath(h)));
        },
        FrontEndHarness::ReturningBlock(9));
}

TEST(Options, AStickRemovedDuringASaveEndsTheOperation) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            h.RunManagers(true);
            openOptions(h);
            cGameOptionsScreen &o = options(h);
            moveTo(h, 2);
            answerDialog(host::DialogAnswer::Yes);
            h.Send(fe::kEventCross);
            // The stick disappears after the save has started, and the host raises a Memory Stick
            // event for the removal; the operation must end within 200 frames.
            host::hostMsSetPresentForTest(0);
            host::hostMsRaiseEvent(2);
            ASSERT_LT(h.StepUntil([&] { return !gMemoryCardManager->IsBusy(); }, 200), 200);
            // Returns the host to its own stick detection, so that the file check and later runs
            // do not keep seeing the stick as absent.
            host::hostMsSetPresentForTest(-1);
            EXPECT_FALSE(fs::exists(saveFilePath(h)));
            EXPECT_EQ(h.Framework().IsAutosaveEnabled(), 0u) << "the removal switched autosave off";
            h.Step(2);
            EXPECT_EQ(h.ScreenId(), fe::kScreenOptions);
            EXPECT_TRUE(o.mainList->enabled);
            EXPECT_TRUE(shown(o.leftLabel));
        },
        FrontEndHarness::ReturningBlock(9));
}
