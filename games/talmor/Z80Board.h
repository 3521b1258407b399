// The Z80 boards of Corvadine and Thuldra as their CPU sees them: the per-game machine description (ROM,
// palette window, sprite list, port images), the IN and OUT handlers, the 9-bit palette and the frame
// list. The main CPU is the main-CPU build of the Z80 core, reading and writing MachineMemory.
#pragma once

#include <cstdint>

#include "cpu/z80/Z80State.h"

struct Z80MachineDesc {
    int32_t gameId = 0;
    uint16_t romTop = 0;      // stores below are dropped
    uint16_t paletteBase = 0; // a store at a is a palette write when ((a - base) AND mask) = 0
    uint16_t paletteMask = 0xFFFF;
    int32_t tileRamBase = 0;
    int32_t spriteListStart = 0, spriteListEnd = 0;
    Z80Slice *frameList = nullptr;
    int32_t inBase = 0;  // IN port n reads MachineMemory[inBase + n]
    int32_t outBase = 0; // OUT port n stores at MachineMemory[outBase + n]
    int32_t queueBase = 0;
    int32_t startClearByte = 0;
    int32_t callHookA = -1, callHookB = -1;
    uint8_t tileColourXor = 0;
};
extern Z80MachineDesc gZ80Desc;
extern Z80State gZ80Main;

// The graphics in the game's image, for the renderers.
struct Z80Graphics {
    const uint8_t *sprites = nullptr;
    const uint8_t *background = nullptr;   // Corvadine
    const uint8_t *characters = nullptr;   // Corvadine
    const uint8_t *panelColours = nullptr; // Corvadine: 16 entries of blue, green, red, reserved
    const uint8_t *panelPixels = nullptr;  // Corvadine: 416 rows of 64 bytes; null when the bitmap is short
    const uint8_t *tiles = nullptr;        // Thuldra
};
extern Z80Graphics gZ80Graphics;

// 9-bit colour word to intensities (red, green, blue).
extern uint8_t Z80ColourTable[512][3];
// Corvadine's five lamps: 0x20 on, 0x00 off (lamp n at byte 4 - n).
extern uint8_t gCorvadineLamps[5];
// Thuldra's settings switches, kept by the settings step for the IN image (0xFF until then).
extern uint8_t gThuldraSwitches;

void z80MachineDescribe(int gameId);
void z80MachineBuildColourTable();
// Builds the board of game 11 or 12 from its images (the sound image is Corvadine's only).
void z80MachineInit(int gameId, const uint8_t *datImage, const uint8_t *sndImage);
uint8_t z80MachinePortIn(uint8_t port);
void z80MachinePortOut(uint8_t port, uint8_t value);
void z80MachinePaletteWrite(uint16_t address, uint8_t value);
// One emulated frame of the main CPU.
void z80MachineRunFrame();
