// The maze module's rules that do not need the framework: settings to board values, pad buttons to port
// bits, the active-player vote, and the board's BCD high-score entries with their places in the
// persistent data.
#pragma once

#include <cstdint>

// Lives from settings byte 3 (0..3 -> 2, 3, 5, 7); any other value leaves `lives` as it was.
int32_t mazeLivesFromSetting(uint8_t setting, int32_t lives);

// Port bits of one pad (active low, as the board reads them): bit 0 up, 1 down, 2 left, 3 right, 5 fire.
// `port` is the current value of the port; bits 4, 6 and 7 are kept.
uint8_t mazePadPort(uint8_t port, uint32_t buttons);

// The value 0..3 that occurs most often among the readings; the smaller one on a tie.
int32_t mazeMostFrequent(const int32_t *readings, int count);

// Highest score the four BCD digits can hold.
constexpr uint32_t kMazeMaxScore = 999900;
// Writes score / 100 as four BCD digits: +1 hundred-thousands and ten-thousands, +0 thousands and hundreds.
// Larger scores are stored as 999,900.
void mazeWriteScore(uint8_t *entry, uint32_t score);
uint32_t mazeReadScore(const uint8_t *entry);
// Board RAM address of a rank (0-4) of a board (0-1).
uint16_t mazeScoreAddress(int board, int rank);

// Where a board's ranks live in the persistent data: variant and first entry of table 0.
struct MazeScoreSlot {
    int32_t variant;
    int32_t firstEntry;
};
// custom = settings byte 2 is 0.
MazeScoreSlot mazeScoreSlot(int board, bool custom);
