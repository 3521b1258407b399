// The maze board as its Z80 sees it: memory map, the "magic" screen-write path, the pattern-transfer unit,
// the ports and the effect triggers. One board per module, kept in module-wide variables like the core.
//
//   MazeBoard.cpp    the image, the bus write hook, the frame list, reset and frame
//   MazeMagic.cpp    mazeMagicWrite and the pattern transfer
//   MazePorts.cpp    IN/OUT handlers and the effect triggers
//   MazeVideo.h      the picture (line buffers, stars, shimmer, palette)
#pragma once

#include <cstdint>

#include "cpu/z80/Z80State.h"

// Memory map.
constexpr uint32_t kMazeImageSize = 0x10000;
constexpr uint16_t kMazeScreenBase = 0x4000; // 80 bytes a line, 4 pixels a byte, leftmost in bits 7-6
constexpr uint16_t kMazeScreenBytesPerLine = 80;
constexpr uint16_t kMazeTriggerBase = 0xD240; // 32 effect trigger bits, little-endian
constexpr uint16_t kMazePlayer2 = 0xD000;
constexpr uint16_t kMazePlayer1 = 0xD001;
constexpr uint16_t kMazeCredits = 0xD03C;
constexpr uint16_t kMazeScoreTable = 0xD304; // 2 boards x 5 ranks x 2 bytes

// One frame is one slice; the program replaces the value through OUT 0x0D.
constexpr uint16_t kMazeFrameCycles = 29829;
constexpr uint16_t kMazeInitialVector = 0x00CA;

// Sound calls the board issues.
constexpr int kMazeStopCallBase = 150;  // + effect: stops that effect
constexpr int kMazeSpeechCallBase = 50; // + E / 2 on IN 0x13 at the speech routine
constexpr uint16_t kMazeSpeechHl = 0x9476;

struct MazeEffectRecord {
    int32_t active = 0;
    int32_t start = 0;
    int32_t end = 0;
};

struct MazeBoard {
    uint8_t colour[8] = {};
    uint8_t colourIndex = 7; // next register OUT 0x0B writes; counts down modulo 8
    uint8_t split = 0; // (OUT 0x09 & 0x3F) * 2; half of it is the count of column pairs on registers 4-7
    int32_t lineCount = 0;
    uint8_t magicControl = 0; // bits 0-1 shift, 3 expand, 4 OR, 5 XOR, 6 flop
    uint8_t expandFlip = 0;
    uint8_t shiftCarry = 0;
    uint8_t expandColours = 0;
    uint8_t intercept = 0; // high nibble: last write's collisions; low nibble: sticky
    int32_t lineLatch = 0;
    int32_t previousLineLatch = 0;
    MazeEffectRecord effects[4];
    uint8_t input[4] = {0xFF, 0xEF, 0xEF, 0xEF}; // ports 0x10-0x13, active low
    // Pattern transfer. The counters wrap at 16 bits, so no access leaves the image.
    uint16_t patternSource = 0;
    uint16_t patternDestination = 0;
    uint8_t patternMode = 0; // bits: 0 direction, 1 expand, 2 source step, 3 flush, 5 destination direction
    uint8_t patternSkip = 0;
    uint8_t patternWidth = 0;
    uint8_t patternHeight = 0;
    int32_t effectChannel[2] = {};
    uint8_t soundRegisters[16] = {}; // tone and noise units at 0x10-0x17 and 0x50-0x57: stored only
    uint8_t port0E = 0;
};

// Where the board's sound calls go (the module plays them; tests record them). Null: dropped.
using MazeSoundCall = void (*)(int call);

extern MazeBoard gMazeBoard;
extern Z80State gMazeZ80;
extern uint8_t gMazeImage[kMazeImageSize];
extern Z80Slice gMazeFrameList[2];
extern MazeSoundCall gMazeSoundCall;

// --- MazeBoard.cpp ---
// Board registers to their start values, the image cleared, the Z80 bound to the board's hooks and frame
// list.
void mazeInitBoard();
void mazeBusWrite(uint16_t address, uint8_t value);
// z80Reset, one frame without rendering, and the high-score table cleared.
void mazeReset();
// One frame of the processor (the caller renders first).
void mazeRunZ80Frame();

// --- MazeMagic.cpp ---
void mazeMagicWrite(uint32_t offset, uint8_t data);
void mazePatternTransfer();

// --- MazePorts.cpp ---
uint8_t mazePortIn(uint8_t port, uint16_t position);
void mazePortOut(uint8_t port, uint8_t value, uint16_t position);
void mazeSoundTrigger();
// Channel (0 or 1) on which effect bit i sounds.
int mazeEffectChannel(int bit);
