// qvl_mkdisc DIR: writes the demo disc. DIR stands for "disc0:/PSP_GAME/USRDIR"; the archives go into
// DIR/classic under the upper-case names the modules open. One function per archive, registered through
// DiscArchives.h; each checks what it wrote with the independent archive reader.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/DiscArchives.h"

#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/UiFixtures.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, DiscArchiveWriter> &registry() {
    static std::map<std::string, DiscArchiveWriter> writers;
    return writers;
}

// "UI.SR": the pictures, loading icon and clips every module loads. It comes first: the front end's
// writer adds to it.
void writeUiArchive(const fs::path &classic) { writeCheckedArchive(classic / "UI.SR", testkit::makeUiArchiveEntries()); }

} // namespace

void writeCheckedArchive(const fs::path &path, const std::vector<testkit::SrEntrySpec> &entries) {
    testkit::writeSrArchive(path.string(), entries);
    std::string error;
    if (!testkit::checkSrArchive(testkit::readFile(path.string()), nullptr, &error))
        throw std::runtime_error(path.string() + ": " + error);
}

DiscArchive::DiscArchive(const char *name, DiscArchiveWriter write) { registry().emplace(name, write); }

void writeDiscArchives(const fs::path &classic) {
    writeUiArchive(classic);
    for (const auto &[name, write] : registry()) {
        try {
            write(classic);
        } catch (const std::exception &e) {
            throw std::runtime_error(name + ": " + e.what());
        }
    }
}

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvl_mkdisc DIR\n");
        return 2;
    }
    try {
        const fs::path classic = fs::path(argv[1]) / "classic";
        fs::create_directories(classic);
        writeDiscArchives(classic);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "qvl_mkdisc: %s\n", e.what());
        return 1;
    }
    return 0;
}
