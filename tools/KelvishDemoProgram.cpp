#include "tools/KelvishDemoProgram.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "testkit/cpu/tms34010/TmsAssembler.h"
#include "testkit/cpu/tms34010/TmsRomImage.h"

using namespace tms;

namespace {

// Board addresses of the first game's board (TMS bit addresses).
constexpr uint32_t kIo = 0xC0000000;
constexpr int kVTOTAL = 7, kDPYINT = 10, kINTENB = 17, kINTPEND = 18;
constexpr int kDisplayInterrupt = 10;
constexpr uint32_t kRam = 0x01000000;
constexpr uint32_t kFrameCounter = kRam;
constexpr uint32_t kStackTop = 0x010F0000;
constexpr uint32_t kBlitEnable = 0x010080C0; // the board hands blits over only while this word is set
constexpr uint32_t kInputs = 0x01C00000;
constexpr uint32_t kSoundLatch = 0x01E00000;
constexpr uint32_t kDma = 0x01A80000; // one register every 16 bits: control first on this board
constexpr uint32_t kDmaX = kDma + 0x40, kDmaY = kDma + 0x50, kDmaWidth = kDma + 0x60,
                   kDmaHeight = kDma + 0x70, kDmaColour = kDma + 0x90;
constexpr uint32_t kFillBlit = 0x8000 | 12;  // start, constant-colour fill
constexpr uint32_t kPaletteRam = 0x01800000; // 16-bit colours, x 5-5-5 (red high)
// Palette entries the blits name by COLOUR (entry 0 is transparent) and the backdrop colour 63, which
// the renderer clears the screen with.
constexpr int kTitleColour = 1, kSquareColour = 2, kBackdropColour = 63;
constexpr uint16_t kColours[][2] = {{kTitleColour, 0x7FE0},
                                    {kSquareColour, 0x001F},
                                    {kBackdropColour, 0x0C63},
                                    {3, 0x7C00},
                                    {4, 0x7FFF},
                                    {5, 0x03E0}};
constexpr uint32_t kDmaOffset = kDma + 0x10, kDmaSrcLow = kDma + 0x20, kDmaSrcHigh = kDma + 0x30;
constexpr uint32_t kImageRom = 0x02000000; // the arrow is the first image of the image data
constexpr int kArrowX = 120, kArrowY = 150;

// Player 1's bits in input word A (pressed reads as 0).
constexpr uint32_t kUp = 0x1, kDown = 0x2, kLeft = 0x4, kRight = 0x8, kStart = 0x40000, kCross = 0x10000000,
                   kCircle = 0x20000000;

constexpr int kCell = 8;
constexpr int kTitleX = 88, kTitleY = 40;

// Three-by-five letters of the title, one row a string.
struct Glyph {
    char letter;
    const char *rows[5];
};
const Glyph kGlyphs[] = {
    {'S', {"###", "#..", "###", "..#", "###"}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}}, {'G', {"###", "#..", "#.#", "#.#", "###"}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
};

std::vector<std::pair<int, int>> titleCells(const std::string &text) {
    std::vector<std::pair<int, int>> cells;
    for (size_t i = 0; i < text.size(); ++i)
        for (const Glyph &g : kGlyphs)
            if (g.letter == text[i])
                for (int r = 0; r < 5; ++r)
                    for (int c = 0; c < 3; ++c)
                        if (g.rows[r][c] == '#')
                            cells.emplace_back(kTitleX + int(i) * 4 * kCell + c * kCell, kTitleY + r * kCell);
    return cells;
}

void setIo(TmsAssembler &a, int reg, uint32_t value) {
    a.Movi(value, A0);
    a.MoveRsAbs(A0, kIo + 0x10 * uint32_t(reg), 0);
}

// A fill blit of A4 x A5 pixels at (A2, A3) in colour A6.
void emitFill(TmsAssembler &a) {
    a.MoveRsAbs(A2, kDmaX, 0);
    a.MoveRsAbs(A3, kDmaY, 0);
    a.MoveRsAbs(A4, kDmaWidth, 0);
    a.MoveRsAbs(A5, kDmaHeight, 0);
    a.MoveRsAbs(A6, kDmaColour, 0);
    a.Movi(kFillBlit, A0);
    a.MoveRsAbs(A0, kDma, 0);
}

// The arrow image at (x, y) drawn with `mode` (8 bits a pixel through the palette).
void emitArrow(TmsAssembler &a, int x, int y, int mode) {
    a.Movi(uint32_t(x), A0);
    a.MoveRsAbs(A0, kDmaX, 0);
    a.Movi(uint32_t(y), A0);
    a.MoveRsAbs(A0, kDmaY, 0);
    a.Movi(uint32_t(kKelvishDemoArrowSize), A0);
    a.MoveRsAbs(A0, kDmaWidth, 0);
    a.MoveRsAbs(A0, kDmaHeight, 0);
    a.Xor(A0, A0);
    a.MoveRsAbs(A0, kDmaOffset, 0);
    a.MoveRsAbs(A0, kDmaSrcLow, 0);
    a.Movi(kImageRom >> 16, A0);
    a.MoveRsAbs(A0, kDmaSrcHigh, 0);
    a.Movi(0x8000u | uint32_t(mode), A0);
    a.MoveRsAbs(A0, kDma, 0);
}

// On a button newly pressed (bit set in A1, clear in A11) a sound-latch command with the call.
void emitSoundOnPress(TmsAssembler &a, uint32_t bit, int call, const std::string &skip) {
    a.Move(A1, A0);
    a.Andn(A11, A0);
    a.Andi(bit, A0);
    a.Jr(EQ, skip);
    a.Movi(0xFF00u | uint32_t(call), A0);
    a.MoveRsAbs(A0, kSoundLatch, 0);
    a.Label(skip);
}

// Moves A9 (x) or A10 (y) by `step` while `bit` is held, kept inside [low, high].
void emitMove(TmsAssembler &a, uint32_t bit, Reg r, int step, int low, int high, const std::string &skip) {
    a.Move(A1, A0);
    a.Andi(bit, A0);
    a.Jr(EQ, skip);
    if (step > 0)
        a.Addk(uint32_t(step), r);
    else
        a.Subk(uint32_t(-step), r);
    a.Cmpi(uint32_t(low), r);
    a.Jr(GE, skip + "low");
    a.Movi(uint32_t(low), r);
    a.Label(skip + "low");
    a.Cmpi(uint32_t(high), r);
    a.Jr(LE, skip);
    a.Movi(uint32_t(high), r);
    a.Label(skip);
}

} // namespace

namespace {

// Assembled twice: the first pass finds where the cell table lands (every form used has a fixed size).
TmsAssembler assemble(const std::vector<std::pair<int, int>> &cells, uint32_t table) {
    TmsAssembler a(TmsRomImage::kStart);
    a.Movi(kStackTop, SP);
    a.Setf(16, 0, 0); // field 0: 16-bit words; field 1 stays 32 bits
    a.Setf(0, 0, 1);
    a.Movk(1, A0);
    a.MoveRsAbs(A0, kBlitEnable, 0);
    for (const auto &[entry, colour] : kColours) {
        a.Movi(colour, A0);
        a.MoveRsAbs(A0, kPaletteRam + 16 * uint32_t(entry), 0);
    }
    setIo(a, kVTOTAL, 290);
    setIo(a, kDPYINT, 250);
    setIo(a, kINTENB, 1u << kDisplayInterrupt);
    a.Movi(192, A9); // the square's position
    a.Movi(160, A10);
    a.Xor(A11, A11); // buttons held last frame
    a.Xor(A12, A12); // last frame seen
    a.Eint();

    a.Label("frame");
    a.MoveAbsRd(kFrameCounter, A0, 0);
    a.Cmp(A12, A0);
    a.Jr(EQ, "frame");
    a.Move(A0, A12);

    a.MoveAbsRd(kInputs, A1, 1);
    a.Not(A1); // pressed bits now read 1
    emitMove(a, kUp, A10, -2, 0, 240, "up");
    emitMove(a, kDown, A10, 2, 0, 240, "down");
    emitMove(a, kLeft, A9, -2, 0, 384, "left");
    emitMove(a, kRight, A9, 2, 0, 384, "right");
    emitSoundOnPress(a, kCross, kKelvishDemoCrossCall, "cross");
    emitSoundOnPress(a, kCircle, kKelvishDemoCircleCall, "circle");
    emitSoundOnPress(a, kStart, kKelvishDemoStartCall, "start");
    a.Move(A1, A11);

    // The title, one blit a cell.
    a.MoviL(table, A13);
    a.Movi(uint32_t(cells.size()), A8);
    a.Movk(kCell - 2, A4);
    a.Movk(kCell - 2, A5);
    a.Movk(kTitleColour, A6);
    a.Label("cell");
    a.MovePostincRd(A13, A2, 0);
    a.MovePostincRd(A13, A3, 0);
    emitFill(a);
    a.Dsj(A8, "cell");

    // The square.
    a.Move(A9, A2);
    a.Move(A10, A3);
    a.Movk(16, A4);
    a.Movk(16, A5);
    a.Movk(kSquareColour, A6);
    emitFill(a);

    // The arrow, then its mirror image beside it.
    emitArrow(a, kArrowX, kArrowY, 1);
    emitArrow(a, kArrowX + 2 * kKelvishDemoArrowSize + 40, kArrowY, 18);
    a.Jr(UC, "frame");

    a.Label("display");
    a.MoveAbsRd(kFrameCounter, B1, 0);
    a.Addk(1, B1);
    a.MoveRsAbs(B1, kFrameCounter, 0);
    a.Xor(B1, B1);
    a.MoveRsAbs(B1, kIo + 0x10 * kINTPEND, 0);
    a.Reti();

    a.Label("cells");
    for (const auto &[x, y] : cells) {
        a.Word(uint16_t(x));
        a.Word(uint16_t(y));
    }
    a.Finish();
    return a;
}

} // namespace

std::vector<uint8_t> makeKelvishDemoProgram() {
    const auto cells = titleCells("SANGUIR");
    const TmsAssembler a = assemble(cells, assemble(cells, 0).AddressOf("cells"));
    TmsRomImage rom;
    rom.Place(a);
    rom.SetVector(0, TmsRomImage::kStart);
    rom.SetVector(kDisplayInterrupt, a.AddressOf("display"));
    return rom.Bytes();
}

// An arrow pointing right in colours 3-5 (0 transparent around it), so a mirrored blit shows.
std::vector<uint8_t> makeKelvishImageData() {
    const int n = kKelvishDemoArrowSize;
    std::vector<uint8_t> pixels(size_t(n * n), 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int dy = std::abs(2 * y - n + 1) / 2;
            uint8_t c = 0;
            if (x < n / 2 && dy < n / 8)
                c = 4; // the shaft
            else if (x >= n / 2 && dy <= n - 1 - x)
                c = (x + dy) % 6 < 3 ? 3 : 5; // the head, striped
            pixels[size_t(y * n + x)] = c;
        }
    return pixels;
}

std::vector<uint8_t> makeKelvishImageIndex() {
    // One entry {start bit address 0, bank 0 at byte offset 0, unpacked}; the loader adds the end entry.
    return std::vector<uint8_t>(8, 0);
}

// The CMOS image ("sg1eerom.rom" holds CMOS page offsets 0x4000-0x7FFF, one byte every two): settings with
// difficulty 3 and their checksum, and a default score table with its checksum.
std::vector<uint8_t> makeKelvishCmosImage() {
    constexpr uint32_t kBase = 0x4000, kSettings = 0x5800, kSettingsBytes = 168, kDifficulty = 0x5876;
    constexpr uint32_t kChecksumHigh = 0x5950, kChecksumLow = 0x5952;
    constexpr uint32_t kTable = 0x7000, kTableLow = 0x710E, kTableHigh = 0x7110;
    std::vector<uint8_t> image(0x4000, 0);
    auto at = [&](uint32_t offset) -> uint8_t & { return image[offset - kBase]; };
    at(kDifficulty) = 3;
    uint16_t sum = 0;
    for (uint32_t i = 0; i < kSettingsBytes; ++i)
        sum = uint16_t(sum + at(kSettings + 2 * i));
    at(kChecksumHigh) = uint8_t(~sum >> 8);
    at(kChecksumLow) = uint8_t(~sum);
    const char *const initials[3] = {"KLV", "SGR", "QVL"};
    for (int e = 0; e < 15; ++e) {
        const uint32_t entry = kTable + 18 * uint32_t(e);
        const uint16_t score = uint16_t(1500 - 100 * e);
        for (int i = 0; i < 3; ++i)
            at(entry + 2 * uint32_t(i)) = uint8_t(initials[e % 3][i] - 'A');
        at(entry + 6) = uint8_t(score);
        at(entry + 8) = uint8_t(score >> 8);
    }
    sum = 0;
    for (uint32_t i = 0; i < 15 * 9; ++i)
        sum = uint16_t(sum + at(kTable + 2 * i));
    at(kTableLow) = uint8_t(sum);
    at(kTableHigh) = uint8_t(sum >> 8);
    return image;
}
