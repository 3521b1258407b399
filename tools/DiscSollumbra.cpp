// "SOLL.SR", SOLLUMBRA's archive on the demo disc: "fixedcpu.sll" (the demo program assembled from
// DiscSollumbra.s, padded to 0x88000 bytes), "pfrom.sll" (generated playfield tiles), "anrom.sll" (the
// letters of the name), "mobrom.sll" (generated object tiles) and a few short tones. No "EEROM.sll".
#include <stdexcept>
#include <vector>

#include "testkit/cpu/m68k/M68kCode.h"
#include "tools/DiscArchives.h"
#include "tools/DiscGlyphs.h"
#include "tools/DiscTone.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kProgramBytes = 0x88000;

std::vector<uint8_t> program() {
    auto bytes = ReadM68kBinary(SOLLUMBRA_PROGRAM_BIN);
    if (!bytes || bytes->empty() || bytes->size() > kProgramBytes)
        throw std::runtime_error("fixedcpu.sll: the demo program " SOLLUMBRA_PROGRAM_BIN
                                 " is missing or too large");
    bytes->resize(kProgramBytes, 0);
    return *bytes;
}

// Tiles 1-64 of the playfield: checks of two pens chosen by the code; object tiles 1-2: a 8 x 16 ball.
std::vector<uint8_t> playfieldTiles() {
    std::vector<uint8_t> g(0x40000, 0);
    for (int n = 1; n <= 64; ++n)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                g[size_t(64 * n + 8 * y + x)] = uint8_t(((x ^ y) & 4) ? n & 31 : (n + 7) & 31);
    return g;
}

std::vector<uint8_t> objectTiles() {
    std::vector<uint8_t> g(0x20000, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            const int dx = 2 * x - 7, dy = y - 8;
            if (dx * dx + 4 * dy * dy <= 60)
                g[size_t(64 + 8 * y + x)] = uint8_t(1 + (x + y) % 15);
        }
    return g;
}

// The letters and digits in pen 1 at their character codes; the other characters are blank.
std::vector<uint8_t> letters() {
    std::vector<uint8_t> g = discGlyphTiles(1);
    g.resize(0x8000, 0);
    return g;
}

} // namespace

std::vector<testkit::SrEntrySpec> makeSollumbraArchiveEntries() {
    return {{"fixedcpu.sll", program()},   {"pfrom.sll", playfieldTiles()}, {"anrom.sll", letters()},
            {"mobrom.sll", objectTiles()}, discTone("U063.wav", 440),       discTone("U072.wav", 330)};
}

namespace {
void writeSollumbraArchive(const fs::path &classic) {
    writeCheckedArchive(classic / "SOLL.SR", makeSollumbraArchiveEntries());
}
const DiscArchive kSollumbraArchive("SOLL.SR", &writeSollumbraArchive);
} // namespace
