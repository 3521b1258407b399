// The T-11 modules' base of the object through which the module glue reaches a game's inputs, settings
// and saved tables. The high-score operations are the same in every T-11 module and live here; the
// input operations are each module's own. The operations keep the glue's GameProps signatures.
#pragma once

#include <cstdint>
#include <vector>

#include "machines/t11/T11HiscoreTable.h"

class GamePropsT11 {
public:
    // outOfRangeStep: what GetHighScoreEntry answers per table for an entry beyond the layout.
    GamePropsT11(T11HiscoreTable &store, int outOfRangeStep)
        : store_(store), outOfRangeStep_(outOfRangeStep) {}
    virtual ~GamePropsT11() = default;

    virtual void ResetHook() {}
    virtual void LatchInputs() {}
    virtual void ClearInputs() {}
    virtual void WriteInputs() {}
    // At every machine start: the tables back to their defaults.
    virtual void ResetTablesAtStart() { ResetTables(-1); }
    virtual void SetPlayerInput(int /*player*/, uint32_t /*word*/, const int16_t * /*x*/,
                                const int16_t * /*y*/) {}
    virtual void ApplySettings(int /*selector*/, int /*value*/, int /*zero*/, const uint8_t * /*options*/,
                               int /*zero2*/) {}
    virtual int GetActivePlayers() { return -1; }
    virtual int IsInGame() { return 0; }

    // The saved form of the tables (6 bytes an entry, table after table); length in bytes.
    virtual void ResetNvram() { store_.ResetTables(-1); }
    virtual void LoadNvram(const uint8_t *image, int length);
    virtual void SaveNvram(uint8_t *image, int length);
    // Entry e of table t from an image of the layout's size: score and initials (terminated; name holds
    // 4 bytes). A table beyond the layout gives score -1 and -1; an entry beyond it reads nothing and
    // gives t x step.
    virtual int GetHighScoreEntry(int entry, int table, const uint8_t *image, int32_t *score, char *name);
    virtual const uint8_t *GetDefaultNvram();
    virtual void FrameHook(int /*frame*/) {}
    virtual void Restart() {
        ResetHook();
        restartBytes_[0] = restartBytes_[1] = 0;
    }
    virtual void ResetTables(int table) { store_.ResetTables(table); }
    virtual uint16_t GetOptionWord() { return 0; }

    T11HiscoreTable &Store() { return store_; }

protected:
    T11HiscoreTable &store_;
    int outOfRangeStep_;
    uint8_t restartBytes_[2] = {};
    std::vector<uint8_t> defaultImage_;
};
