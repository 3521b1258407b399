// Corvadine's wavetable music synthesizer: eight voices reading a 32 KB table of wave data, note and
// pitch tables and song data, stepped by a sequencer; an effect sequence with an echo. A new sample is
// made every third output sample (14,700 a second).
#pragma once

#include <cstdint>

// Word indexes into the table.
constexpr uint16_t kSynthNoteTable = 0x1406;
constexpr uint16_t kSynthPitchTable = 0xF80;
constexpr uint16_t kSynthMainPiece = 0x145F;
constexpr uint16_t kSynthInterlude = 0x39FF;
constexpr uint16_t kSynthEffects = 0x3B93;
constexpr int kSynthTableWords = 0x4000;
// The table is held with zeros up to the highest word a byte fetch can reach (base and phase 0xFFFF),
// so song data that jumps or bases past the table reads silence.
constexpr int kSynthHeldWords = 0x8080;

struct SynthVoice {
    uint16_t base = 0;  // byte offset into the table
    uint16_t step = 0;  // added to the phase per sample
    uint16_t phase = 0; // 8.8 offset from the base
};

struct MusicSynth {
    uint16_t table[kSynthHeldWords] = {};
    SynthVoice voices[8];
    uint16_t noteCountdown = 0;
    uint16_t mainPosition = 0;
    uint16_t savedPosition = 0; // 0: none
    uint16_t effectPosition = 0;
    uint8_t mainFlags[2] = {};   // alternation of 0xFFFD and 0xFFFE in the main sequence
    uint8_t effectFlags[2] = {}; // and in the effect sequence
    uint8_t effectMode = 0;
    uint8_t echo[2048] = {};
    uint16_t echoIndex = 1;
    uint16_t pitchIndex = 1;
    int16_t held = 0;
    int32_t callCountdown = 0;
    int32_t state = 3; // 0 interlude, 1 main piece, 2 main piece paused on command 0, 3 stopped
    uint8_t pause = 0;
    uint8_t resume = 0;
    uint8_t stopped = 0;
    uint8_t resetPending = 1;
};
extern MusicSynth gMusicSynth;

// The table from the sound image: 16,384 words, each stored most significant byte first.
void MusicSynthLoadTable(const uint8_t *bytes, int size);
void MusicSynthCommand(int command);
void MusicSynthReset();
int16_t MusicSynthSample();
