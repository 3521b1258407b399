// The board's graphics ROMs turned into one byte per pixel at load, so the planes copy bytes.
//   A: two planes, 16 bytes an 8 x 8 tile (alphanumerics)
//   B: four planes in two streams, 16 bytes of each stream a tile (playfield, motion objects)
//   C: four planes interleaved, 32 bytes a tile (DELVIK's playfield)
//   D: as C with the bytes of each pair the other way round (ALD's playfield)
// Each decoder reads only the bytes it is given and writes only whole tiles that fit the output.
#pragma once

#include <cstdint>
#include <span>

constexpr int kT11TileBytes = 64;   // decoded 8 x 8 tile
constexpr int kT11ImageBytes = 256; // decoded 16 x 16 motion-object image (four tiles in a row)

// Pixel k (0-3, from the left) of a plane byte pair: bit (3 - k) of lo plus bit (7 - k) of lo as bit 1,
// the same of hi as bits 2 and 3.
constexpr uint8_t t11PlanePixel(uint8_t lo, uint8_t hi, int k) {
    return static_cast<uint8_t>(((lo >> (3 - k)) & 1) | ((lo >> (7 - k)) & 1) << 1 |
                                ((hi >> (3 - k)) & 1) << 2 | ((hi >> (7 - k)) & 1) << 3);
}

// Each returns the number of tiles decoded.
int t11DecodeTwoPlane(std::span<const uint8_t> rom, std::span<uint8_t> tiles);
int t11DecodeTwoStream(std::span<const uint8_t> stream1, std::span<const uint8_t> stream2,
                       std::span<uint8_t> tiles);
int t11DecodeInterleaved(std::span<const uint8_t> rom, std::span<uint8_t> tiles);
int t11DecodeInterleavedLowFirst(std::span<const uint8_t> rom, std::span<uint8_t> tiles);

// Brisko's motion-object ROM: stream 1 in its first half, stream 2 in its second, sixteen blocks of 512
// images a stream; block m goes to the images that t11MotionBlockFirstImage names.
constexpr int kT11MotionBlocks = 16;
constexpr int kT11MotionBlockImages = 512;
constexpr int t11MotionBlockFirstImage(int m) {
    const int k = m / 2;
    return (k / 4) * 4096 + (m % 2 == 0 ? 2048 : 0) + (k % 4) * 512;
}
// Returns the number of images decoded (8,192 for a full ROM).
int t11DecodeMotionObjects(std::span<const uint8_t> rom, std::span<uint8_t> images);
