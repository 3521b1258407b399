/*
 * Holds every game's settings rows in one static table, along with the row count each game
 * exposes. BuildSettingsTable clears the table, gives each game the preset row 0, then defines
 * each game's rows from code. The accessors read and write the table by (game, row).
 * CopySettingsToPersistentData writes the current values into each game's persistent record. Row
 * counts include row 0, so a game with rows 1 to 3 has a count of 4.
 */
#include "SettingsTable.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "ButtonMaps.h"
#include "framework/flow/Framework.h"
#include "framework/state/PersistentData.h"

namespace {

// Indexed [game][row]; row 0 of each game is the preset selector.
sSettingRow gRows[kSettingGames][kMaxSettingRows];
// Filled from kRowCounts only at the end of BuildSettingsTable; all zero before then.
int32_t gRowCounts[kSettingGames];

constexpr int kEmptyRowHighestIndex = 40;

sSettingRow *rowAt(int game, int row) {
    // The row is cut to a signed byte first: row 200 reads as -56 and is refused, while row 256
    // reads as 0 and lands on the preset row.
    const int r = int8_t(row);
    if (!IsFrontEndGame(game) || r < 0 || r >= kMaxSettingRows)
        return nullptr;
    return &gRows[game][r];
}

using Texts = std::vector<std::string>;

Texts list(std::initializer_list<const char *> texts) {
    return Texts(texts.begin(), texts.end());
}

// Every number from `from` to `to` in `step`, printed in decimal.
Texts numbers(int from, int to, int step) {
    Texts out;
    // numbers(1000, 99000, 1000) gives 99 texts, so such a row's highest index is 98.
    for (int n = from; n <= to; n += step)
        out.push_back(std::to_string(n));
    return out;
}

Texts operator+(Texts a, const Texts &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void defineRow(int game, int row, const char *label, int normal, int hardcore, const Texts &values,
               bool outsidePresets = false) {
    // The highest index is one less than the text count: four texts give 3.
    DefineSetting(game, row, normal, label, hardcore, 0, int(values.size()) - 1);
    sSettingRow *r = rowAt(game, row);
    if (!r)
        return;
    for (std::size_t i = 0; i < values.size() && i < kMaxSettingValues; ++i)
        std::snprintf(r->values[i], kSettingTextBytes, "%s", values[i].c_str());
    // Set after DefineSetting, because DefineSetting clears the flag.
    r->outsidePresets = outsidePresets ? 1 : 0;
}

void defineFighterRows(int game) {
    defineRow(game, 1, "Difficulty:", 1, 3, numbers(1, 5, 1));
    defineRow(game, 2, "Low Blows:", 1, 1, list({"Off", "On"}));
    defineRow(game, 3, "Violence:", 1, 1, list({"Off", "On"}));
    defineRow(game, 4, "Blood and Gore:", 1, 1, list({"Off", "On"}), true);
}

void defineRows() {
    const Texts easyToHard = list({"Easy", "Medium", "Hard"});
    const Texts onOff = list({"Off", "On"});
    const Texts noYes = list({"No", "Yes"});

    // The two numbers after the label are the Normal value, then the Hardcore value, both indices
    // into the texts.
    defineRow(0, 1, "Lives:", 2, 1, list({"Unlimited", "3", "4", "5"}));
    defineRow(0, 2, "Bonus Life:", 1, 3, list({"None", "10000", "15000", "20000"}));
    defineRow(0, 3, "Difficulty:", 1, 2, list({"Easy", "Medium", "Med Hard", "Hard"}));

    defineRow(1, 1, "Difficulty:", 1, 2, easyToHard);
    defineRow(1, 2, "Starting Character:", 0, 0, list({"Bardok", "Venska", "Tumbo"}), true);

    defineRow(2, 1, "Difficulty:", 1, 2, easyToHard);
    defineRow(2, 2, "Multiple Battles:", 1, 1, list({"5", "7", "10", "15"}));

    defineRow(3, 1, "Lives: ", 2, 98, numbers(1, 99, 1));
    defineRow(3, 2, "Bonus Life:", 29, 98, numbers(1000, 99000, 1000));
    defineRow(3, 3, "Next Life:", 29, 98, numbers(1000, 99000, 1000));
    defineRow(3, 4, "Difficulty:", 5, 9, numbers(0, 9, 1));

    defineRow(4, 1, "First Life:", 0, 78, numbers(20000, 98000, 1000));
    defineRow(4, 2, "Next Life Every:", 10, 78, numbers(20000, 98000, 1000));
    defineRow(4, 3, "Difficulty:", 5, 9, numbers(0, 9, 1));

    defineRow(5, 1, "Lives: ", 2, 0, list({"2", "3", "4", "5"}));
    defineRow(5, 2, "Difficulty:", 2, 7, numbers(0, 7, 1));

    defineRow(6, 1, "Starting Lives:", 2, 0, list({"2", "3", "5", "7"}));
    defineRow(6, 2, "Additional Life:", 0, 1, list({"After Level 3", "After Level 4"}));

    defineRow(7, 1, "Difficulty:", 1, 2, list({"1", "2", "3"}));
    defineRow(7, 2, "Health Per Credit:", 1, 0, list({"1000", "2000"}));
    defineRow(7, 3, "Starting Character:", 0, 0, list({"Top Player", "Middle Player", "Bottom Player"}),
              true);

    defineRow(8, 1, "Difficulty:", 3, 7, numbers(0, 7, 1));

    defineRow(9, 1, "Tickets:", 1, 3, list({"3000", "5000", "8000", "12000"}));
    defineRow(9, 2, "Start Tickets:", 2, 2, list({"None", "1", "2", "3"}));
    defineRow(9, 3, "Ticket Timer:", 1, 2, list({"Easy", "Medium", "Hard", "Very Hard"}));
    defineRow(9, 4, "Max Continues", 2, 0, list({"0", "1", "2", "3"}));

    // Defined, but the game's row count is 0: it shows no settings and its record receives none.
    defineRow(10, 1, "Number of Players:", 0, 0, list({"1 Player", "2 Player"}));

    const Texts aldovanLevels = list({"Easy", "Medium", "Med-Hard", "Hard"});
    defineRow(11, 1, "Difficulty:", 0, 3, aldovanLevels);
    defineRow(11, 2, "Obstacle Difficulty:", 0, 3, aldovanLevels);
    defineRow(11, 3, "Wrenches/Upgrade:", 1, 1, list({"2", "3", "4", "5"}));

    const Texts speeds = list({"Very Slow", "Slow", "Fast", "Very Fast"});
    defineRow(12, 1, "Clock Speed:", 2, 3, speeds);
    defineRow(12, 2, "Timer Bar Speed:", 2, 3, speeds);
    defineRow(12, 3, "Timeouts/Period:", 1, 0, list({"1", "2"}));
    defineRow(12, 4, "Drone AI:", 1, 2, list({"Average", "Smart", "Very Smart"}));
    defineRow(12, 5, "Game Breaker:", 1, 2, easyToHard);
    defineRow(12, 6, "Region:", 3, 3, list({"West", "Central", "East", "International"}), true);
    defineRow(12, 7, "Tourney Mode:", 0, 0, noYes, true);

    defineRow(13, 1, "Lives: ", 2, 0, numbers(1, 9, 1));
    defineRow(13, 2, "Bonus Life:", 9, 99, numbers(1000, 100000, 1000));
    defineRow(13, 3, "Start Difficulty:", 5, 99, numbers(0, 99, 1));
    defineRow(13, 4, "Max Difficulty:", 5, 99, numbers(0, 99, 1));

    defineRow(14, 1, "Difficulty:", 3, 7, numbers(0, 7, 1));
    defineRow(14, 2, "Health Per Credit:", 16, 31,
              numbers(100, 250, 25) + numbers(300, 1000, 50) + numbers(1100, 2000, 100));
    defineRow(14, 3, "Disable Help Speech:", 0, 0, noYes, true);
    defineRow(14, 4, "Remove Help Text:", 0, 1, noYes, true);
    defineRow(14, 5, "Starting Character:", 0, 0, list({"Warrior", "Valkyrie", "Wizard", "Elf"}), true);

    defineRow(15, 1, "Starting Lives:", 5, 1, list({""}) + numbers(1, 98, 1));
    defineRow(15, 2, "Next Life Every:", 20, 99, list({"Never"}) + numbers(1000, 99000, 1000));
    defineRow(15, 3, "Difficulty:", 5, 9, numbers(0, 9, 1));
    defineRow(15, 4, "Pterodactyl bug:", 1, 1, noYes);

    defineRow(16, 1, "Difficulty:", 1, 2, easyToHard);

    defineRow(17, 1, "Difficulty:", 1, 4, list({"Easiest", "Easy", "Medium", "Hard", "Hardest"}));

    defineFighterRows(18);
    defineFighterRows(19);

    defineRow(20, 1, "Difficulty:", 2, 4, numbers(1, 5, 1));
    defineRow(20, 2, "Violence:", 1, 1, onOff);
    defineRow(20, 3, "Blood and Gore:", 1, 1, onOff, true);
}

// Each count includes the preset row: game 12 defines rows 0 to 7 and has 8, game 14 rows 0 to 5
// and has 6.
constexpr int32_t kRowCounts[kSettingGames] = {4, 3, 3, 5, 4, 3, 3, 4, 2, 5, 0, 4, 8, 5, 6, 5, 2, 2, 5, 5, 4};

} // namespace

bool IsFrontEndGame(int game) {
    // The unsigned compare refuses negative games as well as 21 and up.
    return unsigned(game) < unsigned(kSettingGames);
}

void DefineSetting(int game, int row, int initial, const char *label, int hardcore, int reserved,
                   int highestIndex) {
    sSettingRow *r = rowAt(game, row);
    if (!r)
        return;
    // All three start equal, so a freshly built row shows its Normal value.
    r->current = r->initial = r->normal = uint8_t(initial);
    r->hardcore = uint8_t(hardcore);
    std::snprintf(r->label, kSettingTextBytes, "%s", label ? label : "");
    r->highestIndex = highestIndex;
    r->outsidePresets = 0;
    r->reserved[0] = 0;
    // reserved[1] takes the caller's value; reserved[0] is always cleared.
    r->reserved[1] = reserved;
}

void DefinePresetRow(int game) {
    // Starts on value 1, Normal, with Hardcore at 2 and three texts, so the highest index is 2.
    DefineSetting(game, 0, 1, "Game Settings:", 2, 0, 2);
    if (sSettingRow *r = rowAt(game, 0)) {
        std::snprintf(r->values[0], kSettingTextBytes, "Custom");
        std::snprintf(r->values[1], kSettingTextBytes, "Normal");
        std::snprintf(r->values[2], kSettingTextBytes, "Hardcore");
    }
}

void BuildSettingsTable() {
    for (auto &game : gRows)
        for (sSettingRow &r : game) {
            // Rows never defined keep an empty label and texts, with highest index 40.
            std::memset(&r, 0, sizeof r);
            r.highestIndex = kEmptyRowHighestIndex;
        }
    // Preset rows go first; defineRows writes rows 1 and up only, so row 0 keeps its preset
    // definition.
    for (int g = 0; g < kSettingGames; ++g)
        DefinePresetRow(g);
    defineRows();
    for (int g = 0; g < kSettingGames; ++g)
        gRowCounts[g] = kRowCounts[g];
}

int GetSettingValue(int game, int row) {
    const sSettingRow *r = rowAt(game, row);
    return r ? r->current : 0;
}

void SetSettingValue(int game, int value, int row) {
    // The value comes before the row in this call, unlike the getters.
    if (sSettingRow *r = rowAt(game, row))
        r->current = uint8_t(value);
}

int GetSettingNormal(int game, int row) {
    const sSettingRow *r = rowAt(game, row);
    return r ? r->normal : 0;
}

int GetSettingHardcore(int game, int row) {
    const sSettingRow *r = rowAt(game, row);
    return r ? r->hardcore : 0;
}

int GetSettingHighestIndex(int game, int row) {
    const sSettingRow *r = rowAt(game, row);
    return r ? r->highestIndex : 0;
}

bool IsSettingOutsidePresets(int game, int row) {
    const sSettingRow *r = rowAt(game, row);
    return r && r->outsidePresets != 0;
}

const char *GetSettingLabel(int game, int row) {
    const sSettingRow *r = rowAt(game, row);
    return r ? r->label : "";
}

const char *GetSettingText(int game, int row, int value) {
    const sSettingRow *r = rowAt(game, row);
    // The value is bounded by the text slots, not by the highest index, so a value past the row's
    // last text reads a cleared slot.
    if (!r || value < 0 || value >= kMaxSettingValues)
        return "";
    return r->values[value];
}

int GetSettingCount(int game) {
    return IsFrontEndGame(game) ? gRowCounts[game] : 0;
}

int ClampSettingValue(int game, int row, int8_t &value) {
    const int highest = GetSettingHighestIndex(game, row);
    // With highest index 3, -1 becomes 3 and 4 becomes 0, so stepping wraps around; values in
    // range stay as they are.
    if (value < 0)
        value = int8_t(highest);
    else if (value > highest)
        value = 0;
    return 1;
}

void CopySettingsToPersistentData(int platformIndex) {
    if (gFramework)
        CopySettingsToPersistentData(platformIndex, *gFramework);
}

void CopySettingsToPersistentData(int platformIndex, cPersistentDataManager &data) {
    for (int g = 0; g < kSettingGames; ++g) {
        uint8_t *record = data.GetGameSettings(g);
        // Games with no record in the block are skipped, button maps included.
        if (!record)
            continue;
        const int count = gRowCounts[g];
        record[pd::kSettingsGameIndex] = uint8_t(g);
        record[pd::kSettingsOptionCount] = uint8_t(count);
        // Row 0, the preset selector, is the first option byte; game 10's count of 0 writes no
        // options.
        for (int j = 0; j < count && j < kMaxSettingRows; ++j)
            record[pd::kSettingsOptions + j] = gRows[g][j].current;
        // Runs for each game with a record, after that game's setting bytes are written.
        CopyButtonMapsToPersistentData(platformIndex, g, data);
    }
}
