// The three fighting games' rules, without the framework: controller buttons to the board's input words,
// front-end settings to the DIP-switch word and the CMOS settings block, the CMOS high-score table, and the
// game-state words that say who is playing.
#pragma once

#include <cstdint>
#include <functional>

// One row of a game's input map: a framework button and the input-word bits it sets per player (word A,
// word B); a table ends with button 0. Button 0xFFFFFFFF stands for always.
struct KelvishInputRecord {
    uint32_t button;
    uint32_t zero;
    uint32_t bits[3][2];
};

struct KelvishInputWords {
    uint32_t a = 0;
    uint32_t b = 0;
};

// The map of game 1, 2 or 3; null for others.
const KelvishInputRecord *kelvishInputMap(int game);
// The words the pressed buttons make (before the board inverts them).
KelvishInputWords kelvishInputWords(const KelvishInputRecord *map,
                                    const std::function<bool(int player, uint32_t button)> &down);

// Where a game keeps its settings and scores in the CMOS page (byte offsets; one CMOS byte every two).
struct KelvishCmosLayout {
    uint32_t settings, settingsBytes, difficulty, checksumHigh, checksumLow;
    uint32_t table, tableChecksumLow, tableChecksumHigh;
    bool secondValue; // the first game keeps a second, 32-bit value per entry
};
constexpr int kKelvishScoreEntries = 15;
constexpr int kKelvishEntryBytes = 9;
const KelvishCmosLayout *kelvishCmosLayout(int game);

// Difficulty + 1 into the settings block, then the block's checksum.
void kelvishApplyDifficulty(const KelvishCmosLayout &layout, uint8_t *cmos, int difficulty);
uint16_t kelvishSettingsChecksum(const KelvishCmosLayout &layout, const uint8_t *cmos);

struct KelvishScore {
    char initials[4] = {};
    uint32_t value = 0;  // 16 bits in the table
    uint32_t second = 0; // first game only
};
void kelvishWriteScore(const KelvishCmosLayout &layout, uint8_t *cmos, int entry, const KelvishScore &score);
KelvishScore kelvishReadScore(const KelvishCmosLayout &layout, const uint8_t *cmos, int entry);
void kelvishStoreTableChecksum(const KelvishCmosLayout &layout, uint8_t *cmos);

// The DIP-switch word of a game from its settings record (bytes 3 on); null settings give the base word.
uint16_t kelvishDipWord(int game, const uint8_t *settings);

// Game-state words of the programs (16-bit, TMS bit addresses).
struct KelvishStateWords {
    uint32_t gameState, player1, player2, position1, position2; // 0 where a game has none
};
const KelvishStateWords *kelvishStateWords(int game);
// A player is in the game in states 1, 3 and 4.
inline bool kelvishPlayerIn(uint16_t state) {
    return state == 1 || state == 3 || state == 4;
}
// Second game: players continuing, from the two (signed) position words, the player states and the continue
// mask.
uint32_t kelvishSecondContinuePlayers(uint16_t position1, uint16_t position2, uint16_t player1,
                                      uint16_t player2, uint32_t mask);
