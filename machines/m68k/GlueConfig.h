// What the 68000 (and T-11) module glue is told about its module: the fixed game id and name, the
// controllers, and the game table's columns per glue game id. Everything else of the glue is the same
// code in every module.
#pragma once

#include <cstdint>

#include "machines/m68k/ColorTable.h"

class CGame;
class cPersistentDataManager;

// Glue game ids; the front end numbers its games differently (front-end index 2 is Ferrond).
enum GlueGameId : int {
    kGlueBrisko = 15,
    kGlueOstrany = 16,
    kGlueQuib = 17,
    kGlueSollumbra = 18,
    kGlueDelvik = 19,
    kGlueFerrond = 20,
    kGlueTarvex = 21,
    kGlueGlarion = 22,
    kGlueZephrin = 23,
    kGlueRivulo = 24,
    kGlueKragmore = 25,
};
// The T-11 module ALD calls the glue with 24; its row of the T-11 table has ALD's shape.
constexpr int kGlueAld = 24;
constexpr int kGlueFirstId = 15;
constexpr int kGlueIdCount = 11;

struct GlueGameRow {
    const char *archive;
    int nvramBytes;
    int nvramDelay; // emulated frames before an NVRAM operation may run
    int scoreTables;
    int entriesPerTable;
    int bytesPerEntry;
    int width;
    int height;
    int layers;
};

// Where the T-11 modules' build of the glue differs: one player on the board, 8-bit layers with the
// machine's palette, pacing in fifths of a slice at every display rate, the board's own colour table and
// high-score store.
struct GlueT11Build {
    uint32_t idleClearBits; // pad-word bits the input step clears while nobody plays
    void (*buildColors)();
    void (*loadScores)(cPersistentDataManager &store);
    void (*saveScores)(cPersistentDataManager &store);
};

struct GlueConfig {
    int gameId;
    const char *name; // the Game's name, upper case
    int controllers;
    // The module's machine object (its cartridge class); null leaves gCurrentMachine as it is.
    CGame *(*cart)();
    // The table's rows for ids 15..25 (kGlueIdCount of them).
    const GlueGameRow *rows;
    // The colour words of the board's palette RAM.
    ColorFormat colorFormat = ColorFormat::Ferrond;
    // Null in the 68000 modules.
    const GlueT11Build *t11 = nullptr;
    // A module's own input step (its players, masks and writer); null: the glue's.
    void (*inputStep)(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]) = nullptr;
    // The board keeps its predecode table in the framework's volatile block (QUIB's has none).
    bool usesVolatileMemory = true;
};

// Pads a module reads: its controllers, at most the four the framework has.
constexpr int kGlueMaxPads = 4;

// The table as built into the 68000 modules.
extern const GlueGameRow kGlueGameTable68[kGlueIdCount];
// The T-11 modules' table: Brisko, DELVIK and ALD (at 24) draw three 8-bit layers.
extern const GlueGameRow kGlueGameTableT11[kGlueIdCount];

// The row of an id, or null outside 15..25.
const GlueGameRow *GlueRow(const GlueConfig &config, int id);
