// The ".apm" sample decoder's step: code n (-8..7) moves the predictor by a quarter step times n + 1/2,
// and the step index follows the code's size. The mixer decodes with it and the project's encoder predicts
// with it, so that encoded samples decode to exactly what the encoder assumed.
#pragma once

#include <algorithm>
#include <cstdint>

struct ImaAdpcmDecoder {
    static constexpr int16_t kSteps[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
        31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
        130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
        544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
        2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
        9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static constexpr int8_t kIndexAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

    float predictor = 0.0f;
    int index = 0;

    // The predictor code n would give, without taking the step.
    float Next(int n) const {
        const float x = float(n) + 0.5f;
        return std::clamp(predictor + float(kSteps[index]) / 4.0f * x / 32768.0f, -1.0f, 1.0f);
    }
    void Apply(int n) {
        predictor = Next(n);
        const float x = float(n) + 0.5f;
        index = std::clamp(index + kIndexAdjust[int(x < 0 ? -x : x)], 0, 88);
    }
    int16_t Sample() const { return int16_t(std::clamp(int32_t(predictor * 32768.0f), -32768, 32767)); }
};
