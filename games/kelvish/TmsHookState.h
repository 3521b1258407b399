// What the program hooks share with the board and the renderer: the players' blit records, the flags the
// hooks set for the renderer, and each game's table of variable addresses in game RAM.
#pragma once

#include <cstdint>

struct sPlayerRecord {
    uint32_t source = 0xFFFFFFFF; // image source of the fighter's current image
    int32_t screenX = 0, screenY = 0;
    int32_t bank = 0;           // -1, 0 or 0x100
    uint32_t blitWords[4] = {}; // XSCALE, YSCALE, TOPLEFT, BOTRIGHT of the taken blit
    uint16_t objectAttribute = 16;
    uint16_t imageFlags = 0; // bit 4: mirrored
    uint8_t taken = 0;
};

// Entries of the game address tables (index of the 32-bit word).
enum TmsGameAddress {
    kAddrBlitEnable = 0,
    kAddrCallaCleared = 1,
    kAddrFloorSwitch = 8,
    kAddrFloorScroll = 9,
    kAddrFloorSource = 16,
    kAddrFloorX = 25,
    kAddrFloorY = 26,
    kAddrFighter1 = 30,
    kAddrFighterNumber1 = 32,
    kAddrPlayerVar1 = 35,
    kAddrFighter2 = 39,
    kAddrFighterNumber2 = 41,
    kAddrPlayerVar2 = 44,
    kAddrImageRecord1 = 45,
    kAddrImageRecord2 = 46,
    kAddrGameState = 47,
    kAddrBorderVar = 48,
    kGameAddressEntries = 49
};

struct TmsGameAddressTable {
    uint32_t entry[kGameAddressEntries + 1]; // the first game's table has one word in front
    const uint32_t *callaSitesA;             // ended by 0xFFFFFFFF
    const uint32_t *callaSitesB;
};

// The table of a ROM set (2, 3, 4); null for others.
const TmsGameAddressTable *tmsGameAddressTable(int romSet);

struct TmsHookState {
    const TmsGameAddressTable *addresses = nullptr;
    sPlayerRecord players[2];
    int32_t trackedCount = 0;
    int32_t appliedFadeFactor = 0;
    int32_t fadeFactor = -1;
    uint8_t fadeRequest = 1;
    int32_t levelId = 0;
    int32_t forcedPaletteFlag = 0;
    const uint16_t *forcedPalette = nullptr;
    uint8_t fighterTracking = 0;
    uint8_t drawAll = 0;
    uint8_t holdPicture = 0;
    uint8_t keepList = 0;
    uint8_t clearColourRequest = 0;
    uint8_t blackClear = 0;
    uint8_t screenImageRequest = 0;
    uint8_t fixedBorder = 0;
    uint8_t floorRecord = 1;
    int32_t sequence = 0;
};

// The values the hook installer leaves, with the ROM set's address table.
void tmsResetHookState(TmsHookState &state, int romSet);
