// The steering wheel as the board reads it: a step per frame. An analog stick turns the wheel by up to
// 127/85 steps a frame, the remainder carried from frame to frame; the direction buttons turn it by 5.
#pragma once

#include <cstdint>

constexpr int kAldSteeringDivisor = 85;
constexpr int kAldSteeringCentre = 128;

struct AldSteering {
    int32_t accumulator = 0;
    int32_t lastDirection = 0; // -1, 0 or 1

    // This frame's step from the steering value (centre 128); analog: the stick steers.
    int32_t Step(int steering, bool analog);
};

struct AldWheelInput {
    int32_t lastStep = 0; // the step given to the machine this frame
    int32_t pedal = 0;    // 0..255
    int32_t wheelPosition = 0;
    int32_t step = 0;
    int32_t start = 0; // 1 while START is held
};
