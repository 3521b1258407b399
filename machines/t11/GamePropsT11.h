// The T-11 modules' base of the object through which the module glue reaches a game's inputs, settings
// and saved tables. The high-score operations are the same in every T-11 module and live here; the
// input operations are each module's own.
#pragma once

#include <cstdint>
#include <vector>

#include "machines/m68k/GameProps.h"
#include "machines/t11/T11HiscoreTable.h"

class GamePropsT11 : public GameProps {
public:
    // outOfRangeStep: what GetHighScoreEntry answers per table for an entry beyond the layout.
    GamePropsT11(T11HiscoreTable &store, int outOfRangeStep)
        : store_(store), outOfRangeStep_(outOfRangeStep) {}

    // At every machine start: the tables back to their defaults.
    virtual void ResetTablesAtStart() { ResetTables(-1); }
    int GetActivePlayers() override { return -1; }

    // The saved form of the tables (6 bytes an entry, table after table); length in bytes.
    void ResetNvram() override { store_.ResetTables(-1); }
    void LoadNvram(const uint8_t *image, int length) override;
    void SaveNvram(uint8_t *image, int length) override;
    // Entry e of table t from an image of the layout's size: score and initials (terminated; name holds
    // 4 bytes). A table beyond the layout gives score -1 and -1; an entry beyond it reads nothing and
    // gives t x step.
    int GetHighScoreEntry(int entry, int table, const uint8_t *image, int32_t *score, char *name) override;
    const uint8_t *GetDefaultNvram() override;
    void Restart() override {
        ResetHook();
        restartBytes_[0] = restartBytes_[1] = 0;
    }
    virtual void ResetTables(int table) { store_.ResetTables(table); }

    T11HiscoreTable &Store() { return store_; }

protected:
    T11HiscoreTable &store_;
    int outOfRangeStep_;
    uint8_t restartBytes_[2] = {};
    std::vector<uint8_t> defaultImage_;
};
