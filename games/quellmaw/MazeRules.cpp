/*
 * Turns settings and pad buttons into board values, votes on the active players, and converts
 * scores between the board's four-digit BCD entries and plain integers along with their slots in
 * the persistent data.
 */
#include "MazeRules.h"

#include <algorithm>

#include "MazeBoard.h"

int32_t mazeLivesFromSetting(uint8_t setting, int32_t lives) {
    static constexpr int32_t kLives[4] = {2, 3, 5, 7};
    return setting < 4 ? kLives[setting] : lives;
}

uint8_t mazePadPort(uint8_t port, uint32_t buttons) {
    // Opposite directions cannot both be pressed on the cabinet's stick: left and up take precedence.
    const bool left = buttons & 0x1100;
    const bool right = !left && (buttons & 0x2200);
    const bool up = buttons & 0x440;
    const bool down = !up && (buttons & 0x880);
    const bool fire = buttons & 0x40000;
    const uint8_t pressed = uint8_t((up ? 0x01 : 0) | (down ? 0x02 : 0) | (left ? 0x04 : 0) |
                                    (right ? 0x08 : 0) | (fire ? 0x20 : 0));
    // `port | 0x2F` releases every pad bit first, so only the buttons held now read as pressed.
    return uint8_t((port | 0x2F) & ~pressed);
}

int32_t mazeMostFrequent(const int32_t *readings, int count) {
    int counts[4] = {};
    for (int i = 0; i < count; ++i)
        if (readings[i] >= 0 && readings[i] < 4)
            ++counts[readings[i]];
    int32_t best = 0;
    // The strict comparison keeps the smaller value on a tie. Readings outside 0-3 are never
    // counted.
    for (int v = 1; v < 4; ++v)
        if (counts[v] > counts[best])
            best = v;
    return best;
}

void mazeWriteScore(uint8_t *entry, uint32_t score) {
    // Only four digits exist: a larger score would put non-digits into the nibbles.
    const uint32_t s = std::min(score, kMazeMaxScore) / 100;
    entry[1] = uint8_t((s / 1000 % 10) << 4 | (s / 100 % 10));
    entry[0] = uint8_t((s / 10 % 10) << 4 | (s % 10));
}

uint32_t mazeReadScore(const uint8_t *entry) {
    return (entry[0] & 15) * 100u + (entry[0] >> 4) * 1000u + (entry[1] & 15) * 10000u +
           (entry[1] >> 4) * 100000u;
}

uint16_t mazeScoreAddress(int board, int rank) {
    // For example, board 1 rank 2 gives 0xD304 + 14 = 0xD312.
    return uint16_t(kMazeScoreTable + (rank + 5 * board) * 2);
}

MazeScoreSlot mazeScoreSlot(int board, bool custom) {
    if (custom)
        return {2, 5 * board};
    return {board == 0 ? 1 : 0, 0};
}
