// "FERROND.SR", FERROND's archive on the demo disc: "fixedcpu.Frr" (the demo program assembled from
// DiscFerrond.s, padded to the board's 1 MB program ROM), "mobrom.Frr" (generated motion-object tiles,
// 128 KB) and a short tone for every sample the module's table names. No "EEROM.Frr": the board starts
// with a blank EEPROM and its default settings.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "testkit/cpu/m68k/M68kCode.h"
#include "tools/DiscArchives.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kProgramBytes = 0x100000;
constexpr int kTiles = 4096;
constexpr int kRate = 11025;

std::vector<uint8_t> programRom() {
    auto program = ReadM68kBinary(FERROND_PROGRAM_BIN);
    if (!program || program->empty() || program->size() > kProgramBytes)
        throw std::runtime_error("fixedcpu.Frr: the demo program " FERROND_PROGRAM_BIN
                                 " is missing or too large");
    program->resize(kProgramBytes, 0);
    return *program;
}

// Tile 0 is empty; every other tile is a disc of one pen (1-15) on the transparent pen. Nibbles are
// stored as 15 minus the pen, two pixels a byte, high nibble first.
std::vector<uint8_t> objectRom() {
    std::vector<uint8_t> rom;
    rom.reserve(kTiles * 32);
    for (int tile = 0; tile < kTiles; ++tile) {
        const int pen = tile == 0 ? 0 : 1 + tile % 15;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; x += 2) {
                auto nibble = [&](int px) {
                    const int dx = 2 * px - 7, dy = 2 * y - 7;
                    return 15 - (dx * dx + dy * dy <= 49 ? pen : 0);
                };
                rom.push_back(uint8_t(nibble(x) << 4 | nibble(x + 1)));
            }
    }
    return rom;
}

// A 60 ms tone, pitch by sample number, as 16-bit mono PCM.
testkit::SrEntrySpec tone(int number) {
    const int n = kRate * 60 / 1000;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i) {
        const double envelope = 1.0 - double(i) / n;
        const auto v = int16_t(9000 * envelope * std::sin(2 * M_PI * (200.0 + 15.0 * number) * i / kRate));
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    char name[16];
    std::snprintf(name, sizeof name, "%03d.wav", number);
    return {name, bytes, 1, kRate, 16};
}

} // namespace

std::vector<testkit::SrEntrySpec> makeFerrondArchiveEntries() {
    std::vector<testkit::SrEntrySpec> entries;
    entries.push_back({"fixedcpu.Frr", programRom()});
    entries.push_back({"mobrom.Frr", objectRom()});
    for (int i = 3; i <= 119; ++i)
        entries.push_back(tone(i));
    return entries;
}

namespace {
void writeFerrondArchive(const fs::path &classic) {
    writeCheckedArchive(classic / "FERROND.SR", makeFerrondArchiveEntries());
}
const DiscArchive kFerrondArchive("FERROND.SR", &writeFerrondArchive);
} // namespace
