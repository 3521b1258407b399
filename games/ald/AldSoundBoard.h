// ALD's sound board, replaced: it answers the program's command writes and reply reads as the board
// would, keeps the coin counters, hands over the option word, the high-score table and the steering-wheel
// steps, and plays every command byte as a sound call.
#pragma once

#include <cstdint>
#include <string>

#include "machines/t11/T11HiscoreTable.h"
#include "machines/t11/T11SoundBoardPlayer.h"

constexpr int kAldCounterCap = 25;

// The game's high-score insertion with its debug lines: the entry, each entry the rank search compares,
// the rank, and "Not on the charts" when it does not enter. log: one formatted piece at a time.
void aldHiscoreInsert(T11HiscoreTable &store, int table, const T11HiscoreEntry &entry,
                      void (*log)(const std::string &text));
constexpr int kAldDumpEntries = 30;

class mac65_ZPH : public T11SoundBoardPlayer {
public:
    // player: the module's sound-call player (null: silent); store and settings: the board's tables.
    mac65_ZPH(Sound65 *player, T11HiscoreTable &store, T11SoundBoardSettings &settings)
        : T11SoundBoardPlayer(player), store_(store), settings_(settings) {}

    void WriteCommand(uint8_t byte) override;
    uint8_t ReadReply() override;
    void ResetCounters() override;

    // The low byte of player p's last wheel step, for players 0-2 (written every frame by the inputs).
    void SetWheelStep(int player, int32_t step);

    int32_t byteCount = 0;
    int32_t subCount = 0;
    T11HiscoreEntry scoreEntry;
    uint8_t dataByte = 0;
    int32_t counters[3] = {};
    uint8_t wheelBytes[6] = {};
    int32_t dumpIndex = 0;
    void (*insertLog)(const std::string &text) = nullptr; // the logged insertion's lines

private:
    bool TakesData() const;
    void TakeData(uint8_t byte);
    uint8_t DumpByte();
    uint8_t CounterReply(int counter) const;

    T11HiscoreTable &store_;
    T11SoundBoardSettings &settings_;
    int dumpByte_ = 0;
};
