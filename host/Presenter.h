// Presentation of the displayed frame buffer at each vertical blank.
//
// Windowed mode shows it in an SDL2 window at an integer scale. Headless mode records, per vertical blank,
// the frame number, whether a swap happened since the last one and a hash of the 480 x 272 picture, and
// writes PNG captures of chosen frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct PresenterOptions {
    bool headless = true;
    int scale = 2;                 // windowed: integer window scale
    std::string frameLogPath;      // headless: "frame swapped hash" per vertical blank ("" = none)
    std::string captureDir;        // headless: where PNG captures go ("" = none)
    std::vector<uint32_t> captureFrames; // vertical-blank numbers to capture; empty with a dir = every 60th
    std::vector<uint32_t> capturePresented; // presented-frame numbers to capture (1 = the first swap shown)
    std::string captureTag;        // prefix of capture file names (the module name); "frame" when empty
    bool appendFrameLog = false;   // append instead of truncating (a chain of modules writes one log)
};

// Frame-log lines are "<vblank> <swapped 0|1> <hash as 16 hex digits>"; captures are written as
// "<captureDir>/<tag>-<vblank, 6 digits>.png", those chosen by presented frame as
// "<captureDir>/<tag>-p<presented frame, 6 digits>.png"; in windowed mode a shot of the window goes beside
// each ("...-window.png"). Both work in windowed mode too.
// Windowed mode must be started, shown and pumped from one thread (SDL's rule for windows). Returns false
// when the window could not be opened (no display): the presenter then runs headless and says so in the log.
bool presenterStart(const PresenterOptions &options);
// Called on the scheduler at vertical blank n; `swapped` tells whether the buffers were exchanged since
// the previous vertical blank.
void presenterVblank(uint32_t vblank, bool swapped);
// Windowed: pumps window events, handing each to the event sink; returns false once the window was
// closed. Headless: returns true.
bool presenterPumpEvents();
// How many vertical blanks showed a new picture (a swap) since the start.
uint32_t presenterPresentedCount();
// Registers the receiver of every SDL event the pump sees (an SDL_Event*, passed as void* so that only
// host/ sees SDL); null removes it. The sink runs on the thread that pumps.
void presenterSetEventSink(void (*sink)(const void *sdlEvent));
// Windowed: reads the window's pixels (RGBA, red lowest) as last shown, for tests; false when no window.
bool presenterReadWindow(std::vector<uint32_t> &rgba, int &width, int &height);
void presenterStop();

// 64-bit FNV-1a hash of the displayed picture (as geReadDisplay returns it), over the bytes red, green,
// blue, alpha of each pixel in order.
uint64_t presenterHashDisplay();
uint64_t hashPicture(const uint32_t *rgba, std::size_t pixels);
// Writes a 480 x 272 RGBA picture as a PNG file; returns false (and logs) on failure.
bool writePng(const std::string &path, const uint32_t *rgba, int width, int height);
// The same picture as the bytes of a PNG file; false (and `png` empty) when there is no picture.
bool encodePng(const uint32_t *rgba, int width, int height, std::vector<uint8_t> &png);

} // namespace host
