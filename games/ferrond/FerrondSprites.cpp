#include "FerrondSprites.h"

#include <bitset>
#include <memory>

#include "games/ferrond/FerrondBoard.h"
#include "machines/m68k/BlockBlit.h"
#include "machines/m68k/ObjectClip.h"
#include "machines/m68k/PlaneTransfer.h"
#include "machines/m68k/TilePlanePal.h"

namespace {
constexpr int kBandRows = 64;
}

O_SpritePlane::O_SpritePlane(const uint8_t *i, const uint8_t *g, size_t bytes) : image(i) {
    SetGraphics(g, bytes);
    cache.SetSource(g, bytes);
    palette = std::make_unique<TilePlanePal>(i ? i + kFerrondObjectPalette : nullptr,
                                             TilePlanePal::Rule::ColourWord);
}

uint16_t O_SpritePlane::Word(int entry, int word) const {
    const uint8_t *at = image + kFerrondObjectRam + 8 * uint32_t(entry & 0xFF) + 2 * uint32_t(word);
    return uint16_t(at[0] << 8 | at[1]);
}

int O_SpritePlane::Draw() {
    if (palette)
        palette->Update();
    BuildObjectList();
    return DrawObjects();
}

void O_SpritePlane::BuildObjectList() {
    list.Clear();
    if (!image)
        return;
    int first = 0;
    for (int k = 0; k < kFerrondObjectChains; ++k) {
        std::bitset<kFerrondObjectEntries> visited;
        int entry = image[kFerrondObjectHeads + 16 * uint32_t(k) + 1];
        // A chain ends where it comes back to an entry it has passed.
        while (!visited[size_t(entry)]) {
            visited[size_t(entry)] = true;
            if ((Word(entry, 1) & 0x7FFF) != 0 &&
                !list.Add(uint16_t(entry), first, std::min(first + kBandRows, 240)))
                return; // full: the first 256 recorded stay
            entry = Word(entry, 0) & 0xFF;
        }
        first = (first + kBandRows) & 0xFF;
    }
}

int O_SpritePlane::DrawObjects() {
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

void O_SpritePlane::DrawObject(const ObjectRecord &record) {
    const uint16_t w1 = Word(record.entry, 1), w2 = Word(record.entry, 2), w3 = Word(record.entry, 3);
    const int w = 8 * (((w3 >> 4) & 7) + 1), h = 8 * ((w3 & 7) + 1);
    const bool flip = (w3 & 8) != 0;
    const int m = int16_t(w3) >> 7; // 9 bits, signed
    ObjectPlacement p;
    if (!ClipBandedObject(w2 >> 7, -m - h, w, h, flip, record.firstRow, record.endRow, p))
        return;
    const uint8_t *block = cache.Lookup(w1 & 0x7FFF, w / 8, h / 8);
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
