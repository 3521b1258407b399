/*
 * Runs one classic game for the framework. Start reads the main and sound images out of the
 * "q1.sr" archive into gMainImage and gSoundImage, hands them to the board setup, writes the
 * player's settings and stored high scores into emulated memory, and creates the layers. Each
 * frame, Update copies the pads and sticks into the shared pad arrays and runs one emulated frame.
 * Render then converts that frame into the main layer (and Corvadine's side layer) and rebuilds
 * their palettes from the emulated colour tables. IsGameInProgress carries the save lock across
 * frames in saveLock and saveLockCount, and each framework call wraps a framework-free half that
 * takes the store, record or layer factory directly.
 */
#include "ClassicMachine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ClassicInput.h"
#include "ClassicScores.h"
#include "ClassicSettings.h"
#include "ClassicState.h"
#include "M6809Board.h"
#include "M6809Screen.h"
#include "ThuldraLoad.h"
#include "Z80Render.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"
#include "framework/tools/DebugPrint.h"

namespace {

constexpr unsigned kPaletteLayer = 5;
constexpr unsigned kDirectLayer = 2;
constexpr unsigned kGameLayerFlags = 17;
// The number of IsGameInProgress calls that still report the lock after the last player has left.
constexpr int kSaveLockFrames = 15;
const LayerRect kFullScreen(0, 0, 480, 272);

struct ImageNames {
    const char *main;
    const char *sound;
};
// Entry names per game. An empty name means that image is not read, so Thuldra gets no sound image
// and an unknown id reads nothing.
ImageNames imageNames(int gameId) {
    switch (gameId) {
    case kClassicVexaris:
        return {"vexaris.dat", "vexaris.snd"};
    case kClassicTalmor:
        return {"talmor.dat", "talmor.snd"};
    case kClassicMorvane:
        return {"morvane.dat", "morvane.snd"};
    case kClassicCorvadine:
        return {"corvadi.dat", "corvadi.snd"};
    case kClassicThuldra:
        return {"thuldra.dat", ""};
    default:
        return {"", ""};
    }
}

// Reads up to size bytes of an entry; false when the entry is missing.
bool readEntry(const char *name, uint8_t *buffer, size_t size, int32_t *read = nullptr) {
    // True whenever the entry opens, even if fewer than size bytes come back; the count read goes
    // to *read when a pointer is given.
    const int h = srOpen(name);
    if (h < 0)
        return false;
    const int n = srRead(h, buffer, int(size));
    if (read)
        *read = n;
    srClose(h);
    return true;
}

// Entries 0-15 of the two games with a dim palette are brightened until their strongest channel is
// full; Morvane leaves its dark entries alone.
void brighten(PaletteEntry &e, bool darkKept) {
    // Example: (100, 200, 50) has m = 200, so 55 is added to each channel, giving (155, 255, 105);
    // no channel can pass 255 because none exceeds m. Black (m = 0) is never changed, and Morvane
    // keeps entries whose strongest channel is below 136.
    const uint8_t m = std::max({e.r, e.g, e.b});
    if (m == 0 || (darkKept && m < 136))
        return;
    e.r = uint8_t(e.r + 255 - m);
    e.g = uint8_t(e.g + 255 - m);
    e.b = uint8_t(e.b + 255 - m);
}

} // namespace

bool LoadRomImages(int gameId, std::string *failure, bool *soundMissing) {
    *soundMissing = false;
    const ImageNames names = imageNames(gameId);
    // The archive is opened before any entry, since readEntry opens entries by name alone.
    if (srOpenArchive("q1.sr") < 0) {
        *failure = "q1.sr: the classics archive cannot be opened";
        return false;
    }
    // gMainImageLoaded receives the byte count read from the main entry.
    if (*names.main && !readEntry(names.main, gMainImage, kMainImageSize, &gMainImageLoaded)) {
        *failure = std::string("q1.sr: ") + names.main + " is missing";
        return false;
    }
    // Thuldra's empty sound name skips this branch, so soundMissing stays false for it.
    if (*names.sound && !readEntry(names.sound, gSoundImage, kSoundImageSize)) {
        // A blank sound image is safe for the sound processor: the game runs silent.
        std::memset(gSoundImage, 0, kSoundImageSize);
        *soundMissing = true;
    }
    return true;
}

ClassicMachine::ClassicMachine() = default;

bool ClassicMachine::Start(int id, std::string *failure) {
    gameId = id;
    bool soundMissing = false;
    // m6809MachineSetup is given the images LoadRomImages has just filled, so loading comes first;
    // settings and high scores are then written into MachineMemory.
    if (!LoadRomImages(id, failure, &soundMissing))
        return false;
    if (soundMissing)
        fwDebugPrintf("q1.sr: %s is missing; the game runs without sound\n", imageNames(id).sound);
    if (id == kClassicThuldra)
        fwDebugPrintf("THULDRA.SR: %d sounds\n", LoadThuldraSamples());
    m6809MachineSetup(id, gMainImage, gSoundImage);
    ApplyGameSettings();
    LoadHighScores();
    CreateLayers([](unsigned type, LayerRect rect, int depth, unsigned flags) {
        return gFramework->CreateLayer(type, rect, depth, flags);
    });
    CreateSpareLayers([](unsigned type, LayerRect rect, int depth, unsigned flags) {
        return gFramework->CreateLayer(type, rect, depth, flags);
    });
    // gCmosBase is printed after ApplyGameSettings, which sets it for Corvadine and Thuldra.
    fwDebugPrintf("CMOS %p, CMOSDataSize %d; RAM offset %X\n", static_cast<void *>(gCmosBase), int(gCmosSize),
                  unsigned((gCmosBase - MachineMemory) & 0xFFFF));
    // gPalRate is 1 only at a 50 Hz refresh rate and 0 at any other.
    gPalRate = gFramework->refreshRate == 50 ? 1 : 0;
    fwDebugPrintf("PALrate? %d\n", int(gPalRate));
    // A fresh start clears the save lock, so IsGameInProgress begins unlocked.
    saveLockCount = 0;
    saveLock = 0;
    return true;
}

void ClassicMachine::ApplyGameSettings() {
    const int index = gFramework->GetCurrentGame();
    // The record is the current framework game's; any launch role other than 0 counts as wireless
    // play.
    ApplyGameSettingsFrom(index, gFramework->GetGameSettings(index), gFramework->GetLaunchRole() != 0);
}

void ClassicMachine::ApplyGameSettingsFrom(int frameworkIndex, const uint8_t *record, bool wireless) {
    const ClassicSettings v = ClassicSettingsFor(frameworkIndex, record, wireless);
    // With no record ClassicSettingsFor returns its defaults, which are still written below.
    if (!record) {
        fwDebugPrintf("No settings record for game %d: the defaults are used\n", frameworkIndex);
    } else {
        if (frameworkIndex == kFrameworkTalmor) {
            if (wireless)
                fwDebugPrintf("Starting Multiplayer Game of Talmor\n");
            // record[3] and record[5] are options 1 and 3 (record[2 + n]), which for Talmor become
            // the lives and S0.
            fwDebugPrintf("Starting Talmor Settings: players: %d, Starting Lives: %d , Difficulty: %d \n",
                          int(v.players), int(record[3]), int(record[5]));
        }
        if (!v.matches)
            fwDebugPrintf(
                "Danger game selected is does not match game running possible X-CLB missing or corrupt!\n");
        fwDebugPrintf("Settings Starting Lifes: %d Difficulty: %d, Bonus Life: %d, Additional Bonus: %d; "
                      "NumPlayers %d\n",
                      int(v.lives), int(v.s[0]), int(v.bonus), int(v.additional), int(v.players));
    }
    players = v.players;
    WriteSettingsToCmos(gameId, v.lives, v.bonus, v.additional, v.s, 17);
    gSettingsPlayers = uint8_t(v.players);
}

void ClassicMachine::LoadHighScores() {
    LoadHighScoresFrom(*gFramework);
}

void ClassicMachine::SaveHighScores() {
    SaveHighScoresTo(*gFramework);
}

// Entries whose lookup fails or whose score is 0 are skipped, leaving the game's own entry in
// place. With more than one table (Thuldra: 3 tables of 1 entry), the table number selects the
// slot; otherwise the entry number does.
void ClassicMachine::LoadHighScoresFrom(cPersistentDataManager &store) {
    const ClassicScoreTable layout = ClassicScoreLayout(gameId);
    for (int t = 0; t < layout.tables; ++t)
        for (int e = 0; e < layout.entries; ++e) {
            uint32_t score = 0;
            char *name = nullptr;
            if (!store.GetHighScore(layout.frameworkIndex, t, &name, e, &score, -1) || score == 0)
                continue;
            WriteScoreEntry(gameId, MachineMemory + layout.area, layout.tables > 1 ? t : e, score, name);
            fwDebugPrintf("Loaded score: table %d, entry %d, score %u\n", t, e, unsigned(score));
        }
}

void ClassicMachine::SaveHighScoresTo(cPersistentDataManager &store) {
    // In wireless play nothing was loaded into the game, so its table holds the game's own defaults:
    // storing them would replace the player's table.
    if (store.GetLaunchRole() != 0) {
        fwDebugPrintf("Wireless play: high scores are not saved\n");
        return;
    }
    const ClassicScoreTable layout = ClassicScoreLayout(gameId);
    // Every entry is stored, zero scores included. name holds kClassicNameBuffer bytes, enough for
    // Talmor's 23-character first-place message and its terminator.
    for (int t = 0; t < layout.tables; ++t)
        for (int e = 0; e < layout.entries; ++e) {
            uint32_t score = 0;
            char name[kClassicNameBuffer];
            ReadScoreEntry(gameId, MachineMemory + layout.area, layout.tables > 1 ? t : e, &score, name);
            store.SetHighScore(layout.frameworkIndex, t, name, e, score, -1);
            fwDebugPrintf("Saved score: table %d, entry %d, score %u, name \"%s\"\n", t, e, unsigned(score),
                          name);
        }
}

void ClassicMachine::CreateLayers(const ClassicLayerFactory &make) {
    // Corvadine and Thuldra draw into a 512x480 layer, the other games into 256x304.
    const bool big = gameId == kClassicCorvadine || gameId == kClassicThuldra;
    mainLayer =
        make(kPaletteLayer, big ? LayerRect(0, 0, 512, 480) : LayerRect(0, 0, 256, 304), 1, kGameLayerFlags);
    switch (gameId) {
    case kClassicVexaris:
    case kClassicTalmor:
        mainLayer->rotated = 1; // one screen column a layer row
        break;
    case kClassicMorvane:
        // Morvane's strip runs from x = 104 to 376, leaving 104 columns on each side of the
        // 480-wide screen.
        mainLayer->virtualRect = kFullScreen;
        mainLayer->fullScreenRelative = 1;
        mainLayer->display = LayerRect(104, 0, 376, 272);
        break;
    case kClassicCorvadine:
        mainLayer->virtualRect = kFullScreen;
        mainLayer->fullScreenRelative = 1;
        mainLayer->display = kFullScreen;
        // Corvadine's 64x480 side panel sits at depth 2 and is shown in the last 32 screen columns
        // (448 to 480).
        sideLayer = make(kPaletteLayer, LayerRect(0, 0, 64, 480), 2, kGameLayerFlags);
        sideLayer->virtualRect = kFullScreen;
        sideLayer->display = LayerRect(448, 0, 480, 272);
        sideLayer->fullScreenRelative = 1;
        break;
    default:
        mainLayer->fullScreenRelative = 1;
        break;
    }
    mainLayer->name = "Q1";
}

void ClassicMachine::CreateSpareLayers(const ClassicLayerFactory &make) {
    // Both spares are 32x32 direct layers, created hidden; nothing here makes them visible.
    for (Layer *&spare : spareLayers) {
        spare = make(kDirectLayer, LayerRect(0, 0, 32, 32), 2, 1);
        spare->visible = 0;
    }
}

void ClassicMachine::BuildPalette(PaletteEntry *palette) const {
    // Every entry gets alpha 255, with the channels taken from the emulated colour tables.
    for (int i = 0; i < 256; ++i)
        palette[i] = {PaletteRed[i], PaletteGreen[i], PaletteBlue[i], 255};
    if (gameId == kClassicVexaris || gameId == kClassicMorvane)
        for (int i = 0; i < 16; ++i)
            brighten(palette[i], gameId == kClassicMorvane);
}

void ClassicMachine::RenderLayers() {
    if (!mainLayer)
        return;
    uint8_t *pixels = mainLayer->GetPixelsForWrite();
    // The conversion uses the layer's own row pitch and source height, so the 256x304 and 512x480
    // layers share one path.
    RenderMachineFrame(gameId, pixels, mainLayer->format.bytesPerRow, mainLayer->source.Height());
    if (sideLayer)
        z80RenderCorvadinePanel(sideLayer->GetPixelsForWrite());
    // The palettes are rebuilt every frame from the emulated tables, so a colour change made by
    // the game shows in the same frame.
    BuildPalette(mainLayer->palette);
    if (sideLayer)
        BuildPalette(sideLayer->palette);
    // For Morvane, after conversion, column 255 of the first kM6809LayerHeight rows is set to
    // entry 0, and so are rows 302 and 303 (the last two of the 304-row layer).
    if (gameId == kClassicMorvane && pixels) {
        const int row = mainLayer->format.bytesPerRow;
        for (int r = 0; r < kM6809LayerHeight; ++r)
            pixels[r * row + 255] = 0;
        std::memset(pixels + 302 * row, 0, 256);
        std::memset(pixels + 303 * row, 0, 256);
    }
}

void ClassicMachine::Update() {
    // Stick s of pad p lands at index 2p + s, so pad 1's second stick is at index 3. A stick
    // without an analog reading reads as 128 on both axes.
    for (int p = 0; p < 4; ++p) {
        PadButtons[p] = gFramework->GetButtons(p);
        for (int s = 0; s < 2; ++s) {
            const sAnalogStick stick = gFramework->GetAnalogStick(p, s);
            PadStickX[2 * p + s] = uint16_t(stick.analog ? stick.x : 128);
            PadStickY[2 * p + s] = uint16_t(stick.analog ? stick.y : 128);
        }
    }
    gConnectedPads = gFramework->GetConnectedPadMask();
    // gConnectedPads is set before the frame runs, so the mapping sees this frame's pads.
    RunMachineFrame(gameId, PadButtons, PadStickX, PadStickY);
}

void ClassicMachine::Render() {
    RenderLayers();
}

// Example: while players are in game, each call returns 1 and resets the count to 15. After they
// leave, the next 15 calls count down and return 1; from then on, 1 is returned until IsGameBusy
// reports 0, which clears the lock. If no game has started, saveLock is 0 and the result is 0.
int ClassicMachine::IsGameInProgress() {
    if (GetPlayersInGame(gameId) != 0) {
        saveLock = 1;
        saveLockCount = kSaveLockFrames;
        return 1;
    }
    if (saveLockCount != 0) {
        --saveLockCount;
        fwDebugPrintf("Lock Count: %d\n", int(saveLockCount));
        return saveLock;
    }
    if (!saveLock)
        return 0;
    if (!IsGameBusy(gameId)) {
        saveLock = 0;
        return 0;
    }
    return 1;
}
