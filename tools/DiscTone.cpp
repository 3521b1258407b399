/*
 * Builds a sample entry holding a sine tone whose amplitude falls linearly toward zero, stored as
 * 16-bit mono PCM.
 */
#include "tools/DiscTone.h"

#include <cmath>
#include <cstdint>
#include <vector>

testkit::SrEntrySpec discTone(const std::string &name, double pitch, int rate, int milliseconds,
                              double amplitude) {
    // Integer division truncates the sample count: at 11025 Hz and 60 ms, 661500 / 1000 gives 661
    // samples.
    const int n = rate * milliseconds / 1000;
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(2 * n));
    for (int i = 0; i < n; ++i) {
        const double envelope = 1.0 - double(i) / n;
        const auto v = int16_t(amplitude * envelope * std::sin(2 * M_PI * pitch * i / rate));
        // Low byte first, then high byte, so each sample is stored little-endian.
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return {name, bytes, 1, rate, 16};
}
