// "sg2.sr" and "sg3.sr", KELVISH's archives of the second and third fighting game on the demo disc: the
// shape programs, an image index and the first image bank with the objects' three images.
#include <string>

#include "tools/DiscArchives.h"
#include "tools/KelvishShapeProgram.h"

namespace fs = std::filesystem;

namespace {

void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Index entries {image-ROM offset, bank 0 and its byte offset}, one per object image.
std::vector<uint8_t> imageIndex() {
    std::vector<uint8_t> out;
    for (int i = 0; i < kKelvishShapeObjects; ++i) {
        put32(out, kelvishShapeImageSource(i) - 0x02000000);
        put32(out, uint32_t(i) * kKelvishShapeImageSize * kKelvishShapeImageSize);
    }
    return out;
}

// Unpacked 8-bit images: a frame of colour 1 around a fill of colour 2, with a notch that shows mirroring.
std::vector<uint8_t> imageBank() {
    constexpr int n = kKelvishShapeImageSize;
    std::vector<uint8_t> out;
    for (int i = 0; i < kKelvishShapeObjects; ++i)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const bool edge = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
                const bool notch = x >= n - 10 && y >= 10 && y < 22;
                out.push_back(i == 0 ? 2 : notch ? 0 : edge ? 1 : 2); // the background: its fill colour only
            }
    return out;
}

void writeGame(const fs::path &classic, int game) {
    const std::string g = std::to_string(game);
    const std::string firstBank = game == 2 ? "misc_0a" : "dreba"; // bank 0 of each game
    writeCheckedArchive(classic / ("SG" + g + ".SR"), {{"sg" + g + ".rom", makeKelvishShapeProgram(game)},
                                                       {"SG" + g + ".IDX", imageIndex()},
                                                       {firstBank, imageBank()}});
}

const DiscArchive kSecondArchive("SG2.SR", [](const fs::path &classic) { writeGame(classic, 2); });
const DiscArchive kThirdArchive("SG3.SR", [](const fs::path &classic) { writeGame(classic, 3); });

} // namespace
