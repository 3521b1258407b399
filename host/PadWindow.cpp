// Windowed mode: the keyboard and SDL game controllers drive the controller's input state.
#include <SDL.h>

#include <mutex>

#include "Log.h"
#include "Pad.h"
#include "Presenter.h"
#include "Script.h"

namespace host {
namespace {

// Pairs an SDL key code with the controller button bit it sets in the keyboard source.
struct KeyMap {
    SDL_Keycode key;
    uint32_t bit;
};
// Every entry matching a key is applied; Backspace and Right Shift both set the select bit.
constexpr KeyMap kKeys[] = {
    {SDLK_UP, kPadUp},         {SDLK_DOWN, kPadDown}, {SDLK_LEFT, kPadLeft},    {SDLK_RIGHT, kPadRight},
    {SDLK_x, kPadCross},       {SDLK_c, kPadCircle},  {SDLK_s, kPadTriangle},   {SDLK_z, kPadSquare},
    {SDLK_q, kPadL},           {SDLK_w, kPadR},       {SDLK_RETURN, kPadStart}, {SDLK_BACKSPACE, kPadSelect},
    {SDLK_RSHIFT, kPadSelect},
};

struct ButtonMap {
    int button;
    uint32_t bit;
};
// Guide is absent here because onControllerButton turns it into HOME first.
constexpr ButtonMap kControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, kPadCross},        {SDL_CONTROLLER_BUTTON_B, kPadCircle},
    {SDL_CONTROLLER_BUTTON_Y, kPadTriangle},     {SDL_CONTROLLER_BUTTON_X, kPadSquare},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadL}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadR},
    {SDL_CONTROLLER_BUTTON_START, kPadStart},    {SDL_CONTROLLER_BUTTON_BACK, kPadSelect},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight},
};

// The stick keys hold the stick at full deflection; opposite keys cancel.
struct StickKeys {
    bool up = false, down = false, left = false, right = false;
    // Worked values: right alone gives x = 255, left alone gives x = 0, and neither gives 128; y
    // follows the same rule with down and up.
    void apply() const {
        int x = 128 + (right ? 127 : 0) - (left ? 128 : 0);
        int y = 128 + (down ? 127 : 0) - (up ? 128 : 0);
        hostPadSetStick(PadSource::Keyboard, x, y);
    }
};

StickKeys gStickKeys;
// Both axes are kept so that motion on one axis re-sends the stick with the other axis's last
// value.
int gAxisX = 0, gAxisY = 0; // game controller, -32768..32767

// Maps the signed axis to 0..255 by truncating division: -32768 gives 0, 0 gives 128, and 32767
// gives 255.
int axisToStick(int v) {
    return 128 + v / 256;
}

void onKey(const SDL_KeyboardEvent &e) {
    bool down = e.type == SDL_KEYDOWN;
    // Auto-repeat key-downs are dropped: the bit is already set from the first press and stays set
    // until the key-up.
    if (e.repeat)
        return;
    SDL_Keycode k = e.keysym.sym;
    // Escape raises HOME on press only and never reaches the button bits.
    if (k == SDLK_ESCAPE) {
        if (down)
            hostRaiseHome();
        return;
    }
    bool *stick = k == SDLK_i   ? &gStickKeys.up
                  : k == SDLK_k ? &gStickKeys.down
                  : k == SDLK_j ? &gStickKeys.left
                  : k == SDLK_l ? &gStickKeys.right
                                : nullptr;
    // Stick keys set their flag and re-send the whole stick, so releasing one key recentres only
    // its own axis.
    if (stick) {
        *stick = down;
        gStickKeys.apply();
        return;
    }
    for (const KeyMap &m : kKeys) {
        if (m.key != k)
            continue;
        if (down)
            hostPadPress(PadSource::Keyboard, m.bit);
        else
            hostPadRelease(PadSource::Keyboard, m.bit);
    }
}

void onControllerButton(const SDL_ControllerButtonEvent &e) {
    bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    // As with Escape, the guide button raises HOME on press and sets no bit.
    if (e.button == SDL_CONTROLLER_BUTTON_GUIDE) {
        if (down)
            hostRaiseHome();
        return;
    }
    for (const ButtonMap &m : kControllerButtons) {
        if (m.button != e.button)
            continue;
        if (down)
            hostPadPress(PadSource::Controller, m.bit);
        else
            hostPadRelease(PadSource::Controller, m.bit);
    }
}

void onEvent(const void *raw) {
    // The pump's thread owns the window: the controller subsystem starts there, on the first event.
    // Controllers already plugged in then arrive as device-added events.
    static bool controllersStarted = false;
    if (!controllersStarted) {
        controllersStarted = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            hostLog("pad: game controllers unavailable: %s\n", SDL_GetError());
    }
    const SDL_Event &e = *static_cast<const SDL_Event *>(raw);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        onKey(e.key);
        break;
    // Opening the controller is what makes SDL deliver its button and axis events; a failed open
    // is skipped without a log line.
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameControllerOpen(e.cdevice.which))
            hostLog("pad: game controller %d connected\n", int(e.cdevice.which));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        onControllerButton(e.cbutton);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            gAxisX = e.caxis.value;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            gAxisY = e.caxis.value;
        else
            break;
        hostPadSetStick(PadSource::Controller, axisToStick(gAxisX), axisToStick(gAxisY));
        break;
    default:
        break;
    }
}

} // namespace

void hostPadAttachWindow() {
    static std::once_flag once;
    // call_once keeps repeated attaches from registering the sink again; the pump then hands every
    // event to onEvent.
    std::call_once(once, [] { presenterSetEventSink(onEvent); });
}

bool hostPadPushWindowKey(const char *keyName, bool down) {
    SDL_Keycode key = SDL_GetKeyFromName(keyName);
    // Unknown names give SDLK_UNKNOWN and push nothing.
    if (key == SDLK_UNKNOWN)
        return false;
    // Zero-initialised, so repeat is 0 and onKey does not drop the event.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    // SDL_PushEvent returns 1 when the event is queued and 0 when an event filter dropped it, so
    // only 1 counts as success.
    return SDL_PushEvent(&e) == 1;
}

} // namespace host
