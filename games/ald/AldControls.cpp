#include "games/ald/AldControls.h"

#include <algorithm>

void aldReadControls(AldPlayerControls &c, const AldControllerSample &s) {
    c.steering = 128;
    c.pedal = 0;
    c.buttons = s.buttons;
    if (s.steeringStick.analog) {
        c.analogSteering = 1;
        c.steering = static_cast<uint16_t>(s.steeringStick.x);
    }
    // Left and right steer as buttons; up and down give the same values but leave the stick's flag.
    if (s.buttons & kAldButtonLeft) {
        c.steering = kAldSteerLeft;
        c.analogSteering = 0;
    } else if (s.buttons & kAldButtonRight) {
        c.steering = kAldSteerRight;
        c.analogSteering = 0;
    } else if (s.buttons & kAldButtonUp) {
        c.steering = kAldSteerLeft;
    } else if (s.buttons & kAldButtonDown) {
        c.steering = kAldSteerRight;
    }
    const int fromButton = s.pedalButton.flag ? int(std::min<uint32_t>(s.pedalButton.value, 0xFFFF)) : 0;
    const int y = std::max(s.pedalStick.y, -1); // any value below 0 is past full
    const int fromStick = (s.pedalStick.analog && y < 128) ? (127 - y) * 2 : 0;
    const int fromPedal = (s.buttons & kAldButtonPedal) ? 255 : 0;
    c.pedal = static_cast<uint16_t>(std::max({fromButton, fromStick, fromPedal}));
}
