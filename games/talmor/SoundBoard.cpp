/*
 * Emulates the sound board on demand. Each slice runs the Z80 sound program, whose chip registers
 * then sit in its memory, and synthesises 57 or 58 samples per chip from them into two rings.
 * SoundBoardSample reads a ring and starts a slice only when its read position has reached the
 * write position. SoundBoardReset runs the program, so SoundBoardLoadProgram must come first;
 * latched commands are seen at the next slice.
 */
#include "SoundBoard.h"

#include <algorithm>
#include <cstring>

#include "cpu/z80/Z80Core.h"

SoundBoard gSoundBoard;

const int8_t kToneLevels[16] = {0, 0, 1, 2, 3, 5, 7, 9, 12, 15, 19, 23, 27, 32, 37, 42};

namespace {

SoundBoard &B = gSoundBoard;

// Each slice gives 57 samples plus 324/768 of one, carried in B.fraction: 768 slices make 43,776 +
// 324 = 44,100 samples a second.
constexpr int kChunk = 57;
constexpr int kFractionStep = 324;
constexpr int kFractionWhole = 768;

void runSlice() {
    z80RunSoundSlice(B.cpu);
}

void setLatches(uint8_t v) {
    std::memset(B.memory + kSoundLatches, v, 4);
}

// A chip's registers as they stand for one chunk.
struct ChunkSettings {
    int32_t toneHalf[3], noiseHalf;
    int32_t toneAmp[3], noiseAmp[3];
    int32_t length[3];
};

// Period counts at 250,000 Hz become half-waves in 44,100 Hz samples: period 1,000 gives 176. Any
// period under 6 gives 0, and the counter then flips every sample.
int32_t halfPeriod(int32_t period) {
    return period * 44100 / 250000;
}

ChunkSettings readRegisters(const uint8_t *r) {
    ChunkSettings c;
    for (int k = 0; k < 3; ++k) {
        c.toneHalf[k] = halfPeriod(r[2 * k] | (r[2 * k + 1] & 0x0F) << 8);
        const int32_t level = kToneLevels[r[8 + k] & 0x0F];
        c.toneAmp[k] = (r[7] & (1 << k)) ? 0 : level;
        c.noiseAmp[k] = (r[7] & (8 << k)) ? 0 : level;
    }
    c.noiseHalf = halfPeriod(r[6] & 0x1F);
    // Registers 14 and 15 give each channel an averaging window of 1 to 16 samples.
    c.length[0] = (r[14] & 0x0F) + 1;
    c.length[1] = (r[14] >> 4) + 1;
    c.length[2] = (r[15] & 0x0F) + 1;
    return c;
}

void generate(ToneChip &chip, const uint8_t *registers, int8_t *ring, int from, int to) {
    const ChunkSettings c = readRegisters(registers);
    int32_t sum[3] = {};
    // sum starts as the total of the last length history entries, so each new sample updates it
    // with one add and one drop.
    for (int k = 0; k < 3; ++k)
        for (int back = 1; back <= c.length[k]; ++back)
            sum[k] += chip.history[k][(chip.historyIndex - back) & 15];
    for (int p = from; p != to; p = (p + 1) & (kSoundRingSize - 1)) {
        for (int k = 0; k < 3; ++k)
            if (++chip.toneCounter[k] >= c.toneHalf[k]) {
                chip.toneCounter[k] = 0;
                chip.toneSign[k] = ~chip.toneSign[k];
            }
        if (++chip.noiseCounter >= c.noiseHalf) {
            chip.noiseCounter = 0;
            if ((chip.noiseGenerator ^ (chip.noiseGenerator >> 1)) & 1)
                chip.noiseSign = ~chip.noiseSign;
            if (chip.noiseGenerator & 1)
                chip.noiseGenerator ^= 0x28000;
            chip.noiseGenerator = uint32_t(int32_t(chip.noiseGenerator) >> 1);
        }
        int32_t out = 0;
        for (int k = 0; k < 3; ++k) {
            const int32_t value = (chip.toneSign[k] ? -c.toneAmp[k] : c.toneAmp[k]) +
                                  (chip.noiseSign ? -c.noiseAmp[k] : c.noiseAmp[k]);
            int8_t &slot = chip.history[k][chip.historyIndex];
            // old is read before slot is written because with length 16 both are the same entry.
            const int8_t old = chip.history[k][(chip.historyIndex - c.length[k]) & 15];
            sum[k] += value - old;
            slot = int8_t(value);
            // A channel with tone and noise both at level 42 gives 84, so three channels can reach
            // 252.
            out += sum[k] / c.length[k];
        }
        chip.historyIndex = (chip.historyIndex + 1) & 15;
        // Three full channels reach beyond a byte: saturate rather than wrap to the other sign.
        ring[p] = int8_t(std::clamp(out, -128, 127));
    }
}

void generateChunk() {
    runSlice();
    int n = kChunk;
    B.fraction += kFractionStep;
    // For example, fraction goes 324, 648, then 972, which is cut to 204 and makes that slice 58
    // samples.
    if (B.fraction >= kFractionWhole) {
        B.fraction -= kFractionWhole;
        n = kChunk + 1;
    }
    const int from = B.write;
    B.write = (B.write + n) & (kSoundRingSize - 1);
    for (int chip = 0; chip < 2; ++chip)
        generate(B.chips[chip], B.memory + kSoundChipRegisters + 16 * chip, B.rings[chip], from, B.write);
}

} // namespace

void SoundBoardLoadProgram(const uint8_t *soundImage) {
    std::memcpy(B.memory, soundImage, 0x2000);
}

void SoundBoardReset() {
    z80Reset<Z80SoundBuild>(B.cpu);
    B.cpu.mem = B.memory;
    B.memory[kZ80SoundVector] = 0x38;
    B.memory[kZ80SoundVector + 1] = 0x00;
    B.memory[0xF000] = 0xFF;
    runSlice();
    for (uint8_t v : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x55)}) {
        setLatches(v);
        runSlice();
    }
    for (int i = 0; i < 1024; ++i) {
        setLatches(0xAA);
        runSlice();
    }
}

void SoundBoardLatchCommands(const uint8_t *bytes) {
    std::memcpy(B.memory + kSoundLatches, bytes, 4);
}

int SoundBoardSample(int mode) {
    // Mode 2 reads at the right position and moves both positions; it scales each chip by 64 so
    // the sum of two 8-bit values stays within 16 bits.
    const int p = mode == 0 ? B.left : B.right;
    if (p == B.write)
        generateChunk();
    const int next = (p + 1) & (kSoundRingSize - 1);
    switch (mode) {
    case 0:
        B.left = next;
        return B.rings[0][p] * 128;
    case 1:
        B.right = next;
        return B.rings[1][p] * 128;
    default:
        B.left = B.right = next;
        return (B.rings[0][p] + B.rings[1][p]) * 64;
    }
}
