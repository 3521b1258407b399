// The archives of the T-11 games on the demo disc, entry by entry (the disc writer and the tests share them).
#pragma once

#include <vector>

#include "testkit/common/ArchiveWriter.h"

std::vector<testkit::SrEntrySpec> makeBriskoArchiveEntries();
std::vector<testkit::SrEntrySpec> makeDelvikArchiveEntries();
std::vector<testkit::SrEntrySpec> makeAldArchiveEntries();
