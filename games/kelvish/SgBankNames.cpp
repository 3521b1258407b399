/*
 * Expands per-game group lists into bank tables for games 18 to 20, where a bank's position in the
 * vector is its bank number. A group with count k yields k banks named with a, b, c and so on
 * appended, and a count of 0 yields one bank under the plain name. The short name and file name
 * are the same string, and the fighter flag becomes 1 or 0. Game 18 has a single hand-written bank
 * sized to its whole image data. The tables are built once, on the first call, and returned by
 * reference.
 */
#include "games/kelvish/SgBankNames.h"

#include <cstdio>

namespace {

struct Group {
    const char *name;
    int count; // banks with the letters a, b, ...; 0 for a single bank under the plain name
    bool fighter;
};

// clang-format off
constexpr Group kSecond[] = {
    {"misc_0", 2, false}, {"DASH_VOR", 3, true}, {"ZEO_MARN", 3, true}, {"BRODDY_VALE", 3, true},
    {"TULMEK", 3, true}, {"SERAFA_ODELINE", 3, true}, {"VORTH_BELIM", 3, true}, {"OSKRIN", 4, true},
    {"GLOVRAK_TAMSKIRN_POLMERA", 4, true}, {"VUD", 3, true}, {"TESH", 3, true}, {"TORV_MELK", 3, true},
    {"misc_1", 2, false}, {"character_misc_2", 4, false}, {"misc_2", 3, false},
    {"BG_00002", 0, false}, {"BG_00005", 0, false}, {"BG_00006", 0, false}, {"BG_00008", 0, false},
    {"BG_0000B", 0, false}, {"BG_0000C", 0, false}, {"BG_00013", 0, false}, {"BG_00019", 0, false},
    {"BG_0001D", 0, false}, {"bonus_1", 1, false}, {"fatal_1", 2, false}, {"friendship_1", 3, false},
};
constexpr Group kThird[] = {
    {"dreb", 3, true}, {"vetra", 3, true}, {"vud", 4, true}, {"velkrond", 4, true}, {"polmera", 4, true},
    {"balcorn", 4, true}, {"orvela", 5, true}, {"vantix", 5, true}, {"oskrin", 4, true}, {"dovim", 5, true},
    {"graxil", 4, true}, {"stillplayers", 0, false}, {"vorthbelim", 4, true}, {"zeomarn", 3, true},
    {"quenta", 5, true}, {"torvmelk", 2, true}, {"animatedstuff", 4, false}, {"developerportraits", 0, false},
    {"textcharsicons", 0, false}, {"skeletons", 2, false}, {"arcadepics", 0, false},
    {"animaltransformations", 5, false}, {"vsscreen_1", 6, false}, {"vsscreen_2", 5, false},
    {"textchars", 1, false}, {"backgrounds_1", 14, false},
};
// clang-format on

constexpr uint32_t kTextCharsBytes = 959456;
constexpr uint32_t kFirstImageSpace = 9257232;

// Counting kThird's groups in order puts "textcharsa" at index 85, because the groups before
// textchars add up to 85 banks.
template <size_t N> std::vector<sBankName> Build(const Group (&groups)[N]) {
    std::vector<sBankName> table;
    for (const Group &g : groups) {
        if (g.count == 0) {
            // For example, {"BG_00002", 0} yields a single bank named "BG_00002".
            table.push_back({g.name, g.name, 0, g.fighter ? 1u : 0u});
            continue;
        }
        for (int i = 0; i < g.count; ++i) {
            const std::string name = std::string(g.name) + char('a' + i);
            table.push_back({name, name, 0, g.fighter ? 1u : 0u});
        }
    }
    // Only a bank named "textcharsa" gets a known size; every other bank keeps size 0.
    for (sBankName &b : table)
        if (b.shortName == "textcharsa")
            b.size = kTextCharsBytes;
    return table;
}

struct Tables {
    std::vector<sBankName> first{{"SG1IMAGEDATA", "SG1IMAGEDATA.GFX", 0, kFirstImageSpace}};
    std::vector<sBankName> second = Build(kSecond);
    std::vector<sBankName> third = Build(kThird);
    std::vector<sBankName> none;
};

} // namespace

const std::vector<sBankName> &sgBankNames(int game) {
    static const Tables tables; // immutable, built at first use
    switch (game) {
    case 18:
        return tables.first;
    case 19:
        return tables.second;
    case 20:
        return tables.third;
    default:
        // Any other game number gets the empty table.
        return tables.none;
    }
}
