// What the T-11 games' sound-board substitutes share: the module's sound-call player behind the board's
// tick, sample loading, stop, pause and reset; the coins and credits; the counters the reset line
// clears. Each game adds its command protocol.
#pragma once

#include <cstdint>

#include "machines/t11/T11Credits.h"
#include "machines/t11/T11SoundBoard.h"

class Sound65;

class T11SoundBoardPlayer : public machine6502T11 {
public:
    // player: the module's sound-call player (null: silent).
    explicit T11SoundBoardPlayer(Sound65 *player) : player_(player) {}

    void ResetCounters() override;
    void Tick() override;
    void LoadSamples() override;
    void StopSound() override;
    void PauseSound() override;
    void ResumeSound() override;
    void ResetSound() override;

    // A coin edge from the inputs: one more credit, at most 25.
    void AddCredit() { coins.Add(); }

    T11Credits coins;
    uint32_t resetWords[3] = {}; // cleared with the credits, not used otherwise
    // Told of every command played as a call (the module's debug log); null: nobody.
    void (*callLog)(int call) = nullptr;

protected:
    // A command byte that is not a parameter sounds as the call of its number.
    void PlayCommand(uint8_t command);
    Sound65 *player_;
};
