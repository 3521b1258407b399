// One car's engine sound: a looping sample whose frequency follows the engine speed. Accelerate and
// decelerate commands take effect at the voice's next step; three gears each climb the speed at their own
// rate and shift down the pitch when passing their top.
#pragma once

#include <array>
#include <cstdint>

// Where a voice's frequency goes (the channel of its sound call).
class AldVoiceOutput {
public:
    virtual ~AldVoiceOutput() = default;
    virtual void SetEngineFrequency(int call, int hz) = 0;
};

// Speed steps by engine speed (signed, in 1/64 of a speed unit).
extern const std::array<int8_t, 56> kAldAccelerate;  // gears 0 and 1
extern const std::array<int8_t, 48> kAldDecelerate;  // every gear
constexpr int kAldTopGearOffset = 12;                // gear 2 reads the acceleration table from here
extern const std::array<int8_t, 8> kAldPitchOffsets; // by variant

constexpr int kAldVoiceReload = 139;

struct AldEngineVoice {
    enum Pending : uint8_t { kNone = 0, kAccelerate = 1, kDecelerate = 2 };
    enum Mode : uint8_t { kNormal = 0, kRestart = 1, kDrop = 2 };

    int32_t call = 0;
    int32_t countdown = 0;
    int16_t pitch = 0; // 8.8 fixed point: the integer part indexes the step tables
    uint8_t rate = 16;
    uint8_t pending = kNone;
    uint8_t gear = 0;
    uint8_t variant = 0;
    uint8_t mode = kNormal;

    int Speed() const { return pitch >> 8; }
    void SetSpeed(int speed) { pitch = static_cast<int16_t>(speed << 8 | (pitch & 0xFF)); }

    void Reset();
    // One step of the sound object (seven per emulated frame). random3: three random bits for a restart.
    void Tick(AldVoiceOutput &out, int random3);
    void Accelerate(AldVoiceOutput &out);
    void Decelerate(AldVoiceOutput &out);
    void GearLogic(AldVoiceOutput &out);
    void SetPitch(AldVoiceOutput &out);
    // The frequency for an engine speed and variant.
    static int Frequency(int speed, int variant);

    // Table reads outside the tables (none in any reachable state; read as 0).
    int tableFaults = 0;

private:
    int Step(const int8_t *table, int size, int index);
    void AddStep(int tableValue) { pitch = static_cast<int16_t>(pitch + tableValue * 4); }
};
