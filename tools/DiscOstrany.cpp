// "OSTRA.SR", OSTRANY's archive on the demo disc: "FixedCpu.os2" and "FixedCpu.os4" (the demo program
// assembled from DiscOstrany.s, padded to 512 KB; the two differ in the marker byte at 0x40000),
// "pfmobrom.ost" (generated playfield and motion-object tiles, a byte a pixel), "anrom.ost" (the letters
// of the name) and a few short tones. No "EEROM.ost": the board starts with a blank EEPROM.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "testkit/cpu/m68k/M68kCode.h"
#include "tools/DiscArchives.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kProgramBytes = 0x80000;
constexpr size_t kMarker = 0x40000;
constexpr size_t kTileBytes = 0xC0000;
constexpr size_t kAlphaBytes = 0x8000;
constexpr int kRate = 11025;

std::vector<uint8_t> program(uint8_t marker) {
    auto bytes = ReadM68kBinary(OSTRANY_PROGRAM_BIN);
    if (!bytes || bytes->empty() || bytes->size() > kProgramBytes)
        throw std::runtime_error("FixedCpu.os2: the demo program " OSTRANY_PROGRAM_BIN
                                 " is missing or too large");
    bytes->resize(kProgramBytes, 0);
    (*bytes)[kMarker] = marker;
    return *bytes;
}

// Tiles 1-64: diagonal stripes of the 16 pens, shifted by the code. Codes 0x400-0x403: a 16 x 16 ball of
// pens 2-9 with a ring of shadow pixels (1); codes 0x410-0x413: a 16 x 16 block of shadow pixels in a
// frame of pen 2. Blocks are row-major: tile (i, j) of a 2 x 2 block is code + 2i + j.
std::vector<uint8_t> tiles() {
    std::vector<uint8_t> g(kTileBytes, 0);
    for (int n = 1; n <= 64; ++n)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                g[size_t(64 * n + 8 * y + x)] = uint8_t((n + x + y) & 15);
    auto block = [&](int code, auto pixel) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int tile = code + 2 * (y / 8) + x / 8;
                g[size_t(64 * tile + 8 * (y % 8) + x % 8)] = uint8_t(pixel(x, y));
            }
    };
    block(0x400, [](int x, int y) {
        const int dx = 2 * x - 15, dy = 2 * y - 15, r2 = dx * dx + dy * dy;
        return r2 <= 120 ? 2 + ((x + y) >> 2) % 8 : r2 <= 225 ? 1 : 0;
    });
    block(0x410, [](int x, int y) { return (x == 0 || y == 0 || x == 15 || y == 15) ? 2 : 1; });
    return g;
}

// Rows of 5 pixels (bit 4 leftmost) for the letters of the name, drawn in pen 1 at their ASCII codes.
struct Glyph {
    char letter;
    uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
};

std::vector<uint8_t> letters() {
    std::vector<uint8_t> g(kAlphaBytes, 0);
    for (const Glyph &glyph : kGlyphs)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (glyph.rows[y] & (0x10 >> x))
                    g[64 * size_t(uint8_t(glyph.letter)) + size_t(8 * y + x + 1)] = 1;
    return g;
}

// A 40 ms tone as 16-bit mono PCM under a name of the module's sample table.
testkit::SrEntrySpec tone(const char *name, double pitch) {
    const int n = kRate * 40 / 1000;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i) {
        const auto v = int16_t(8000 * (1.0 - double(i) / n) * std::sin(2 * M_PI * pitch * i / kRate));
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return {name, bytes, 1, kRate, 16};
}

} // namespace

std::vector<testkit::SrEntrySpec> makeOstranyArchiveEntries() {
    return {{"FixedCpu.os2", program(2)}, {"FixedCpu.os4", program(4)}, {"pfmobrom.ost", tiles()},
            {"anrom.ost", letters()},     tone("O009.apm", 440),        tone("O047.wav", 330),
            tone("O081.apm", 550)};
}

namespace {
void writeOstranyArchive(const fs::path &classic) {
    writeCheckedArchive(classic / "OSTRA.SR", makeOstranyArchiveEntries());
}
const DiscArchive kOstranyArchive("OSTRA.SR", &writeOstranyArchive);
} // namespace
