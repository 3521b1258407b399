/*
 * Draws the frame's list of blit records. The first game uses its own path, with mirroring chosen
 * by mode and a source offset split into row and column by the record's stride; its first screen
 * image is then drawn on top. The other games draw each record through DrawRecord, which finds the
 * texture, chooses a palette by mode, then scales and mirrors. Floor records draw the level's
 * floor strips and then the fighters' shadows, but only once an earlier blit has found its bank.
 * The draw space, palettes, sprite vertices and drewBlit flag live in the BlitRenderer, so their
 * state carries between records of the frame.
 */
#include "games/kelvish/BlitRenderDraw.h"

#include <algorithm>
#include <string>

#include "games/kelvish/SgLoader.h"
#include "games/kelvish/TmsBoard.h"

using namespace host;

namespace {

// Record sources below this address are not image addresses and draw nothing.
constexpr uint32_t kImageRomBase = 0x2000000;
constexpr int kMaxWidth = 1024;
constexpr uint32_t kUncorrectedImage = 0x725B3C; // drawn from its start whatever the source
constexpr int kFloorStrips = 5, kFloorStripWidth = 256;

bool MirrorX(uint16_t control) {
    return control & 0x10;
}
bool MirrorY(uint16_t control) {
    return control & 0x20;
}

// A missing bank is asked for; in the fighters' screens a fighter's whole group comes with it.
void RequestMissing(BlitRenderer &r, int bank) {
    if (r.links.requestFighterGroup && r.links.requestFighterGroup(bank))
        return;
    cSG_Loader &loader = sgLoader();
    if (loader.banks && bank >= 0 && size_t(bank) < loader.banks->size())
        loader.RequestBank((*loader.banks)[size_t(bank)].fileName.c_str(), bank, true);
}

// The texture of a record's image: unpacked into the draw space or read in place from its bank. Null when
// the bank is missing, the draw space is full or the image would leave its bank.
const uint8_t *RecordTexture(BlitRenderer &r, const sBlitRecord &rec, const uint8_t **end) {
    cSG_Loader &loader = sgLoader();
    sImageLocation image;
    if (rec.source < kImageRomBase || !blitFindImage(loader.index, rec.source - kImageRomBase, &image))
        return nullptr;
    size_t bankBytes = 0;
    const uint8_t *bank = loader.FindBank(image.bank, &bankBytes);
    if (!bank) {
        RequestMissing(r, image.bank);
        return nullptr;
    }
    r.drewBlit = 1;
    if (image.offset >= bankBytes)
        return nullptr;
    // delta is the record's bit distance into the image. A packed image is unpacked from bit
    // offset*8 + delta.
    const uint32_t delta = rec.source - kImageRomBase - image.start;
    const size_t pitch = size_t(blitPitch(rec.width));
    if (image.packed) {
        const uint8_t *out = r.drawSpace.Unpack(bank, bankBytes, uint64_t(image.offset) * 8 + delta,
                                                rec.width, rec.height, rec.control);
        if (out)
            *end = out + pitch * rec.height;
        return out;
    }
    // An unpacked image starts delta / bits-per-pixel bytes in: 64 bits at 8 bits per pixel is 8
    // bytes. The last row needs only width bytes, so width 20 (pitch 32) and height 3 need 32*2 +
    // 20 = 84.
    const size_t at = size_t(image.offset) + delta / uint32_t(blitBitsPerPixel(rec.control));
    const size_t need = pitch * size_t(rec.height - 1) + rec.width;
    if (at > bankBytes || need > bankBytes - at)
        return nullptr;
    *end = bank + bankBytes;
    return bank + at;
}

// Scale 256 is 1:1. Example: xScale 128 gives an x factor of 2.
void DrawRecord(BlitRenderer &r, const sBlitRecord &rec) {
    if (rec.width > kMaxWidth || rec.width == 0 || rec.height == 0 || rec.xScale == 0 || rec.yScale == 0)
        return;
    const float xFactor = 256.0f / float(rec.xScale);
    float yFactor = 256.0f / float(rec.yScale);
    int y = rec.y;
    // With drawAll, y of 256 or more wraps down by 256. Without it, and with bit 8 of the display
    // start row clear, 256 is always taken off.
    if (gTmsBoard.hooks.drawAll) {
        if (y >= 256)
            y -= 256;
    } else if (!(gTmsBoard.displayStartRow & 0x100)) {
        y -= 256;
    }
    const uint8_t *end = nullptr;
    const uint8_t *texture = RecordTexture(r, rec, &end);
    if (!texture)
        return;
    int x = rec.x + r.constants.xOffset;
    y += r.constants.yOffset;
    const uint16_t *palette;
    // Shadows are opaque black with texel 0 transparent, squashed to a quarter of their height.
    if (rec.colour == kBlitShadowColour) {
        palette = r.palettes.Constant(kBlitOpaqueBlack, true);
        yFactor /= 4;
    } else {
        palette = r.palettes.ForMode(rec.control & 0x3F, rec.palette, rec.colour);
    }
    // Mirrored images are moved left by width - 1, so they end at the record's x.
    if (MirrorX(rec.control))
        x = x - rec.width + 1;
    if (MirrorY(rec.control))
        y = y - rec.height + 1;
    // The first columns are skipped by advancing the texture and narrowing the width; a mirrored
    // image moves right by the same amount. The clamp is safe because width >= 1 was checked.
    const int first = std::clamp(int(rec.firstColumn), 0, int(rec.width) - 1);
    blitDrawSprite(MirrorX(rec.control) ? x + first : x, y, texture + first, end, rec.width - first,
                   rec.height, blitPitch(rec.width), palette, xFactor, yFactor, MirrorX(rec.control),
                   MirrorY(rec.control));
}

// The fighters' shadows, drawn after the floor from their object lists in game RAM.
void DrawShadows(BlitRenderer &r, const sBlitRecord &floor) {
    if (!r.links.shadowSource)
        return;
    for (int i = 0; i < 2; ++i) {
        const sPlayerRecord &p = gTmsBoard.hooks.players[i];
        sShadowSource s;
        if (!p.taken || !(p.objectAttribute & 0x10) || (p.objectAttribute & 0x20) ||
            !r.links.shadowSource(i, &s))
            continue;
        for (int n = 0; n < kBlitMaxShadowObjects; ++n) {
            // Entries are 14*8 bytes apart, and word k is read at entry + k*8. A 32-bit source of
            // zero ends the list.
            const uint32_t entry = s.objectList + uint32_t(n) * 14 * 8;
            auto word = [&](int at) { return uint32_t(blitReadWord(entry + uint32_t(at) * 8)); };
            const uint32_t source = word(0) | word(2) << 16;
            if (source == 0)
                break;
            const int width = int(word(4)), height = int(word(6));
            const int xOffset = int16_t(word(10)), d = int16_t(word(12));
            const int w = s.floorLine;
            const int y = w - (w - d) / 4 + s.yBase;
            if (y >= 256)
                continue;
            sBlitRecord shadow = floor;
            shadow.source = source;
            shadow.width = uint16_t(width);
            shadow.height = uint16_t(height);
            shadow.firstColumn = 0;
            shadow.x = s.mirrored ? s.x + width - xOffset - 1 : s.x - xOffset;
            // Given on screen: put back the 256 that the record's y rule takes off.
            const bool kept = gTmsBoard.hooks.drawAll || (gTmsBoard.displayStartRow & 0x100);
            shadow.y = y + (kept ? 0 : 256);
            // Keeps the bits-per-pixel bits, bit 15 and the skip-byte bit 7 of the object's
            // control. Mirroring comes from the shadow source.
            shadow.control = uint16_t((word(8) & 0xF080) | (s.mirrored ? 0x10 : 0));
            shadow.colour = kBlitShadowColour;
            shadow.xScale = shadow.yScale = 256;
            shadow.floor = 0;
            DrawRecord(r, shadow);
        }
    }
}

// Nothing is drawn before the first level buffer exists or while the current slot's state is 1.
void DrawFloor(BlitRenderer &r, const sBlitRecord &rec) {
    cSG_Loader &loader = sgLoader();
    if (!r.floorTable || !loader.levelBuffers[0])
        return;
    const int current = loader.currentLevel & 1;
    if (loader.level[current].state == 1)
        return;
    const uint32_t where = rec.source - kImageRomBase;
    int n = -1;
    // The floor entry is the last table entry whose start is at or before the record's source.
    for (int i = 0; i < r.floorCount; ++i)
        if (r.floorTable[i].start <= where)
            n = i;
    if (n < 0)
        return;
    const sFloorEntry &e = r.floorTable[n];
    int slot = -1;
    for (int i = 0; i < 2; ++i)
        if (loader.level[i].bank == n && loader.level[i].state != 1)
            slot = i;
    // If neither slot holds the floor ready, it is requested by name unless the other slot already
    // has that bank. Drawing then goes on from the current slot, as long as that slot holds some
    // bank.
    if (slot < 0) {
        if (loader.level[current ^ 1].bank != n) {
            const std::string name = "floor_" + std::to_string(n);
            loader.LoadLevelBank(name.c_str(), n, true);
        }
        slot = current;
        if (loader.level[slot].bank < 0)
            return;
    }
    const int d = rec.y - e.yOffset;
    // A negative d+4 shortens the floor: height 100 and d = -30 give h = 74, while d = 10 keeps
    // 100.
    int h = uint32_t(e.height + d + 4) < uint32_t(e.height) ? e.height + d + 4 : e.height;
    h = std::max(0, h);
    if (h == 0)
        return;
    const int y = 263 - (e.height + d);
    // The scroll origin is the record's x plus the scaled x factor, in 16.16 fixed point, less the
    // entry's origin, clamped to 0-800.
    const int origin = std::clamp(
        int((int64_t(rec.x) + int64_t(int64_t(r.floorScale) * e.xFactor)) >> 16) - e.xOrigin, 0, 800);
    const uint8_t *memory = loader.levelBuffers[slot].get();
    const uint8_t *end = memory + cSG_Loader::kLevelBufferBytes;
    const size_t block = size_t(kFloorStripWidth) * size_t(e.height);
    // The five strips of 256 columns are stored one after another, each block holding e.height
    // rows. They are laid out left to right from 40 - origin, and strips starting at 512 or later
    // are skipped.
    for (int k = 0; k < kFloorStrips; ++k) {
        const int x = 40 - origin + k * kFloorStripWidth;
        if (x >= 512)
            continue;
        const uint8_t *strip = memory + size_t(k) * block;
        if (strip + size_t(kFloorStripWidth) * size_t(h) > end)
            break; // the strip would read past the level buffer
        blitDrawSprite(x, y, strip, end, kFloorStripWidth, h, kFloorStripWidth, rec.palette, 1, 1, false,
                       false);
    }
}

// The first game's mirroring by mode rather than by control bits.
void FirstGameMirroring(int mode, bool *mx, bool *my) {
    *mx = mode == 18 || mode == 19 || mode == 24 || mode == 26 || mode == 50;
    *my = mode == 34 || mode == 40 || mode == 42 || mode == 50;
}

// Modes 0, 16, 32 and 48 draw nothing. Fill modes stretch one texel across the record, and other
// modes draw from the bank at 1:1.
void DrawFirstGameRecord(BlitRenderer &r, const sBlitRecord &rec) {
    const int mode = rec.control & 0x3F;
    if (mode == 0 || mode == 16 || mode == 32 || mode == 48)
        return;
    if (rec.width == 0 || rec.height == 0 || rec.width > kMaxWidth)
        return;
    bool mx, my;
    FirstGameMirroring(mode, &mx, &my);
    int x = rec.x + r.constants.xOffset, y = rec.y + r.constants.yOffset;
    if (mx)
        x = x - rec.width + 1;
    if (my)
        y = y - rec.height + 1;
    const uint16_t *palette = r.palettes.ForMode(mode, rec.palette, rec.colour);
    if ((mode & 0xC) == 0xC) {
        // A fill reads no image: every texel of the fill texture shows the constant colour.
        const uint8_t *fill = r.FillTexture();
        blitDrawSprite(x, y, fill, fill + BlitRenderer::kFillBytes, 1, 1, 16, palette, float(rec.width),
                       float(rec.height), false, false);
        return;
    }
    cSG_Loader &loader = sgLoader();
    sImageLocation image;
    if (rec.source < kImageRomBase || !blitFindImage(loader.index, rec.source - kImageRomBase, &image))
        return;
    size_t bankBytes = 0;
    const uint8_t *data = loader.FindBank(image.bank, &bankBytes);
    if (!data)
        return;
    // A mirrored record uses the absolute mirrored stride.
    const int stride = mx ? std::abs(int(rec.mirroredRowStride)) : int(rec.rowStride);
    // delta is in bytes, split into row and column by the stride. Example: 1000 with stride 320
    // gives row 3, column 40. Images starting at kUncorrectedImage always start at row 0, column
    // 0.
    const uint32_t delta = (rec.source - kImageRomBase - image.start) / 8;
    int row = 0, column = 0;
    if (image.start != kUncorrectedImage && stride > 0) {
        row = int(delta / uint32_t(stride));
        column = int(delta % uint32_t(stride));
    }
    if (row > 256) {
        tmsLog("BAD BLIT: src = 0x%x, w = %d, h = %d, stride = %d, x = %d, y = %d\n", unsigned(rec.source),
               int(rec.width), int(rec.height), stride, int(rec.x), int(rec.y));
        return;
    }
    // Rows in the bank are the stride rounded up to 16: stride 100 gives pitch 112.
    const int pitch = blitPitch(std::max(stride, 1));
    const size_t at = size_t(image.offset) + size_t(row) * size_t(pitch) + size_t(column);
    const size_t need = size_t(pitch) * size_t(rec.height - 1) + rec.width;
    if (at > bankBytes || need > bankBytes - at)
        return;
    r.drewBlit = 1;
    blitDrawSprite(x, y, data + at, data + bankBytes, rec.width, rec.height, pitch, palette, 1, 1, mx, my);
}

// One screen image as a 512 x 256 texture of rows of 512 pixels of `bytesPerPixel`.
void DrawScreenImage(BlitRenderer &r, const sScreenImage &image, int bytesPerPixel) {
    GeVertex *v = r.NextSprite();
    if (!v)
        return;
    const int x = image.x + r.constants.xOffset, y = image.y + r.constants.yOffset;
    geTexImage(kScreenImageWidth, kScreenImageHeight, kScreenImageWidth, image.pixels,
               size_t(kScreenImageWidth) * kScreenImageHeight * size_t(bytesPerPixel));
    v[0] = GeVertex{0, 0, int16_t(x), int16_t(y), 0};
    v[1] = GeVertex{uint16_t(image.width), uint16_t(image.height), int16_t(x + image.width),
                    int16_t(y + image.height), 0};
    geDrawSprites(v, 2);
}

} // namespace

void blitDrawList(BlitRenderer &r) {
    // The first game draws its first screen image as 16-bit texels over the records, then puts
    // back the 8-bit indexed texture mode.
    if (r.game == 1) {
        for (int i = r.firstRecord; i < r.count; ++i)
            DrawFirstGameRecord(r, r.records[size_t(i)]);
        if (r.screenImageCount > 0) {
            geTexMode(kGeFormat5551, false);
            DrawScreenImage(r, r.screenImages[0], 2);
            geTexMode(kGeFormatT8, false);
        }
        return;
    }
    // In the second game, once the fade factor passes 2048, an opaque black entry 1 of the fade
    // palette is rewritten in place to 0xFFFF.
    if (r.game == 2 && r.fadeFixPalette && r.fadeFixPalette[1] == kBlitOpaqueBlack &&
        gTmsBoard.hooks.fadeFactor > 2048)
        const_cast<uint16_t *>(r.fadeFixPalette)[1] = 0xFFFF;
    for (int i = r.firstRecord; i < r.count; ++i) {
        const sBlitRecord &rec = r.records[size_t(i)];
        // Floor records are skipped until some earlier record has found its bank. The floor is
        // then drawn before its shadows.
        if (!rec.floor) {
            DrawRecord(r, rec);
        } else if (!r.drewBlit) {
            tmsLog("thereAreBlits = false, skipped floor\n");
        } else {
            DrawFloor(r, rec);
            DrawShadows(r, rec);
        }
    }
}

// Each image loads its own 256-entry slice of the screen-image palette and is drawn as one byte
// per pixel.
void blitDrawScreenImages(BlitRenderer &r) {
    for (int i = 0; i < r.screenImageCount; ++i) {
        geClutLoad(32, r.screenImagePalette.data() + 256 * i);
        DrawScreenImage(r, r.screenImages[size_t(i)], 1);
    }
}
