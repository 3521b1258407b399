// The T-11 games' archives on the demo disc.
#include "tools/DiscArchives.h"
#include "tools/DiscT11Games.h"

namespace {

void writeBriskoArchive(const std::filesystem::path &classic) {
    writeCheckedArchive(classic / "Brisko.sr", makeBriskoArchiveEntries());
}

void writeDelvikArchive(const std::filesystem::path &classic) {
    writeCheckedArchive(classic / "delvi.sr", makeDelvikArchiveEntries());
}

const DiscArchive kBrisko("Brisko.sr", writeBriskoArchive);
const DiscArchive kDelvik("delvi.sr", writeDelvikArchive);

} // namespace
