#include "ImaAdpcm.h"

#include <algorithm>
#include <cmath>

namespace testkit {
namespace {

constexpr int16_t kSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int8_t kIndexAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One decoder step: code n (-8..7) moves the predictor by a quarter step times n + 1/2.
struct Decoder {
    float predictor = 0.0f;
    int index = 0;

    float Next(int n) const {
        const float x = float(n) + 0.5f;
        return std::clamp(predictor + float(kSteps[index]) / 4.0f * x / 32768.0f, -1.0f, 1.0f);
    }
    void Apply(int n) {
        predictor = Next(n);
        const float x = std::fabs(float(n) + 0.5f);
        index = std::clamp(index + kIndexAdjust[int(x)], 0, 88);
    }
    int16_t Sample() const { return int16_t(std::clamp(int32_t(predictor * 32768.0f), -32768, 32767)); }
};

} // namespace

std::vector<uint8_t> encodeImaAdpcm(const std::vector<int16_t> &pcm) {
    std::vector<uint8_t> out((pcm.size() + 1) / 2, 0);
    Decoder d;
    for (size_t i = 0; i < pcm.size(); ++i) {
        const float target = float(pcm[i]) / 32768.0f;
        int best = 0;
        float bestError = 2.0f;
        for (int n = -8; n <= 7; ++n) {
            const float e = std::fabs(d.Next(n) - target);
            if (e < bestError) {
                bestError = e;
                best = n;
            }
        }
        d.Apply(best);
        const uint8_t code = uint8_t(best & 15);
        out[i / 2] |= (i & 1) ? code : uint8_t(code << 4);
    }
    return out;
}

std::vector<int16_t> decodeImaAdpcm(const std::vector<uint8_t> &codes, size_t samples) {
    std::vector<int16_t> out;
    Decoder d;
    for (size_t i = 0; i < samples && i / 2 < codes.size(); ++i) {
        int n = (i & 1) ? (codes[i / 2] & 15) : (codes[i / 2] >> 4);
        if (n >= 8)
            n -= 16;
        d.Apply(n);
        out.push_back(d.Sample());
    }
    return out;
}

} // namespace testkit
