// The five games' high-score tables where their programs keep them (CMOS of the 6809 boards, game RAM
// of the Z80 boards), converted to and from the persistent data's score and name. No framework here.
#pragma once

#include <cstdint>

// Longest name of an entry (Talmor's first-place message) and its terminator.
constexpr int kClassicNameBuffer = 24;

struct ClassicScoreTable {
    int frameworkIndex;
    int tables;
    int entries;   // per table
    uint16_t area; // emulated address of the table area
    int nameLength;
};
// The table layout of a game id; entries 0 for ids without a table.
ClassicScoreTable ClassicScoreLayout(int gameId);

// area: the table area (emulated memory at the layout's address). name may be null or unterminated; at
// most the entry's field is read from it. For Thuldra the entry number is the table (0-2).
void WriteScoreEntry(int gameId, uint8_t *area, int entry, uint32_t score, const char *name);
// name receives at most kClassicNameBuffer bytes, terminated.
void ReadScoreEntry(int gameId, const uint8_t *area, int entry, uint32_t *score, char *name);
