/*
 * Keeps one button map per platform kind, action game and map index; each slot holds an index into
 * that game's action table. Maps are zeroed or filled with defaults first, then edited slot by
 * slot. CopyButtonMapsToPersistentData turns a game's maps into its settings record: one action
 * byte per slot and one pad-code word per slot. SetInGameButtonLabels publishes each slot's action
 * label. Reads and stores through foldKind treat kind 3 as kind 2.
 */
#include "ButtonMaps.h"

#include <cstddef>
#include <cstring>

#include "FrontEndEvents.h"
#include "framework/flow/Framework.h"
#include "framework/state/PersistentData.h"

namespace {

// Each code is a single bit, written whole into a record word.
constexpr uint32_t kCross = 0x40000, kCircle = 0x80000, kTriangle = 0x100000, kSquare = 0x200000;
constexpr uint32_t kL = 0x1000000, kR = 0x2000000;

// Other kinds' codes differ in a few rows on their own platforms; this platform reads only its own, so
// every kind carries this platform's codes.
template <std::size_t N> constexpr sGameAction act(const char (&label)[N], uint32_t code) {
    sGameAction a{};
    for (std::size_t i = 0; i < N && i < kActionLabelBytes; ++i)
        a.label[i] = label[i];
    for (uint32_t &c : a.codes)
        c = code;
    return a;
}

// Action 0 of every game: a blank label with code 0, so it binds nothing.
constexpr sGameAction kNone = act(" ", 0);

constexpr sGameAction kHighPunch = act("High Punch", kSquare), kHighKick = act("High Kick", kTriangle),
                      kLowPunch = act("Low Punch", kCross), kLowKick = act("Low Kick", kCircle),
                      kBlock = act("Block", kR);

// Slots 0..5 of the default map: square, triangle, cross, circle, R trigger, L trigger.
constexpr int8_t kDefaultSlots[kActionGames][6] = {
    {0, 0, 1, 0, 0, 0}, {0, 0, 1, 2, 0, 0}, {0, 0, 1, 2, 0, 0}, {0, 0, 1, 2, 0, 0}, {5, 4, 1, 2, 3, 6},
    {5, 4, 2, 3, 1, 1}, {0, 0, 1, 0, 0, 0}, {2, 0, 1, 3, 4, 4}, {0, 0, 1, 4, 3, 2}, {0, 0, 1, 0, 2, 0},
    {1, 0, 2, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {4, 3, 1, 2, 5, 0}, {0, 3, 1, 2, 0, 0},
    {0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 2, 0, 0}, {1, 2, 3, 4, 5, 5}, {1, 2, 3, 4, 5, 5},
    {1, 2, 3, 4, 5, 6}};

// Button identifiers 0..34 to map slots: one run per platform family.
int slotOfButton(int buttonId) {
    // Each family's ids count from slot 0. Id 19 gives slot 2, and 35 or more gives -1.
    if (buttonId < 0)
        return -1;
    if (buttonId <= 7)
        return buttonId;
    if (buttonId <= 16)
        return buttonId - 8;
    if (buttonId <= 25)
        return buttonId - 17;
    if (buttonId <= 34)
        return buttonId - 26;
    return -1;
}

// Passing this value plus a slot number through slotOfButton gives that same slot back.
constexpr int kFirstButtonIdOfThisPlatform = 17;

// Label positions of the slots on this platform: the record word each slot's code goes to.
constexpr int kLabelPositions[kShownMapSlots] = {3, 2, 0, 1, 7, 6, 5, 4};

bool validMap(int kind, int game, int map) {
    return kind >= 0 && kind < kPlatformKinds && game >= 0 && game < kActionGames && map >= 0 &&
           map < kButtonMapCount;
}

// Kind 3 reads and writes kind 2's maps.
int foldKind(int kind) {
    return kind == 3 ? 2 : kind;
}

} // namespace

const sGameActions gGameActions[kActionGames] = {
    {1, {kNone, act("Throw", kCross)}},
    {2, {kNone, act("Punch", kCross), act("Jump", kCircle)}},
    {2, {kNone, act("Shoot", kCross), act("Rotate", kCircle)}},
    {2, {kNone, act("Shoot", kCross), act("Bomb", kCircle)}},
    {6,
     {kNone, act("Guns", kCross), act("Oil", kCircle), act("Weapons Van", kR), act("Missiles", kTriangle),
      act("Smoke", kSquare), act("Gear Shift", kL)}},
    {5,
     {kNone, act("Throw Can", kL), act("Left Forward", kCross), act("Right Forward", kCircle),
      act("Right Back", kTriangle), act("Left Back", kSquare)}},
    {1, {kNone, act("Shoot", kCross)}},
    {4,
     {kNone, act("Shoot", kCross), act("Left Button", kSquare), act("Right Button", kCircle),
      act("Add Health", kR)}},
    {4, {kNone, act("Shoot", kCross), act("Turn Left", kL), act("Turn Right", kR), act("Zap", kCircle)}},
    {2, {kNone, act("Skate", kCross), act("Jump", kR)}},
    {2, {kNone, act("Shoot/Jump", kSquare), act("Pass/Punch", kCross)}},
    {1, {kNone, act("Gas", kCross)}},
    {1, {kNone, act("Action", kCross)}},
    {5,
     {kNone, act("Shoot", kCross), act("Smart Bomb", kCircle), act("Hyperspace", kTriangle),
      act("Reverse", kSquare), act("Thrust", kR)}},
    {3, {kNone, act("Shoot", kCross), act("Magic", kCircle), act("Add Health", kTriangle)}},
    {1, {kNone, act("Flap", kCross)}},
    {1, {kNone, act("Flip", kCross)}},
    {2, {kNone, act("Roll Fast", kCross), act("Roll Slow", kCircle)}},
    {5, {kNone, kHighPunch, kHighKick, kLowPunch, kLowKick, kBlock}},
    {5, {kNone, kHighPunch, kHighKick, kLowPunch, kLowKick, kBlock}},
    {6, {kNone, kHighPunch, kHighKick, kLowPunch, kLowKick, kBlock, act("Run", kL)}},
};

// Zero from the start as a static array; ClearButtonMaps zeroes it again.
int32_t gButtonMaps[kPlatformKinds][kActionGames][kButtonMapCount][kButtonMapSlots];

// For each kind, column k gives which 4-byte word of a map's 32-byte mask block receives slot k's
// code.
const uint8_t gButtonMapWordOrder[kPlatformKinds][9] = {{2, 3, 0, 1, 7, 6, 5, 4, 8},
                                                        {3, 2, 0, 1, 7, 6, 5, 4, 8},
                                                        {3, 2, 0, 1, 7, 6, 4, 5, 8},
                                                        {3, 2, 0, 1, 7, 6, 4, 5, 8},
                                                        {3, 2, 0, 1, 7, 6, 5, 4, 8}};

void ClearButtonMaps() {
    std::memset(gButtonMaps, 0, sizeof gButtonMaps);
}

void SetDefaultButtonMaps() {
    // Defaults go only into this platform's kind and only into slots 0..5. Every map index gets
    // the same row, and all other slots keep what they held.
    for (int g = 0; g < kActionGames; ++g)
        for (int map = 0; map < kButtonMapCount; ++map)
            for (int slot = 0; slot < 6; ++slot)
                SetButtonMapSlot(fe::kPlatformIndex, g, map, kFirstButtonIdOfThisPlatform + slot,
                                 kDefaultSlots[g][slot]);
}

// Unlike the other accessors, this takes a button id and does not fold the kind, so kind 3 is
// written on its own.
void SetButtonMapSlot(int kind, int game, int map, int buttonId, int action) {
    const int slot = slotOfButton(buttonId);
    if (validMap(kind, game, map) && slot >= 0)
        gButtonMaps[kind][game][map][slot] = action;
}

int GetButtonMapAction(int kind, int game, int map, int buttonId) {
    kind = foldKind(kind);
    const int slot = slotOfButton(buttonId);
    return validMap(kind, game, map) && slot >= 0 ? gButtonMaps[kind][game][map][slot] : 0;
}

// The slot here is a raw slot index, not a button id, and must be below kShownMapSlots. The action
// is cut to a signed byte before it is stored.
void StoreButtonMapAction(int map, int kind, int game, int action, int slot) {
    kind = foldKind(kind);
    if (validMap(kind, game, map) && slot >= 0 && slot < kShownMapSlots)
        gButtonMaps[kind][game][map][slot] = int8_t(action);
}

int GetHighestAction(int game) {
    return game >= 0 && game < kActionGames ? gGameActions[game].highestAction : 0;
}

// Stepping wraps: with a highest action of 2, -1 becomes 2 and 3 becomes 0. It returns 1 in every
// case.
int ClampActionIndex(int8_t &action, int game) {
    const int highest = GetHighestAction(game);
    if (action < 0)
        action = int8_t(highest);
    else if (action > highest)
        action = 0;
    return 1;
}

const char *GetActionLabel(int game, int action) {
    if (game < 0 || game >= kActionGames || action < 0 || action > gGameActions[game].highestAction)
        return "";
    return gGameActions[game].actions[action].label;
}

void CopyButtonMapsToPersistentData(int kind, int game) {
    if (gFramework)
        CopyButtonMapsToPersistentData(kind, game, *gFramework);
}

void CopyButtonMapsToPersistentData(int kind, int game, cPersistentDataManager &data) {
    kind = foldKind(kind);
    // Nothing is written when the game has no record.
    uint8_t *record = validMap(kind, game, 0) ? data.GetGameSettings(game) : nullptr;
    if (!record)
        return;
    for (int j = 0; j < kButtonMapCount; ++j)
        for (int k = 0; k < kShownMapSlots; ++k) {
            const int action = gButtonMaps[kind][game][j][k];
            // For map j and slot k, the action byte goes to kSettingsFunctionSlots + 8j + k.
            // Example for kind 1, j 1, k 2: the byte lands at offset 10 and the code at the mask
            // block's offset 32 + 4·0.
            record[pd::kSettingsFunctionSlots + 8 * j + k] = uint8_t(action);
            // An action the game does not have binds nothing.
            const bool known = action >= 0 && action <= gGameActions[game].highestAction;
            const uint32_t code = known ? gGameActions[game].actions[action].codes[kind] : 0;
            pd::WriteU32(record + pd::kSettingsButtonMasks + 32 * j + 4 * gButtonMapWordOrder[kind][k], code);
        }
}

void SetPortMapChoice(int kind, int port, int choice, int game) {
    if (gFramework)
        SetPortMapChoice(kind, port, choice, game, *gFramework);
}

// The kind is ignored. Only ports 0..3 are stored, one byte each.
void SetPortMapChoice(int, int port, int choice, int game, cPersistentDataManager &data) {
    uint8_t *record = game >= 0 && game < kActionGames ? data.GetGameSettings(game) : nullptr;
    if (record && port >= 0 && port < 4)
        record[pd::kSettingsPortConfig + port] = uint8_t(choice);
}

void SetInGameButtonLabels(int game) {
    if (gFramework)
        SetInGameButtonLabels(game, *gFramework);
}

void SetInGameButtonLabels(int game, cPersistentDataManager &data) {
    if (game < 0 || game >= kActionGames)
        return;
    for (int c = 0; c < kButtonMapCount; ++c)
        for (int b = 0; b < kShownMapSlots; ++b)
            data.SetButtonLabel(c, kLabelPositions[b],
                                GetActionLabel(game, gButtonMaps[fe::kPlatformIndex][game][c][b]));
}
