/*
 * Turns raw controller samples into framework input. Each sample's button bits go through a fixed
 * table into framework bits, and the stick adds up to two direction bits; its values go through a
 * dead band before they are stored. padUpdateLocal keeps the previous frame's converted buttons in
 * the local record's raw word, while padRouteToMenu sends the local controller to the menu record
 * and clears the sample, or resets that record. The connected-port queries read the framework's
 * current records.
 */
#include "Controller.h"

#include <cstdlib>

#include "framework/flow/Framework.h"

namespace {

struct ButtonMap {
    uint32_t controller;
    uint32_t framework;
};
constexpr ButtonMap kButtonMap[] = {
    {0x10, kButtonUp},      {0x40, kButtonDown},     {0x80, kButtonLeft},       {0x20, kButtonRight},
    {0x4000, kButtonCross}, {0x2000, kButtonCircle}, {0x1000, kButtonTriangle}, {0x8000, kButtonSquare},
    {0x100, kButtonL},      {0x200, kButtonR},       {0x8, kButtonStart},       {0x1, kButtonSelect},
};

// A stick within 25 of centre on both axes gives no direction.
constexpr int kDirectionThreshold = 25;

int deadBand(int v) {
    // Example: a reading of 140 stores as 128, while 160 stays 160.
    return (v >= 103 && v <= 153) ? 128 : v;
}

} // namespace

uint32_t padAnalogDirections(int x, int y) {
    int dx = x - 128;
    int dy = 128 - y; // up is positive
    int ax = std::abs(dx), ay = std::abs(dy);
    if (ax <= kDirectionThreshold && ay <= kDirectionThreshold)
        return 0;
    // The console resets its idle timer here; the host has no screen saver to hold off.
    if (dy != 0) {
        // Axes within a factor of two of each other give a diagonal: x 200 and y 40 give dx 72 and
        // dy 88, ratio 0.82, so right and up. x 200 and y 110 give ratio 4, so right alone. dy 0
        // skips the division and falls to the horizontal test.
        double ratio = double(ax) / double(ay);
        if (ratio >= 0.5 && ratio <= 2.0)
            return (dx <= 0 ? kStickLeft : kStickRight) | (dy > 0 ? kStickUp : kStickDown);
    }
    if (ay < ax)
        return dx > 0 ? kStickRight : kStickLeft;
    return dy > 0 ? kStickUp : kStickDown;
}

void padConvertButtons(uint32_t buttons, int x, int y, uint32_t *mask, int *outX, int *outY) {
    uint32_t m = 0;
    for (const ButtonMap &b : kButtonMap)
        if (buttons & b.controller)
            m |= b.framework;
    m |= padAnalogDirections(x, y);
    // Each output is optional: a null pointer skips it.
    if (mask)
        *mask = m;
    if (outX)
        *outX = deadBand(x);
    if (outY)
        *outY = deadBand(y);
}

uint32_t padConvertAndRemap(uint32_t buttons, int x, int y, int *outX, int *outY) {
    uint32_t mask = 0;
    padConvertButtons(buttons, x, y, &mask, outX, outY);
    // Without a framework the mask goes out unremapped.
    return gFramework ? gFramework->RemapButtonMask(mask) : mask;
}

uint32_t GetConnectedPadMask() {
    return gFramework ? gFramework->GetConnectedPadMask() : 0;
}

uint32_t Framework::GetConnectedPadMask() {
    uint32_t mask = 0;
    // Only the first kPorts records count, though IsPadConnected accepts any index below kRecords.
    for (int p = 0; p < FrameworkInput::kPorts; ++p)
        if (input.current[p].connected)
            mask |= 1u << p;
    return mask;
}

bool Framework::IsPadConnected(int n) {
    return n >= 0 && n < FrameworkInput::kRecords && input.current[n].connected;
}

void Framework::SetLockstepInput(bool on) {
    input.lockstepInput = on ? 1 : 0;
}

void padStoreSample(sPadState &record, const ControllerSample &sample) {
    uint32_t mask = 0;
    int x = 128, y = 128;
    padConvertButtons(sample.buttons, sample.x, sample.y, &mask, &x, &y);
    record.connected = 1;
    record.rawButtons = mask;
    record.stick[0].x = x;
    record.stick[0].y = y;
}

void padUpdateLocal(sPadState &local, const ControllerSample &sample) {
    // After the call, buttons holds this sample's converted bits and rawButtons holds the previous
    // frame's.
    uint32_t previous = local.buttons;
    padStoreSample(local, sample);
    local.buttons = local.rawButtons;
    local.rawButtons = previous;
}

void padDisconnectAll(sPadState *records, int count) {
    for (int i = 0; i < count; ++i) {
        records[i].stick[0].x = 128;
        records[i].stick[0].y = 128;
        records[i].connected = 0;
    }
}

void padRouteToMenu(sPadState &menuPad, bool menuOpen, ControllerSample &sample) {
    if (menuOpen) {
        padStoreSample(menuPad, sample);
        // While a menu is open the sample becomes neutral (no buttons, stick centred).
        sample = ControllerSample{};
        return;
    }
    menuPad.rawButtons = 0;
    menuPad.buttons = 0;
    menuPad.stick[0].x = 128;
    menuPad.stick[0].y = 128;
    menuPad.connected = 0;
    // With the menu closed the record is reset, including the analog flag of stick 1.
    menuPad.stick[1].analog = 0;
}
