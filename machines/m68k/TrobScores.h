// High scores between the game's NVRAM image and the persistent tables: the entry formats, the two name
// codecs and the transfer the glue runs for the first driver's game.
#pragma once

#include <cstdint>

#include "machines/m68k/Base40Name.h"

class cPersistentDataManager;

// Front-end game index of Ferrond (its persistent tables).
constexpr int kFerrondFrontEndIndex = 2;
constexpr int kRivuloFrontEndIndex = 5;

// The games whose scores the glue moves to the persistent tables: where they go, how many tables, and
// the unit update at which the stored ones are loaded into the game.
struct TrobScoreTransfer {
    int frontEndIndex;
    int tables;
    int loadUpdate;
};
// Null for a game whose scores stay in the game.
const TrobScoreTransfer *TrobGlueScoreTransfer(int id);

// Three characters in one big-endian word (base 40), by default of space, A-Z, 0-9, '.', ',' and '!';
// a game with other characters passes its own 40-character alphabet. Every character is taken modulo 40.
void TrobGlueDecodeName40(const uint8_t bytes[2], char name[4], const char *alphabet = kBase40Punctuation);
void TrobGlueEncodeName40(const char *name, uint8_t bytes[2], const char *alphabet = kBase40Punctuation);
// Three characters of space, A-Z and 0-4 in 5-bit fields of a little-endian word (first in bits 10-14).
void TrobGlueDecodeName32(const uint8_t bytes[2], char name[4]);
void TrobGlueEncodeName32(const char *name, uint8_t bytes[2]);

// Entry i of table t of the glue's NVRAM image; outside the game's layout the score is 0, the name
// untouched, and a set writes nothing. nameLength: 2 base-40, 0-3 raw bytes (game id 20: always 5-bit).
void TrobGlueGetHighScore(int id, int entry, int table, uint32_t *score, char *name, int nameLength);
void TrobGlueSetHighScore(int id, int entry, int table, uint32_t score, const char *name, int nameLength);

// The transfer against a persistent-data owner (the framework in the module).
void TrobGlueLoadHighScoresFrom(int id, cPersistentDataManager &store);
void TrobGlueSaveHighScoresTo(int id, cPersistentDataManager &store);
