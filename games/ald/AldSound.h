// ALD's sound-call player: the sample table under "Sound\ZPH\" and three engine voices, one per car,
// each a looping engine sample on its own call whose frequency the voice sets.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "framework/sound/SoundCall.h"
#include "games/ald/AldEngineVoice.h"
#include "machines/t11/T11SoundTable.h"

// The call types the engine voices add (the parameter is the voice).
constexpr int kAldEngineStart = 41;
constexpr int kAldEngineAccelerate = 42;
constexpr int kAldEngineDecelerate = 43;
constexpr int kAldEngineStop = 44;
constexpr int kAldEngineRestart = 45;
constexpr int kAldEngineDrop = 46;
// Calls of the voices' channels and of the sounds a restart and a drop play.
constexpr int kAldEngineCall = 250;
constexpr int kAldRestartSample = 240;
constexpr int kAldDropSample = 243;
constexpr int kAldVoices = 3;

class SoundZPH : public Sound65, public AldVoiceOutput {
public:
    SoundZPH();

    void Update() override;
    void PlaySound(int n, const sSoundListEntry *entry, int type) override;
    const char *GetSampleFolder() override { return "Sound\\ZPH\\"; }
    void LoadSoundTable() override;
    void Reset() override;

    void SetEngineFrequency(int call, int hz) override;
    const T11SoundTable &Table() const { return table_; }

    std::array<AldEngineVoice, kAldVoices> voices;
    std::minstd_rand random{0xA1D}; // restart variants, the same every run
    // Told of every engine frequency that differs from the voice's last (the module's debug log).
    void (*frequencyLog)(int call, int hz) = nullptr;

private:
    T11SoundTable table_;
    std::array<int, kAldVoices> lastFrequency_{};
};
