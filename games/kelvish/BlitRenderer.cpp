/*
 * Collects the board's blits as records during a frame and turns them into textured sprites of the
 * graphics engine when the frame ends. The board reaches the renderer through the three links that
 * blitBindBoard sets: blitSetup picks the game's constants and floor table, and the two record
 * calls append to the record array of a single renderer that is created on first use.
 * blitBeginFrame must run first in each frame: it opens the call list, sets the texture state
 * every sprite relies on and flips the vertex store. blitEndFrame then draws the records, screen
 * images and borders, closes the list and picks the clear colour. Every sprite, borders included,
 * goes through blitDrawSprite.
 */
#include "games/kelvish/BlitRenderer.h"

#include <algorithm>
#include <cstring>

#include "framework/flow/Framework.h"
#include "games/kelvish/BlitRenderDraw.h"
#include "games/kelvish/SgLoader.h"
#include "games/kelvish/TmsBoard.h"

using namespace host;

static_assert(kBlitCallListBytes == Framework::kCallListBytes,
              "the renderer records into the framework's lists");

namespace {

// For games 1 to 3 in order: x offset, y offset, top border and side border. SetSideBorder later
// changes the side border and x offset of the renderer's own copy.
constexpr sBlitGameConstants kConstants[3] = {{44, 9, 10, 48}, {-15, 9, 12, 40}, {-15, 9, 10, 40}};

// Each entry holds start, height, y offset, x origin and x factor, with the entries in rising
// start order.
constexpr sFloorEntry kSecondGameFloors[] = {
    {0x5000000, 62, 0, 78, 32}, {0x506CFC0, 75, -14, -38, 75}, {0x50F0D20, 59, -12, 431, 44},
    {0x5158880, 39, -14, 0, 0}, {0x519D160, 45, -14, -6, 30},  {0x51EC300, 45, 6, -2, 40},
    {0x523B4A0, 75, 28, 0, 30},
};
constexpr sFloorEntry kThirdGameFloors[] = {
    {0x5000000, 85, 0, 0, 80}, {0x50956A0, 50, 0, 0, 44}, {0x50ED4E0, 51, 0, 0, 51},
    {0x5146F40, 50, 0, 0, 35}, {0x519ED80, 42, 0, 0, 22}, {0x51E8AC0, 77, 0, 0, 37},
    {0x5270060, 54, 0, 0, 54}, {0x52CEF20, 42, 0, 0, 17}, {0x5318C60, 75, 0, 0, 65},
};

std::unique_ptr<BlitRenderer> gRenderer;

// Gives the smallest power of two not below n, for texture sizes, and stops at 32768; any n of 1
// or less gives 1. Example: 100 doubles through 1, 2, …, 64 and returns 128.
int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n && p < 32768)
        p <<= 1;
    return p;
}

// The engine's 8-8-8-8 form of a 5-5-5 board colour, opaque.
uint32_t EngineColour(int r, int g, int b) {
    // Widens 5 bits to 8 by repeating the top bits in the low three: 31 gives 248 | 7 = 255, and
    // 16 gives 128 | 4 = 132. Red lands in the lowest byte and blue in bits 16 to 23.
    auto eight = [](int c) { return uint32_t((c << 3) | (c >> 2)); };
    return 0xFF000000u | eight(b) << 16 | eight(g) << 8 | eight(r);
}

// The game colour behind the picture: colour 63 of palette RAM, scaled by the fade of the second and third
// game (a negative factor means no fade is running).
uint32_t GameClearColour(int game) {
    const sTmsBoardConfig &c = gTmsBoard.config;
    // With no palette RAM configured, the clear colour is plain black.
    if (c.paletteStart == c.paletteEnd)
        return 0xFF000000u;
    // Colour 63 at two bytes each starts at byte 126, and addresses here count bits, hence the
    // factor 8.
    const uint16_t colour = blitReadWord(c.paletteStart + 126 * 8);
    int rgb[3] = {(colour >> 10) & 31, (colour >> 5) & 31, colour & 31};
    const int32_t f = gTmsBoard.hooks.fadeFactor;
    // Game 2 reads the factor as 16.16 fixed point and game 3 as a value over 128, so 0x8000 in
    // game 2 and 64 in game 3 both halve a component (31 becomes 15). Results above 31 are cut to
    // 31, and game 1 is never faded.
    if (f >= 0 && game != 1)
        for (int &v : rgb)
            v = std::min(31, int(game == 2 ? (int64_t(v) * f) >> 16 : (int64_t(v) * f) >> 7));
    return EngineColour(rgb[0], rgb[1], rgb[2]);
}

int GameState() {
    const TmsGameAddressTable *a = gTmsBoard.hooks.addresses;
    // Without an address table the state reads as 0.
    return a ? int(blitReadWord(a->entry[kAddrGameState])) : 0;
}

} // namespace

uint16_t blitReadWord(uint32_t bitAddress) {
    // The top 13 bits pick a page of the page table. Dropping the 3 bit-in-byte bits, the next 16
    // give the byte in that page. Example: 0x5000010 gives page 0xA0 and byte 2.
    const uint32_t page = (bitAddress >> 19) & 0x1FFF, offset = (bitAddress >> 3) & 0xFFFF;
    const uint8_t *p = page < kTmsPageCount ? gTmsBoard.pageTable[page] : nullptr;
    // Byte 0xFFFF is refused because its partner byte would lie past the page.
    if (!p || offset == 0xFFFF) // a word never straddles a page
        return 0;
    // The word is little-endian: the lower address holds the low byte.
    return uint16_t(p[offset] | p[offset + 1] << 8);
}

BlitRenderer::BlitRenderer() : fill(std::make_unique<uint8_t[]>(kFillBytes)) {
    // Every fill byte is 1, so a rectangle drawn from the fill shows only palette entry 1.
    std::memset(fill.get(), 1, kFillBytes);
    // Each store gets two vertices per sprite, sized once so that NextSprite never reallocates.
    for (auto &store : vertices)
        store.resize(size_t(kBlitMaxSprites) * 2);
}

BlitRenderer &blitRenderer() {
    if (!gRenderer)
        gRenderer = std::make_unique<BlitRenderer>();
    return *gRenderer;
}

void BlitRenderer::Setup(int g) {
    // Out-of-range game numbers are pulled to 1 or 3, so kConstants is always indexed in bounds.
    game = std::clamp(g, 1, 3);
    constants = kConstants[game - 1];
    floorTable = game == 2 ? kSecondGameFloors : game == 3 ? kThirdGameFloors : nullptr;
    floorCount = game == 2   ? int(std::size(kSecondGameFloors))
                 : game == 3 ? int(std::size(kThirdGameFloors))
                             : 0;
    count = firstRecord = 0;
    drewBlit = 0;
    fadeFixPalette = nullptr;
    screenImageCount = 0;
    floorScale = 0;
}

host::GeVertex *BlitRenderer::NextSprite() {
    // Once the frame is full, only the first overflow is logged; droppedSprites keeps counting
    // until FlipVertexStore.
    if (spritesThisFrame >= kBlitMaxSprites) {
        if (droppedSprites++ == 0)
            tmsLog("blit renderer: more than %d sprites this frame; the rest are dropped\n", kBlitMaxSprites);
        return nullptr;
    }
    // Each sprite takes the next two vertices of the current store.
    return vertices[vertexStore].data() + 2 * spritesThisFrame++;
}

void BlitRenderer::FlipVertexStore() {
    // The store that the previous frame's sprites point into is left untouched while this frame
    // fills the other one.
    vertexStore ^= 1;
    spritesThisFrame = 0;
    droppedSprites = 0;
}

void blitRecordType1(uint32_t source, int width, int height, int stride, int mirroredStride, int x, int y,
                     uint16_t control, uint16_t colour, const uint16_t *palette) {
    BlitRenderer &r = blitRenderer();
    // A record is kept only while the framework exists and draws this frame, or always draws. Past
    // kBlitMaxRecords, records are dropped without a log.
    if (!gFramework || !(gFramework->drawFlag || gFramework->alwaysDraw) || r.count >= kBlitMaxRecords)
        return;
    sBlitRecord &rec = r.records[size_t(r.count++)];
    rec.source = source;
    rec.width = uint16_t(width);
    rec.height = uint16_t(height);
    rec.rowStride = int16_t(stride);
    rec.mirroredRowStride = int16_t(mirroredStride);
    rec.x = x;
    rec.y = y;
    rec.control = control & 0x7FFF;
    rec.colour = colour;
    rec.palette = palette;
}

void blitRecord(uint32_t source, int firstColumn, int width, int height, int x, int y, uint16_t control,
                uint16_t colour, const uint16_t *palette, uint16_t xScale, uint16_t yScale, bool floor) {
    BlitRenderer &r = blitRenderer();
    if (r.count >= kBlitMaxRecords) {
        tmsLog("blew the blit cache: %d\n", r.count);
        return;
    }
    const TmsHookState &h = gTmsBoard.hooks;
    // While the flag is set, the forced palette replaces the blit's own.
    if (h.forcedPaletteFlag && h.forcedPalette)
        palette = h.forcedPalette;
    // Only the first palette with COLOUR 0x101 since the list was last cleared is kept.
    if (colour == 0x101 && !r.fadeFixPalette)
        r.fadeFixPalette = palette;
    sBlitRecord &rec = r.records[size_t(r.count++)];
    rec.source = source;
    rec.firstColumn = int16_t(firstColumn);
    rec.width = uint16_t(width);
    rec.height = uint16_t(height);
    // Both strides round to a multiple of 4. With width 13 and first column 2, the stride is 18
    // rounded up to 20; the mirrored stride is 2 - 13 + 3 = -8, which stays -8.
    rec.rowStride = int16_t((width + firstColumn + 3) & ~3);
    rec.mirroredRowStride = int16_t((firstColumn - width + 3) & ~3);
    rec.x = x;
    rec.y = y;
    rec.control = control & 0x7FFF;
    rec.colour = colour;
    rec.palette = palette;
    rec.xScale = xScale;
    rec.yScale = yScale;
    rec.floor = floor ? 1 : 0;
}

void blitBindBoard() {
    gTmsBoard.links.blitRecordType1 = [](const sTmsBlit &b) {
        blitRecordType1(b.source, b.width, b.height, b.firstColumn, b.lastColumn, b.x, b.y, b.control,
                        b.colour, b.palette);
    };
    gTmsBoard.links.blitRecord = [](const sTmsBlit &b) {
        blitRecord(b.source, b.offset, b.width, b.height, b.x, b.y, b.control, b.colour, b.palette, b.xScale,
                   b.yScale, b.floor != 0);
    };
    // The board's index minus 17 is the game: 18, 19 and 20 give games 1 to 3, and Setup clamps
    // any other index.
    gTmsBoard.links.blitSetup = [](int index) { blitRenderer().Setup(index - 17); };
}

void blitBeginFrame() {
    BlitRenderer &r = blitRenderer();
    if (gFramework)
        geBeginCallList(gFramework->callLists[gFramework->callListIndex[0] & 1].get(), kBlitCallListBytes);
    geEnable(kGeTexture2D);
    // Every sprite is an 8-bit indexed texture looked up in a 5551 palette. The white vertex
    // colour makes the modulate leave the texels unchanged.
    geTexMode(kGeFormatT8, false);
    geClutMode(kGeFormat5551, 0, 0xFF);
    geTexFuncModulateRgba();
    geTexFilter(kGeFilterNearest, kGeFilterNearest);
    geTexWrapRepeat();
    geColor(0xFFFFFFFF);
    r.drawSpace.BeginFrame();
    r.palettes.BeginFrame();
    r.FlipVertexStore();
    const TmsHookState &h = gTmsBoard.hooks;
    // While the picture is held or the list is kept, the previous records stay and are drawn
    // again.
    if (!h.holdPicture && !h.keepList) {
        r.count = 0;
        r.fadeFixPalette = nullptr;
    }
    r.drewBlit = 0;
    // Game 1 has no game-state handling.
    if (r.game != 1 && r.links.gameState)
        r.links.gameState(GameState());
}

namespace {

void SetSideBorder(BlitRenderer &r) {
    const TmsHookState &h = gTmsBoard.hooks;
    if (r.game == 3 && !h.fixedBorder) {
        // Levels 17 and 24 get the wide border of 48 with the picture moved 2 to the right; all
        // other levels use 40 and -15. Game 2 widens its border only in state 1.
        const bool wide = h.levelId == 17 || h.levelId == 24;
        r.constants.borderSide = wide ? 48 : 40;
        r.constants.xOffset = wide ? -13 : -15;
    } else if (r.game == 2) {
        r.constants.borderSide = GameState() == 1 ? 48 : 40;
    }
}

void DrawBorders(BlitRenderer &r) {
    const int top = r.constants.borderTop, side = r.constants.borderSide;
    const uint16_t *black = r.palettes.Constant(kBlitOpaqueBlack, false);
    // Nothing is drawn without the constant palette or when a border size is negative.
    if (!black || top < 0 || side < 0)
        return;
    const uint8_t *fill = r.FillTexture(), *end = fill + BlitRenderer::kFillBytes;
    // The side boxes cover only the height between the top and bottom bands: a top of 10 leaves
    // kScreenHeight - 20.
    const int middle = kScreenHeight - 2 * top;
    struct Box {
        int x, y, w, h;
    };
    const Box boxes[4] = {{0, 0, kScreenWidth, top},
                          {0, top, side, middle},
                          {kScreenWidth - side, top, side, middle},
                          {0, kScreenHeight - top, kScreenWidth, top}};
    for (const Box &b : boxes)
        if (b.w > 0 && b.h > 0) // one texel stretched over the box: any texel of the fill reads colour
            blitDrawSprite(b.x, b.y, fill, end, 1, 1, 16, black, float(b.w), float(b.h), false, false);
}

} // namespace

void blitEndFrame() {
    BlitRenderer &r = blitRenderer();
    TmsHookState &h = gTmsBoard.hooks;
    sgLoader().Poll();
    // The side border is recomputed only when the list is empty.
    if (r.count == 0)
        SetSideBorder(r);
    // A held picture draws nothing new, keeps its records and asks the framework to clear each
    // frame.
    if (h.holdPicture) {
        if (gFramework)
            gFramework->clearEachFrame = 1;
    } else {
        const int before = r.spritesThisFrame;
        blitDrawList(r);
        const bool drewSomething = r.spritesThisFrame != before;
        // Game 2 draws its screen images only on request or when the list produced a sprite, and
        // game 3 always does. Game 1 never draws them on this path.
        const bool images = r.game != 2 || h.screenImageRequest || drewSomething;
        h.screenImageRequest = 0;
        if (images && r.game != 1)
            blitDrawScreenImages(r);
        r.count = 0;
    }
    // Screen images last a single frame and must be pushed again for the next one.
    r.screenImageCount = 0;
    // The borders go in last, over everything drawn before them.
    DrawBorders(r);
    const size_t bytes = geEndCallList();
    r.lastCallListBytes = bytes;
    r.largestCallListBytes = std::max(r.largestCallListBytes, bytes);
    if (gFramework)
        gFramework->callListSize = int32_t(bytes);

    uint32_t clear = 0xFF000000u;
    // Game 1 computes its clear colour every frame, while the others do so only on request and
    // otherwise clear to black. blackClear forces black in every case.
    if (r.game == 1 || h.clearColourRequest)
        clear = h.blackClear ? 0xFF000000u : GameClearColour(r.game);
    h.clearColourRequest = 0;
    r.clearColour = clear;
    geClearColor(clear);
}

void blitPushScreenImage(const void *pixels, int width, int height, int x, int y) {
    BlitRenderer &r = blitRenderer();
    // Game 1 takes one image a frame and the others two. Later pushes are ignored, and sizes are
    // cut to the 512 x 256 buffer.
    const int most = r.game == 1 ? 1 : 2;
    if (!pixels || width <= 0 || height <= 0 || r.screenImageCount >= most)
        return;
    r.screenImages[size_t(r.screenImageCount++)] =
        sScreenImage{pixels, std::min(width, kScreenImageWidth), std::min(height, kScreenImageHeight), x, y};
}

void blitDrawSprite(int x, int y, const uint8_t *texture, const uint8_t *bufferEnd, int width, int height,
                    int pitch, const uint16_t *palette, float xScale, float yScale, bool mirrorX,
                    bool mirrorY) {
    BlitRenderer &r = blitRenderer();
    if (!texture || !palette || width <= 0 || height <= 0 || pitch <= 0 || bufferEnd <= texture)
        return;
    GeVertex *v = r.NextSprite();
    if (!v)
        return;
    const auto address = reinterpret_cast<uintptr_t>(texture);
    // The texture base is aligned down to 16 bytes, and the skipped bytes become a u offset.
    // Example: a texture 5 bytes past a boundary, 20 texels wide, gives a base 5 bytes earlier, a
    // 32-wide texture (from 25) and u running from 5 to 25.
    const int remainder = int(address & 15);
    const uint8_t *base = texture - remainder;
    geClutLoad(32, palette);
    geTexImage(PowerOfTwoAtLeast(width + remainder), PowerOfTwoAtLeast(height), pitch, base,
               size_t(bufferEnd - base));
    const int u0 = remainder, u1 = remainder + width;
    // Mirroring swaps the u or v ends. The far corner lies at x plus xScale times width, so a
    // scale of 2 doubles the drawn size.
    v[0] = GeVertex{uint16_t(mirrorX ? u1 : u0), uint16_t(mirrorY ? height : 0), int16_t(x), int16_t(y), 0};
    v[1] = GeVertex{uint16_t(mirrorX ? u0 : u1), uint16_t(mirrorY ? 0 : height),
                    int16_t(x + int(xScale * float(width))), int16_t(y + int(yScale * float(height))), 0};
    geDrawSprites(v, 2);
}
