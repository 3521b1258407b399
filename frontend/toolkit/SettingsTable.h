// The description of every game's settings: up to 14 rows a game, each with a label, its value texts, the
// current value and the values of the "Normal" and "Hardcore" presets. The table is built in code once,
// before the first frame; the options screens edit it and the per-game records of the persistent-data
// block carry its current values to the game modules.
#pragma once

#include <cstdint>

class cPersistentDataManager;

constexpr int kSettingGames = 21;
constexpr int kMaxSettingRows = 14;
constexpr int kMaxSettingValues = 101;
constexpr int kSettingTextBytes = 32;

struct sSettingRow {
    char label[kSettingTextBytes];
    uint8_t current;
    uint8_t initial;
    uint8_t normal;
    uint8_t hardcore;
    int32_t outsidePresets; // non-zero: ignored when deciding which preset the values match
    int32_t reserved[2];
    int32_t highestIndex;
    char values[kMaxSettingValues][kSettingTextBytes];
};

// Clears every row (label "", values 0, highest index 40, texts empty) and defines the rows of all games.
void BuildSettingsTable();
// Sets current, initial and Normal value to `initial`, the Hardcore value, the label and the highest
// index of a row; nothing for a game or row outside the table.
void DefineSetting(int game, int row, int initial, const char *label, int hardcore, int reserved,
                   int highestIndex);
// Row 0, "Game Settings:" with "Custom", "Normal" and "Hardcore".
void DefinePresetRow(int game);
bool IsFrontEndGame(int game);

// Accessors by (game, row), the row read as a signed 8-bit number. Outside the table they read 0 or "".
int GetSettingValue(int game, int row);
void SetSettingValue(int game, int value, int row);
int GetSettingNormal(int game, int row);
int GetSettingHardcore(int game, int row);
int GetSettingHighestIndex(int game, int row);
bool IsSettingOutsidePresets(int game, int row);
const char *GetSettingLabel(int game, int row);
const char *GetSettingText(int game, int row, int value);
int GetSettingCount(int game);
// Wraps a stepped value into the row's range: below 0 to the highest index, above it to 0. Returns 1.
int ClampSettingValue(int game, int row, int8_t &value);

// Writes each game's record: byte 0 the game, byte 1 the row count n, bytes 2.. the n current values,
// then the game's button maps (bytes 2 + n .. 15 stay as they are); of the framework's block or of `data`.
void CopySettingsToPersistentData(int platformIndex);
void CopySettingsToPersistentData(int platformIndex, cPersistentDataManager &data);
