// Button tests by player or pad: raw buttons in raw mode (menus, front end), effective buttons in game
// mode (the Game's frame), without the reserved and held buttons.
#include "framework/flow/Framework.h"

namespace {

bool validRecord(int n) {
    return n >= 0 && n < FrameworkInput::kRecords;
}

} // namespace

// In game mode with free assignment, n is a player number 0-3 translated through the player's pad;
// otherwise n is used directly as a record number 0-4. The reserved and held buttons of the
// resulting record are removed from the mask. On failure n becomes -1 and false is returned.
bool Framework::ResolvePadAndMask(int &n, uint32_t &mask) {
    FrameworkInput &in = input;
    if (in.inputMode && in.freeAssignment) {
        if (n < 0 || n >= 4) {
            n = -1;
            return false;
        }
        int pad = in.players[n].pad;
        if (pad < 0) {
            // A player without a pad reads the free pads, without the Game's own buttons.
            n = 4;
            mask &= ~(gGame ? gGame->customButtonMask : 0);
            // This path returns before the reserved and held masks are applied to record 4.
            return true;
        }
        n = pad;
    }
    if (!validRecord(n)) {
        n = -1;
        return false;
    }
    mask &= ~(in.reservedButtons[n] | in.heldButtons[n]);
    return true;
}

namespace {

uint32_t word(const FrameworkInput &in, const sPadState &pad) {
    return in.inputMode ? pad.buttons : pad.rawButtons;
}

} // namespace

bool Framework::IsButtonDown(int n, uint32_t mask) {
    if (!ResolvePadAndMask(n, mask))
        return false;
    const sPadState &pad = input.current[n];
    return pad.connected && (word(input, pad) & mask) != 0;
}

// Both frames must be connected, so a pad appearing with a button already down reads no press. For
// example, before 0x10 and now 0x50 with mask 0x40 gives a press.
bool Framework::IsButtonPressed(int n, uint32_t mask) {
    if (!ResolvePadAndMask(n, mask))
        return false;
    const sPadState &now = input.current[n], &before = input.previous[n];
    return now.connected && before.connected && (word(input, now) & ~word(input, before) & mask) != 0;
}

bool Framework::IsButtonReleased(int n, uint32_t mask) {
    if (!ResolvePadAndMask(n, mask))
        return false;
    const sPadState &now = input.current[n], &before = input.previous[n];
    return now.connected && before.connected && (word(input, before) & ~word(input, now) & mask) != 0;
}

// Returns 0 on a pad's first connected frame, as the pressed test does.
uint32_t Framework::GetButtons(int n) {
    uint32_t mask = ~0u;
    if (!ResolvePadAndMask(n, mask))
        return 0;
    const sPadState &now = input.current[n], &before = input.previous[n];
    if (!now.connected || !before.connected)
        return 0;
    return word(input, now) & mask;
}

// Bypasses player translation and the reserved and held masks.
uint32_t Framework::GetRawButtons(int pad) {
    if (!IsPadConnected(pad))
        return 0;
    return input.current[pad].rawButtons;
}

sAnalogStick Framework::GetAnalogStick(int n, int stick) {
    uint32_t mask = ~0u;
    if (!ResolvePadAndMask(n, mask) || stick < 0 || stick > 1)
        return sAnalogStick{0, 0, 0};
    if (!input.current[n].connected)
        return sAnalogStick{0, 0, 0};
    return input.current[n].stick[stick];
}

sAnalogButton Framework::GetAnalogButton(int n, int which) {
    uint32_t mask = ~0u;
    if (!ResolvePadAndMask(n, mask) || which < 0 || which > 1 || !input.current[n].connected)
        return sAnalogButton{};
    const sPadState &pad = input.current[n];
    return input.inputMode ? pad.analog[which] : pad.rawAnalog[which];
}

// Held bits are dropped by GetPadStates as each button is let go, so the returned word shrinks
// frame by frame.
uint32_t Framework::HoldButtonsUntilReleased(int pad, uint32_t mask) {
    if (!validRecord(pad))
        return 0;
    input.heldButtons[pad] |= mask;
    return input.heldButtons[pad];
}
