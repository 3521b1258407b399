// "OSTRA.SR", OSTRANY's archive on the demo disc: "FixedCpu.os2" and "FixedCpu.os4" (the demo program
// assembled from DiscOstrany.s, padded to 512 KB; the two differ in the marker byte at 0x40000),
// "pfmobrom.ost" (generated playfield and motion-object tiles, a byte a pixel), "anrom.ost" (the letters
// of the name) and a few short tones. No "EEROM.ost": the board starts with a blank EEPROM.
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "testkit/cpu/m68k/M68kCode.h"
#include "tools/DiscArchives.h"
#include "tools/DiscGlyphs.h"
#include "tools/DiscTone.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kProgramBytes = 0x80000;
constexpr size_t kMarker = 0x40000;
constexpr size_t kTileBytes = 0xC0000;
constexpr size_t kAlphaBytes = 0x8000;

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

// The letters and digits in pen 1 at their character codes; the other characters are blank.
std::vector<uint8_t> letters() {
    std::vector<uint8_t> g = discGlyphTiles(1);
    g.resize(kAlphaBytes, 0);
    return g;
}

} // namespace

std::vector<testkit::SrEntrySpec> makeOstranyArchiveEntries() {
    return {{"FixedCpu.os2", program(2)}, {"FixedCpu.os4", program(4)}, {"pfmobrom.ost", tiles()},
            {"anrom.ost", letters()},     discTone("O009.apm", 440),    discTone("O047.wav", 330),
            discTone("O081.apm", 550)};
}

namespace {
void writeOstranyArchive(const fs::path &classic) {
    writeCheckedArchive(classic / "OSTRA.SR", makeOstranyArchiveEntries());
}
const DiscArchive kOstranyArchive("OSTRA.SR", &writeOstranyArchive);
} // namespace
