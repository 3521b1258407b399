// Brisko's sound-call player: the sample table, and the skateboard sound, which follows the skater's
// rolling speed (sixteen looping levels), jumps, spins, landings, grinds and bails.
#pragma once

#include <cstdint>
#include <random>

#include "framework/sound/SoundCall.h"
#include "machines/t11/T11SoundTable.h"

// Channels of the skateboard sound.
constexpr int kBriskoRollingLoops = 185; // 185-200: one loop per level 0-15
constexpr int kBriskoMidAir = 201;
constexpr int kBriskoMidSpin = 202;
constexpr int kBriskoJump = 203;
constexpr int kBriskoLanding = 204;     // 204-208 by speed class
constexpr int kBriskoSpinLanding = 209; // 209-213
constexpr int kBriskoGrind = 214;       // 214-218
constexpr int kBriskoBail = 219;
constexpr int kBriskoRandomBail = 221;
constexpr int kBriskoLastSkateChannel = 225;

// Skate levels beyond the sixteen rolling ones: trick states.
enum BriskoSkateState : int32_t {
    kSkateNone = -1,
    kSkateJump = 100,
    kSkateLanding = 101,
    kSkateSpinJump = 102,
    kSkateSpinLanding = 103,
    kSkateGrind = 104,
    kSkateGrindEnd = 105,
};

class SoundBrisko : public Sound65 {
public:
    SoundBrisko();

    void PlaySound(int n, const sSoundListEntry *entry, int type) override;
    const char *GetSampleFolder() override { return ""; }
    void LoadSoundTable() override;

    void SetSkateLevel(int n);
    const T11SoundTable &Table() const { return table_; }

    int32_t skateLevel = kSkateNone;
    int32_t lastLevel = kSkateNone;
    bool enabled = false;
    std::minstd_rand random{0xB12}; // random bails, the same every run

protected:
    enum class ChannelAction { PlayOnce, Loop, Stop, StopAndClose };
    // What the skateboard sound does to a channel.
    virtual void Act(ChannelAction action, int channel);

private:
    void StopSkateChannels();

    T11SoundTable table_;
};
