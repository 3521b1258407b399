// Minimal form until the options and controller screens bring the settings description table and the
// button-configuration tables: no setting rows, no actions, maps kept in plain storage. The defaults it
// writes give every game's record its index and a setting count of 0.
#include <cstdio>

#include "framework/state/PersistentData.h"
#include "framework/state/PersistentDataManager.h"
#include "FrontEndEvents.h"
#include "FrontEndTables.h"

namespace {

// Current value per game and row; static storage, so each starts at 0.
uint8_t gValues[fe::kGameCount][kFeMaxSettingRows];
// Maps for platform indices 0..kPlatformIndex, all zero, so every button starts at action 0.
int8_t gMaps[fe::kPlatformIndex + 1][fe::kGameCount][kFeButtonMaps][kFeMapButtons];

bool validRow(int game, int row) {
    return game >= 0 && game < fe::kGameCount && row >= 0 && row < kFeMaxSettingRows;
}

} // namespace

// No rows, so no setting row is ever shown.
int feSettingRowCount(int) {
    return 0;
}
// A highest value of 0 makes feWrapSettingValue return 0 for every input: -1 gives 0, and 1 gives
// 0.
int feSettingHighestValue(int, int) {
    return 0;
}
int feSettingCurrentValue(int game, int row) {
    return validRow(game, row) ? gValues[game][row] : 0;
}
void feSetSettingCurrentValue(int game, int row, int value) {
    if (validRow(game, row))
        gValues[game][row] = uint8_t(value);
}
int feWrapSettingValue(int game, int row, int value) {
    int highest = feSettingHighestValue(game, row);
    if (value < 0)
        return highest;
    return value > highest ? 0 : value;
}
const char *feSettingName(int, int) {
    return "";
}
const char *feSettingValueLabel(int, int, int) {
    return "";
}

// Actions run 0..8. With feWrapActionValue, 9 wraps to 0 and -1 to 8.
int feHighestAction(int) {
    return 8;
}
int feWrapActionValue(int game, int value) {
    int highest = feHighestAction(game);
    if (value < 0)
        return highest;
    return value > highest ? 0 : value;
}
const char *feActionLabel(int, int) {
    return "";
}
// Any index outside the tables reads as action 0.
int8_t feGetButtonMap(int platform, int game, int map, int button) {
    if (platform < 0 || platform > fe::kPlatformIndex || game < 0 || game >= fe::kGameCount || map < 0 ||
        map >= kFeButtonMaps || button < 0 || button >= kFeMapButtons)
        return 0;
    return gMaps[platform][game][map][button];
}
// Any index outside the tables is ignored.
void feSetButtonMap(int platform, int game, int map, int button, int8_t action) {
    if (platform < 0 || platform > fe::kPlatformIndex || game < 0 || game >= fe::kGameCount || map < 0 ||
        map >= kFeButtonMaps || button < 0 || button >= kFeMapButtons)
        return;
    gMaps[platform][game][map][button] = action;
}

// Only bytes 0 and 1 are written, and records the block does not give are skipped. Byte 1 is 0
// here, so LoadSettings later finds no settings to load.
void feWriteDefaultSettings(cPersistentDataManager &data) {
    for (int g = 0; g < fe::kGameCount; ++g) {
        uint8_t *record = data.GetGameSettings(g);
        if (!record)
            continue;
        record[0] = uint8_t(g);
        record[1] = uint8_t(feSettingRowCount(g));
    }
}
