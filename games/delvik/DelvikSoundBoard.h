// DELVIK's sound board, replaced: its command protocol over the shared credits and the three-table
// high-score store; every command byte that is not a parameter is played as a sound call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "machines/t11/T11HiscoreTable.h"
#include "machines/t11/T11SoundBoardPlayer.h"

constexpr int kDelvikDumpBytes = 180;

class mac65_delvi : public T11SoundBoardPlayer {
public:
    mac65_delvi(Sound65 *player, T11HiscoreTable &store, T11SoundBoardSettings &settings)
        : T11SoundBoardPlayer(player), store_(store), settings_(settings) {}

    void WriteCommand(uint8_t byte) override;
    uint8_t ReadReply() override;

    int32_t step = 0;
    int32_t count = 0;
    int32_t scoreTable = 0;
    T11HiscoreEntry record;
    uint8_t keptBytes[3] = {}; // parameters of commands 12 (two) and 16 or 19 (one); not used
    std::function<void(const std::string &)> log;

private:
    bool TakesParameters() const;
    void TakeParameter(uint8_t byte);
    uint8_t DumpByte(int position) const;

    T11HiscoreTable &store_;
    T11SoundBoardSettings &settings_;
    int dumpPosition_ = 0;
};
