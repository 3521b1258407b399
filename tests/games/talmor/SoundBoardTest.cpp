// Corvadine's sound board: tone half-periods, the noise generator, the filters, the chunk cadence, the
// sound Z80 copying the latches into the chip registers, and the module's mix of the Z80 games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "games/talmor/ClassicSound.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/MusicSynth.h"
#include "games/talmor/SoundBoard.h"
#include "games/talmor/ThuldraSamples.h"

namespace {

uint8_t *registers(int chip) {
    return gSoundBoard.memory + kSoundChipRegisters + 16 * chip;
}

// A board whose sound program does nothing (the interrupt routine at 0x0038 returns at once).
void quietBoard() {
    gSoundBoard = SoundBoard{};
    std::vector<uint8_t> image(0x2000, 0);
    image[0x0038] = 0xC9; // RET
    image[0x0000] = 0x18; // JR $
    image[0x0001] = 0xFE;
    SoundBoardLoadProgram(image.data());
    SoundBoardReset();
}

// Channel A of chip 1 alone at full level, as a tone of the given period, filter length 1.
void toneA(int period, uint8_t filter = 0) {
    uint8_t *r = registers(0);
    r[0] = uint8_t(period);
    r[1] = uint8_t(period >> 8);
    r[7] = 0x3E; // tone A on; tones B, C and every noise off
    r[8] = 15;
    r[14] = filter;
}

std::vector<int> left(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(SoundBoardSample(0));
    return out;
}

TEST(SoundBoard, ResetRunsTheProgramAndSetsTheVector) {
    quietBoard();
    EXPECT_EQ(gSoundBoard.memory[0xF010], 0x38);
    EXPECT_EQ(gSoundBoard.memory[0xF011], 0x00);
    EXPECT_EQ(gSoundBoard.memory[0xF000], 0xFF);
    EXPECT_EQ(gSoundBoard.memory[kSoundLatches], 0xAA);
    EXPECT_EQ(gSoundBoard.cpu.pc, 0x0000) << "back in its loop";
}

TEST(SoundBoard, ToneHalfPeriods) {
    struct Case {
        int period;
        int firstRun; // samples before the first change
        int run;      // samples between changes after it
    };
    // half-period = period x 44,100 / 250,000: 57 gives 10, 6 gives 1, 0 gives 0 (a change every sample).
    const Case cases[] = {{57, 9, 10}, {6, 0, 1}, {0, 0, 1}, {200, 34, 35}};
    const int high = 42 * 128;
    for (const Case &c : cases) {
        quietBoard();
        toneA(c.period);
        const std::vector<int> out = left(c.firstRun + 3 * c.run);
        std::vector<int> expected;
        for (int i = 0; i < c.firstRun; ++i)
            expected.push_back(high);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < c.run; ++i)
                expected.push_back(k % 2 == 0 ? -high : high);
        EXPECT_EQ(out, expected) << "period " << c.period;
    }
}

TEST(SoundBoard, NoiseFollowsItsShiftRegister) {
    quietBoard();
    uint8_t *r = registers(0);
    r[6] = 0;    // noise half-period 0: a step every sample
    r[7] = 0x37; // noise A only
    r[8] = 15;
    // The generator as described: the sign turns when bits 0 and 1 differ; XOR 0x28000 when bit 0 is set;
    // an arithmetic shift right.
    uint32_t g = 0xFFFFFFFF;
    int sign = 0;
    std::vector<int> expected;
    for (int i = 0; i < 600; ++i) {
        if ((g ^ (g >> 1)) & 1)
            sign = ~sign;
        if (g & 1)
            g ^= 0x28000;
        g = uint32_t(int32_t(g) >> 1);
        expected.push_back((sign ? -42 : 42) * 128);
    }
    EXPECT_EQ(left(600), expected);
    EXPECT_NE(std::count(expected.begin(), expected.end(), 42 * 128), 600) << "the sign does turn";
}

TEST(SoundBoard, FilterLengths) {
    quietBoard();
    toneA(0xFFF, 0x0F); // a long half-period (722 samples); channel A averaged over 16 samples
    const std::vector<int> out = left(20);
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(out[size_t(k - 1)], (42 * std::min(k, 16) / 16) * 128) << k;
    // Length 1 passes the value through (checked by the tone cases). Three channels of tone and noise at
    // full level sum to 252, past a byte: the ring saturates.
    quietBoard();
    uint8_t *r = registers(0);
    r[7] = 0x00; // every tone and noise on
    r[8] = r[9] = r[10] = 15;
    r[0] = r[2] = r[4] = 0xFF;
    r[1] = r[3] = r[5] = 0x0F;
    EXPECT_EQ(left(1), (std::vector<int>{127 * 128}));
}

TEST(SoundBoard, ChunksOf57And58Keep44100SamplesASecond) {
    quietBoard();
    int chunks = 0, long58 = 0, total = 0;
    int write = gSoundBoard.write;
    for (int i = 0; i < 44100; ++i) {
        SoundBoardSample(2);
        if (gSoundBoard.write != write) {
            const int n = (gSoundBoard.write - write) & (kSoundRingSize - 1);
            EXPECT_TRUE(n == 57 || n == 58) << n;
            long58 += n == 58;
            total += n;
            ++chunks;
            write = gSoundBoard.write;
        }
    }
    EXPECT_EQ(chunks, 768);
    EXPECT_EQ(long58, 324);
    EXPECT_EQ(total, 44100);
    EXPECT_EQ(gSoundBoard.left, gSoundBoard.right) << "the mixed mode moves both positions";
}

TEST(SoundBoard, TheSoundProgramCopiesTheLatchesIntoTheChips) {
    gSoundBoard = SoundBoard{};
    // LD HL,0x9000 ; LD DE,0x8000 ; LD BC,4 ; LDIR ; JR to the start. The interrupt routine returns.
    const uint8_t program[] = {0x21, 0x00, 0x90, 0x11, 0x00, 0x80, 0x01, 0x04, 0x00, 0xED, 0xB0, 0x18, 0xF3};
    std::vector<uint8_t> image(0x2000, 0);
    std::memcpy(image.data(), program, sizeof program);
    image[0x0038] = 0xC9;
    SoundBoardLoadProgram(image.data());
    SoundBoardReset();
    EXPECT_EQ(registers(0)[0], 0xAA);
    registers(0)[7] = 0x3E;
    registers(0)[8] = 15;
    const uint8_t latches[4] = {57, 0, 0, 0}; // tone A period 57
    SoundBoardLatchCommands(latches);
    const std::vector<int> out = left(19);
    EXPECT_EQ(registers(0)[0], 57);
    EXPECT_EQ(out[8], 42 * 128);
    EXPECT_EQ(out[9], -42 * 128);
}

TEST(SoundBoard, MixOfTheZ80Games) {
    struct Case {
        const char *name;
        int32_t enable, mask;
        bool stereo;
        int leftOut, rightOut;
    };
    const int half = 42 * 128 / 2;
    const Case cases[] = {
        {"without settings: chips alone at half level, unmasked", 0, 0, true, half, 0},
        {"without settings, mono", 0, 0, false, half / 2, 0},
        {"with settings, chips masked off, music stopped", 1, 0, true, 0, 0},
        {"with settings, chips on", 1, -1, true, half, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quietBoard();
        toneA(0xFFF);
        gMusicSynth = MusicSynth{};
        gMusicSynth.stopped = 1;
        gSoundBoardEnable = c.enable;
        gSoundBoardMixMask = c.mask;
        gMusicCommand = 0;
        int16_t l[4] = {}, r[4] = {};
        MixClassicAudio(kClassicCorvadine, l, c.stereo ? r : nullptr, 2, 2);
        EXPECT_EQ(l[0], c.leftOut);
        EXPECT_EQ(l[2], c.leftOut);
        EXPECT_EQ(l[1], 0) << "the step leaves the samples between";
        EXPECT_EQ(r[0], c.rightOut);
    }
    // Thuldra: the recorded sounds on both channels.
    gThuldraSounds = ThuldraSoundSet{};
    const uint8_t bytes[2] = {0x10, 0x27}; // 10,000
    ASSERT_TRUE(ThuldraSetSample(0x10, bytes, 2, 48000, 16));
    PlayThuldraSound(0x10);
    int16_t l[1] = {}, r[1] = {};
    MixClassicAudio(kClassicThuldra, l, r, 1, 1);
    EXPECT_EQ(l[0], 5000);
    EXPECT_EQ(r[0], 5000);
    gSoundBoardEnable = 0;
    gSoundBoardMixMask = -1;
}

TEST(SoundBoard, PendingMusicCommandIsPassedOnce) {
    quietBoard();
    gMusicSynth = MusicSynth{};
    gMusicSynth.table[kSynthMainPiece] = 100; // a long first note, so the piece plays on
    gSoundBoardEnable = 1;
    gMusicCommand = 0x12; // command 2 latched
    int16_t l[2], r[2];
    MixClassicAudio(kClassicCorvadine, l, r, 2, 1);
    EXPECT_EQ(gMusicSynth.state, 2);
    EXPECT_EQ(gMusicCommand, 0);
    MixClassicAudio(kClassicCorvadine, l, r, 2, 1); // empty latch: no change
    EXPECT_EQ(gMusicSynth.state, 2);
    gSoundBoardEnable = 0;
}

} // namespace
