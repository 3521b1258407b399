// The inverse of the T-11 board's graphics decoders: one byte a pixel (values 0-15, or 0-3 for two-plane
// tiles) back into ROM form, for test fixtures and the demo disc's graphics.
#pragma once

#include <cstdint>
#include <vector>

// 64 bytes a tile in, 16 bytes a tile out.
std::vector<uint8_t> t11EncodeTwoPlane(const std::vector<uint8_t> &tiles);
// 64 bytes a tile in; stream 1 followed by stream 2 out (16 bytes a tile each).
std::vector<uint8_t> t11EncodeTwoStream(const std::vector<uint8_t> &tiles);
// 64 bytes a tile in, 32 bytes a tile out.
std::vector<uint8_t> t11EncodeInterleaved(const std::vector<uint8_t> &tiles);
// As above with the low planes in the first byte of each pair.
std::vector<uint8_t> t11EncodeInterleavedLowFirst(const std::vector<uint8_t> &tiles);
// 8,192 images of 256 bytes in; the sixteen-block motion-object ROM (0x100000 bytes) out.
std::vector<uint8_t> t11EncodeMotionObjects(const std::vector<uint8_t> &images);
