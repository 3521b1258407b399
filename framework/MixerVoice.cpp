// One voice into the accumulators. The accumulators hold 1/512 of an output step, so that a mono sample
// (fed at half scale) and a stereo sample (full scale) both stay exact integers: output = acc / 512.
#include <algorithm>
#include <cstring>

#include "framework/SoundBuild.h"
#include "framework/SoundMixer.h"

namespace {

constexpr int16_t kImaSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int8_t kImaIndexAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

inline int32_t pcmAt(const uint8_t *data, uint32_t index) {
    return int16_t(uint16_t(data[2 * index] | data[2 * index + 1] << 8));
}

} // namespace

int DIRECTSOUNDBUFFER::MixVoice(int32_t *acc, int frames) {
    if (!data || primary || end == 0) {
        position24 = 0;
        position = 0;
        return 0;
    }
    int32_t gl = leftGain, gr = rightGain;
    if (soundBuild().moduleVolume) {
        const int v = HXSound::ModuleVolume();
        gl = gl * v / 9;
        gr = gr * v / 9;
    }
    bool finished = false;
    const bool looping = playFlags & DSBPLAY_LOOPING;
    auto atEnd = [&] {
        if (notifyEvent && notifyPosition24 < end)
            SignalSoundEvent(notifyEvent);
        position24 = 0;
        ResetDecoder();
        if (!looping)
            finished = true;
    };
    const uint16_t tag = format.wFormatTag;
    const bool stereo = format.nChannels == 2;
    for (int f = 0; f < frames && !finished;) {
        if (position24 >= end) {
            atEnd();
            continue;
        }
        // The frames before the end of the data run without a test each.
        const uint32_t untilEnd = (end - position24 + step - 1) / step;
        const int n = int(std::min<uint32_t>(uint32_t(frames - f), untilEnd));
        int32_t *out = acc + 2 * f;
        uint32_t p = position24;
        if (tag == WAVE_FORMAT_IMA_ADPCM) {
            for (int i = 0; i < n; ++i, p += step) {
                // Every nibble up to the sample under the position is decoded in order, so a step above
                // one sample still follows the predictor the encoder assumed.
                const int32_t wanted = int32_t(p >> 8);
                while (lastDecoded < wanted) {
                    const int32_t k = ++lastDecoded;
                    const uint8_t byte = data[k / 2];
                    int nibble = (k & 1) ? (byte & 15) : (byte >> 4);
                    if (nibble >= 8)
                        nibble -= 16;
                    const float x = float(nibble) + 0.5f;
                    predictor += float(kImaSteps[stepIndex]) / 4.0f * x / 32768.0f;
                    predictor = std::clamp(predictor, -1.0f, 1.0f);
                    stepIndex = std::clamp(stepIndex + kImaIndexAdjust[int(x < 0 ? -x : x)], 0, 88);
                    decodedSample = std::clamp(int32_t(predictor * 32768.0f), -32768, 32767);
                }
                out[2 * i] += decodedSample * gl * 2;
                out[2 * i + 1] += decodedSample * gr * 2;
            }
        } else if (stereo) {
            for (int i = 0; i < n; ++i, p += step) {
                const uint32_t frame = p >> 9;
                out[2 * i] +=
                    pcmAt(data, 2 * frame) * gl * 2; // a stereo source takes the left gain on both sides
                out[2 * i + 1] += pcmAt(data, 2 * frame + 1) * gl * 2;
            }
        } else {
            for (int i = 0; i < n; ++i, p += step) {
                const int32_t v = pcmAt(data, p >> 8);
                out[2 * i] += v * gl;
                out[2 * i + 1] += v * gr;
            }
        }
        position24 = p;
        f += n;
        if (position24 >= end)
            atEnd();
    }
    position = position24 >> 8;
    if (streamCallback)
        streamCallback(streamUser);
    return finished ? 0 : 1;
}
