// What the framework's controllers give each of ALD's two players per frame: a steering value (centre
// 128) from the stick or the direction buttons, a pedal from the analog button, the second stick or a
// button, and the buttons themselves.
#pragma once

#include <cstdint>

#include "framework/input/Input.h"

struct AldPlayerControls {
    uint16_t steering = 128;
    uint16_t pedal = 0;
    int32_t analogSteering = 0; // 1 while the player steers with the stick; kept until a button steers
    uint32_t buttons = 0;
};

// One player's controller readings of a frame.
struct AldControllerSample {
    uint32_t buttons = 0;
    sAnalogStick steeringStick;
    sAnalogStick pedalStick;
    sAnalogButton pedalButton;
};

constexpr uint32_t kAldButtonUp = 0x40;
constexpr uint32_t kAldButtonDown = 0x80;
constexpr uint32_t kAldButtonLeft = 0x100;
constexpr uint32_t kAldButtonRight = 0x200;
constexpr uint32_t kAldButtonPedal = 0x40000;
constexpr int kAldSteerLeft = 43;
constexpr int kAldSteerRight = 213;

void aldReadControls(AldPlayerControls &controls, const AldControllerSample &sample);
