// A board's program image from the open archive, by one rule for every module: the archive's first entry
// of the name is the program (a name listed twice gives its first copy, as every lookup does), and it
// must hold at least the board's program size; a program that is missing or shorter is an error that
// names the archive and the member, and nothing of it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ProgramImage {
    std::vector<uint8_t> bytes; // empty when the program cannot be used
    std::string failure;        // why, naming archive and member; empty when loaded
};

// At least `least` bytes of entry `member`, at most `most` (a longer entry gives its first `most` bytes).
ProgramImage ReadProgramImage(const char *member, size_t least, size_t most);

// Exactly `bytes` bytes of entry `member` into `buffer` (which holds them). False, with the reason in
// `failure`, when the entry is missing or shorter; the buffer is then left zero, so no part of a short
// program can run.
bool LoadProgramImage(const char *member, void *buffer, size_t bytes, std::string &failure);

// The error for a program that cannot be used: "ARCHIVE: the program image MEMBER is missing or shorter
// than N bytes". The readers above name the archive the module opened last.
std::string ProgramImageFailure(const char *archive, const char *member, size_t least);
