// "RIVU.SR", RIVULO's archive on the demo disc: "fixedcpu.Rvl" (the demo program assembled from
// DiscRivulo.s, padded to 0x80000 bytes), "alpha.Rvl" (the letters), "pfrom.Rvl" (checkered playfield
// tiles), "mobrom.Rvl" (a boat and a column), all encoded as the board's bit planes, and one tone. No
// "EEROM.Rvl".
#include <stdexcept>
#include <vector>

#include "games/rivulo/RivuloGraphics.h"
#include "testkit/cpu/m68k/M68kCode.h"
#include "tools/DiscArchives.h"
#include "tools/DiscGlyphs.h"
#include "tools/DiscTone.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kProgramBytes = 0x80000;

std::vector<uint8_t> program() {
    auto bytes = ReadM68kBinary(RIVULO_PROGRAM_BIN);
    if (!bytes || bytes->empty() || bytes->size() > kProgramBytes)
        throw std::runtime_error("fixedcpu.Rvl: the demo program " RIVULO_PROGRAM_BIN
                                 " is missing or too large");
    bytes->resize(kProgramBytes, 0);
    return *bytes;
}

// 8 x 8 tiles in game orientation are stored unturned: the board turns them after decoding, so the
// inverse of the turn (three more quarter turns) comes first.
void unturn(std::vector<uint8_t> &pixels, int tiles) {
    for (int i = 0; i < 3; ++i)
        RivuloRotateTiles(pixels.data(), tiles);
}

std::vector<uint8_t> encode(const std::vector<uint8_t> &pixels, size_t romBytes, int bitsPerPixel) {
    std::vector<uint8_t> rom(romBytes, 0);
    RivuloEncodePlanes(pixels.data(), romBytes, bitsPerPixel, rom.data());
    return rom;
}

std::vector<uint8_t> letters() {
    std::vector<uint8_t> g = discGlyphTiles(1);
    g.resize(kRivuloAlphaRomBytes * 4, 0); // the ROM's 1,024 characters
    unturn(g, 1024);
    return encode(g, kRivuloAlphaRomBytes, 2);
}

// Tiles 1-64: checks of two pens chosen by the code.
std::vector<uint8_t> playfieldTiles() {
    std::vector<uint8_t> g(kRivuloPlayfieldPixels, 0);
    for (int n = 1; n <= 64; ++n)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                g[size_t(64 * n + 8 * y + x)] = uint8_t(((x ^ y) & 4) ? n & 15 : (n + 7) & 15);
    unturn(g, 65);
    return encode(g, kRivuloPlayfieldRomBytes, 4);
}

// Tiles 1-2: a boat 32 x 16 (column-major: tile 1 its left half); tiles 3-10: a striped column.
std::vector<uint8_t> objectTiles() {
    std::vector<uint8_t> g(kRivuloObjectPixels, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16, dy = 2 * (y - 8);
            if (dx * dx + 4 * dy * dy <= 250)
                g[size_t(256 * (1 + x / 16) + 16 * y + x % 16)] = uint8_t(1 + (x + y) % 15);
        }
    for (int t = 3; t <= 10; ++t)
        for (int y = 0; y < 16; ++y)
            for (int x = 2; x < 14; ++x)
                g[size_t(256 * t + 16 * y + x)] = uint8_t(((y / 4) & 1) ? 9 : t);
    return encode(g, kRivuloObjectRomBytes, 4);
}

} // namespace

std::vector<testkit::SrEntrySpec> makeRivuloArchiveEntries() {
    return {{"fixedcpu.Rvl", program()},
            {"alpha.Rvl", letters()},
            {"pfrom.Rvl", playfieldTiles()},
            {"mobrom.Rvl", objectTiles()},
            discTone("010.wav", 440)};
}

namespace {
void writeRivuloArchive(const fs::path &classic) {
    writeCheckedArchive(classic / "RIVU.SR", makeRivuloArchiveEntries());
}
const DiscArchive kRivuloArchive("RIVU.SR", &writeRivuloArchive);
} // namespace
