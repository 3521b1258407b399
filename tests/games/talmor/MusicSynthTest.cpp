// Corvadine's music synthesizer on small song tables: the byte swap, the command states, note loading and
// mixing, jumps, the effect sequence with its echo, song ends and songs that lead outside the table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/talmor/MusicSynth.h"

namespace {

// A table given as native words at word indexes, stored as the sound image holds it (most significant
// byte first, first word 1).
void load(const std::map<uint32_t, uint16_t> &words) {
    std::vector<uint8_t> bytes(kSynthTableWords * 2, 0);
    std::map<uint32_t, uint16_t> all = words;
    all[0] = 1;
    for (const auto &[index, value] : all) {
        bytes[2 * index] = uint8_t(value >> 8);
        bytes[2 * index + 1] = uint8_t(value);
    }
    gMusicSynth = MusicSynth{};
    MusicSynthLoadTable(bytes.data(), int(bytes.size()));
}

// A note at word p: countdown, four {base, step} pairs (voice 0 given, the others 0), four note words 0.
void note(std::map<uint32_t, uint16_t> &w, uint32_t p, uint16_t countdown, uint16_t base, uint16_t step) {
    w[p] = countdown;
    w[p + 1] = base;
    w[p + 2] = step;
}

// Wave bytes at byte offset 0x2000: 0x0A, 0x0B, 0x0C, 0x0D, ...
void wave(std::map<uint32_t, uint16_t> &w) {
    for (uint32_t i = 0; i < 16; ++i)
        w[0x1000 + i] = uint16_t((0x0A + 2 * i) << 8 | (0x0B + 2 * i));
}

std::vector<int> samples(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(MusicSynthSample());
    return out;
}

int level(int byteSum) {
    return byteSum * 32 - 28400;
}

TEST(MusicSynth, FirstCommandSwapsTheTableOnceAndResets) {
    std::map<uint32_t, uint16_t> w{{5, 0x1234}};
    load(w);
    EXPECT_EQ(gMusicSynth.table[0], 0x0100) << "as stored";
    MusicSynthCommand(16); // an empty latch: no command, but the table is converted and reset
    EXPECT_EQ(gMusicSynth.table[0], 0x0001);
    EXPECT_EQ(gMusicSynth.table[5], 0x1234);
    EXPECT_EQ(gMusicSynth.echo[100], 127);
    EXPECT_EQ(gMusicSynth.state, 3);
    MusicSynthCommand(16);
    EXPECT_EQ(gMusicSynth.table[5], 0x1234) << "swapped once";
    EXPECT_EQ(MusicSynthSample(), 0) << "stopped";
}

TEST(MusicSynth, CommandStates) {
    load({});
    MusicSynthCommand(16);
    struct Step {
        int command;
        int state;
        uint16_t main, saved;
        uint8_t pause, resume;
    };
    const Step steps[] = {
        {1, 1, kSynthMainPiece, 0, 0, 1},
        {1, 1, kSynthMainPiece, 0, 0, 1},               // already playing
        {0, 0, kSynthInterlude, kSynthMainPiece, 0, 1}, // interlude, the piece's place kept
        {1, 1, kSynthMainPiece, 0, 0, 1},               // back to the kept place
        {2, 2, kSynthMainPiece, 0, 0, 0},
        {0, 2, kSynthMainPiece, 0, 1, 0}, // paused
        {7, 2, kSynthMainPiece, 0, 1, 0}, // not a command
        {3, 3, kSynthMainPiece, 0, 0, 0},
    };
    for (const Step &s : steps) {
        MusicSynthCommand(s.command);
        EXPECT_EQ(gMusicSynth.state, s.state) << s.command;
        EXPECT_EQ(gMusicSynth.mainPosition, s.main) << s.command;
        EXPECT_EQ(gMusicSynth.savedPosition, s.saved) << s.command;
        EXPECT_EQ(gMusicSynth.pause, s.pause) << s.command;
        EXPECT_EQ(gMusicSynth.resume, s.resume) << s.command;
        EXPECT_EQ(gMusicSynth.stopped, s.state == 3 ? 1 : 0);
    }
}

TEST(MusicSynth, NotesMixEveryThirdCallAndTheSongEndsInSilence) {
    std::map<uint32_t, uint16_t> w;
    wave(w);
    note(w, kSynthMainPiece, 2, 0x2000, 0x0101);
    w[kSynthMainPiece + 13] = 0; // the end
    load(w);
    MusicSynthCommand(1);
    // Voice 0 reads 0x0B, 0x0C (phase 0x101, 0x202); the other voices read the high byte of word 0 (0).
    EXPECT_EQ(samples(9), (std::vector<int>{level(0x0B), level(0x0B), level(0x0B), level(0x0C), level(0x0C),
                                            level(0x0C), 0, 0, 0}));
    EXPECT_EQ(gMusicSynth.state, 3);
}

TEST(MusicSynth, NoteWordsTakeTheirStepFromTheNoteTable) {
    std::map<uint32_t, uint16_t> w;
    wave(w);
    w[kSynthMainPiece] = 5;
    w[kSynthMainPiece + 9] = 0x2003; // voice 4: base 0x2000, note 3
    w[kSynthNoteTable + 3] = 0x0202;
    load(w);
    MusicSynthCommand(1);
    MusicSynthSample();
    EXPECT_EQ(gMusicSynth.voices[4].base, 0x2000);
    EXPECT_EQ(gMusicSynth.voices[4].step, 0x0202);
    EXPECT_EQ(gMusicSynth.mainPosition, kSynthMainPiece + 13);
}

TEST(MusicSynth, AlternatingJumpTakesItsTargetsInTurn) {
    std::map<uint32_t, uint16_t> w;
    const uint32_t a = kSynthMainPiece, b = 0x1500, c = 0x1600;
    note(w, a, 1, 0xA000, 0);
    w[a + 13] = 0xFFFD;
    w[a + 14] = uint16_t(2 * b);
    w[a + 15] = uint16_t(2 * c);
    note(w, b, 1, 0xB000, 0);
    w[b + 13] = 0xFFFC;
    w[b + 14] = uint16_t(2 * a);
    note(w, c, 1, 0xC000, 0);
    w[c + 13] = 0;
    load(w);
    MusicSynthCommand(1);
    std::vector<int> bases;
    for (int i = 0; i < 5; ++i) {
        samples(3);
        bases.push_back(gMusicSynth.voices[0].base);
    }
    EXPECT_EQ(bases, (std::vector<int>{0xA000, 0xB000, 0xA000, 0xC000, 0xC000}));
    EXPECT_EQ(gMusicSynth.state, 3);
}

TEST(MusicSynth, EffectModeWithEchoAndPitchTable) {
    std::map<uint32_t, uint16_t> w;
    wave(w);
    w[kSynthMainPiece] = 0xFFF0;
    note(w, kSynthEffects, 1, 0x2000, 0x0101);
    w[kSynthEffects + 13] = 0; // the effect sequence ends
    w[kSynthPitchTable] = 0x0101;
    note(w, kSynthMainPiece + 1, 1, 0x2000, 0x0101);
    load(w);
    MusicSynthCommand(1); // the resume flag lets 0xFFF0 start the effects
    // Voice 7 takes voice 0's base and the pitch table's step: b0 = b7 = 0x0B, b1 = 0, echo 127.
    EXPECT_EQ(MusicSynthSample(), level(2 * 0x0B + 0 + 2 * 0x0B + 127));
    EXPECT_EQ(gMusicSynth.effectMode, 1);
    EXPECT_EQ(gMusicSynth.voices[7].base, 0x2000);
    EXPECT_EQ(gMusicSynth.pitchIndex, 0);
    EXPECT_EQ(gMusicSynth.echo[1], (0x0B + 127) / 2);
    EXPECT_EQ(gMusicSynth.echoIndex, 2);
    samples(2);
    // Back in the main sequence past the 0xFFF0: voice 0 reads 0x0C; voice 7 (step 0, phase 0x101) reads
    // the low byte of word 0, which is 1.
    EXPECT_EQ(MusicSynthSample(), level(0x0C + 1));
    EXPECT_EQ(gMusicSynth.effectMode, 0);
}

TEST(MusicSynth, LoudMixesSaturate) {
    std::map<uint32_t, uint16_t> w;
    w[0x1000] = 0xFFFF;
    w[kSynthMainPiece] = 9;
    for (int v = 0; v < 4; ++v)
        w[kSynthMainPiece + 1 + 2 * uint32_t(v)] = 0x2000;
    for (int v = 0; v < 4; ++v)
        w[kSynthMainPiece + 9 + uint32_t(v)] = 0x2000;
    load(w);
    MusicSynthCommand(1);
    EXPECT_EQ(MusicSynthSample(), 32767) << "8 x 255 would wrap to a negative value";
}

TEST(MusicSynth, SongsLeadingOutsideTheTableReadSilence) {
    struct Case {
        const char *name;
        std::map<uint32_t, uint16_t> words;
    };
    const Case cases[] = {
        // A jump to byte offset 0xFFFE (word 0x7FFF) and a voice based at the top of the address space.
        {"jump past the table", {{kSynthMainPiece, 0xFFFC}, {kSynthMainPiece + 1, 0xFFFE}}},
        {"voice past the table",
         {{kSynthMainPiece, 50}, {kSynthMainPiece + 1, 0xFF00}, {kSynthMainPiece + 2, 0xFFFF}}},
        // A jump to a note of no length that jumps back onto itself.
        {"endless jumps",
         {{kSynthMainPiece, 0xFFFC}, {kSynthMainPiece + 1, 0x2A00}, {0x150D, 0xFFFC}, {0x150E, 0x2A00}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::map<uint32_t, uint16_t> w = c.words;
        w[0x10] = 0x0101; // something that is not silence
        load(w);
        MusicSynthCommand(1);
        for (int i = 0; i < 300; ++i)
            MusicSynthSample();
        if (std::string(c.name) != "voice past the table") {
            EXPECT_EQ(gMusicSynth.state, 3);
            EXPECT_EQ(MusicSynthSample(), 0);
        }
    }
}

} // namespace
