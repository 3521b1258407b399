/*
 * Turns a steering value centred on 128 into a wheel step for each frame, and carries the analog
 * remainder from frame to frame.
 */
#include "games/ald/AldWheel.h"

#include <algorithm>
#include <cmath>

int32_t AldSteering::Step(int steering, bool analog) {
    if (!analog) {
        accumulator = 0;
        lastDirection = 0;
        return -((kAldSteeringCentre - steering) / 16);
    }
    const float x = float(steering - kAldSteeringCentre);
    const int32_t direction = x < 0 ? -1 : 1;
    const float magnitude = std::min(1.0f, std::fabs(x) / 128.0f);
    const int32_t d = static_cast<int32_t>(magnitude * 127.0f);
    if (direction != lastDirection) {
        accumulator = 0;
        lastDirection = direction;
    }
    int32_t step = d / kAldSteeringDivisor;
    // At full deflection d = 127: the first frame goes 0 - 42, wraps to 43 and gives step 2, and
    // the next frame leaves 1 and gives step 1.
    accumulator -= d % kAldSteeringDivisor;
    if (accumulator < 0) {
        accumulator += kAldSteeringDivisor;
        step += 1;
    }
    return step * direction;
}
