/*
 * Fills the output buffers for a classic game, writing sample i at index i * step and the right
 * channel only when one is given. The 6809 games take each sample from m6800Run and Thuldra from
 * its sample mixer; other ids get silence. Corvadine, once its settings enable the sound board,
 * mixes the board's outputs with the music synthesizer and sends and clears the command latch once
 * per call.
 */
#include "ClassicSound.h"

#include "ClassicState.h"
#include "MusicSynth.h"
#include "SoundBoard.h"
#include "ThuldraSamples.h"
#include "cpu/cpu8/M6800State.h"

int32_t gSoundBoardEnable = 0;
int32_t gSoundBoardMixMask = -1;
uint8_t gMusicCommand = 0;

namespace {

// The module's volume byte: 9 of 9, which nothing changes.
constexpr int kVolume = 9;

// With kVolume at 9 this returns v unchanged, narrowed to 16 bits.
inline int16_t scaled(int v) {
    return int16_t(v * kVolume / 9);
}

void mixCorvadine(int16_t *left, int16_t *right, int count, int step) {
    if (!gSoundBoardEnable) {
        // Without its settings the game plays the two chips alone, at half level and unmasked.
        for (int i = 0; i < count; ++i) {
            // Stereo takes board outputs 0 and 1, mono takes output 2, and each is halved.
            if (right) {
                left[i * step] = scaled(SoundBoardSample(0) >> 1);
                right[i * step] = scaled(SoundBoardSample(1) >> 1);
            } else {
                left[i * step] = scaled(SoundBoardSample(2) >> 1);
            }
        }
        return;
    }
    // An empty latch passes 16, which is no command.
    MusicSynthCommand(gMusicCommand ^ 0x10);
    // The latch is cleared after it is sent, so each command reaches the synthesizer once.
    gMusicCommand = 0;
    for (int i = 0; i < count; ++i) {
        const int m = MusicSynthSample();
        if (right) {
            // The mask's starting value of -1 passes every bit; music and board are averaged.
            left[i * step] = scaled((m + (SoundBoardSample(0) & gSoundBoardMixMask)) >> 1);
            right[i * step] = scaled((m + (SoundBoardSample(1) & gSoundBoardMixMask)) >> 1);
        } else {
            left[i * step] = scaled((m + (SoundBoardSample(2) & gSoundBoardMixMask)) >> 1);
        }
    }
}

} // namespace

void MixClassicAudio(int gameId, int16_t *left, int16_t *right, int count, int step) {
    if (!left)
        return;
    if (gameId == kClassicCorvadine)
        return mixCorvadine(left, right, count, step);
    for (int i = 0; i < count; ++i) {
        int16_t v = 0;
        if (ClassicIs6809(gameId))
            v = scaled(m6800Run(gameId));
        else if (gameId == kClassicThuldra)
            v = scaled(MixThuldraSounds());
        left[i * step] = v;
        if (right)
            right[i * step] = v;
    }
}
