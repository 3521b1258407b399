// "MAW.sr", QUELLMAW's archive on the demo disc: "game1.inf" (the maze-board program assembled from
// DiscQuellmaw.asm, cut into the two parts the module loads) and a short ".apm" sample for every effect
// and speech call of the module's table.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "testkit/cpu/z80/Z80Program.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/ImaAdpcm.h"
#include "tools/DiscArchives.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 11025;

// 8 filler bytes, 0000h-3FFFh, 8 filler bytes, 8000h-AFFFh; missing bytes of the binary are zero.
std::vector<uint8_t> gameFile() {
    const auto program = z80FindProgram("maw");
    if (program.empty())
        throw std::runtime_error("MAW.sr: the maze-board program was not linked in");
    auto at = [&](size_t a) -> uint8_t { return a < program.size() ? program[a] : 0; };
    std::vector<uint8_t> file;
    file.insert(file.end(), 8, 0xA5);
    for (size_t a = 0x0000; a < 0x4000; ++a)
        file.push_back(at(a));
    file.insert(file.end(), 8, 0x5A);
    for (size_t a = 0x8000; a < 0xB000; ++a)
        file.push_back(at(a));
    return file;
}

// Effects: a falling chirp, pitch by call. Speech: a buzz with a moving formant, one per phrase.
std::vector<int16_t> effectSound(int call) {
    const int n = kRate * (100 + 5 * call) / 1000;
    std::vector<int16_t> pcm(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        phase += (300.0 + 40.0 * call) * (1.5 - t) / kRate;
        const double envelope = 1.0 - t;
        pcm[size_t(i)] = int16_t(12000 * envelope * (std::fmod(phase, 1.0) < 0.5 ? 1 : -1));
    }
    return pcm;
}

std::vector<int16_t> speechSound(int phrase) {
    const int n = kRate / 4;
    std::vector<int16_t> pcm(static_cast<size_t>(n));
    double buzz = 0, formant = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        buzz += (110.0 + phrase) / kRate;
        formant += (500.0 + 10.0 * phrase + 700.0 * t) / kRate;
        const double pulse = std::exp(-6.0 * std::fmod(buzz, 1.0));
        pcm[size_t(i)] = int16_t(14000 * std::sin(std::sin(t * M_PI)) * pulse * std::sin(2 * M_PI * formant));
    }
    return pcm;
}

testkit::SrEntrySpec sample(const char *prefix, int number, const std::vector<int16_t> &pcm) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.apm", prefix, number);
    return {name, testkit::encodeImaAdpcm(pcm), 1, kRate, 4};
}

std::vector<testkit::SrEntrySpec> makeQuellmawArchiveEntries() {
    std::vector<testkit::SrEntrySpec> entries;
    entries.push_back({"game1.inf", gameFile()});
    for (int i = 0; i < 28; ++i)
        entries.push_back(sample("QLLSC", i, effectSound(i)));
    for (int i = 0; i < 79; ++i)
        entries.push_back(sample("QLLVC", i, speechSound(i)));
    return entries;
}

void writeQuellmawArchive(const fs::path &classic) {
    writeCheckedArchive(classic / "MAW.SR", makeQuellmawArchiveEntries());
}

const DiscArchive kQuellmaw("MAW.SR", writeQuellmawArchive);

} // namespace
