// Reading and writing high-score entries, the built-in default tables and clearing a game's tables.
#include <cstring>

#include "framework/flow/Framework.h"

namespace {

// The factory tables: laid out and addressed like one variant's score words and names. They only tell
// an earned entry from a factory one, so any fixed contents do; ours count down from 50,000 in steps of
// 2,500 per entry (10,000 more per table) under the initials "QVL".
struct DefaultTables {
    uint32_t scores[pd::kHighScoreWordsPerVariant + 1] = {};
    uint8_t names[pd::kHighScoreNamesVariantBytes] = {};
};

const DefaultTables &defaultTables(const cPersistentDataManager &manager) {
    static DefaultTables tables;
    static bool built = false;
    if (built)
        return tables;
    for (int g = 0; g < pd::kGameCount; ++g) {
        int nameLength = manager.GetHighScoreNameLength(g);
        built = built || manager.GetHighScoreTableCount(g) > 0; // not before the layout is defined
        int entries = manager.GetHighScoreEntryCount(g);
        for (int t = 0; t < manager.GetHighScoreTableCount(g); ++t)
            for (int e = 0; e < entries; ++e) {
                int index = manager.GetHighScoreIndex(g, t, e);
                if (index <= 0 || index > pd::kHighScoreWordsPerVariant)
                    continue;
                int value = 50000 + 10000 * t - 2500 * e;
                tables.scores[index] = uint32_t(value > 0 ? value : 100);
                int offset = manager.GetHighScoreNameOffset(g, t, e);
                if (nameLength > 0 && offset + nameLength <= pd::kHighScoreNamesVariantBytes)
                    std::memcpy(tables.names + offset, "QVL", size_t(nameLength < 3 ? nameLength : 3));
            }
    }
    return tables;
}

// Compares a given name with a stored one over the name length; the stored name has no terminator when
// it fills the length, the given one ends at its NUL (the rest counts as NUL).
bool sameName(const uint8_t *stored, const char *given, int nameLength) {
    bool ended = given == nullptr;
    for (int i = 0; i < nameLength; ++i) {
        uint8_t c = 0;
        if (!ended) {
            c = uint8_t(given[i]);
            ended = c == 0;
        }
        if (stored[i] != c)
            return false;
    }
    return true;
}

} // namespace

void cPersistentDataManager::SetHighScoreName(int game, int nameOffset, const char *name, int variant) {
    int nameLength = GetHighScoreNameLength(game);
    if (!data || nameLength <= 0 || variant < 0 || variant >= pd::kHighScoreVariants || nameOffset < 0 ||
        nameOffset + nameLength > pd::kHighScoreNamesVariantBytes)
        return;
    uint8_t *target =
        data + pd::kHighScoreNamesOffset + pd::kHighScoreNamesVariantBytes * variant + nameOffset;
    bool ended = name == nullptr;
    for (int i = 0; i < nameLength; ++i) {
        uint8_t c = 0;
        if (!ended) {
            c = uint8_t(name[i]);
            ended = c == 0;
        }
        target[i] = c;
    }
}

int cPersistentDataManager::GetHighScore(int game, int table, char **name, int entry, uint32_t *score,
                                         int variant, uint32_t *flags) {
    if (GetLaunchRole() != 0) {
        // Wireless games neither show nor seed stored scores.
        if (score)
            *score = 0;
        if (name)
            *name = nullptr;
        return 0;
    }
    if (GetHighScoreEntryCount(game) == 0)
        return 0;
    int v = ResolveHighScoreVariant(game, variant);
    if (!HighScoreEntryValid(game, table, entry, v))
        return 0;
    uint32_t word = pd::ReadU32(data + pd::kHighScoreWordsOffset + pd::kHighScoreWordsVariantBytes * v +
                                4 * GetHighScoreIndex(game, table, entry));
    highScoresRead |= 1u << game;
    if (score)
        *score = word & pd::kScoreMask;
    if (flags)
        *flags = word & ~pd::kScoreMask;
    if (name)
        *name = GetHighScoreNameLength(game) == 0
                    ? nullptr
                    : reinterpret_cast<char *>(data + pd::kHighScoreNamesOffset +
                                               pd::kHighScoreNamesVariantBytes * v +
                                               GetHighScoreNameOffset(game, table, entry));
    return 1;
}

int cPersistentDataManager::SetHighScore(int game, int table, const char *name, int entry, uint32_t score,
                                         int variant) {
    if (GetHighScoreEntryCount(game) == 0)
        return 0;
    // A game module (variant -1) that leaves before it has read the stored tables holds only its factory
    // tables: writing them would lose the player's scores. Wireless games never read and always write.
    if (variant == -1 && GetLaunchRole() == 0 && game >= 0 && game < pd::kGameCount &&
        !(highScoresRead & (1u << game))) {
        if (gFramework)
            gFramework->DebugPrintf("SetHighScore: game %d has not read its stored scores; not written\n",
                                    game);
        return 0;
    }
    int v = ResolveHighScoreVariant(game, variant);
    if (!HighScoreEntryValid(game, table, entry, v))
        return 0;
    if (DiffersFromDefaultHighScore(game, table, name, score))
        score |= pd::kScoreEarnedBit;
    bool same = true;
    int nameLength = GetHighScoreNameLength(game);
    if (nameLength > 0) {
        int offset = GetHighScoreNameOffset(game, table, entry);
        same = sameName(data + pd::kHighScoreNamesOffset + pd::kHighScoreNamesVariantBytes * v + offset, name,
                        nameLength);
        SetHighScoreName(game, offset, name, v);
    }
    uint8_t *word = data + pd::kHighScoreWordsOffset + pd::kHighScoreWordsVariantBytes * v +
                    4 * GetHighScoreIndex(game, table, entry);
    uint32_t old = pd::ReadU32(word);
    if (same && (old & pd::kScoreMask) == (score & pd::kScoreMask))
        score = (score & ~pd::kScoreKeptBit) | (old & pd::kScoreKeptBit);
    pd::WriteU32(word, score);
    return 1;
}

int cPersistentDataManager::DiffersFromDefaultHighScore(int game, int table, const char *name,
                                                        uint32_t score) const {
    int entries = GetHighScoreEntryCount(game);
    if (table < 0 || table >= GetHighScoreTableCount(game))
        return 1;
    const DefaultTables &defaults = defaultTables(*this);
    int nameLength = GetHighScoreNameLength(game);
    for (int e = 0; e < entries; ++e) {
        int index = GetHighScoreIndex(game, table, e);
        if (index <= 0 || index > pd::kHighScoreWordsPerVariant || defaults.scores[index] != score)
            continue;
        int offset = GetHighScoreNameOffset(game, table, e);
        if (nameLength <= 0 || offset + nameLength > pd::kHighScoreNamesVariantBytes ||
            sameName(defaults.names + offset, name, nameLength))
            return 0;
    }
    return 1;
}

void cPersistentDataManager::ClearGameHighScores(int game) {
    if (!data || game < 0 || game >= pd::kGameCount)
        return;
    int count = GetHighScoreTableCount(game) * GetHighScoreEntryCount(game);
    int nameBytes = count * GetHighScoreNameLength(game);
    int firstIndex = GetHighScoreIndex(game, 0, 0);
    int firstName = GetHighScoreNameOffset(game, 0, 0);
    for (int v = 0; v < pd::kHighScoreVariants; ++v) {
        if (count > 0 && firstIndex + count <= pd::kHighScoreWordsPerVariant)
            std::memset(data + pd::kHighScoreWordsOffset + pd::kHighScoreWordsVariantBytes * v +
                            4 * firstIndex,
                        0, size_t(count) * 4);
        if (nameBytes > 0 && firstName + nameBytes <= pd::kHighScoreNamesVariantBytes)
            std::memset(data + pd::kHighScoreNamesOffset + pd::kHighScoreNamesVariantBytes * v + firstName, 0,
                        size_t(nameBytes));
    }
    if (game == pd::kExtraDataGame)
        std::memset(data + pd::kExtraDataOffset, 0, pd::kExtraDataSize);
}
