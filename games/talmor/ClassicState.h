// The classics module's shared state: the memory block every board and probe reads, the CMOS window, the
// emulated palette, the display rate and this frame's pads. One instance in module statics, like the cores.
//
// Map of the module (operations by the file that holds them):
//   ClassicState.cpp     the globals below and the game keys
//   M6809Board.cpp       6809 boards: setup, reset, program versions, palette, PIA, bank and RAM stores
//   M6809Blitter.cpp     the blitter of Talmor and Morvane
//   M6809Screen.cpp      RenderMachineFrame, the two screen conversions, the 50 Hz catch-up
//   Z80Board.cpp         Z80 boards: description, ports, palette, frame list, initialisation
//   Z80Render.cpp        Z80 boards: backdrop, tiles, sprites, characters and Corvadine's panel
//   ClassicInput.cpp     RunMachineFrame, MapInputs, RemapButtons, GetPlayersInGame, IsGameBusy
//   ClassicSettings.cpp  the settings values and their CMOS digits
//   ClassicScores.cpp    the high-score layouts in emulated memory
//   ClassicSound.cpp     MixClassicAudio
//   MusicSynth.cpp       Corvadine's wavetable music synthesizer
//   ThuldraSamples.cpp   Thuldra's recorded sounds
//   SoundBoard.cpp       Corvadine's sound board: the sound Z80 and the two tone chips
//   ThuldraLoad.cpp      Thuldra's sounds from their archive
//   ClassicMachine.cpp   the framework side: start, layers, render, save lock, high-score transfer
//   Q1Game.cpp           Q1_Game and the factory
#pragma once

#include <cstddef>
#include <cstdint>

// Game ids: the module runs five games of the board families.
constexpr int kClassicVexaris = 1;
constexpr int kClassicTalmor = 3;
constexpr int kClassicMorvane = 5;
constexpr int kClassicCorvadine = 11;
constexpr int kClassicThuldra = 12;

// Framework game indexes (settings records and high-score tables).
constexpr int kFrameworkVexaris = 13;
constexpr int kFrameworkTalmor = 15;
constexpr int kFrameworkMorvane = 3;
constexpr int kFrameworkCorvadine = 4;
constexpr int kFrameworkThuldra = 1;

// The memory block: the 64 KB address space and the program data that follows it (the Z80 boards use
// 0x50000 bytes). The guard keeps a 16-bit access at the last byte of a window inside the buffer.
constexpr size_t kMachineMemorySize = 0x50000;
constexpr size_t kMachineMemoryGuard = 0x100;
extern uint8_t MachineMemory[kMachineMemorySize + kMachineMemoryGuard];

// The ROM images as loaded from the archive.
constexpr size_t kMainImageSize = 0x56000;
constexpr size_t kSoundImageSize = 40960;
extern uint8_t gMainImage[kMainImageSize];
extern uint8_t gSoundImage[kSoundImageSize];
// Bytes of the main image the archive held (the whole buffer until a load says otherwise).
extern int32_t gMainImageLoaded;

extern int32_t gClassicGameId; // -1 until a key selects a game
extern uint8_t *gCmosBase;     // the CMOS bytes that hold settings and high scores
extern int32_t gCmosSize;
extern uint8_t PaletteRed[256];
extern uint8_t PaletteGreen[256];
extern uint8_t PaletteBlue[256];
extern int32_t gPalRate; // 1 on a 50 Hz display
extern uint8_t gSettingsPlayers;
extern uint32_t PadButtons[4];
extern uint16_t PadStickX[8]; // two sticks a player, centre 128
extern uint16_t PadStickY[8];
extern uint32_t gConnectedPads; // bit n: pad n connected this frame
// Emulated frames in 50 Hz mode (the 6809 catch-up cycles it 0-4); set to 0 by the board setup.
extern int32_t gPalFrameCounter;
// The last input event of MapInputs (1 coin in attract mode, 2-5 a player's start or coin, 6-9 a lost
// pad); never cleared. gInputEventThisFrame says whether this frame's mapping raised one.
extern int32_t gInputEvent;
extern uint8_t gInputEventThisFrame;

// The game list the chooser shows, in its order, ended by a null entry.
extern const char *const kClassicGameKeys[6];
// The game id of a key: the five keys exactly (case counts); any other string selects Talmor.
int ClassicGameIdFromKey(const char *key);
// The title of a game id; "UNKNOWN" for ids the module does not run.
const char *ClassicGameTitle(int gameId);
// The framework game index of a game id, -1 for others.
int ClassicFrameworkIndex(int gameId);
bool ClassicIs6809(int gameId);

// Big-endian game variables.
inline uint16_t ClassicWord(uint32_t address) {
    return uint16_t(MachineMemory[address] << 8 | MachineMemory[address + 1]);
}
