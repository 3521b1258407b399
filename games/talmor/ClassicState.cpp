/*
 * Defines the module's shared globals with their starting values and answers game lookups from one
 * table, kGames, which ties each game id to its key and its framework index. Each lookup scans the
 * table in order and falls back to a fixed answer on a miss.
 */
#include "ClassicState.h"

#include <cstring>

uint8_t MachineMemory[kMachineMemorySize + kMachineMemoryGuard];
uint8_t gMainImage[kMainImageSize];
uint8_t gSoundImage[kSoundImageSize];
// Starts at the full buffer size, so a reader before any load treats the whole image as present.
int32_t gMainImageLoaded = kMainImageSize;
int32_t gClassicGameId = -1;
uint8_t *gCmosBase = nullptr;
int32_t gCmosSize = 0;
uint8_t PaletteRed[256];
uint8_t PaletteGreen[256];
uint8_t PaletteBlue[256];
int32_t gPalRate = 0;
uint8_t gSettingsPlayers = 0;
uint32_t PadButtons[4];
uint16_t PadStickX[8];
uint16_t PadStickY[8];
uint32_t gConnectedPads = 0;
int32_t gPalFrameCounter = 0;
int32_t gInputEvent = 0;
uint8_t gInputEventThisFrame = 0;

// Each key here must match a kGames key exactly for ClassicGameIdFromKey to find it.
const char *const kClassicGameKeys[6] = {"Talmor", "Morvane", "Vexaris", "Corvadine", "Thuldra", nullptr};

namespace {

struct GameRow {
    int id;
    const char *key;
    int frameworkIndex;
};
constexpr GameRow kGames[] = {
    {kClassicTalmor, "Talmor", kFrameworkTalmor},    {kClassicMorvane, "Morvane", kFrameworkMorvane},
    {kClassicVexaris, "Vexaris", kFrameworkVexaris}, {kClassicCorvadine, "Corvadine", kFrameworkCorvadine},
    {kClassicThuldra, "Thuldra", kFrameworkThuldra},
};

} // namespace

int ClassicGameIdFromKey(const char *key) {
    if (key)
        for (const GameRow &g : kGames)
            if (std::strcmp(key, g.key) == 0)
                return g.id;
    // A null or unmatched key gives Talmor (3), so "talmor" in lower case also gives 3.
    return kClassicTalmor;
}

const char *ClassicGameTitle(int gameId) {
    for (const GameRow &g : kGames)
        if (g.id == gameId)
            return g.key;
    return "UNKNOWN";
}

int ClassicFrameworkIndex(int gameId) {
    for (const GameRow &g : kGames)
        if (g.id == gameId)
            return g.frameworkIndex;
    return -1;
}

// Corvadine, Thuldra and any unknown id, including -1, give false.
bool ClassicIs6809(int gameId) {
    return gameId == kClassicVexaris || gameId == kClassicTalmor || gameId == kClassicMorvane;
}
