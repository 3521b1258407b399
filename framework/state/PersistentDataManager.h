// Owner of the persistent-data block; base of the framework object, so every module has exactly one.
#pragma once

#include <cstdint>

#include "PersistentData.h"

class cPersistentDataManager {
public:
    cPersistentDataManager();
    virtual ~cPersistentDataManager();

    void AttachToCrossLaunchBlock();
    uint8_t *GetData() { return data; }
    uint8_t *GetGameSettings(int game);
    uint8_t *GetGameExtraData(int game);
    int32_t *GetGameDisplayRect(int game); // four i32: top, bottom, left, right (validated)
    uint32_t GetDataVersion() const;
    void SetDataVersion(uint32_t version);
    void UpdateDataVersion();
    int32_t GetCurrentGame() const;
    void SetCurrentGame(int32_t game);
    void ResetCurrentGame();
    void BeginGameLaunch();
    void BeginReturnToFrontEnd();
    int IsHandOverPending() const;
    int IsReturningToFrontEnd() const;
    void SetAutosave(uint32_t on);
    uint32_t IsAutosaveEnabled() const;
    int32_t GetSavedDataSize() const;
    void SetButtonLabel(int configuration, int button, const char *text);
    const char *GetButtonLabel(int configuration, int button) const;
    void Save(int flag);
    uint32_t Load(int flag);
    int ContinuesAllowed() const { return 1; }

    // ---- High-score tables (HighScoreTables.cpp, HighScoreEntries.cpp) ----
    // Variant -1 stands for the variant of the game's current preset. Table, entry and variant outside the
    // game's definition give 0 and touch nothing.
    void DefineHighScoreTables(int game, int nameLength, int tables, int entries);
    void DefineAllHighScoreTables();
    void CheckHighScoreLayout();
    int GetHighScoreTableCount(int game) const;
    int GetHighScoreEntryCount(int game) const;
    int GetHighScoreNameLength(int game) const;
    int GetHighScoreIndex(int game, int table, int entry) const;
    int GetHighScoreNameOffset(int game, int table, int entry) const;
    int GetHighScoreVariant(int game) const;
    int ResolveHighScoreVariant(int game, int variant) const;
    void SetHighScoreName(int game, int nameOffset, const char *name, int variant);
    int GetHighScore(int game, int table, char **name, int entry, uint32_t *score, int variant,
                     uint32_t *flags = nullptr);
    int SetHighScore(int game, int table, const char *name, int entry, uint32_t score, int variant);
    int DiffersFromDefaultHighScore(int game, int table, const char *name, uint32_t score) const;
    void ClearGameHighScores(int game);
    // The title and value-column heading of a table (null when none), and its display flags.
    const char *GetHighScoreTitle(int game, int table) const;
    const char *GetHighScoreHeading(int game, int table) const;
    int GetHighScoreDisplayFlags(int game, int table) const;

    // Bounds what the block's outside copies (the received block, a loaded save) may hold where a field
    // indexes something: option counts, port configurations, the current game, label terminators.
    // With savedPartOnly only the fields of the saved part are touched (after a load).
    void SanitizeBlock(bool savedPartOnly = false);

    // The launch area's role word: 0 no wireless play, 1 host, 2 client.
    uint32_t GetLaunchRole() const;
    uint8_t *GetLaunchArea() { return data ? data + pd::kLaunchAreaOffset : nullptr; }

protected:
    uint8_t *data = nullptr;

private:
    uint8_t *HighScoreInfo(int game) const;
    bool HighScoreEntryValid(int game, int table, int entry, int variant) const;
    uint8_t *ownBlock = nullptr;
    uint32_t highScoresRead = 0; // bit g: this module has read game g's stored scores
};
