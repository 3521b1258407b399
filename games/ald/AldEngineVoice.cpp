// The engine voices' speed model.
#include "games/ald/AldEngineVoice.h"

#include <cstddef>

namespace {
// Builds the slowdown steps: -30 for indices 0 to 9, then -22 falling by one per index down to -59
// at index 47.
constexpr std::array<int8_t, 48> MakeDecelerate() {
    std::array<int8_t, 48> t{};
    for (int i = 0; i < 48; ++i)
        t[std::size_t(i)] = static_cast<int8_t>(i < 10 ? -30 : -22 - (i - 10));
    return t;
}
} // namespace

// Speed-up steps indexed by speed. They shrink to 0 from index 53, so acceleration stops adding
// there.
const std::array<int8_t, 56> kAldAccelerate = {52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39,
                                               38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 24, 20, 16,
                                               12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  3,  2,  2,  2,
                                               2,  2,  2,  1,  1,  1,  1,  1,  1,  1,  1,  0,  0,  0};
const std::array<int8_t, 48> kAldDecelerate = MakeDecelerate();
// Indexed by the variant's low three bits.
const std::array<int8_t, 8> kAldPitchOffsets = {22, 23, 23, 24, 24, 25, 25, 23};

// countdown and call are left as they are.
void AldEngineVoice::Reset() {
    pitch = 0;
    rate = 16;
    pending = kNone;
    gear = 0;
    variant = 0;
    mode = kNormal;
}

int AldEngineVoice::Step(const int8_t *table, int size, int index) {
    // An index outside the table is counted in tableFaults and gives a step of 0.
    if (index < 0 || index >= size) {
        ++tableFaults;
        return 0;
    }
    return table[index];
}

int AldEngineVoice::Frequency(int speed, int variant) {
    // Speed 10 with variant 0 gives n = 32 and (32 · 11025 + 220500) / 20 = 28665.
    const int n = speed + kAldPitchOffsets[std::size_t(variant & 7)];
    return (n * 11025 + 220500) / 20;
}

void AldEngineVoice::SetPitch(AldVoiceOutput &out) {
    out.SetEngineFrequency(call, Frequency(Speed(), variant));
    countdown = kAldVoiceReload;
}

void AldEngineVoice::GearLogic(AldVoiceOutput &out) {
    pending = kNone;
    // Gear 0 shifts up above speed 25. Gear 1 drops below 14 and shifts up above 19. Gear 2 clamps
    // speed at 35 and drops to 0 below 12.
    switch (gear) {
    case 0:
        if (Speed() < 0) {
            SetSpeed(0);
        } else if (Speed() > 25) {
            AddStep(Step(kAldDecelerate.data(), int(kAldDecelerate.size()), Speed()));
            SetPitch(out);
            pitch = 14 << 8;
            gear = 1;
        }
        break;
    case 1:
        if (Speed() < 14) {
            gear = 0;
        } else if (Speed() > 19) {
            rate = 20;
            AddStep(Step(kAldDecelerate.data(), int(kAldDecelerate.size()), Speed()));
            SetPitch(out);
            pitch = 12 << 8;
            gear = 2;
        }
        break;
    case 2:
        if (Speed() >= 36)
            SetSpeed(35);
        else if (Speed() < 12)
            gear = 0;
        break;
    default:
        break;
    }
    // Every pass ends by sending a frequency and reloading the countdown.
    SetPitch(out);
}

void AldEngineVoice::Accelerate(AldVoiceOutput &out) {
    if (gear == 2) {
        rate = 6;
        // Top gear reads the table from kAldTopGearOffset on, with the size shortened to match, so
        // the bound check still holds.
        AddStep(Step(kAldAccelerate.data() + kAldTopGearOffset,
                     int(kAldAccelerate.size()) - kAldTopGearOffset, Speed()));
    } else {
        rate = gear == 0 ? 24 : 12;
        AddStep(Step(kAldAccelerate.data(), int(kAldAccelerate.size()), Speed()));
    }
    GearLogic(out);
}

void AldEngineVoice::Decelerate(AldVoiceOutput &out) {
    rate = gear == 0 ? 22 : 16;
    AddStep(Step(kAldDecelerate.data(), int(kAldDecelerate.size()), Speed()));
    GearLogic(out);
}

void AldEngineVoice::Tick(AldVoiceOutput &out, int random3) {
    // A rate of 0 counts down by 1, so the countdown still reaches zero.
    const int by = rate == 0 ? 1 : rate;
    if (countdown > 0)
        countdown -= by;
    if (countdown < 0)
        countdown = 0;
    // Nothing happens until the countdown reaches zero. Restart and drop then come before any
    // pending action.
    if (countdown != 0)
        return;
    if (mode == kRestart) {
        gear = 1;
        mode = kNormal;
        variant = static_cast<uint8_t>(random3 & 7);
        GearLogic(out);
        return;
    }
    if (mode == kDrop) {
        mode = kNormal;
        SetSpeed(Speed() - 4);
        GearLogic(out);
        return;
    }
    switch (pending) {
    case kNone:
        SetPitch(out);
        break;
    case kAccelerate:
        Accelerate(out);
        break;
    case kDecelerate:
        Decelerate(out);
        break;
    default:
        // An unknown pending value is cleared without sending a frequency.
        pending = kNone;
        break;
    }
}
