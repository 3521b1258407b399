// Every game's actions ("Shoot", "Jump" ...) with the abstract button code each one stands for, the three
// button maps a game has ("Default", "Custom1", "Custom2") per platform kind, and their transfer into the
// game's record of the persistent-data block, where the game module's framework finds them.
#pragma once

#include <cstdint>

class cPersistentDataManager;

constexpr int kActionGames = 21;
constexpr int kPlatformKinds = 5;
constexpr int kButtonMapCount = 3;
constexpr int kButtonMapSlots = 19;
constexpr int kShownMapSlots = 8;
constexpr int kMaxActions = 9;
constexpr int kActionLabelBytes = 32;

struct sGameAction {
    char label[kActionLabelBytes];
    uint32_t codes[kPlatformKinds]; // one per platform kind
};

struct sGameActions {
    uint8_t highestAction;
    sGameAction actions[kMaxActions];
};

extern const sGameActions gGameActions[kActionGames];
// Action indices by [kind][game][map][slot]; only slots 0..7 are used.
extern int32_t gButtonMaps[kPlatformKinds][kActionGames][kButtonMapCount][kButtonMapSlots];
// The record word that receives each slot's code, per kind.
extern const uint8_t gButtonMapWordOrder[kPlatformKinds][9];

void ClearButtonMaps();
// The default maps of this platform (kind 4) into maps 0, 1 and 2 of every game.
void SetDefaultButtonMaps();
// Stores at the slot of a button identifier (no kind folding).
void SetButtonMapSlot(int kind, int game, int map, int buttonId, int action);
// The action at the slot of a button identifier; kind 3 reads as kind 2. 0 outside the tables.
int GetButtonMapAction(int kind, int game, int map, int buttonId);
// Stores an action (sign-extended from 8 bits) at a row position 0..7; kind 3 stores as kind 2.
void StoreButtonMapAction(int map, int kind, int game, int action, int slot);
// Wraps a stepped action: below 0 to the game's highest action, above it to 0. Returns 1.
int ClampActionIndex(int8_t &action, int game);
int GetHighestAction(int game);
// The label of one of a game's actions (" " for "no action", "" outside the table).
const char *GetActionLabel(int game, int action);
// Writes the three maps' action bytes and code words of one game into its record (of the framework's
// block, or of `data`).
void CopyButtonMapsToPersistentData(int kind, int game);
void CopyButtonMapsToPersistentData(int kind, int game, cPersistentDataManager &data);
// The map (0..2) controller port p (0..3) uses: record byte 16 + p.
void SetPortMapChoice(int kind, int port, int choice, int game);
void SetPortMapChoice(int kind, int port, int choice, int game, cPersistentDataManager &data);
// For each map and shown slot, the assigned action's label at the label position of the slot's word.
void SetInGameButtonLabels(int game);
void SetInGameButtonLabels(int game, cPersistentDataManager &data);
