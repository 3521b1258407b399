/*
 * Turns framework button presses into the board's two input words through per-game tables built at
 * compile time. It also reads and writes each game's CMOS settings and high-score bytes at
 * per-game offsets, and recomputes the checksums those blocks carry. Game numbers 1 to 3 index
 * every per-game table, and any other number gives null. The CMOS helpers touch one byte at every
 * second offset, so the layout passed in must belong to the game whose CMOS image is passed. Score
 * writes do not update the table checksum, so kelvishStoreTableChecksum has to run after the last
 * score write.
 */
#include "games/kelvish/KelvishRules.h"

#include <cstdlib>

namespace {

// Picks which of a player's two words a row's bits go into: kA fills bits[p][0] (word a), kB fills
// bits[p][1] (word b).
constexpr uint32_t kA = 0, kB = 1;

// No row gives bits to player 2, so that column of every record stays zero.
struct Row {
    uint32_t button;
    uint32_t word0, bits0, word1, bits1;
};

// Per framework button: player 0's word and bits, player 1's word and bits.
// clang-format off
constexpr Row kFirst[] = {
    {0x10, kA, 0x40000, kA, 0x200000}, {0x40, kA, 0x1, kA, 0x100}, {0x80, kA, 0x2, kA, 0x200},
    {0x100, kA, 0x4, kA, 0x400}, {0x200, kA, 0x8, kA, 0x800}, {0x40000, kA, 0x10000000, kA, 0x2000000},
    {0x80000, kA, 0x20000000, kA, 0x4000000}, {0x100000, kA, 0x40, kA, 0x4000}, {0x200000, kA, 0x10, kA, 0x1000},
    {0x400000, kA, 0x20, kA, 0x2000}, {0x800000, kA, 0x20, kA, 0x2000}, {0x1000000, kA, 0x20, kA, 0x2000},
    {0x2000000, kA, 0x20, kA, 0x2000}, {0x400, kA, 0x1, kA, 0x100}, {0x800, kA, 0x2, kA, 0x200},
    {0x1000, kA, 0x4, kA, 0x400}, {0x2000, kA, 0x8, kA, 0x800},
};
// Differs from kFirst only for buttons 0x40000 and 0x80000. Here they set word B bits (0x1 and 0x2
// for player 0, 0x10 and 0x20 for player 1) instead of word A bits.
constexpr Row kSecond[] = {
    {0x10, kA, 0x40000, kA, 0x200000}, {0x40, kA, 0x1, kA, 0x100}, {0x80, kA, 0x2, kA, 0x200},
    {0x100, kA, 0x4, kA, 0x400}, {0x200, kA, 0x8, kA, 0x800}, {0x40000, kB, 0x1, kB, 0x10},
    {0x80000, kB, 0x2, kB, 0x20}, {0x100000, kA, 0x40, kA, 0x4000}, {0x200000, kA, 0x10, kA, 0x1000},
    {0x400000, kA, 0x20, kA, 0x2000}, {0x800000, kA, 0x20, kA, 0x2000}, {0x1000000, kA, 0x20, kA, 0x2000},
    {0x2000000, kA, 0x20, kA, 0x2000}, {0x400, kA, 0x1, kA, 0x100}, {0x800, kA, 0x2, kA, 0x200},
    {0x1000, kA, 0x4, kA, 0x400}, {0x2000, kA, 0x8, kA, 0x800},
};
constexpr Row kThird[] = {
    {0x10, kB, 0x4, kB, 0x20}, {0x40, kA, 0x1, kA, 0x100}, {0x80, kA, 0x2, kA, 0x200},
    {0x100, kA, 0x4, kA, 0x400}, {0x200, kA, 0x8, kA, 0x800}, {0x40000, kA, 0x10000, kA, 0x100000},
    {0x80000, kA, 0x20000, kA, 0x200000}, {0x100000, kA, 0x40, kA, 0x4000}, {0x200000, kA, 0x10, kA, 0x1000},
    {0x400000, kA, 0x40000, kA, 0x400000}, {0x800000, kA, 0x20, kA, 0x2000}, {0x1000000, kA, 0x40000, kA, 0x400000},
    {0x2000000, kA, 0x20, kA, 0x2000}, {0x400, kA, 0x1, kA, 0x100}, {0x800, kA, 0x2, kA, 0x200},
    {0x1000, kA, 0x4, kA, 0x400}, {0x2000, kA, 0x8, kA, 0x800},
};
// clang-format on

template <size_t N> struct Map {
    // N + 1 value-initialised records leave a final all-zero record, and its button 0 ends the
    // walk in kelvishInputWords.
    KelvishInputRecord records[N + 1] = {};
    // A row writes only the one word it names for each player; the other word and the zero field
    // stay 0.
    constexpr explicit Map(const Row (&rows)[N]) {
        for (size_t i = 0; i < N; ++i) {
            records[i].button = rows[i].button;
            records[i].bits[0][rows[i].word0] = rows[i].bits0;
            records[i].bits[1][rows[i].word1] = rows[i].bits1;
        }
    }
};

// For example, kFirstMap.records[5] is button 0x40000, with bits[0][0] = 0x10000000 and bits[1][0]
// = 0x2000000.
constexpr Map kFirstMap(kFirst);
constexpr Map kSecondMap(kSecond);
constexpr Map kThirdMap(kThird);

// In the first layout, 168 settings bytes run from 0x5800 to 0x5800 + 2*167 = 0x594E, just below
// the checksum bytes at 0x5950 and 0x5952. The difficulty byte at 0x5876 lies inside that range,
// so the checksum covers it.
constexpr KelvishCmosLayout kLayouts[3] = {
    {0x5800, 168, 0x5876, 0x5950, 0x5952, 0x7000, 0x710E, 0x7110, true},
    {0x1000, 168, 0x1076, 0x1150, 0x1152, 0x1800, 0x190E, 0x1910, false},
    {0x1000, 176, 0x1076, 0x1160, 0x1162, 0x1800, 0x190E, 0x1910, false},
};

// The field order is gameState, player1, player2, position1, position2.
constexpr KelvishStateWords kStates[3] = {
    {0, 0x0104CF20, 0x0104D200, 0, 0},
    {0x010601D0, 0x010601F0, 0x01060DC0, 0x01061CC0, 0x0105D090},
    {0x01060960, 0x01060980, 0x01061530, 0, 0},
};

// Each entry spans 9 CMOS bytes at every second offset, which is 18 offsets. For example, table
// 0x7000, entry 2, field 3 gives 0x7000 + 36 + 6 = 0x702A.
uint32_t EntryOffset(const KelvishCmosLayout &layout, int entry, int field) {
    return layout.table + uint32_t(entry) * 2 * kKelvishEntryBytes + 2 * uint32_t(field);
}

} // namespace

const KelvishInputRecord *kelvishInputMap(int game) {
    switch (game) {
    case 1:
        return kFirstMap.records;
    case 2:
        return kSecondMap.records;
    case 3:
        return kThirdMap.records;
    default:
        return nullptr;
    }
}

KelvishInputWords kelvishInputWords(const KelvishInputRecord *map,
                                    const std::function<bool(int player, uint32_t button)> &down) {
    KelvishInputWords words;
    // A null map gives zero words. Each row asks about players 0 to 2, and all matching bits are
    // OR'd together.
    for (const KelvishInputRecord *r = map; r && r->button != 0; ++r)
        for (int player = 0; player < 3; ++player)
            if (r->button == 0xFFFFFFFF || down(player, r->button)) {
                words.a |= r->bits[player][0];
                words.b |= r->bits[player][1];
            }
    return words;
}

const KelvishCmosLayout *kelvishCmosLayout(int game) {
    // For example, game 2 gives &kLayouts[1].
    return game >= 1 && game <= 3 ? &kLayouts[game - 1] : nullptr;
}

uint16_t kelvishSettingsChecksum(const KelvishCmosLayout &layout, const uint8_t *cmos) {
    uint16_t sum = 0;
    // The sum wraps at 16 bits and is returned complemented.
    for (uint32_t i = 0; i < layout.settingsBytes; ++i)
        sum = uint16_t(sum + cmos[layout.settings + 2 * i]);
    return uint16_t(~sum);
}

void kelvishApplyDifficulty(const KelvishCmosLayout &layout, uint8_t *cmos, int difficulty) {
    // The stored value is difficulty plus one. It is written before the checksum is computed,
    // because its offset lies inside the summed block; the checksum is then stored high byte
    // first.
    cmos[layout.difficulty] = uint8_t(difficulty + 1);
    const uint16_t checksum = kelvishSettingsChecksum(layout, cmos);
    cmos[layout.checksumHigh] = uint8_t(checksum >> 8);
    cmos[layout.checksumLow] = uint8_t(checksum);
}

void kelvishWriteScore(const KelvishCmosLayout &layout, uint8_t *cmos, int entry, const KelvishScore &score) {
    // An entry outside 0 to 14 writes nothing.
    if (entry < 0 || entry >= kKelvishScoreEntries)
        return;
    for (int i = 0; i < 3; ++i)
        cmos[EntryOffset(layout, entry, i)] = uint8_t(score.initials[i] - 'A');
    // The value is stored little-endian in fields 3 and 4, keeping only its low 16 bits. For
    // example, 70000 (0x11170) is stored as 0x70, 0x11 and reads back as 4464.
    cmos[EntryOffset(layout, entry, 3)] = uint8_t(score.value);
    cmos[EntryOffset(layout, entry, 4)] = uint8_t(score.value >> 8);
    // Fields 5 to 8 hold a little-endian 32-bit value, and only in layouts with secondValue set.
    if (layout.secondValue)
        for (int i = 0; i < 4; ++i)
            cmos[EntryOffset(layout, entry, 5 + i)] = uint8_t(score.second >> (8 * i));
}

KelvishScore kelvishReadScore(const KelvishCmosLayout &layout, const uint8_t *cmos, int entry) {
    KelvishScore score;
    // An out-of-range entry returns the default score: empty initials and zero values.
    if (entry < 0 || entry >= kKelvishScoreEntries)
        return score;
    for (int i = 0; i < 3; ++i)
        score.initials[i] = char(cmos[EntryOffset(layout, entry, i)] + 'A');
    score.value = cmos[EntryOffset(layout, entry, 3)] | uint32_t(cmos[EntryOffset(layout, entry, 4)]) << 8;
    if (layout.secondValue)
        for (int i = 0; i < 4; ++i)
            score.second |= uint32_t(cmos[EntryOffset(layout, entry, 5 + i)]) << (8 * i);
    return score;
}

void kelvishStoreTableChecksum(const KelvishCmosLayout &layout, uint8_t *cmos) {
    uint16_t sum = 0;
    // Sums 135 bytes from the table start without complementing the result. In the first layout
    // the last byte summed is at 0x710C, just below the low checksum byte at 0x710E. Unlike the
    // settings checksum, this one is stored low byte first.
    for (int i = 0; i < kKelvishScoreEntries * kKelvishEntryBytes; ++i)
        sum = uint16_t(sum + cmos[layout.table + 2 * uint32_t(i)]);
    cmos[layout.tableChecksumLow] = uint8_t(sum);
    cmos[layout.tableChecksumHigh] = uint8_t(sum >> 8);
}

uint16_t kelvishDipWord(int game, const uint8_t *settings) {
    struct Option {
        int byte;
        uint16_t bit;
    };
    static constexpr Option kFirstOptions[] = {{4, 0x0020}, {6, 0x0040}, {5, 0x0080}};
    static constexpr Option kSecondOptions[] = {{6, 0x4000}, {4, 0x2000}, {5, 0x8000}};
    static constexpr Option kThirdOptions[] = {{5, 0x4000}, {4, 0x8000}};
    // The base word is 0x7000 for game 1 and 0x0270 otherwise. It is returned unchanged when
    // settings is null or the game is outside 1 to 3.
    uint16_t word = game == 1 ? 0x7000 : 0x0270;
    if (!settings || game < 1 || game > 3)
        return word;
    // For example, game 1 with settings[4] == 0, settings[6] != 0 and settings[5] == 0 gives
    // 0x7000 | 0x20 | 0x80 = 0x70A0.
    auto apply = [&](const auto &options) {
        for (const Option &o : options)
            if (settings[o.byte] == 0)
                word |= o.bit; // an option switched off sets its switch
    };
    if (game == 1)
        apply(kFirstOptions);
    else if (game == 2)
        apply(kSecondOptions);
    else
        apply(kThirdOptions);
    return word;
}

const KelvishStateWords *kelvishStateWords(int game) {
    return game >= 1 && game <= 3 ? &kStates[game - 1] : nullptr;
}

uint32_t kelvishSecondContinuePlayers(uint16_t position1, uint16_t position2, uint16_t player1,
                                      uint16_t player2, uint32_t mask) {
    // Positions are compared as signed 16-bit values. For example, 0xFFF0 is -16, and with 40 the
    // gap is 56, which is not over 63, so the player states are counted. A gap over 63 returns the
    // mask alone.
    if (std::abs(int(int16_t(position1)) - int(int16_t(position2))) > 63)
        return mask;
    // Bit 0 is set when player1's state is 1, and bit 1 when player2's state is 1.
    return (player1 == 1 ? 1u : 0u) | (player2 == 1 ? 2u : 0u) | mask;
}
