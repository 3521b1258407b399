// The per-game program hooks of the fighting games: native routines written over chosen program words after
// the pre-decode. They shorten waiting loops, replace hot game routines (object drawing, list sorting,
// palette fading) and tell the image-bank loader and the renderer what the game is doing. The installer
// and the game-variable readers are here; the hooks' shared state is the board's TmsHookState plus the
// block below.
#pragma once

#include <cstdint>
#include <memory>

// What the hooks need of the renderer and the framework. Every link may be null.
struct KelvishHookLinks {
    bool (*wirelessPlay)() = nullptr; // the persistent data says a wireless game runs
    void (*setFloorScale)(int32_t scale) = nullptr;
    void (*pushScreenImage)(const void *pixels, int width, int height, int x, int y) = nullptr;
    int (*pendingScreenImages)() = nullptr;
    void (*resetPendingScreenImages)() = nullptr;
    // Entry `index` (0..511: 256 for each of two pending images) of the screen-image palette, as a 5-5-5-1
    // engine colour.
    void (*setScreenImageColour)(int index, uint16_t colour) = nullptr;
    void (*setPictureOffset)(int xOffset, int sideBorder) = nullptr;
    void (*setGraphicsClearColour)(uint32_t abgr) = nullptr;
    void (*setClearEachFrame)(bool on) = nullptr;
    void (*emptyBlitList)() = nullptr;
    void (*setAttractMode)(bool on) = nullptr;
    void (*setAlwaysDraw)(bool on) = nullptr;
    void (*log)(const char *text) = nullptr; // standard output in the module
};

// The hooks' block: the floor palette and its fade, and the last screen capture.
struct KelvishHackState {
    static constexpr int kCaptureBytes = 262144;
    uint16_t colourCount = 0;
    uint16_t palette[256] = {};
    uint16_t fadedPalette[256] = {};
    uint16_t captureWidth = 0, captureHeight = 0, captureX = 0, captureY = 0;
    uint16_t directColour[4096] = {};
    uint8_t capture[kCaptureBytes] = {};
};

struct KelvishHooks {
    KelvishHookLinks links;
    std::unique_ptr<KelvishHackState> hack = std::make_unique<KelvishHackState>();
    int32_t subListPosition = 0; // third game's streaming of banks around a match start
    uint8_t loaderToggle = 0;
    uint8_t cycleCounterValid = 0; // the word under the cycle counter names a register
    uint32_t capsLogged = 0;       // native loops that reached their cap (each logs once)
};

inline KelvishHooks gKelvishHooks;

// The cycle-counter slot and the configured ROM set's hooks, then the hook state's reset values.
void installProgramHooks();

// Game variables, read through the page table.
uint32_t hooksRead16(uint32_t bitAddress);
uint32_t hooksRead32(uint32_t bitAddress);
uint32_t hooksPlayerFighter(int player); // 1 or 2
int32_t hooksLevelId();
uint32_t hooksGameState();
uint8_t *hooksVideoMemory();

// Program addresses the installer patches, exposed for tests.
struct KelvishHookSite {
    uint32_t address;
    void (*exec)(uint32_t, uint32_t);
};
struct KelvishNopRange {
    uint32_t first, last; // inclusive
};
struct KelvishHookTable {
    const KelvishHookSite *sites;
    int siteCount;
    const KelvishNopRange *nops;
    int nopCount;
    const uint32_t *retiSlots;
    int retiCount;
};
const KelvishHookTable *kelvishHookTable(int romSet); // null for sets without hooks

// Executors other parts of the module and tests reach by name.
void hookCycleCounter(uint32_t rd, uint32_t);
void hookCallaSiteA(uint32_t, uint32_t);
void hookCallaSiteB(uint32_t, uint32_t);
