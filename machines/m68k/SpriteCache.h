// Motion objects are blocks of 1-8 by 1-8 tiles at consecutive codes. The cache assembles each
// (code, width, height) block once into one contiguous image (one byte a pixel, 0 transparent) in an
// arena, so an object is drawn as one clipped rectangle. The only eviction is dropping the whole arena
// when a new image would not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SpriteCache {
public:
    // codes: tile codes the graphics can hold; arenaBytes: room for assembled images; tileSide: pixels
    // a tile side (8, or 16 for the column-major form).
    SpriteCache(uint32_t codes, size_t arenaBytes, int tileSide = 8);
    virtual ~SpriteCache() = default;
    SpriteCache(const SpriteCache &) = delete;
    SpriteCache &operator=(const SpriteCache &) = delete;

    // The decoded graphics (tile n at n x tile bytes; not owned) and their size; drops every image.
    void SetSource(const uint8_t *graphics, size_t bytes);
    // Drops every image (the recorded sizes stay).
    void Reset();
    // The image of the block of width x height tiles whose first tile is code, assembled on first use.
    // Null when the block runs past the last code or the graphics, or its size is out of range: such an
    // object is not drawn. A 1 x 1 block is the tile itself.
    const uint8_t *Lookup(uint32_t code, int width, int height);

    size_t ArenaUsed() const { return used; }
    size_t ArenaBytes() const { return arenaBytes; }
    uint32_t Codes() const { return codes; }
    int TileSide() const { return tileSide; }
    // How often the arena was dropped because it was full.
    uint32_t Overflows() const { return overflows; }

protected:
    // Assembles a block into dst from its first tile src (row-major: tile (i, j) of block row i,
    // column j is code + i x width + j).
    virtual void DecodeTiles(int width, int height, uint8_t *dst, const uint8_t *src);

    const int tileSide;
    const int tileBytes;

private:
    struct Size {
        uint8_t width = 0, height = 0;
    };
    const uint32_t codes;
    const size_t arenaBytes;
    std::vector<Size> sizes;
    std::vector<uint8_t *> images;
    std::unique_ptr<uint8_t[]> arena;
    uint8_t *cursor = nullptr;
    size_t used = 0;
    uint32_t overflows = 0;
    const uint8_t *source = nullptr;
    size_t sourceBytes = 0;
};

// The column-major form of 16 x 16 tiles: tile (i, j) of block column i, row j is code + i x height + j.
class SpriteCacheV : public SpriteCache {
public:
    SpriteCacheV(uint32_t codes, size_t arenaBytes) : SpriteCache(codes, arenaBytes, 16) {}

protected:
    void DecodeTiles(int width, int height, uint8_t *dst, const uint8_t *src) override;
};
