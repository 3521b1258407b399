// "QUIB.SR", QUIB's archive on the demo disc: "fixedcpu.Qub" (the demo program assembled from DiscQuib.s,
// padded to 256 KB), "pfrom.Qub" (generated tiles written as the board's two nibble planes) and one short
// raw sample, "Sample000.pcm" (call 1's sample is left out: a missing sample must be harmless). No
// "EEROM.Qub": the board starts with a blank EEPROM.
#include <stdexcept>
#include <vector>

#include "games/quib/QuibGraphics.h"
#include "testkit/cpu/m68k/M68kCode.h"
#include "tools/DiscArchives.h"
#include "tools/DiscTone.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kProgramBytes = 0x40000;
constexpr int kRawRate = 7120; // the board's raw samples: mono, 16 bits

std::vector<uint8_t> program() {
    auto bytes = ReadM68kBinary(QUIB_PROGRAM_BIN);
    if (!bytes || bytes->empty() || bytes->size() > kProgramBytes)
        throw std::runtime_error("fixedcpu.Qub: the demo program " QUIB_PROGRAM_BIN
                                 " is missing or too large");
    bytes->resize(kProgramBytes, 0);
    return *bytes;
}

// Playfield tiles 1-16: checks of two pens chosen by the code; tile 17 stripes of pens 3 and 5; tile 18,
// the letters' cells, a ramp of pens rising to the right (so a mirrored cell shows). Object tiles 1-4
// (tiles 0x2001-0x2004): a 16 x 16 ball of pens 1-15, row-major (tile (i, j) of the block is 1 + 2i + j).
std::vector<uint8_t> tiles() {
    std::vector<uint8_t> g(kQuibTilePixels, 0);
    for (int n = 1; n <= 16; ++n)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                g[size_t(64 * n + 8 * y + x)] = uint8_t(((x ^ y) & 4) ? n & 15 : (n + 7) & 15);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            g[size_t(64 * 17 + 8 * y + x)] = uint8_t((y & 2) ? 3 : 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            g[size_t(64 * 18 + 8 * y + x)] = uint8_t(4 + x + y / 2);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int dx = 2 * x - 15, dy = 2 * y - 15;
            if (dx * dx + dy * dy > 225)
                continue;
            const size_t tile = kQuibObjectFirstTile + 1 + 2 * size_t(y / 8) + size_t(x / 8);
            g[64 * tile + size_t(8 * (y % 8) + x % 8)] = uint8_t(1 + (x + y) % 15);
        }
    return g;
}

std::vector<uint8_t> graphicsRom() {
    const std::vector<uint8_t> t = tiles();
    std::vector<uint8_t> rom(kQuibGraphicsRomBytes, 0);
    QuibEncodeGraphics(t.data(), rom.data());
    return rom;
}

// A raw sample has no header: the tone's bytes alone.
testkit::SrEntrySpec rawTone(const char *name, double pitch) {
    testkit::SrEntrySpec e = discTone(name, pitch, kRawRate, 30);
    e.channels = e.samplesPerSecond = e.bitsPerSample = 0;
    return e;
}

} // namespace

std::vector<testkit::SrEntrySpec> makeQuibArchiveEntries() {
    return {{"fixedcpu.Qub", program()}, {"pfrom.Qub", graphicsRom()}, rawTone("Sample000.pcm", 523)};
}

namespace {
void writeQuibArchive(const fs::path &classic) {
    writeCheckedArchive(classic / "QUIB.SR", makeQuibArchiveEntries());
}
const DiscArchive kQuibArchive("QUIB.SR", &writeQuibArchive);
} // namespace
