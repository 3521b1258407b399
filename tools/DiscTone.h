// A short fading sine tone as a 16-bit mono sample entry: the demo cartridges' stand-in for the games'
// recorded sounds, each call at a pitch of its own so the sound log and the mix tell them apart.
#pragma once

#include <string>

#include "testkit/common/ArchiveWriter.h"

testkit::SrEntrySpec discTone(const std::string &name, double pitch, int rate = 11025, int milliseconds = 60,
                              double amplitude = 8000);
