// "sg1.sr", KELVISH's archive of the first fighting game on the demo disc: the demo program, its CMOS
// image, its image index and data, and a short tone for each effect the program calls.
#include <cmath>
#include <string>

#include "tools/DiscArchives.h"
#include "tools/KelvishDemoProgram.h"

namespace fs = std::filesystem;

namespace {

// A 80 ms tone as 16-bit mono PCM under the sample name the game's sound list gives the call.
testkit::SrEntrySpec tone(int call, double pitch) {
    constexpr int kRate = 11025;
    const int n = kRate * 80 / 1000;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i) {
        const double envelope = 1.0 - double(i) / n;
        const auto v = int16_t(8000 * envelope * std::sin(2 * M_PI * pitch * i / kRate));
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return {"sg1-0" + std::to_string(call) + ".apm", bytes, 1, kRate, 16};
}

void writeKelvishArchive(const fs::path &classic) {
    writeCheckedArchive(classic / "SG1.SR", {{"sg1.rom", makeKelvishDemoProgram()},
                                             {"sg1eerom.rom", makeKelvishCmosImage()},
                                             {"SG1IMAGEDATA.IDX", makeKelvishImageIndex()},
                                             {"SG1IMAGEDATA.GFX", makeKelvishImageData()},
                                             tone(kKelvishDemoCrossCall, 440),
                                             tone(kKelvishDemoCircleCall, 660),
                                             tone(kKelvishDemoStartCall, 880)});
}
const DiscArchive kKelvishArchive("SG1.SR", &writeKelvishArchive);

} // namespace
