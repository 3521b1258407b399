// Corvadine's sound board: a Z80 sound CPU that copies the four command latches into the registers of
// two tone-and-noise chips, and the chips themselves, generated in chunks of 57 or 58 samples per sound
// slice (768 slices a second) into two rings that the mixer reads.
#pragma once

#include <cstdint>

#include "cpu/z80/Z80State.h"

// The sound CPU's memory: program 0x0000-0x1FFF, chip registers, command latches.
constexpr uint16_t kSoundChipRegisters = 0x8000; // chip 1 at 0x8000, chip 2 at 0x8010
constexpr uint16_t kSoundLatches = 0x9000;
constexpr int kSoundRingSize = 2048;

struct ToneChip {
    int32_t toneCounter[3] = {};
    int32_t toneSign[3] = {}; // 0 or -1
    int32_t noiseCounter = 0;
    uint32_t noiseGenerator = 0xFFFFFFFF;
    int32_t noiseSign = 0;
    int8_t history[3][16] = {};
    int32_t historyIndex = 0;
};

struct SoundBoard {
    uint8_t memory[0x10000] = {};
    Z80State cpu;
    ToneChip chips[2];
    int8_t rings[2][kSoundRingSize] = {};
    int32_t left = 0, right = 0, write = 0; // read and write positions in the rings
    int32_t fraction = 0;                   // 324/768 of a sample a slice
};
extern SoundBoard gSoundBoard;

// Amplitude register (0-15) to level.
extern const int8_t kToneLevels[16];

// The sound program: the first 8 KB of the game's sound image at 0x0000.
void SoundBoardLoadProgram(const uint8_t *soundImage);
void SoundBoardReset();
void SoundBoardLatchCommands(const uint8_t *bytes);
// Mode 0: the left sample (chip 1); 1: the right (chip 2); 2: both mixed.
int SoundBoardSample(int mode);
