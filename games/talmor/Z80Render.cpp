/*
 * Draws the two boards' pictures as 8-bit palette indexes. Each render compares tile RAM with a
 * shadow copy and redraws only changed cells into a stored picture: Corvadine's backdrop or
 * Thuldra's work lines. It then copies that picture out with each line doubled and draws the
 * sprite list over it. Corvadine adds window sprites, a character layer and a separate lamp panel.
 * The saved palette is restored first each time. Corvadine's layers use separate index ranges:
 * backdrop 0x80-0x8F, sprites 0x10-0x1F, characters 0x20-0x2F and panel 0x50-0x5F.
 */
#include "Z80Render.h"

#include <algorithm>
#include <cstring>

#include "ClassicInput.h"
#include "ClassicState.h"
#include "Z80Board.h"

Z80Video gZ80Video;

namespace {

uint8_t *const M = MachineMemory;
Z80Video &V = gZ80Video;

constexpr uint16_t kCorvadineMap = 0xE000;
constexpr uint16_t kCharacterMap = 0xE820;
constexpr uint16_t kCharacterMapEnd = 0xEBE0;
constexpr uint16_t kSpriteOffsetY = 0xF800;
constexpr uint8_t kWindowSprite = 0x99;
constexpr uint8_t kBlack = 64;

void restorePalette() {
    std::memcpy(PaletteRed, gClassicGlue.savedPalette[0], 256);
    std::memcpy(PaletteGreen, gClassicGlue.savedPalette[1], 256);
    std::memcpy(PaletteBlue, gClassicGlue.savedPalette[2], 256);
}

void drawCorvadineCell(uint16_t a) {
    const uint8_t b = M[a];
    // Bit 7 becomes bit 6 of the tile number, giving 0-127, and bit 6 mirrors the cell. Each 32×32
    // tile is 256 bytes, 8 per row, with every nibble drawn two pixels wide.
    const int tile = ((b & 0x80) >> 1) | (b & 0x3F);
    const bool mirrored = b & 0x40;
    const uint8_t *gfx = gZ80Graphics.background + 256 * tile;
    // For example, at 0xE413 bits 4-9 give row 1 and bits 0-3 give column 3 counted from the
    // right. Bit 10 adds 512, so left is 32·12 + 512 = 896.
    const int top = 32 * ((a >> 4) & 0x3F);
    const int left = 32 * (15 - (a & 0x0F)) + ((a & 0x400) ? 512 : 0);
    for (int r = 0; r < 32; ++r) {
        uint8_t row[32];
        for (int i = 0; i < 8; ++i) {
            const uint8_t byte = gfx[8 * r + i];
            row[4 * i] = row[4 * i + 1] = uint8_t(0x80 | byte >> 4);
            row[4 * i + 2] = row[4 * i + 3] = uint8_t(0x80 | (byte & 0x0F));
        }
        uint8_t *line = V.backdrop[top + r] + left;
        if (mirrored)
            std::reverse_copy(row, row + 32, line);
        else
            std::memcpy(line, row, 32);
    }
}

void drawThuldraCell(uint16_t a) {
    const uint8_t b0 = M[a], b1 = M[a + 1];
    // Each cell is two bytes: a 10-bit tile number, bits 4-5 of the second byte as the colour bank
    // XORed with tileColourXor, bit 3 flipping rows and bit 2 flipping columns. Each tile is 8
    // rows of 4 bytes, doubled to 16 pixels wide, placed by address bits 6-10 (row) and bits 1-5
    // (column).
    const int tile = (b0 | b1 << 8) & 0x3FF;
    const uint8_t bank = uint8_t((b1 & 0x30) ^ gZ80Desc.tileColourXor);
    const uint8_t *gfx = gZ80Graphics.tiles + 32 * tile;
    const int top = 8 * ((a & 0x7C0) >> 6);
    const int left = 16 * ((a & 0x3E) >> 1);
    for (int r = 0; r < 8; ++r) {
        uint8_t *line = z80WorkLine(top + ((b1 & 0x08) ? 7 - r : r)) + left;
        for (int i = 0; i < 4; ++i) {
            const uint8_t byte = gfx[4 * r + i];
            const uint8_t h = uint8_t((byte >> 4) | bank), l = uint8_t((byte & 0x0F) | bank);
            const uint8_t pixels[4] = {h, h, l, l};
            for (int k = 0; k < 4; ++k) {
                const int x = 4 * i + k;
                line[(b1 & 0x04) ? 15 - x : x] = pixels[k];
            }
        }
    }
}

// Corvadine's start-up hold: no picture until the program has enabled interrupts, then ten more calls.
bool corvadineMayDraw() {
    // Every call with Iff2 clear restarts the count, so the ten calls must follow one another with
    // it set.
    if (!gZ80Main.Iff2()) {
        V.displayDelay = 10;
        return false;
    }
    if (V.displayDelay > 0) {
        --V.displayDelay;
        return false;
    }
    gCorvadineDisplayStarted = 1;
    return true;
}

void scrollBackdrop(uint8_t *pixels, int pitch, int lines) {
    const uint8_t *out = M + gZ80Desc.outBase;
    // x9 takes bit 8 from bit 7 of OUT 0x85. The picture starts 2·((16 − x9) mod 512) pixels in,
    // so x9 = 0 gives 32 and x9 = 16 gives 0. The start line is an 11-bit value plus 45, wrapped
    // to kBackdropLines.
    const int x9 = (out[0x85] & 0x80) << 1 | out[0x86];
    const int x0 = 2 * ((16 - x9) & 0x1FF);
    const int l0 = ((((out[0x85] & 7) << 8) | out[0x84]) + 45) % kBackdropLines;
    constexpr int kWidth = 478;
    // Past the backdrop's right edge, the 478-pixel line continues from its left edge; each source
    // line fills two output lines.
    const int first = std::min(kWidth, kBackdropWidth - x0);
    for (int j = 0; j < lines / 2; ++j) {
        const uint8_t *source = V.backdrop[(l0 + j) % kBackdropLines];
        for (int half = 0; half < 2; ++half) {
            uint8_t *line = pixels + (2 * j + half) * pitch;
            std::memcpy(line, source + x0, size_t(first));
            if (first < kWidth)
                std::memcpy(line + first, source, size_t(kWidth - first));
        }
    }
}

struct CorvadineSprite {
    int x, y;
    uint8_t attributes, code;
};

// Entry bytes are x, attributes, code and y. An x byte of 0x21 gives 2·(0x21 − 0x11) = 32, and y
// subtracts the byte at 0xF800 and 10 before doubling; both are kept to 9 bits.
CorvadineSprite corvadineSprite(const uint8_t *entry) {
    return {2 * ((entry[0] - 0x11) & 0xFF), (2 * (entry[3] - M[kSpriteOffsetY] - 10)) & 0x1FF, entry[1],
            entry[2]};
}

// Window sprites keep the backdrop under their square, which they put back when drawn.
void saveWindows(const uint8_t *pixels, int pitch, int lines) {
    // This runs after scrolling and before any sprite is drawn, so the square holds backdrop only.
    // Every other output row is kept, in the work lines at half its y.
    for (int a = gZ80Desc.spriteListStart; a < gZ80Desc.spriteListEnd; a += 4) {
        const CorvadineSprite s = corvadineSprite(M + a);
        if (s.code != kWindowSprite)
            continue;
        for (int k = 0; k < 16; ++k) {
            const int y = (s.y + 2 * k) & 0x1FF;
            if (y >= lines)
                continue;
            for (int c = 0; c < 32; ++c) {
                const int x = (s.x + c) & 0x1FF;
                z80WorkLine(y / 2)[x] = pixels[y * pitch + x];
            }
        }
    }
}

void drawCorvadineSprites(uint8_t *pixels, int pitch, int lines) {
    for (int a = gZ80Desc.spriteListStart; a < gZ80Desc.spriteListEnd; a += 4) {
        const uint8_t *entry = M + a;
        CorvadineSprite s = corvadineSprite(entry);
        if (entry[0] == 0 || s.code == 0 || entry[3] < 2)
            continue;
        if (entry[3] == 2 && s.code >= 26 && s.code <= 29)
            s.code = 0;
        if (s.code == kWindowSprite) {
            // Each of the 16 saved rows is written to two output lines, refilling the 32-line
            // square.
            for (int k = 0; k < 16; ++k) {
                const int y = (s.y + 2 * k) & 0x1FF;
                if (y >= lines)
                    continue;
                for (int c = 0; c < 32; ++c) {
                    const int x = (s.x + c) & 0x1FF;
                    const uint8_t saved = z80WorkLine(y / 2)[x];
                    pixels[y * pitch + x] = saved;
                    if (y + 1 < lines)
                        pixels[(y + 1) * pitch + x] = saved;
                }
            }
            continue;
        }
        // Sprites are 32×32 with 16 bytes a row and one pixel per nibble; nibble 0 is transparent.
        // Attribute bit 4 flips rows and bit 5 flips columns.
        const uint8_t *gfx = gZ80Graphics.sprites + 512 * s.code;
        for (int r = 0; r < 32; ++r) {
            const int y = (s.y + ((s.attributes & 0x10) ? 31 - r : r)) & 0x1FF;
            if (y >= lines)
                continue;
            uint8_t *line = pixels + y * pitch;
            for (int c = 0; c < 32; ++c) {
                const uint8_t byte = gfx[16 * r + c / 2];
                const uint8_t nibble = (c & 1) ? byte & 0x0F : byte >> 4;
                if (nibble)
                    line[(s.x + ((s.attributes & 0x20) ? 31 - c : c)) & 0x1FF] = uint8_t(0x10 | nibble);
            }
        }
    }
}

void drawCharacters(uint8_t *pixels, int pitch, int lines) {
    for (int a = kCharacterMap; a < kCharacterMapEnd; ++a) {
        const uint8_t code = M[a];
        const int k = a - kCharacterMap;
        const int column = k & 0x1F;
        // Rows of 32 codes run right to left from x 464, so columns 30 and 31 fall below 0 and are
        // skipped. Each 8×8 character is drawn at 2×2.
        const int x = 464 - 16 * column, y = 16 * (k >> 5);
        if (!code || x < 0 || y >= lines)
            continue;
        const uint8_t *gfx = gZ80Graphics.characters + 32 * code;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                const uint8_t byte = gfx[4 * row + col / 2];
                const uint8_t nibble = (col & 1) ? byte & 0x0F : byte >> 4;
                if (!nibble)
                    continue;
                for (int dy = 0; dy < 2; ++dy) {
                    const int py = y + 2 * row + dy;
                    if (py < lines)
                        std::memset(pixels + py * pitch + x + 2 * col, 0x20 | nibble, 2);
                }
            }
    }
}

// Panel rows of 64 bytes: the left half for a lamp that is off (or the gear bit set), else the right half.
void panelRows(uint8_t *pixels, int firstLine, int firstRow, int rows, bool rightHalf) {
    // Each panel line is 64 pixels taken from one 32-byte half of a 64-byte row, one nibble per
    // pixel.
    const uint8_t *picture = gZ80Graphics.panelPixels;
    for (int n = 0; n < rows; ++n) {
        uint8_t *line = pixels + (firstLine + n) * kPanelWidth;
        if (!picture) {
            std::memset(line, kBlack, kPanelWidth);
            continue;
        }
        const uint8_t *row = picture + 64 * (firstRow + n) + (rightHalf ? 32 : 0);
        for (int i = 0; i < 32; ++i) {
            line[2 * i] = uint8_t(0x50 | row[i] >> 4);
            line[2 * i + 1] = uint8_t(0x50 | (row[i] & 0x0F));
        }
    }
}

} // namespace

uint8_t *z80WorkLine(int line) {
    return M + 0x10000 + kZ80LayerWidth * (line & 0xFF);
}

void z80ResetVideo(int gameId) {
    // With tile RAM cleared at init, the first render draws each Corvadine cell not holding 0xFF.
    // Thuldra cells still holding 0 stay as the cleared work lines until they change.
    std::memset(V.tileShadow, gameId == kClassicCorvadine ? 0xFF : 0x00, sizeof V.tileShadow);
}

void z80DrawTileCell(uint16_t address) {
    if (gZ80Desc.gameId == kClassicCorvadine)
        drawCorvadineCell(address);
    else
        drawThuldraCell(address);
}

void z80RenderCorvadine(uint8_t *pixels, int pitch, int lines) {
    restorePalette();
    lines = std::min(lines, kZ80LayerLines);
    // The palette is restored even when nothing is drawn, and the start-up hold counts only calls
    // with a usable buffer.
    if (!pixels || pitch < kZ80LayerWidth || !corvadineMayDraw())
        return;
    for (int i = 0; i < 2048; ++i)
        if (V.tileShadow[i] != M[kCorvadineMap + i]) {
            V.tileShadow[i] = M[kCorvadineMap + i];
            z80DrawTileCell(uint16_t(kCorvadineMap + i));
        }
    scrollBackdrop(pixels, pitch, lines);
    saveWindows(pixels, pitch, lines);
    drawCorvadineSprites(pixels, pitch, lines);
    for (int y = 0; y < lines; ++y) {
        uint8_t *line = pixels + y * pitch;
        // Two pixels at each edge of the 480-pixel line are blanked over the sprites but under the
        // characters.
        line[0] = line[1] = line[478] = line[479] = kBlack;
    }
    drawCharacters(pixels, pitch, lines);
}

void z80RenderCorvadinePanel(uint8_t *pixels) {
    if (!pixels)
        return;
    for (int lamp = 0; lamp < 5; ++lamp)
        panelRows(pixels, 64 * lamp, 64 * lamp, 64, gCorvadineLamps[lamp] == 0x20);
    std::memset(pixels + 320 * kPanelWidth, kBlack, 64 * kPanelWidth);
    panelRows(pixels, 384, 320, 96, !(M[gZ80Desc.inBase] & 0x10));
}

void z80RenderThuldra(uint8_t *pixels, int pitch, int lines) {
    restorePalette();
    const int n = std::min(lines, kZ80LayerLines);
    if (!pixels || pitch < kZ80LayerWidth)
        return;
    const uint16_t base = uint16_t(gZ80Desc.tileRamBase);
    for (int i = 0; i < 1920; i += 2)
        if (V.tileShadow[i] != M[base + i] || V.tileShadow[i + 1] != M[base + i + 1]) {
            V.tileShadow[i] = M[base + i];
            V.tileShadow[i + 1] = M[base + i + 1];
            z80DrawTileCell(uint16_t(base + i));
        }
    for (int j = 0; j < n / 2; ++j) {
        std::memcpy(pixels + 2 * j * pitch, z80WorkLine(j), kZ80LayerWidth);
        std::memcpy(pixels + (2 * j + 1) * pitch, z80WorkLine(j), kZ80LayerWidth);
    }
    for (int a = gZ80Desc.spriteListStart; a < gZ80Desc.spriteListEnd; a += 4) {
        const uint8_t *e = M + a;
        // The code takes bit 3 of e[1] as bit 8. y0 = 2·(0xF1 − e[0]), so 0xF1 gives 0, and x0 =
        // 2·(e[3] − 3). Bits 0-1 of e[1] pick a bank, which is XORed with 0x70.
        const int code = e[2] | (e[1] & 8) << 5;
        if (e[2] == 0 || e[0] == 0)
            continue;
        const int y0 = 2 * ((0xF1 - e[0]) & 0xFF);
        if (y0 >= kZ80LayerLines)
            continue;
        if (code == 0x1FC)
            gThuldraPlayerLatch = 0;
        const int x0 = 2 * ((e[3] - 3) & 0xFF);
        const uint8_t bank = uint8_t(((e[1] & 3) << 4) ^ 0x70);
        const uint8_t *gfx = gZ80Graphics.sprites + 512 * code;
        for (int r = 0; r < 32; ++r) {
            const int y = y0 + ((e[1] & 0x20) ? 31 - r : r);
            if (y >= n)
                continue;
            for (int c = 0; c < 32; ++c) {
                const uint8_t byte = gfx[16 * r + c / 2];
                const uint8_t nibble = (c & 1) ? byte & 0x0F : byte >> 4;
                if (!nibble)
                    continue;
                const int x = (x0 + ((e[1] & 0x10) ? 31 - c : c)) & 0x1FF;
                // Nibble 8 shows the stored background at that spot instead of a colour.
                pixels[y * pitch + x] = nibble == 8 ? z80WorkLine(y / 2)[x] : uint8_t(nibble | bank);
            }
        }
    }
}
