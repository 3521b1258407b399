// The front end's archives on the demo disc: "FE.SR" with every entry the front end reads, and "UI.SR"
// completed with the loading pictures the front end shows on its return from a game.
#include <filesystem>
#include <stdexcept>

#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/FrontEndFixtures.h"
#include "testkit/common/UiFixtures.h"
#include "tools/DiscArchives.h"

namespace fs = std::filesystem;

namespace {

void writeFrontEndArchives(const fs::path &classic) {
    writeCheckedArchive(classic / "FE.SR", testkit::makeFrontEndArchiveEntries());
    std::vector<testkit::SrEntrySpec> ui = testkit::makeUiArchiveEntries();
    for (auto &entry : testkit::makeFrontEndUiEntries())
        ui.push_back(std::move(entry));
    writeCheckedArchive(classic / "UI.SR", ui);
}

const DiscArchive kFrontEnd("FE.SR", writeFrontEndArchives);

} // namespace
