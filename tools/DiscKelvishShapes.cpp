// "sg2.sr" and "sg3.sr", KELVISH's archives of the second and third fighting game on the demo disc: the
// shape programs, an image index and the first image bank with the objects' images.
#include <string>

#include "tools/DiscArchives.h"
#include "tools/KelvishShapeProgram.h"

namespace fs = std::filesystem;

namespace {

void writeGame(const fs::path &classic, int game) {
    const std::string g = std::to_string(game);
    const std::string firstBank = game == 2 ? "misc_0a" : "dreba"; // bank 0 of each game
    writeCheckedArchive(classic / ("SG" + g + ".SR"), {{"sg" + g + ".rom", makeKelvishShapeProgram(game)},
                                                       {"SG" + g + ".IDX", makeKelvishShapeIndex()},
                                                       {firstBank, makeKelvishShapeImages()}});
}

const DiscArchive kSecondArchive("SG2.SR", [](const fs::path &classic) { writeGame(classic, 2); });
const DiscArchive kThirdArchive("SG3.SR", [](const fs::path &classic) { writeGame(classic, 3); });

} // namespace
