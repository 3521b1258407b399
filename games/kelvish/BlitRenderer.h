// The fighting games' picture: every blit the board's DMA starts becomes a record; at the end of a drawn
// frame the records are drawn with the graphics engine, one textured sprite each, into the frame's call
// list, together with the floor, the fighters' shadows, whole-screen images and the borders around the
// game picture. The board's video memory is never drawn into.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "games/kelvish/BlitImages.h"
#include "host/GraphicsEngine.h"

constexpr int kBlitMaxRecords = 544;
constexpr size_t kBlitCallListBytes = 49152;   // each of the framework's two call-list buffers
constexpr uint16_t kBlitShadowColour = 0xBEEF; // COLOUR of a shadow record
constexpr uint16_t kBlitOpaqueBlack = 0x8000;

struct sBlitRecord {
    uint32_t source = 0; // image-ROM bit address
    uint16_t width = 0, height = 0;
    int16_t firstColumn = 0;
    int16_t rowStride = 0;         // (WIDTH + OFFSET + 3) AND NOT 3
    int16_t mirroredRowStride = 0; // (OFFSET - WIDTH + 3) AND NOT 3
    int32_t x = 0, y = 0;
    uint16_t control = 0; // without the start bit
    uint16_t colour = 0;
    const uint16_t *palette = nullptr; // 256 colours of 5-5-5-1
    uint16_t xScale = 256, yScale = 256;
    uint8_t floor = 0;
};

// One entry of a game's floor table: the floor whose image starts at or below a floor record's source.
struct sFloorEntry {
    uint32_t start; // compared with the record's source - 0x2000000
    int32_t height, yOffset, xOrigin, xFactor;
};

// Where the picture of each game sits on screen and how wide its borders are.
struct sBlitGameConstants {
    int32_t xOffset = 0, yOffset = 0;
    int32_t borderTop = 0, borderSide = 0;
};

// What the renderer needs of the rest of the module beyond the board and the loader. Every link may be
// null: without them nothing is handed on.
struct BlitRendererLinks {
    // The game-state handling of the second and third game, called at every frame begin.
    void (*gameState)(int state) = nullptr;
    // In game state 7, a missing bank of a fighter who is not on screen: requests the fighter's whole group;
    // false when the bank is no fighter's (the bank alone is requested then).
    bool (*requestFighterGroup)(int bank) = nullptr;
    // The shadow of fighter 0 or 1 this frame: its object list in game RAM and where it stands; false when
    // the fighter casts none.
    bool (*shadowSource)(int fighter, struct sShadowSource *source) = nullptr;
};

struct sShadowSource {
    uint32_t objectList =
        0; // bit address of 14-byte entries {source, width, height, flags, x offset, y offset}
    int32_t x = 0, yBase = 0;
    int32_t floorLine = 0;
    bool mirrored = false;
};
constexpr int kBlitMaxShadowObjects = 32; // objects of one fighter's list drawn as shadows

// A whole-screen image for this frame: the first game's 16-bit direct-colour picture, or up to two 8-bit
// images drawn through the screen-image palette. Pixels are rows of 512 in a 512 x 256 buffer; the image
// shows its top-left width x height.
constexpr int kScreenImageWidth = 512, kScreenImageHeight = 256;
struct sScreenImage {
    const void *pixels = nullptr;
    int32_t width = 0, height = 0, x = 0, y = 0;
};

// Sprites a frame may hold; past them further sprites are dropped (logged once a frame).
constexpr int kBlitMaxSprites = kBlitMaxRecords + 64;

class BlitRenderer {
public:
    BlitRenderer();

    // Per-game set-up (game 1, 2 or 3): constants, floor table, empty list.
    void Setup(int game);

    int game = 0;
    sBlitGameConstants constants;
    const sFloorEntry *floorTable = nullptr;
    int floorCount = 0;
    BlitRendererLinks links;

    std::array<sBlitRecord, kBlitMaxRecords> records{};
    int count = 0;
    int firstRecord = 0;
    uint8_t drewBlit = 0;
    const uint16_t *fadeFixPalette = nullptr; // the first blit's palette with COLOUR 0x101
    std::array<sScreenImage, 2> screenImages{};
    int screenImageCount = 0;
    std::array<uint16_t, 512> screenImagePalette{}; // 5-5-5-1 colours: 256 for each pending 8-bit image
    uint32_t clearColour = 0xFF000000;              // engine form of the last frame's clear colour
    int32_t floorScale = 0;                         // the floor scroll the hooks hand over

    BlitDrawSpace drawSpace;
    BlitFramePalettes palettes;

    // Statistics for tests and benchmarks.
    int spritesThisFrame = 0;
    int droppedSprites = 0;
    size_t lastCallListBytes = 0;
    size_t largestCallListBytes = 0;

    // The 10,240 bytes of value 1 that solid rectangles are drawn from.
    static constexpr size_t kFillBytes = 10240;
    const uint8_t *FillTexture() const { return fill.get(); }

    // The sprite vertex store of the current frame (two alternating stores); null when full.
    host::GeVertex *NextSprite();
    void FlipVertexStore();

private:
    std::unique_ptr<uint8_t[]> fill;
    std::vector<host::GeVertex> vertices[2];
    int vertexStore = 0;
};

BlitRenderer &blitRenderer();

// Board type 1 (the first game): recorded while the framework draws this frame.
void blitRecordType1(uint32_t source, int width, int height, int stride, int mirroredStride, int x, int y,
                     uint16_t control, uint16_t colour, const uint16_t *palette);
// Board types 2 and 3, also called by the hooks for the floor record and faded background images.
void blitRecord(uint32_t source, int firstColumn, int width, int height, int x, int y, uint16_t control,
                uint16_t colour, const uint16_t *palette, uint16_t xScale, uint16_t yScale, bool floor);
// The frame around the processor's frame: begin records the call list, end draws it and finishes it.
void blitBeginFrame();
void blitEndFrame();
// A whole-screen image for this frame (the first game: one 16-bit image; the others: two 8-bit images),
// read from a 512 x 256 buffer of 16-bit or 8-bit pixels.
void blitPushScreenImage(const void *pixels, int width, int height, int x, int y);
// One sprite of an 8-bit texture drawn through a palette of 256 5-5-5-1 colours. The texture's texels are
// read only inside [texture, bufferEnd); x and y scales are the screen size of a texel.
void blitDrawSprite(int x, int y, const uint8_t *texture, const uint8_t *bufferEnd, int width, int height,
                    int pitch, const uint16_t *palette, float xScale, float yScale, bool mirrorX,
                    bool mirrorY);
// The board's blit hand-over, bound to the two record calls above.
void blitBindBoard();
