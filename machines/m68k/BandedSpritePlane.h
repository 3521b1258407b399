// The motion-object plane of the boards whose 256 object entries (four words each) hang in eight linked
// chains: chains 0-3 and 4-7 each cover the bands of rows 0-63, 64-127, 128-191 and 192-239, and an
// object is cut to the band of its chain. The list is rebuilt every drawn frame; blocks come from the
// sprite cache and are drawn through a 4-byte-entry palette, colour 0 transparent.
//
// Layout gives the board's addresses and fields:
//   kHeads    address of chain head word 0 (head k in the low byte of the word at kHeads + 16k)
//   kEntries  address of entry 0 (entry n at kEntries + 8n: W0 link, W1 code, W2 X and bank, W3 Y and size)
//   kCodeMask the code bits of W1 (0 = empty entry, not drawn but its link is followed)
//   kRecords  records of the draw list
//   Top(w3, h) the top row of an object of h rows (may be negative: rows above the window)
#pragma once

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <memory>

#include "machines/m68k/BlockBlit.h"
#include "machines/m68k/MetaSpritePlane.h"
#include "machines/m68k/ObjectClip.h"
#include "machines/m68k/ObjectList.h"
#include "machines/m68k/SpriteCache.h"
#include "machines/m68k/TilePlanePal.h"
#include "machines/m68k/TrobGlue.h"

template <typename Layout> class BandedSpritePlane : public metaSpritePlane<MOTION, wintile8, Pixel16> {
public:
    static constexpr int kChains = 8;
    static constexpr int kEntries = 256;
    static constexpr int kBandRows = 64;

    // image: the address-space image; graphics: the motion objects' tiles (code n at 64n); codes and
    // arenaBytes size the cache; paletteRam: the objects' 256 palette entries.
    BandedSpritePlane(const uint8_t *image, const uint8_t *graphics, size_t graphicsBytes, uint32_t codes,
                      size_t arenaBytes, const uint8_t *paletteRam, TilePlanePal::Rule rule)
        : cache(codes, arenaBytes), image(image) {
        SetGraphics(graphics, graphicsBytes);
        cache.SetSource(graphics, graphicsBytes);
        palette = std::make_unique<TilePlanePal>(paletteRam, rule);
    }

    int Draw() override {
        if (palette)
            palette->Update();
        BuildObjectList();
        return DrawObjects();
    }

    // The frame's draw list from the chains. Each chain ends where it comes back to an entry it has
    // passed; a full list keeps what it holds.
    void BuildObjectList() {
        list.Clear();
        if (!image)
            return;
        int first = 0;
        for (int k = 0; k < kChains; ++k) {
            std::bitset<kEntries> visited;
            int entry = image[Layout::kHeads + 16 * uint32_t(k) + 1];
            while (!visited[size_t(entry)]) {
                visited[size_t(entry)] = true;
                if ((Word(entry, 1) & Layout::kCodeMask) != 0 &&
                    !list.Add(uint16_t(entry), first, std::min(first + kBandRows, 240)))
                    return;
                entry = Word(entry, 0) & 0xFF;
            }
            first = (first + kBandRows) & 0xFF;
        }
    }

    // Draws the list into the layer at the plane origin; 0 when there is no layer.
    int DrawObjects() {
        const TrobRenderSurface &layer = TrobRenderTarget;
        if (!layer.pixels || layer.bytesPerPixel != 2 || originX < 0 || originY < 0)
            return 0;
        target.pixels = layer.pixels + originX + size_t(originY) * size_t(layer.pitch);
        target.pitch = layer.pitch;
        target.width = layer.pitch - originX;
        target.height = layer.height - originY;
        list.ForEachInDrawOrder([this](const ObjectRecord &r) { DrawObject(r); });
        return 1;
    }

    void DrawObject(const ObjectRecord &record) {
        const uint16_t w1 = Word(record.entry, 1), w2 = Word(record.entry, 2), w3 = Word(record.entry, 3);
        const int w = 8 * (((w3 >> 4) & 7) + 1), h = 8 * ((w3 & 7) + 1);
        const bool flip = (w3 & 8) != 0;
        ObjectPlacement p;
        if (!ClipBandedObject(w2 >> 7, Layout::Top(w3, h), w, h, flip, record.firstRow, record.endRow, p))
            return;
        const uint8_t *block = cache.Lookup(w1 & Layout::kCodeMask, w / 8, h / 8);
        if (!block || !palette)
            return;
        // A layer smaller than the window cuts the object further.
        const int cols = std::min(p.cols, target.width - p.x), rows = std::min(p.rows, target.height - p.y);
        if (cols < 1 || rows < 1)
            return;
        const uint8_t *from = block + p.skip + (flip ? p.cols - cols : 0);
        BlitBlock(target.pixels + p.x + size_t(p.y) * size_t(target.pitch), target.pitch, from, w, cols, rows,
                  flip, true, palette->GetBank(w2 & 15), unsigned(palette->ColoursPerBank() - 1));
    }

    ObjectListOf<Layout::kRecords> list;
    SpriteCache cache;

protected:
    uint16_t Word(int entry, int word) const {
        const uint8_t *at = image + Layout::kEntries + 8 * uint32_t(entry & 0xFF) + 2 * uint32_t(word);
        return uint16_t(at[0] << 8 | at[1]);
    }

    const uint8_t *image;
    PlaneTarget target; // the layer at the plane origin, set at each draw
};
