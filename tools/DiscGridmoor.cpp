// "GRIDM.SR", GRIDMOOR's archive on the demo disc: "gridmoor2p.rom" (the demo program assembled from
// DiscGridmoor.s), the three graphics images (alphanumeric letters at their character codes, a checkered
// playfield tile, a round two-tile sprite) and a short tone for every ".wav" sample of the sound table.
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "testkit/cpu/m68k/M68kCode.h"
#include "tools/DiscArchives.h"
#include "tools/DiscGlyphs.h"
#include "tools/DiscTone.h"

namespace fs = std::filesystem;

namespace {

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
    return discTone("gridmoor-" + std::to_string(call) + ".wav", 220.0 + 7.0 * call);
}

} // namespace

std::vector<testkit::SrEntrySpec> makeGridmoorArchiveEntries() {
    auto program = ReadM68kBinary(GRIDMOOR_PROGRAM_BIN);
    if (!program || program->empty())
        throw std::runtime_error("gridmoor2p.rom: the demo program " GRIDMOOR_PROGRAM_BIN " is missing");
    std::vector<testkit::SrEntrySpec> entries;
    entries.push_back({"gridmoor2p.rom", *program});
    entries.push_back({"Gridmoor2pAlpha.rom", discGlyphTiles(1)});
    entries.push_back({"Gridmoor2pPlayfield.rom", discCheckerTiles()});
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
