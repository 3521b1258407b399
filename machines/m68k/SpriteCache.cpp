/*
 * Assembles multi-tile sprite blocks into contiguous images in an arena filled from the front.
 * Each image is keyed by its first code, and its block size is recorded. When a new image would
 * not fit, everything is dropped and filling restarts at the arena's start. DecodeTiles lays tiles
 * out row-major, and SpriteCacheV reads them column-major.
 */
#include "SpriteCache.h"

#include <cstring>

namespace {
constexpr int kMaxBlockTiles = 8; // a block is at most 8 tiles a side
}

SpriteCache::SpriteCache(uint32_t codes, size_t arenaBytes, int tileSide)
    : tileSide(tileSide), tileBytes(tileSide * tileSide), codes(codes), arenaBytes(arenaBytes), sizes(codes),
      images(codes, nullptr), arena(new uint8_t[arenaBytes]()) {
    // Reset points the cursor at the arena's start and clears every image pointer.
    Reset();
}

void SpriteCache::SetSource(const uint8_t *graphics, size_t bytes) {
    source = graphics;
    sourceBytes = graphics ? bytes : 0;
    Reset();
}

void SpriteCache::Reset() {
    std::fill(images.begin(), images.end(), nullptr);
    cursor = arena.get();
    used = 0;
}

const uint8_t *SpriteCache::Lookup(uint32_t code, int width, int height) {
    if (width < 1 || height < 1 || width > kMaxBlockTiles || height > kMaxBlockTiles || !source)
        return nullptr;
    const uint32_t tiles = uint32_t(width * height);
    const size_t bytes = size_t(tiles) * size_t(tileBytes);
    // A block that runs past the last code or the loaded graphics has nothing to show.
    if (code >= codes || tiles > codes - code || (size_t(code) + tiles) * size_t(tileBytes) > sourceBytes)
        return nullptr;
    const uint8_t *first = source + size_t(code) * size_t(tileBytes);
    // A cached image is reused only at the size it was built with. The same code at another size
    // is rebuilt and replaces it.
    if (images[code] && sizes[code].width == width && sizes[code].height == height)
        return images[code];
    if (tiles == 1)
        return first;
    // A block larger than the whole arena is never cached.
    if (bytes > arenaBytes)
        return nullptr;
    // Dropping the arena means images handed out before are overwritten as it refills.
    if (used + bytes > arenaBytes) {
        Reset();
        ++overflows;
    }
    sizes[code] = {uint8_t(width), uint8_t(height)};
    images[code] = cursor;
    used += bytes;
    cursor += bytes;
    DecodeTiles(width, height, images[code], first);
    return images[code];
}

void SpriteCache::DecodeTiles(int width, int height, uint8_t *dst, const uint8_t *src) {
    // Each output row spans width x tileSide bytes. For each block row i and pixel row y, it takes
    // row y of every tile in that block row. For example, 2 x 1 tiles of 8 pixels give 16-byte
    // rows.
    for (int i = 0; i < height; ++i)
        for (int y = 0; y < tileSide; ++y)
            for (int j = 0; j < width; ++j, dst += tileSide)
                std::memcpy(dst, src + size_t(i * width + j) * size_t(tileBytes) + size_t(y * tileSide),
                            size_t(tileSide));
}

void SpriteCacheV::DecodeTiles(int width, int height, uint8_t *dst, const uint8_t *src) {
    const int imageWidth = tileSide * width;
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            // Tile (i, j) sits at i x height + j from the first code. It lands at column i x
            // tileSide and row j x tileSide of the image.
            const uint8_t *tile = src + size_t(i * height + j) * size_t(tileBytes);
            for (int y = 0; y < tileSide; ++y)
                std::memcpy(dst + size_t((j * tileSide + y) * imageWidth + i * tileSide), tile + y * tileSide,
                            size_t(tileSide));
        }
}
