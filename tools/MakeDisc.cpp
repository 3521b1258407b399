// qvl_mkdisc DIR: writes the demo disc. DIR stands for "disc0:/PSP_GAME/USRDIR"; the archives go into
// DIR/classic under the upper-case names the modules open. One function per archive; each checks what it
// wrote with the independent archive reader.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/UiFixtures.h"

namespace fs = std::filesystem;

namespace {

void writeChecked(const fs::path &path, const std::vector<testkit::SrEntrySpec> &entries) {
    testkit::writeSrArchive(path.string(), entries);
    std::string error;
    if (!testkit::checkSrArchive(testkit::readFile(path.string()), nullptr, &error))
        throw std::runtime_error(path.string() + ": " + error);
}

// "UI.SR": the pictures, loading icon and clips every module loads.
void writeUiArchive(const fs::path &classic) { writeChecked(classic / "UI.SR", testkit::makeUiArchiveEntries()); }

} // namespace

// The front end's "FE.SR" and its additions to "UI.SR" (DiscFrontEnd.cpp).
void writeFrontEndArchives(const fs::path &classic);
// QUELLMAW's "MAW.SR" (DiscQuellmaw.cpp).
void writeQuellmawArchive(const fs::path &classic);

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvl_mkdisc DIR\n");
        return 2;
    }
    try {
        const fs::path classic = fs::path(argv[1]) / "classic";
        fs::create_directories(classic);
        writeUiArchive(classic);
        writeFrontEndArchives(classic);
        writeQuellmawArchive(classic);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "qvl_mkdisc: %s\n", e.what());
        return 1;
    }
    return 0;
}
