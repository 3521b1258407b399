// The T-11 modules' base of the object through which the module glue reaches a game's inputs, settings
// and saved tables. The high-score operations are the same in every T-11 module and live here; the
// input operations are each module's own.
#pragma once

#include <cstdint>
#include <span>

#include "machines/t11/T11HiscoreTable.h"

class GamePropsT11 {
public:
    // outOfRangeStep: what GetHighScoreEntry answers per table for an entry beyond the layout.
    GamePropsT11(T11HiscoreTable &store, int outOfRangeStep)
        : store_(store), outOfRangeStep_(outOfRangeStep) {}
    virtual ~GamePropsT11() = default;

    virtual void Clear() {}
    virtual void LatchInputs() {}
    virtual void ClearInputs() {}
    virtual void WriteInputs() {}
    // At every machine start: the tables back to their defaults.
    virtual void ResetTablesAtStart() { ResetTables(-1); }
    virtual int SetPlayerInput(int /*player*/, uint32_t /*buttons*/, uint8_t * /*analog1*/,
                               uint8_t * /*analog2*/) {
        return 1;
    }
    virtual void ApplySettings(int /*selector*/, int /*value*/, const uint8_t * /*options*/) {}
    virtual int GetActivePlayers() { return -1; }
    virtual int IsInGame() { return 0; }

    // The saved form of the tables (6 bytes an entry, table after table).
    virtual void ResetNvram() { store_.ResetTables(-1); }
    virtual void LoadNvram(std::span<const uint8_t> image) { store_.LoadImage(image); }
    virtual void SaveNvram(std::span<uint8_t> image) { store_.SaveImage(image); }
    // Entry e of table t from an image: score and initials (terminated; name needs 4 bytes). A table
    // beyond the layout gives score -1 and -1; an entry beyond it reads nothing and gives t x step.
    virtual int GetHighScoreEntry(int entry, int table, std::span<const uint8_t> image, int32_t *score,
                                  char *name);
    virtual void GetDefaultNvram(std::span<uint8_t> image) { store_.DefaultImage(image); }
    virtual void FrameHook(int /*frame*/) {}
    virtual void Restart() {
        Clear();
        restartBytes_[0] = restartBytes_[1] = 0;
    }
    virtual void ResetTables(int table) { store_.ResetTables(table); }
    virtual int GetOptionWord() { return 0; }

    T11HiscoreTable &Store() { return store_; }

protected:
    T11HiscoreTable &store_;
    int outOfRangeStep_;
    uint8_t restartBytes_[2] = {};
};
