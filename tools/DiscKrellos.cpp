// "KRELLOS.SR", KRELLOS's archive on the demo disc: "krellos.rom" (the demo program assembled from
// DiscKrellos.s), the three graphics images (alphanumeric letters at their character codes, a checkered
// playfield tile, an 8 x 16 figure in two sprite tiles), the eight EEPROM presets (each 4,096 bytes
// starting with its own number, which the program shows) and a short tone for a few sample files.
#include <stdexcept>
#include <string>
#include <vector>

#include "testkit/cpu/m68k/M68kCode.h"
#include "tools/DiscArchives.h"
#include "tools/DiscGlyphs.h"
#include "tools/DiscTone.h"

namespace fs = std::filesystem;

namespace {

// Tiles 1 and 2 are the top and bottom halves of an 8 x 16 capsule of pens 1-3.
std::vector<uint8_t> spriteTiles() {
    std::vector<uint8_t> tiles(3 * 64, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            const int dx = 2 * x - 7, dy = 2 * y - 15, d = 4 * dx * dx + dy * dy;
            const uint8_t pen = d <= 100 ? 3 : d <= 200 ? 2 : d <= 300 ? 1 : 0;
            tiles[size_t(64 * (1 + y / 8) + (y % 8) * 8 + x)] = pen;
        }
    return tiles;
}

} // namespace

std::vector<testkit::SrEntrySpec> makeKrellosArchiveEntries() {
    auto program = ReadM68kBinary(KRELLOS_PROGRAM_BIN);
    if (!program || program->empty())
        throw std::runtime_error("krellos.rom: the demo program " KRELLOS_PROGRAM_BIN " is missing");
    std::vector<testkit::SrEntrySpec> entries;
    entries.push_back({"krellos.rom", *program});
    entries.push_back({"krellosalpha.rom", discGlyphTiles(1)});
    entries.push_back({"krellosplayfield.rom", discCheckerTiles()});
    entries.push_back({"krellossprite.rom", spriteTiles()});
    for (int preset = 0; preset < 8; ++preset) {
        std::vector<uint8_t> eeprom(4096, 0);
        eeprom[0] = uint8_t(preset);
        entries.push_back({"krellos_eeprom-" + std::to_string(preset) + ".bin", eeprom});
    }
    for (int call : {100, 180, 191})
        entries.push_back(discTone("krellos-" + std::to_string(call) + ".wav", 180.0 + 3.0 * call));
    return entries;
}

namespace {
void writeKrellosArchive(const fs::path &classic) {
    writeCheckedArchive(classic / "KRELLOS.SR", makeKrellosArchiveEntries());
}
const DiscArchive kKrellosArchive("KRELLOS.SR", &writeKrellosArchive);
} // namespace
