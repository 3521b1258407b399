// Brisko's sound board, replaced: it answers the program's command writes and reply reads as the board
// would, keeps coins and credits, reads the operator settings and the high-score tables, hands the
// rotary-joystick step to the program, and plays every command byte as a sound call.
#pragma once

#include <cstdint>
#include <random>

#include "machines/t11/T11HiscoreTable.h"
#include "machines/t11/T11SoundBoardPlayer.h"

constexpr int kBriskoDumpBytes = 220;

class mac65_Brisko : public T11SoundBoardPlayer {
public:
    // player: the module's sound-call player (null: silent); store and settings: the board's tables.
    mac65_Brisko(Sound65 *player, T11HiscoreTable &store, T11SoundBoardSettings &settings)
        : T11SoundBoardPlayer(player), store_(store), settings_(settings) {}

    void WriteCommand(uint8_t byte) override;
    uint8_t ReadReply() override;

    int32_t step = 0;
    int32_t count = 0;
    T11HiscoreEntry record;
    uint8_t parameterBytes[4] = {};
    int16_t spin = 0;                // written every frame by the inputs
    uint8_t furtherInputs[2] = {};   // 0 in Brisko
    std::minstd_rand random{0x5EED}; // the same sequence every run, so headless runs repeat

private:
    bool TakesParameters() const;
    void TakeParameter(uint8_t byte);
    uint8_t DumpByte(int position) const;
    bool TuneStreaming() const;

    T11HiscoreTable &store_;
    T11SoundBoardSettings &settings_;
    int dumpPosition_ = 0;
    int16_t latchedSpin_ = 0;
    uint8_t latchedFurther_[2] = {};
};
