// The high-score layout of every game: descriptors, their titles and headings, and the addressing of
// score words and names inside the persistent-data block.
#include <cstring>

#include "framework/flow/Framework.h"

namespace {

// Titles and headings live in the running module. A descriptor holds a 1-based index into this table
// (0 for none), which never leaves the module: every module rebuilds the descriptors at start.
const char *const kHighScoreTexts[] = {
    "EASY STREET",
    "MIDDLE ROAD",
    "HARD WAY",
    "BARDOK",
    "VENSKA",
    "TUMBO",
    "MIL-MASTERS - 1 PLAYER",
    "MIL-MASTERS - 2 PLAYER",
    "MIL-MASTERS - 3 PLAYER",
    "MORIMMORTALS",
    "TOP AGENT",
    "COOL DUDES",
    "OVERALL SCORE",
    "MEDAL SCORE",
    "GAME BREAKERS - 1 PLAYER",
    "GAME BREAKERS - 2 PLAYER",
    "ALL-STARS - 1 PLAYER",
    "ALL-STARS - 2 PLAYER",
    "MONEY",
    "T.M.V.",
    "ALL TIME GREATEST",
    "WARRIORS",
    "VALKYRIES",
    "WIZARDS",
    "ELVES",
    "TALMOR CHAMPIONS",
    "HIGHEST SCORE",
    "BEST-PER-CRT-AVE",
    "TROUBLEMAKERS",
    "WINS",
};
// Number of texts; a descriptor's reference is valid from 1 up to this count.
constexpr int kTextCount = int(sizeof kHighScoreTexts / sizeof kHighScoreTexts[0]);

// Searches by content, one text at a time; a text not in the table gives reference 0, which reads
// back as no title or heading.
uint32_t textReference(const char *text) {
    for (int i = 0; i < kTextCount; ++i)
        if (std::strcmp(kHighScoreTexts[i], text) == 0)
            return uint32_t(i + 1);
    return 0;
}

const char *textFromReference(uint32_t reference) {
    return (reference >= 1 && reference <= uint32_t(kTextCount)) ? kHighScoreTexts[reference - 1] : nullptr;
}

// The layout checks compare against totals fixed long ago; the definitions no longer match them.
constexpr int kHardCodedNameTotal = 2399;
constexpr int kHardCodedScoreTotal = 450;

// One game's layout: table count, name bytes per entry (0 for score-only games) and entries per
// table, with up to four titles and headings. Slots past the given ones are null and are stored as
// reference 0.
struct TableDefinition {
    int tables, nameLength, entries;
    const char *titles[4];
    const char *headings[4];
};

// Indexed by game number. The order fixes where each game's scores and names are packed, because
// CheckHighScoreLayout assigns bases in this order.
const TableDefinition kDefinitions[pd::kGameCount] = {
    {3, 3, 10, {"EASY STREET", "MIDDLE ROAD", "HARD WAY"}, {}},
    {3, 0, 1, {"BARDOK", "VENSKA", "TUMBO"}, {}},
    {3, 3, 10, {"MIL-MASTERS - 1 PLAYER", "MIL-MASTERS - 2 PLAYER", "MIL-MASTERS - 3 PLAYER"}, {}},
    {1, 3, 30, {"MORIMMORTALS"}, {}},
    {1, 3, 10, {"TOP AGENT"}, {}},
    {1, 3, 10, {"COOL DUDES"}, {}},
    {1, 0, 10, {}, {}},
    {1, 0, 3, {}, {}},
    {1, 3, 40, {}, {}},
    {2, 3, 15, {"OVERALL SCORE", "MEDAL SCORE"}, {}},
    {0, 0, 0, {}, {}},
    {1, 3, 30, {}, {}},
    {4,
     8,
     10,
     {"GAME BREAKERS - 1 PLAYER", "GAME BREAKERS - 2 PLAYER", "ALL-STARS - 1 PLAYER", "ALL-STARS - 2 PLAYER"},
     {"MONEY", "MONEY", "T.M.V.", "T.M.V."}},
    {1, 3, 8, {"ALL TIME GREATEST"}, {}},
    {4, 3, 10, {"WARRIORS", "VALKYRIES", "WIZARDS", "ELVES"}, {}},
    {1, 23, 40, {"TALMOR CHAMPIONS"}, {}},
    {2, 3, 10, {"HIGHEST SCORE", "BEST-PER-CRT-AVE"}, {}},
    {1, 3, 10, {"TROUBLEMAKERS"}, {}},
    {2, 3, 15, {}, {"WINS"}},
    {1, 3, 15, {}, {"WINS"}},
    {1, 3, 15, {}, {"WINS"}},
};

} // namespace

// Each game owns a descriptor of kHighScoreInfoSize bytes inside the block. A null result, for
// missing data or an out-of-range game, makes every getter below return 0 or null.
uint8_t *cPersistentDataManager::HighScoreInfo(int game) const {
    if (!data || game < 0 || game >= pd::kGameCount)
        return nullptr;
    return data + pd::kHighScoreInfoOffset + pd::kHighScoreInfoSize * game;
}

void cPersistentDataManager::DefineHighScoreTables(int game, int nameLength, int tables, int entries) {
    uint8_t *info = HighScoreInfo(game);
    if (!info)
        return;
    pd::WriteI16(info + pd::kInfoTables, tables);
    pd::WriteI16(info + pd::kInfoNameLength, nameLength);
    pd::WriteI16(info + pd::kInfoEntries, entries);
}

// Rewrites every descriptor's counts, text references and display flags from kDefinitions. Bases
// are not set here, so CheckHighScoreLayout must run afterwards, before any entry is addressed.
void cPersistentDataManager::DefineAllHighScoreTables() {
    for (int g = 0; g < pd::kGameCount; ++g) {
        uint8_t *info = HighScoreInfo(g);
        // Without data HighScoreInfo is null for every game, so the first game already ends the
        // loop.
        if (!info)
            return;
        const TableDefinition &d = kDefinitions[g];
        DefineHighScoreTables(g, d.nameLength, d.tables, d.entries);
        for (int t = 0; t < pd::kHighScoreMaxTables; ++t) {
            pd::WriteU32(info + pd::kInfoTitles + 4 * t, d.titles[t] ? textReference(d.titles[t]) : 0);
            pd::WriteU32(info + pd::kInfoHeadings + 4 * t, d.headings[t] ? textReference(d.headings[t]) : 0);
            pd::WriteI16(info + pd::kInfoDisplayFlags + 2 * t, 0);
        }
    }
}

// Packs the games one after another, giving each the running score and name totals as its bases.
// Game 0 takes 3×10 = 30 scores and 3×3×10 = 90 name bytes at bases 0 and 0, and game 1 starts at
// 30 and 90. Game 1 stores no names, so game 2 starts at 33 and 90.
void cPersistentDataManager::CheckHighScoreLayout() {
    int scores = 0, names = 0;
    for (int g = 0; g < pd::kGameCount; ++g) {
        uint8_t *info = HighScoreInfo(g);
        if (!info)
            return;
        int tables = pd::ReadI16(info + pd::kInfoTables);
        int entries = pd::ReadI16(info + pd::kInfoEntries);
        int nameLength = pd::ReadI16(info + pd::kInfoNameLength);
        pd::WriteI16(info + pd::kInfoScoreBase, scores);
        pd::WriteI16(info + pd::kInfoNameBase, names);
        pd::WriteI16(info + pd::kInfoScoreCount, tables * entries);
        pd::WriteI16(info + pd::kInfoNameBytes, tables * nameLength * entries);
        scores += tables * entries;
        names += tables * nameLength * entries;
    }
    // The layout is written even without a framework; only the report is skipped.
    if (!gFramework)
        return;
    if (names != kHardCodedNameTotal)
        gFramework->DebugPrintf(
            "Number of Initials dont match the hard coded value,recalculate new Hard coded Vaule!\n");
    if (scores != kHardCodedScoreTotal)
        gFramework->DebugPrintf(
            "Number of Scores  dont match the hard coded value,recalculate new Hard coded Vaule!\n");
}

int cPersistentDataManager::GetHighScoreTableCount(int game) const {
    const uint8_t *info = HighScoreInfo(game);
    return info ? pd::ReadI16(info + pd::kInfoTables) : 0;
}

int cPersistentDataManager::GetHighScoreEntryCount(int game) const {
    const uint8_t *info = HighScoreInfo(game);
    return info ? pd::ReadI16(info + pd::kInfoEntries) : 0;
}

int cPersistentDataManager::GetHighScoreNameLength(int game) const {
    const uint8_t *info = HighScoreInfo(game);
    return info ? pd::ReadI16(info + pd::kInfoNameLength) : 0;
}

// Score words are 1-based within the variant, so index 0 is never an entry. With score base 30 and
// 10 entries, table 2 entry 3 is 30 + 20 + 3 + 1 = 54. Table and entry are not range-checked here;
// HighScoreEntryValid does that.
int cPersistentDataManager::GetHighScoreIndex(int game, int table, int entry) const {
    const uint8_t *info = HighScoreInfo(game);
    if (!info)
        return 0;
    return pd::ReadI16(info + pd::kInfoScoreBase) + table * pd::ReadI16(info + pd::kInfoEntries) + entry + 1;
}

// Byte offset of the entry's name in the variant's name area, also shifted by one. Name base 90,
// length 3 and 10 entries give 90 + 3 × 14 + 1 = 133 for table 1 entry 4. A game without tables
// gets 0.
int cPersistentDataManager::GetHighScoreNameOffset(int game, int table, int entry) const {
    const uint8_t *info = HighScoreInfo(game);
    if (!info || pd::ReadI16(info + pd::kInfoTables) == 0)
        return 0;
    int entries = pd::ReadI16(info + pd::kInfoEntries);
    return pd::ReadI16(info + pd::kInfoNameBase) +
           pd::ReadI16(info + pd::kInfoNameLength) * (table * entries + entry) + 1;
}

// Maps the game's options setting to a variant: 1 gives variant 0, 2 gives 1, and any other value
// or missing settings give 2.
int cPersistentDataManager::GetHighScoreVariant(int game) const {
    // GetGameSettings is reached through a const_cast because it is not a const method.
    const uint8_t *settings = const_cast<cPersistentDataManager *>(this)->GetGameSettings(game);
    if (!settings)
        return 2;
    switch (settings[pd::kSettingsOptions]) {
    case 1:
        return 0;
    case 2:
        return 1;
    default:
        return 2;
    }
}

// Variant -1 means the one chosen by the game's current settings; any other value passes through
// unchecked.
int cPersistentDataManager::ResolveHighScoreVariant(int game, int variant) const {
    return variant == -1 ? GetHighScoreVariant(game) : variant;
}

// The whole entry (score word and name) must lie inside the variant's areas; the descriptors are the
// module's own, but the arguments come from game code that may be driven by emulated memory.
bool cPersistentDataManager::HighScoreEntryValid(int game, int table, int entry, int variant) const {
    const uint8_t *info = HighScoreInfo(game);
    if (!info || variant < 0 || variant >= pd::kHighScoreVariants)
        return false;
    int tables = pd::ReadI16(info + pd::kInfoTables);
    int entries = pd::ReadI16(info + pd::kInfoEntries);
    if (table < 0 || table >= tables || entry < 0 || entry >= entries)
        return false;
    if (GetHighScoreIndex(game, table, entry) >= pd::kHighScoreWordsPerVariant)
        return false;
    int nameLength = pd::ReadI16(info + pd::kInfoNameLength);
    // Score-only games (name length 0) need no name check; a negative length is refused.
    return nameLength == 0 || (nameLength > 0 && GetHighScoreNameOffset(game, table, entry) + nameLength <=
                                                     pd::kHighScoreNamesVariantBytes);
}

// Titles and headings come back only through the module's own text table; a reference of 0, or one
// past the count, gives null.
const char *cPersistentDataManager::GetHighScoreTitle(int game, int table) const {
    const uint8_t *info = HighScoreInfo(game);
    if (!info || table < 0 || table >= pd::kHighScoreMaxTables)
        return nullptr;
    return textFromReference(pd::ReadU32(info + pd::kInfoTitles + 4 * table));
}

const char *cPersistentDataManager::GetHighScoreHeading(int game, int table) const {
    const uint8_t *info = HighScoreInfo(game);
    if (!info || table < 0 || table >= pd::kHighScoreMaxTables)
        return nullptr;
    return textFromReference(pd::ReadU32(info + pd::kInfoHeadings + 4 * table));
}

// DefineAllHighScoreTables stores the flags as 0; out-of-range tables also read as 0.
int cPersistentDataManager::GetHighScoreDisplayFlags(int game, int table) const {
    const uint8_t *info = HighScoreInfo(game);
    if (!info || table < 0 || table >= pd::kHighScoreMaxTables)
        return 0;
    return pd::ReadI16(info + pd::kInfoDisplayFlags + 2 * table);
}
