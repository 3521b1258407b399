// The console's controller: buttons and one analogue stick, sampled once per vertical blank.
//
// The input state is fed by the window (keyboard and SDL game controllers, windowed mode) and by the input
// script (host/Script.h, headless mode and tests). At every vertical blank the sampler runs the script
// events due at that blank, then records one sample of the input state. The blocking read waits for the
// next sample, which is what paces the ordinary main loops; the peek returns the newest sample at once.
//
// Windowed keyboard: arrows = direction pad, X = cross, C = circle, S = triangle, Z = square (also the
// A/B/Y/X buttons of a game controller), Q / W = L / R, Enter = START, Backspace or Right Shift = SELECT,
// I J K L = the analogue stick at full deflection (a game controller's left stick is analogue),
// Escape = HOME.
#pragma once

#include <cstdint>

namespace host {

// The controller's own button bits, as a sample holds them (the framework converts them to its own bits).
enum : uint32_t {
    kPadSelect = 0x1,
    kPadStart = 0x8,
    kPadUp = 0x10,
    kPadRight = 0x20,
    kPadDown = 0x40,
    kPadLeft = 0x80,
    kPadL = 0x100,
    kPadR = 0x200,
    kPadTriangle = 0x1000,
    kPadCircle = 0x2000,
    kPadCross = 0x4000,
    kPadSquare = 0x8000,
};

struct PadSample {
    uint32_t timeStamp = 0; // microseconds, low 32 bits of the clock
    uint32_t buttons = 0;
    uint8_t x = 128, y = 128; // analogue stick, 128 = centre; reads 128 in digital mode
};

enum : int { kPadModeDigital = 0, kPadModeAnalog = 1 };

// Starts sampling at vertical blank (cycle 0 is the only cycle there is). Idempotent; the reads start it
// too. The first start also loads the input script of a headless run.
void hostPadSetSamplingCycle(int cycle);
void hostPadSetSamplingMode(int mode);
int hostPadGetSamplingMode();

// Waits for the next sample and returns 1 with it, or 0 (and no sample) while the controller is unplugged.
// Must be called from a framework thread.
int hostPadReadBlocking(PadSample *out);
// The newest sample without waiting: 1, or 0 when none was taken yet or the controller is unplugged.
int hostPadPeek(PadSample *out);

// Input sources. Each keeps its own buttons and stick; a sample ORs the buttons and takes the stick of the
// first source (script, keyboard, game controller) that is off centre.
enum class PadSource { Script = 0, Keyboard = 1, Controller = 2 };
void hostPadPress(PadSource source, uint32_t buttons);
void hostPadRelease(PadSource source, uint32_t buttons);
void hostPadSetStick(PadSource source, int x, int y); // clamped to 0..255
void hostPadSetConnected(bool connected);
bool hostPadConnected();
// The input state as the next sample would take it (thread-safe).
PadSample hostPadCurrentInput();
// Number of samples taken so far.
uint32_t hostPadSampleCount();

// Windowed mode: takes the window's events (keyboard, game controllers) through the presenter's sink.
void hostPadAttachWindow();
// Tests: puts a key event (an SDL key name such as "X", "Up", "Escape") into the window's event queue, as
// the keyboard would; the next pump delivers it. False when the name is unknown or SDL refuses it.
bool hostPadPushWindowKey(const char *keyName, bool down);

// Tests: stops sampling and clears every source, the samples and the mode.
void hostPadResetForTest();

} // namespace host
