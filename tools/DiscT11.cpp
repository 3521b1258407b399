// The T-11 games' archives on the demo disc, named as the disc's upper-case file system holds them.
#include "tools/DiscArchives.h"
#include "tools/DiscT11Games.h"

namespace {

void writeBriskoArchive(const std::filesystem::path &classic) {
    writeCheckedArchive(classic / "BRISKO.SR", makeBriskoArchiveEntries());
}

void writeDelvikArchive(const std::filesystem::path &classic) {
    writeCheckedArchive(classic / "DELVI.SR", makeDelvikArchiveEntries());
}

void writeAldArchive(const std::filesystem::path &classic) {
    writeCheckedArchive(classic / "ALD.SR", makeAldArchiveEntries());
}

const DiscArchive kAld("ALD.SR", writeAldArchive);
const DiscArchive kBrisko("BRISKO.SR", writeBriskoArchive);
const DiscArchive kDelvik("DELVI.SR", writeDelvikArchive);

} // namespace
