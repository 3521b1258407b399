// "ULTH.SR" and "DRAV.SR", ULTHANE's two archives on the demo disc: the title's program (assembled from
// DiscUlthane.s or DiscDravenhall.s, padded to 256 KB), its graphics file (32 x 32 sprite images from the
// start, 8 x 8 letter tiles at the title's tile base, one byte per pixel) and a short tone per sound call.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "testkit/cpu/m68k/M68kCode.h"
#include "tools/DiscArchives.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kProgramBytes = 0x40000;
constexpr int kRate = 11025;

std::vector<uint8_t> program(const char *path) {
    auto bytes = ReadM68kBinary(path);
    if (!bytes || bytes->empty() || bytes->size() > kProgramBytes)
        throw std::runtime_error(std::string("the ULTHANE demo program ") + path +
                                 " is missing or too large");
    bytes->resize(kProgramBytes, 0);
    return *bytes;
}

// Rows of 5 pixels (bit 4 leftmost) for the letters of the two names.
struct Glyph {
    char letter;
    uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
};

// Sprite image 0 is empty (the programs park unused sprites on it); image k (1-15) is a ring of pen k
// around a dot of pen 15. Tile 0x20 and unknown codes are background (pixel 0); letters are pen 12.
std::vector<uint8_t> graphics(size_t bytes, size_t tileBase) {
    std::vector<uint8_t> g(bytes, 0);
    for (int k = 1; k < 16; ++k)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int dx = 2 * x - 31, dy = 2 * y - 31, r2 = dx * dx + dy * dy;
                uint8_t p = 0;
                if (r2 <= 36)
                    p = 15;
                else if (r2 >= 400 && r2 <= 900)
                    p = uint8_t(k);
                g[size_t(1024 * k + 32 * y + x)] = p;
            }
    for (const Glyph &glyph : kGlyphs)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (glyph.rows[y] & (0x10 >> x))
                    g[tileBase + 64 * size_t(uint8_t(glyph.letter)) + size_t(8 * y + x + 1)] = 12;
    return g;
}

// A 20 ms tone, pitch by call, as 16-bit mono PCM.
testkit::SrEntrySpec tone(const char *stem, int call) {
    const int n = kRate * 20 / 1000;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i) {
        const double envelope = 1.0 - double(i) / n;
        const auto v = int16_t(8000 * envelope * std::sin(2 * M_PI * (220.0 + 10.0 * call) * i / kRate));
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    char name[32];
    std::snprintf(name, sizeof name, "%s-%02x.wav", stem, call);
    return {name, bytes, 1, kRate, 16};
}

} // namespace

std::vector<testkit::SrEntrySpec> makeUlthaneArchiveEntries(bool dravenhall) {
    std::vector<testkit::SrEntrySpec> entries;
    if (dravenhall) {
        entries.push_back({"dravenhall.rom", program(DRAVENHALL_PROGRAM_BIN)});
        entries.push_back({"dravenhallgraphics.dat", graphics(0x140000, 0x100000)});
    } else {
        entries.push_back({"ulthane.rom", program(ULTHANE_PROGRAM_BIN)});
        entries.push_back({"ulthpic.dat", graphics(0xA0000, 0x80000)});
    }
    // Every call a command can reach gets a sample; calls without a list entry simply go unused.
    for (int call = 1; call < 256; ++call)
        entries.push_back(tone(dravenhall ? "dravenhall" : "ulth", call));
    return entries;
}

namespace {
void writeUlthaneArchives(const fs::path &classic) {
    writeCheckedArchive(classic / "ULTH.SR", makeUlthaneArchiveEntries(false));
    writeCheckedArchive(classic / "DRAV.SR", makeUlthaneArchiveEntries(true));
}
const DiscArchive kUlthaneArchives("ULTH.SR", &writeUlthaneArchives);
} // namespace
