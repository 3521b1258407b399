/*
 * Holds the 68000 glue's per-game table and derives the T-11 table from it at compile time;
 * GlueRow looks a row up by glue id 15-25.
 */
#include "GlueConfig.h"

#include <array>

// clang-format off
constexpr GlueGameRow kGlueGameTable68[kGlueIdCount] = {
    //  archive       NVRAM delay tables entries bytes  width height layers
    {"Brisko.sr",     180,    0,    2,    15,     6,    512,  384,   1},
    {"ostra.sr",      200,  134,    4,    10,     5,    336,  240,   1},
    {"quib.sr",       100,    0,    2,    10,     5,    336,  240,   1},
    {"soll.sr",        50,  107,    1,    10,     5,    336,  240,   1},
    {"delvi.sr",      180,    0,    3,    10,     6,    512,  384,   1},
    {"ferrond.sr",    150,  241,    3,    10,     5,    336,  240,   1},
    {"tarve.sr",       50,  185,    1,    10,     5,    336,  240,   1},
    {"glari.sr",      320,    0,    1,     0,     0,    400,  256,   1},
    {"zph.sr",        180,    0,    1,    30,     6,    512,  384,   1},
    {"rivu.sr",        50,  113,    1,    10,     5,    384,  512,   1},
    {"krag.sr",        75,   55,    1,     0,     0,    336,  240,   1},
};
// clang-format on

namespace {

constexpr std::array<GlueGameRow, kGlueIdCount> t11Table() {
    std::array<GlueGameRow, kGlueIdCount> rows{};
    for (int i = 0; i < kGlueIdCount; ++i)
        rows[i] = kGlueGameTable68[i];
    // Apart from the ALD row below, the T-11 table differs only in these three-layer counts.
    rows[kGlueBrisko - kGlueFirstId].layers = 3;
    rows[kGlueDelvik - kGlueFirstId].layers = 3;
    // ALD passes 24 to the glue but has the shape of row 23 (one table of 30, no NVRAM delay).
    rows[kGlueAld - kGlueFirstId] = kGlueGameTable68[kGlueZephrin - kGlueFirstId];
    // Copying row 23 also brings its archive name; only the layer count is changed afterwards.
    rows[kGlueAld - kGlueFirstId].layers = 3;
    return rows;
}
// The constexpr function fixes the T-11 rows at compile time.
constexpr std::array<GlueGameRow, kGlueIdCount> kT11Rows = t11Table();

} // namespace

// Spelled out element by element because a plain array cannot be initialised from a std::array;
// indices 0-10 stand for ids 15-25.
const GlueGameRow kGlueGameTableT11[kGlueIdCount] = {
    kT11Rows[0], kT11Rows[1], kT11Rows[2], kT11Rows[3], kT11Rows[4],  kT11Rows[5],
    kT11Rows[6], kT11Rows[7], kT11Rows[8], kT11Rows[9], kT11Rows[10],
};

const GlueGameRow *GlueRow(const GlueConfig &config, int id) {
    // A table without rows, or an id outside 15..25, gives null; id 20 (Ferrond) gives row 5.
    if (!config.rows || id < kGlueFirstId || id >= kGlueFirstId + kGlueIdCount)
        return nullptr;
    return &config.rows[id - kGlueFirstId];
}
