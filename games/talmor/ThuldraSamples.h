// Thuldra's recorded sounds: one sample per sound code, played newest first from an active list and
// mixed into the output, each recorded sample repeated to fill the output rate.
#pragma once

#include <cstdint>
#include <vector>

struct ThuldraSound {
    std::vector<int16_t> samples; // empty: the code has no sound
    uint32_t length = 0;          // in output samples
    uint32_t repeat = 0;          // output samples per recorded sample
    uint32_t position = 0;
    uint8_t next = 0; // the code behind this one in the active list (0 ends it)
};

struct ThuldraSoundSet {
    ThuldraSound sounds[256];
    uint8_t head = 0; // the newest playing code, 0 when none plays
};
extern ThuldraSoundSet gThuldraSounds;

// The sound codes that have a recorded sample, in loading order ("thld_%02x.wav").
extern const uint8_t kThuldraSampleCodes[85];

// Stores a code's sample from an archive member: 16-bit little-endian samples at a rate of 1-48,000.
// False (and nothing stored) for other rates or sample sizes, or fewer bytes than one sample.
bool ThuldraSetSample(int code, const uint8_t *bytes, int32_t size, int rate, int bits);
void PlayThuldraSound(int code);
void StopThuldraIfNewest(int code);
void StopAllThuldraSounds();
// One output sample: the sum of every playing sound, each at half level, clamped.
int16_t MixThuldraSounds();
