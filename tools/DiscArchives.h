// The demo disc is written archive by archive: each module's writer registers itself here, so a new
// module adds one source file (and its tools/<module>.cmake) without touching the generator's main.
#pragma once

#include <filesystem>
#include <vector>

#include "testkit/common/ArchiveWriter.h"

using DiscArchiveWriter = void (*)(const std::filesystem::path &classic);

// Registers a writer at start-up; `name` is what the generator reports when the writer fails.
struct DiscArchive {
    DiscArchive(const char *name, DiscArchiveWriter write);
};

// Runs every registered writer in name order; DIR/classic is created first.
void writeDiscArchives(const std::filesystem::path &classic);

// Writes an archive and reads it back with the independent archive reader; throws on any fault.
void writeCheckedArchive(const std::filesystem::path &path, const std::vector<testkit::SrEntrySpec> &entries);
