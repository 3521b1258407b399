// IMA ADPCM as the mixer plays it (".apm" samples, archive audio kind 17): one 4-bit code per sample,
// the first sample in the high nibble. The encoder follows the mixer's own decoder step by step, so the
// decoded sound tracks the input without drift.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testkit {

std::vector<uint8_t> encodeImaAdpcm(const std::vector<int16_t> &pcm);
// The mixer's decoding of the codes (for tests of the encoder).
std::vector<int16_t> decodeImaAdpcm(const std::vector<uint8_t> &codes, size_t samples);

} // namespace testkit
