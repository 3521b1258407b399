/*
 * Draws the game's three video layers into 8-bit indexed targets, each keeping its own cache so
 * unchanged parts are not redrawn. RenderAlpha writes straight into its target. UpdatePlayfield
 * turns the 64 x 64 playfield tile words into a 512 x 512 bitmap and marks which tile rows
 * changed. RenderPlayfield then copies a window of that bitmap into one of four layers for each
 * screen line, so it must run after UpdatePlayfield in the same frame. RenderSprites follows
 * linked object chains whose heads sit in the alpha RAM. SetGraphics and Reset clear every cache,
 * so the next frame is drawn in full.
 */
#include "GridmoorVideo.h"

#include <algorithm>
#include <cstring>

#include "games/gridmoor/GridmoorBoard.h"

namespace {

// The tile counts follow from the widest code each renderer can form: alpha codes are 12 bits
// (0-4095) and playfield codes are 13 bits (0-8191). Object codes may reach kLastObjectTile
// inclusive, hence one more tile than that.
constexpr int kAlphaTiles = 4096;
constexpr int kPlayfieldTiles = 8192;
constexpr int kObjectTiles = 20481;
constexpr int kLastObjectTile = 20480;

// Alpha RAM has 64 words per row, but only 42 columns are shown. Columns 50-54 hold per-row
// registers. Row 31, column 52 is at byte offset (31*64+52)*2 = 4072.
uint16_t alphaWord(MemoryPageTable &m, int row, int column) {
    return uint16_t(m.ReadWord(kGridmoorAlpha + uint32_t(row * 64 + column) * 2));
}

// Only pads with zeros and never shrinks, so a buffer larger than needed keeps all its data.
void grow(std::vector<uint8_t> &v, size_t bytes) {
    if (v.size() < bytes)
        v.resize(bytes, 0);
}

} // namespace

void GridmoorVideo::SetGraphics(std::vector<uint8_t> alpha, std::vector<uint8_t> playfield,
                                std::vector<uint8_t> objects) {
    alpha_ = std::move(alpha);
    playfield_ = std::move(playfield);
    objects_ = std::move(objects);
    // Tiles that the game's playfield shows broken are replaced by a blank one, when the entry has them.
    if (playfield_.size() >= 4085 * 64) {
        for (int t : {4062, 4063, 4068, 4069, 4070, 4075, 4076, 4077, 4082, 4083, 4084})
            std::memcpy(&playfield_[size_t(t) * 64], &playfield_[2049 * 64], 64);
    }
    // After padding, every code the renderers can form indexes inside its buffer.
    grow(alpha_, size_t(kAlphaTiles) * 64);
    grow(playfield_, size_t(kPlayfieldTiles) * 64);
    grow(objects_, size_t(kObjectTiles) * 128);
    // Clears the caches so nothing drawn from the old graphics is taken as current.
    Reset();
}

// Each sentinel can never match a real value. -1 is no uint16_t word and no masked x or y in
// 0-511. 0xFF is no layer, so the next RenderPlayfield writes every line fresh and fills no old
// layer.
void GridmoorVideo::Reset() {
    alphaCache.fill(-1);
    lineLayer.fill(0xFF);
    lineX_.fill(-1);
    lineY_.fill(-1);
    std::fill(std::begin(cellValid_), std::end(cellValid_), false);
    std::fill(bitmap.begin(), bitmap.end(), 0);
}

// Only cells whose word changed since the last call are drawn, so the target must keep its pixels
// between frames.
void GridmoorVideo::RenderAlpha(MemoryPageTable &m, const GridmoorTarget &t) {
    for (int row = 0; row < kGridmoorAlphaRows; ++row)
        for (int column = 0; column < kGridmoorAlphaColumns; ++column) {
            const uint16_t w = alphaWord(m, row, column);
            int32_t &cached = alphaCache[size_t(row * kGridmoorAlphaColumns + column)];
            if (cached == w)
                continue;
            cached = w;
            // Example: w = 0x3005 gives code 5, colour base 0x80|0x30 = 0xB0, and no mirroring,
            // because bit 15 is clear. Code 0 draws colour 0 whatever the tile holds.
            const int code = w & 0xFFF;
            const int base = 0x80 | ((w >> 12) & 7) << 4;
            const bool flip = w & 0x8000;
            const uint8_t *tile = &alpha_[size_t(code) * 64];
            for (int y = 0; y < 8; ++y) {
                const int py = row * 8 + y, px = column * 8;
                // Cell rows below the target and cells that would cross its right edge are
                // skipped, but the cache is still updated.
                if (py >= t.height || px + 8 > t.width)
                    continue;
                uint8_t *to = t.pixels + py * t.pitch + px;
                for (int x = 0; x < 8; ++x)
                    to[x] = code == 0 ? 0 : uint8_t(base + tile[y * 8 + (flip ? 7 - x : x)]);
            }
        }
}

void GridmoorVideo::UpdatePlayfield(MemoryPageTable &m) {
    // Cleared on each call, so rowChanged_ describes only this frame's changes when
    // RenderPlayfield reads it.
    std::fill(std::begin(rowChanged_), std::end(rowChanged_), false);
    for (int cell = 0; cell < 64 * 64; ++cell) {
        const uint16_t w = uint16_t(m.ReadWord(kGridmoorPlayfield + uint32_t(cell) * 2));
        // A cell is redrawn if it has never been drawn since Reset or if its word differs from the
        // cached one.
        if (cellValid_[cell] && cellCache_[size_t(cell)] == w)
            continue;
        cellCache_[size_t(cell)] = w;
        cellValid_[cell] = true;
        rowChanged_[cell / 64] = true;
        const int code = w & 0x1FFF;
        // The colour offset is bits 11-14 times 16. Example: w = 0x2805 gives code 0x805 and
        // offset 5*16 = 80.
        const uint8_t offset = uint8_t(((w >> 11) & 15) * 16);
        const bool flip = w & 0x8000;
        // Cell 65 is tile row 1, column 1, so it starts at 1*8*512 + 1*8 = 4104.
        uint8_t *to = &bitmap[size_t((cell / 64) * 8 * 512 + (cell % 64) * 8)];
        // A bank-only change gives the same pixels as redrawing from the tile, which is what is done.
        const uint8_t *tile = &playfield_[size_t(code) * 64];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                to[y * 512 + x] = uint8_t(offset + tile[y * 8 + (flip ? 7 - x : x)]);
    }
}

void GridmoorVideo::RenderPlayfield(MemoryPageTable &m, const GridmoorTarget (&layers)[4]) {
    usedLayers = 0;
    int y = 0, x = 0, layer = 0;
    for (int line = 0; line < kGridmoorHeight; ++line) {
        if (line == 0) {
            y = alphaWord(m, 31, 52) >> 7;
            x = (alphaWord(m, 31, 51) >> 7) + 4;
            layer = (alphaWord(m, 31, 50) >> 1) & 7;
        } else if (line % 8 == 0) {
            y = (y + 1) & 511;
            const int row = line / 8 - 1;
            const uint16_t ry = alphaWord(m, row, 52), rx = alphaWord(m, row, 51), rl = alphaWord(m, row, 50);
            if (!(ry & 1))
                y = ry >> 7;
            if (!(rx & 1))
                x = (rx >> 7) + 4;
            if (!(rl & 1))
                layer = (rl >> 1) & 7;
        } else {
            y = (y + 1) & 511;
        }
        // The +4 can push x past 511. A register giving 511 ends as (511+4) & 511 = 3.
        x &= 511;
        // Bands naming layers 4-7 are stored as kGridmoorNoLayer and draw nothing.
        const int now = layer < 4 ? layer : kGridmoorNoLayer;
        const int before = lineLayer[size_t(line)];
        // A line is dirty when its window moved or when the bitmap tile row it reads changed in
        // this frame's UpdatePlayfield.
        const bool dirty = x != lineX_[size_t(line)] || y != lineY_[size_t(line)] || rowChanged_[y / 8];
        if (now < 4)
            usedLayers |= 1u << now;
        // On a layer change, the old layer's copy of the line is replaced by that layer's fill
        // value, so the line shows in one layer only. A clean line can be copied because the old
        // layer still holds the same x and y from the last frame.
        if (now != before) {
            if (now < 4) {
                // A line that only changed layers is taken from where it was drawn.
                if (dirty || before >= 4)
                    writeLine(layers[now], line, x, y);
                else
                    copyLine(layers[before], layers[now], line);
            }
            if (before < 4)
                fillLine(layers[before], line, kGridmoorPlayfieldFill[before]);
        } else if (dirty && now < 4) {
            writeLine(layers[now], line, x, y);
        }
        // Stored for the next frame's comparisons.
        lineLayer[size_t(line)] = uint8_t(now);
        lineX_[size_t(line)] = int16_t(x);
        lineY_[size_t(line)] = int16_t(y);
    }
}

void GridmoorVideo::FillPlayfieldLayers(const GridmoorTarget (&layers)[4]) {
    for (int l = 0; l < 4; ++l)
        for (int line = 0; line < kGridmoorHeight; ++line)
            fillLine(layers[l], line, kGridmoorPlayfieldFill[l]);
}

// Copies up to 336 pixels from bitmap row y, starting at column x, and wraps. Example: x = 400
// copies 112 pixels from columns 400-511, then 224 from column 0.
void GridmoorVideo::writeLine(const GridmoorTarget &t, int line, int x, int y) const {
    if (!t.pixels || line >= t.height)
        return;
    uint8_t *to = t.pixels + line * t.pitch;
    const int width = std::min(t.width, kGridmoorWidth);
    // Rows and columns wrap at 512, as the playfield's RAM does.
    const uint8_t *row = &bitmap[size_t(y & 511) * 512];
    const int first = std::min(width, 512 - x);
    std::memcpy(to, row + x, size_t(first));
    if (first < width)
        std::memcpy(to + first, row, size_t(width - first));
}

// Copies only the narrowest of the two widths and kGridmoorWidth. A null buffer or a line past
// either height does nothing.
void GridmoorVideo::copyLine(const GridmoorTarget &from, const GridmoorTarget &to, int line) {
    if (!from.pixels || !to.pixels || line >= from.height || line >= to.height)
        return;
    std::memcpy(to.pixels + line * to.pitch, from.pixels + line * from.pitch,
                size_t(std::min({from.width, to.width, kGridmoorWidth})));
}

void GridmoorVideo::fillLine(const GridmoorTarget &t, int line, uint8_t value) {
    if (t.pixels && line < t.height)
        std::memset(t.pixels + line * t.pitch, value, size_t(std::min(t.width, kGridmoorWidth)));
}

// Draws one object entry of 8 bytes, using words 0, 1 and 3. An object is 1-16 tiles of 16 x 8
// pixels, stacked upward on the screen while the tile code counts down. Example: w1 = 0x3C03 gives
// 4 tiles, and the bottom one is at rows 504-120 = 384 to 391.
void GridmoorVideo::DrawObject(MemoryPageTable &m, int entry, const GridmoorTarget (&layers)[2], bool &stop) {
    const uint32_t a = kGridmoorObjects + uint32_t(entry) * 8;
    const uint16_t w0 = uint16_t(m.ReadWord(a)), w1 = uint16_t(m.ReadWord(a + 2)),
                   w3 = uint16_t(m.ReadWord(a + 6));
    int x = w3 >> 6;
    // x comes from bits 6-15 of word 3, giving 0-1023. Values above 800 count as negative: 1000
    // becomes -24, then -30 after the shift by 6.
    if (x > 800)
        x -= 1024;
    x -= 6;
    // A continued object is placed 16 pixels to the right of the previous one, whatever its own x.
    if (continuation_)
        x = previousX_ + 16;
    const int code = w0 & 0x7FFF;
    const int height = (w1 & 15) + 1;
    int tileCode = code + height - 1;
    // The highest code the object uses is tested. If it is past the last tile, the whole chain
    // stops.
    if (tileCode > kLastObjectTile) {
        stop = true;
        return;
    }
    const bool flip = w0 & 0x8000;
    const int bank = (w3 & 15) << 4;
    // x decides the layer: 0-335 go to layer 0, and larger x go to layer 1, shifted left by 336.
    // Pixels past a layer's width are clipped.
    const int layer = x < kGridmoorWidth ? 0 : 1;
    const GridmoorTarget &t = layers[layer];
    const int lx = layer == 0 ? x : x - kGridmoorWidth;
    int top = 504 - (w1 >> 7);
    for (int i = 0; i < height; ++i, top -= 8) {
        const uint8_t *tile = &objects_[size_t(tileCode) * 128];
        for (int r = 0; r < 8; ++r) {
            const int py = top + r;
            if (py < 0 || py >= kGridmoorHeight || py >= t.height || !t.pixels)
                continue;
            uint8_t *to = t.pixels + py * t.pitch;
            for (int c = 0; c < 16; ++c) {
                const int px = lx + c;
                if (px < 0 || px >= t.width)
                    continue;
                const uint8_t v = tile[r * 16 + (flip ? 15 - c : c)];
                // Texel 0 leaves the layer's pixel as it was.
                if (v)
                    to[px] = uint8_t(bank + v);
            }
        }
        // Below code 0, the count wraps to kLastObjectTile - 1.
        tileCode = tileCode == 0 ? kLastObjectTile - 1 : tileCode - 1;
    }
    // Bit 4 of word 3 makes the next entry in the chain a continuation of this one.
    continuation_ = w3 & 0x10;
    previousX_ = x;
}

// Both sprite layers are cleared, then chains 31 down to 0 are drawn, so lower chains overwrite
// higher ones.
void GridmoorVideo::RenderSprites(MemoryPageTable &m, const GridmoorTarget (&layers)[2]) {
    for (const GridmoorTarget &t : layers)
        if (t.pixels)
            for (int y = 0; y < t.height; ++y)
                std::memset(t.pixels + y * t.pitch, 0, size_t(t.width));
    // Shared by all chains in the frame, so each entry is drawn at most once and a looping link
    // ends the walk. Entry 255 is marked in advance, so it always ends a chain.
    bool visited[256] = {};
    visited[255] = true;
    for (int chain = 31; chain >= 0; --chain) {
        const uint16_t start = alphaWord(m, chain, 54);
        // A head word with its low bit set turns the chain off. Otherwise bits 3-10 name its first
        // entry.
        if (start & 1)
            continue;
        // Continuation never carries over from the previous chain.
        continuation_ = false;
        int entry = (start >> 3) & 0xFF;
        bool stop = false;
        while (!visited[entry] && !stop) {
            visited[entry] = true;
            DrawObject(m, entry, layers, stop);
            // The link to the next entry is bits 3-10 of the entry's third word.
            entry = (m.ReadWord(kGridmoorObjects + uint32_t(entry) * 8 + 4) >> 3) & 0xFF;
        }
    }
}
