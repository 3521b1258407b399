// Holding what a module run leaves behind (its log lines, frame log, sound output) against the goldens, or
// writing the goldens again when QVL_UPDATE_GOLDENS asks for it; the mailbox lines of the demo programs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/framework/testmodule/ModuleProcess.h"

// The numbers of the last "TAG frame N mail W1 W2 ..." line of a module's log: N, then up to `words` mailbox
// words. Empty when the log has no such line.
std::vector<long> lastMailbox(const std::string &log, const std::string &tag, int words);

// FNV-1a of the samples of a WAV file (past its 44-byte header), as eight hex digits and a line break.
std::string soundHash(const std::string &wav);
// How often a 16-bit mono WAV file's sample changes from one to the next (past the header and the first
// sample): a silent or stuck output changes at most a few times.
size_t sampleChanges(const std::string &wav);

// One golden file: its name in the golden folder and what the run made.
struct GoldenText {
    std::string name;
    std::string text;
};

// A picture the run captured: the PNG found in captureDir is kept as `name` in the golden folder when the
// goldens are written again (pictures are not compared here).
struct GoldenPicture {
    std::string captureDir;
    std::string name;
};

// With QVL_UPDATE_GOLDENS set: writes every text (and the picture, when named) into goldenDir and returns
// true, for the test to skip or move on. Otherwise expects each text to equal its golden and returns false;
// runDir (where the run's own files are) goes into the failure message.
bool rewriteOrMatchGoldens(const std::string &goldenDir, const std::vector<GoldenText> &texts,
                           const std::string &runDir, const GoldenPicture &picture = {});
