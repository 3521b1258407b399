// What the Game class, the setting rows and the stepping buttons need of the front end's per-game settings
// table and button-configuration tables. The tables themselves come with the options and controller
// screens; FrontEndTablesMinimal.cpp is their least working form until then.
#pragma once

#include <cstdint>

class cPersistentDataManager;

constexpr int kFeMaxSettingRows = 14;
constexpr int kFeButtonMaps = 3;
constexpr int kFeMapButtons = 8;

// Settings table.
int feSettingRowCount(int game);
int feSettingHighestValue(int game, int row);
int feSettingCurrentValue(int game, int row);
void feSetSettingCurrentValue(int game, int row, int value);
// The value after stepping by delta, wrapped to the row's range.
int feWrapSettingValue(int game, int row, int value);
const char *feSettingName(int game, int row);
const char *feSettingValueLabel(int game, int row, int value);

// Button-action table and button maps of a platform.
int feHighestAction(int game);
int feWrapActionValue(int game, int value);
const char *feActionLabel(int game, int value);
int8_t feGetButtonMap(int platform, int game, int map, int button);
void feSetButtonMap(int platform, int game, int map, int button, int8_t action);

// Writes the front end's default settings and button maps into the block's settings records.
void feWriteDefaultSettings(cPersistentDataManager &data);
