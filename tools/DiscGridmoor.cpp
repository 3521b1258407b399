// "GRIDM.SR", GRIDMOOR's archive on the demo disc: "gridmoor2p.rom" (the demo program assembled from
// DiscGridmoor.s), the three graphics images (alphanumeric letters at their character codes, a checkered
// playfield tile, a round two-tile sprite) and a short tone for every ".wav" sample of the sound table.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "testkit/cpu/m68k/M68kCode.h"
#include "tools/DiscArchives.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 11025;

// 8 x 8 letters of the name, one row a byte, most significant bit leftmost.
struct Letter {
    char c;
    uint8_t rows[8];
};
constexpr Letter kLetters[] = {
    {'G', {0x7C, 0x82, 0x80, 0x8E, 0x82, 0x82, 0x7C, 0x00}},
    {'R', {0xFC, 0x82, 0x82, 0xFC, 0x88, 0x84, 0x82, 0x00}},
    {'I', {0x7C, 0x10, 0x10, 0x10, 0x10, 0x10, 0x7C, 0x00}},
    {'D', {0xF8, 0x84, 0x82, 0x82, 0x82, 0x84, 0xF8, 0x00}},
    {'M', {0x82, 0xC6, 0xAA, 0x92, 0x82, 0x82, 0x82, 0x00}},
    {'O', {0x7C, 0x82, 0x82, 0x82, 0x82, 0x82, 0x7C, 0x00}},
    {'2', {0x7C, 0x82, 0x02, 0x1C, 0x60, 0x80, 0xFE, 0x00}},
    {'0', {0x7C, 0x86, 0x8A, 0x92, 0xA2, 0xC2, 0x7C, 0x00}},
    {'7', {0xFE, 0x02, 0x04, 0x08, 0x10, 0x20, 0x20, 0x00}},
};

std::vector<uint8_t> alphaTiles() {
    std::vector<uint8_t> tiles(128 * 64, 0);
    for (const Letter &l : kLetters)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tiles[size_t(l.c) * 64 + size_t(y * 8 + x)] = (l.rows[y] >> (7 - x)) & 1;
    return tiles;
}

// Tile 0 blank, tile 1 a checker of pens 1 and 2 in 4-pixel squares.
std::vector<uint8_t> playfieldTiles() {
    std::vector<uint8_t> tiles(2 * 64, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tiles[size_t(64 + y * 8 + x)] = uint8_t(1 + ((x / 4 + y / 4) & 1));
    return tiles;
}

// Tiles 1 and 2 are the top and bottom halves of a 16 x 16 disc of pens 1-3 (rows of 16 pixels).
std::vector<uint8_t> spriteTiles() {
    std::vector<uint8_t> tiles(3 * 128, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
            const uint8_t pen = d <= 100 ? 3 : d <= 180 ? 2 : d <= 225 ? 1 : 0;
            tiles[size_t(128 * (1 + y / 8) + (y % 8) * 16 + x)] = pen;
        }
    return tiles;
}

testkit::SrEntrySpec tone(int call) {
    const int n = kRate * 60 / 1000;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i) {
        const double envelope = 1.0 - double(i) / n;
        const auto v = int16_t(8000 * envelope * std::sin(2 * M_PI * (220.0 + 7.0 * call) * i / kRate));
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    char name[32];
    std::snprintf(name, sizeof name, "gridmoor-%d.wav", call);
    return {name, bytes, 1, kRate, 16};
}

} // namespace

std::vector<testkit::SrEntrySpec> makeGridmoorArchiveEntries() {
    auto program = ReadM68kBinary(GRIDMOOR_PROGRAM_BIN);
    if (!program || program->empty())
        throw std::runtime_error("gridmoor2p.rom: the demo program " GRIDMOOR_PROGRAM_BIN " is missing");
    std::vector<testkit::SrEntrySpec> entries;
    entries.push_back({"gridmoor2p.rom", *program});
    entries.push_back({"Gridmoor2pAlpha.rom", alphaTiles()});
    entries.push_back({"Gridmoor2pPlayfield.rom", playfieldTiles()});
    entries.push_back({"Gridmoor2pSprite.rom", spriteTiles()});
    for (int call : {11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 23, 24, 25, 26, 52, 54, 55,  56,
                     57, 58, 59, 60, 61, 62, 63, 65, 84, 85, 88, 89, 92, 93, 96, 97, 143, 144})
        entries.push_back(tone(call));
    return entries;
}

namespace {
void writeGridmoorArchive(const fs::path &classic) {
    writeCheckedArchive(classic / "GRIDM.SR", makeGridmoorArchiveEntries());
}
const DiscArchive kGridmoorArchive("GRIDM.SR", &writeGridmoorArchive);
} // namespace
