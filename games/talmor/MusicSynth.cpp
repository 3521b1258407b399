#include "MusicSynth.h"

#include <algorithm>
#include <cstring>

MusicSynth gMusicSynth;

namespace {

MusicSynth &S = gMusicSynth;

// Song data comes from the archive: a sequence whose notes all last 0 ticks, or whose jumps loop on
// themselves, would otherwise keep one sample's sequencer running for ever. No song needs this many.
constexpr int kSequencerStepsPerSample = 64;

uint16_t word(uint32_t index) {
    return index < uint32_t(kSynthHeldWords) ? S.table[index] : 0;
}

uint8_t fetch(const SynthVoice &v) {
    const uint16_t w = word((uint32_t(v.base) + (v.phase >> 8)) >> 1);
    return (v.phase & 1) ? uint8_t(w) : uint8_t(w >> 8);
}

uint8_t advance(SynthVoice &v) {
    v.phase = uint16_t(v.phase + v.step);
    return fetch(v);
}

// Out-of-range mixes saturate instead of wrapping round to the other extreme.
int16_t toSample(int32_t t) {
    return int16_t(std::clamp(t * 32 - 28400, -32768, 32767));
}

// Countdown, four {base, step} pairs, four note words; returns the position after them.
uint16_t loadVoices(uint16_t p) {
    S.noteCountdown = word(p++);
    for (int v = 0; v < 4; ++v) {
        S.voices[v].base = word(p++);
        S.voices[v].step = word(p++);
    }
    for (int v = 4; v < 8; ++v) {
        const uint16_t w = word(p++);
        S.voices[v].base = w & 0xFF00;
        S.voices[v].step = word(kSynthNoteTable + (w & 0xFF));
    }
    return p;
}

void loadEffectNote() {
    S.effectPosition = loadVoices(S.effectPosition);
    SynthVoice &v0 = S.voices[0], &v7 = S.voices[7];
    v7.base = v0.base & 0xFF00;
    const int d = (v0.phase & 0x100) ? 2 : 0;
    const int i = (v0.phase & 0x8000) ? d - S.pitchIndex : d + S.pitchIndex;
    S.pitchIndex = uint16_t(i & 0x1FE);
    v7.step = word(kSynthPitchTable + (i & 0x1FE) / 2);
}

// A jump of the sequences: 0xFFFC always to its target, 0xFFFD and 0xFFFE alternately to their two.
uint16_t jump(uint16_t p, uint16_t code, uint8_t *flags) {
    if (code == 0xFFFC)
        return uint16_t(word(p + 1) / 2);
    uint8_t &flag = flags[code - 0xFFFD];
    const uint16_t target = uint16_t(word(flag ? p + 2 : p + 1) / 2);
    flag ^= 1;
    return target;
}

enum class Next { MainMix, EffectMix, Silence };

// The main sequence at the main position; loads the next note or ends the song.
Next mainSequencer() {
    uint16_t p = S.mainPosition;
    uint16_t w = word(p);
    S.noteCountdown = w;
    if (w >= 0xFFF0 && !S.resume) {
        if (!S.pause) {
            S.state = 3;
            S.noteCountdown = 0;
            return Next::Silence;
        }
        S.noteCountdown = 1;
        S.state = 0;
        p = kSynthInterlude;
        w = 1;
    }
    if (w == 0) {
        S.state = 3;
        S.noteCountdown = 0;
        return Next::Silence;
    }
    if (w == 0xFFF0) {
        S.effectMode = 1;
        S.effectPosition = kSynthEffects;
        loadEffectNote();
        return Next::EffectMix;
    }
    if (w == 0xFFFC || w == 0xFFFD || w == 0xFFFE)
        p = jump(p, w, S.mainFlags);
    S.mainPosition = loadVoices(p);
    return Next::MainMix;
}

Next effectSequencer() {
    uint16_t e = S.effectPosition;
    const uint16_t w = word(e);
    S.noteCountdown = w;
    if (w == 0xFFFC || w == 0xFFFD || w == 0xFFFE)
        e = jump(e, w, S.effectFlags);
    else if (w == 0)
        e = 0;
    if (e != 0) {
        S.effectPosition = e;
        loadEffectNote();
        return Next::EffectMix;
    }
    // The effect sequence ended: back to the main sequence, past its 0xFFF0.
    S.effectMode = 0;
    S.mainPosition = loadVoices(uint16_t(S.mainPosition + 1));
    return Next::MainMix;
}

int16_t silence() {
    S.held = 0;
    return 0;
}

} // namespace

void MusicSynthLoadTable(const uint8_t *bytes, int size) {
    std::memset(S.table, 0, sizeof S.table);
    std::memcpy(S.table, bytes, size_t(std::clamp(size, 0, kSynthTableWords * 2)));
}

void MusicSynthReset() {
    S.noteCountdown = 0;
    S.effectMode = 0;
    std::memset(S.echo, 127, sizeof S.echo);
    for (SynthVoice &v : S.voices)
        v = SynthVoice{};
    S.savedPosition = 0;
}

void MusicSynthCommand(int command) {
    switch (command) {
    case 0:
        if (S.state == 2) {
            S.pause = 1;
        } else if (S.state == 1) {
            S.savedPosition = S.mainPosition;
            S.mainPosition = kSynthInterlude;
            S.resume = 1;
            S.state = 0;
        }
        break;
    case 1:
        if (S.state != 1) {
            S.pause = 0;
            if (S.savedPosition) {
                S.mainPosition = S.savedPosition;
            } else {
                S.mainPosition = kSynthMainPiece;
                S.effectMode = 0;
            }
            S.resume = 1;
            S.savedPosition = 0;
            S.state = 1;
        }
        break;
    case 2:
        S.mainPosition = kSynthMainPiece;
        S.savedPosition = 0;
        S.pause = 0;
        S.effectMode = 0;
        S.resume = 0;
        S.state = 2;
        break;
    case 3:
        S.pause = 0;
        S.state = 3;
        break;
    default:
        break;
    }
    // The sound image keeps each word most significant byte first (its first word is 1): turn the table
    // into native words once.
    if (S.table[0] == 0x0100) {
        for (int i = 0; i < kSynthTableWords; ++i)
            S.table[i] = uint16_t(S.table[i] << 8 | S.table[i] >> 8);
        S.noteCountdown = 0;
    }
    if (S.resetPending) {
        S.resetPending = 0;
        MusicSynthReset();
    }
    S.stopped = S.state == 3;
}

int16_t MusicSynthSample() {
    if (S.stopped)
        return 0;
    if (--S.callCountdown >= 0)
        return S.held;
    S.callCountdown = 2;
    Next next = S.effectMode ? Next::EffectMix : Next::MainMix;
    for (int steps = 0;; ++steps) {
        if (steps > kSequencerStepsPerSample) {
            S.state = 3;
            return silence();
        }
        if (next == Next::Silence)
            return silence();
        if (next == Next::MainMix) {
            if (S.noteCountdown-- == 0) {
                next = mainSequencer();
                continue;
            }
            int32_t sum = 0;
            for (SynthVoice &v : S.voices)
                sum += advance(v);
            S.held = toSample(sum);
            S.effectMode = 0;
            return S.held;
        }
        if (S.noteCountdown-- == 0) {
            next = effectSequencer();
            continue;
        }
        const int b0 = advance(S.voices[0]);
        const int b1 = advance(S.voices[1]);
        const int b7 = advance(S.voices[7]);
        const int e = S.echo[S.echoIndex];
        S.echo[S.echoIndex] = uint8_t((b7 + e) / 2);
        S.echoIndex = (S.echoIndex + 1) & 2047;
        S.held = toSample(2 * b0 + b1 + 2 * b7 + e);
        return S.held;
    }
}
