// Presentation at each vertical blank: the frame log and PNG captures (headless or not), and the window
// when one is open.
#include "Presenter.h"

#include "GraphicsEngine.h"
#include "Log.h"
#include "PresenterWindow.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

// Process-wide presenter state. picture is reused each vertical blank as the buffer geReadDisplay
// fills, and presented counts swaps since the last start.
struct Presenter {
    PresenterOptions options;
    bool started = false;
    bool window = false;
    FILE *log = nullptr;
    std::vector<uint32_t> picture = std::vector<uint32_t>(kScreenWidth * kScreenHeight);
    void (*sink)(const void *) = nullptr;
    uint32_t presented = 0;
};

Presenter &state() {
    static Presenter p;
    return p;
}

// The capture name's number part for this vertical blank ("000060" or "p000030"), or "" for none.
std::string captureName(const PresenterOptions &o, uint32_t vblank, bool swapped, uint32_t presented) {
    if (o.captureDir.empty())
        return {};
    char name[16];
    // A presented-frame match wins over the vertical-blank rules: with capturePresented {3}, the
    // third swap gives "p000003".
    if (swapped && std::find(o.capturePresented.begin(), o.capturePresented.end(), presented) !=
                       o.capturePresented.end()) {
        std::snprintf(name, sizeof name, "p%06" PRIu32, presented);
        return name;
    }
    // With neither list set, every 60th vertical blank is taken (60 gives "000060", and 0 is never
    // taken). A presented list alone turns this default off, and an explicit frame list replaces
    // it.
    const bool chosen = o.captureFrames.empty()
                            ? o.capturePresented.empty() && vblank > 0 && vblank % 60 == 0
                            : std::find(o.captureFrames.begin(), o.captureFrames.end(), vblank) !=
                                  o.captureFrames.end();
    if (!chosen)
        return {};
    std::snprintf(name, sizeof name, "%06" PRIu32, vblank);
    return name;
}

} // namespace

// Feeds each pixel's four bytes, lowest first, through FNV-1a one byte at a time.
uint64_t hashPicture(const uint32_t *rgba, std::size_t pixels) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < pixels; ++i) {
        const uint32_t p = rgba[i];
        for (int k = 0; k < 4; ++k) {
            h ^= (p >> (8 * k)) & 0xFF;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

uint64_t presenterHashDisplay() {
    std::vector<uint32_t> picture(kScreenWidth * kScreenHeight);
    geReadDisplay(picture.data());
    return hashPicture(picture.data(), picture.size());
}

// A screenshot of the window beside the capture of the same frame, brought back to 480 x 272 by taking
// one pixel per scale step, so that it can be compared with the picture it shows.
static void captureWindow(Presenter &p, const std::string &number) {
    std::vector<uint32_t> window;
    int width = 0, height = 0;
    // A failed read, or a window smaller than the screen, writes no shot.
    if (!presenter::windowRead(window, width, height) || width < kScreenWidth || height < kScreenHeight)
        return;
    // Integer scale per axis: a 960 x 544 window gives sx = sy = 2, so shot pixel (x, y) is window
    // pixel (2x, 2y).
    const int sx = width / kScreenWidth, sy = height / kScreenHeight;
    std::vector<uint32_t> shot(size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            shot[size_t(y) * kScreenWidth + x] = window[size_t(y * sy) * size_t(width) + size_t(x * sx)];
    const std::string tag = p.options.captureTag.empty() ? "frame" : p.options.captureTag;
    writePng(p.options.captureDir + "/" + tag + "-" + number + "-window.png", shot.data(), kScreenWidth,
             kScreenHeight);
}

bool presenterStart(const PresenterOptions &options) {
    // Closing any earlier log and window first lets a restart reopen them with the new options.
    presenterStop();
    Presenter &p = state();
    p.options = options;
    p.started = true;
    p.presented = 0;
    // A log that cannot be opened is reported but does not stop the start; vertical blanks then
    // skip logging.
    if (!options.frameLogPath.empty()) {
        p.log = std::fopen(options.frameLogPath.c_str(), options.appendFrameLog ? "a" : "w");
        if (!p.log)
            hostLog("presenter: frame log %s: cannot open (%s)\n", options.frameLogPath.c_str(),
                    std::strerror(errno));
    }
    // Headless always succeeds. Windowed returns whether the window opened, and with no window
    // presenterVblank still logs and captures.
    if (options.headless)
        return true;
    const std::string title = options.captureTag.empty() ? "qvl" : options.captureTag;
    p.window = presenter::windowOpen(title, options.scale);
    return p.window;
}

void presenterVblank(uint32_t vblank, bool swapped) {
    Presenter &p = state();
    if (!p.started)
        return;
    // Counted before the name is chosen, so the first swap is presented frame 1.
    if (swapped)
        ++p.presented;
    const std::string number = captureName(p.options, vblank, swapped, p.presented);
    const bool capture = !number.empty();
    // Skips reading the display when nothing would use it.
    if (!p.log && !capture && !p.window)
        return;
    geReadDisplay(p.picture.data());
    if (p.log) {
        // Written at once: a hand-over replaces the process without running our exit paths.
        std::fprintf(p.log, "%" PRIu32 " %d %016" PRIx64 "\n", vblank, swapped ? 1 : 0,
                     hashPicture(p.picture.data(), p.picture.size()));
        std::fflush(p.log);
    }
    if (capture) {
        const std::string tag = p.options.captureTag.empty() ? "frame" : p.options.captureTag;
        writePng(p.options.captureDir + "/" + tag + "-" + number + ".png", p.picture.data(), kScreenWidth,
                 kScreenHeight);
    }
    if (p.window) {
        presenter::windowShow(p.picture.data());
        if (capture)
            captureWindow(p, number);
    }
}

bool presenterPumpEvents() {
    Presenter &p = state();
    if (!p.window)
        return true;
    // Events reach the sink registered through presenterSetEventSink; with no sink they are still
    // drained and the close is still noticed.
    return presenter::windowPump(p.sink);
}

uint32_t presenterPresentedCount() {
    return state().presented;
}

void presenterSetEventSink(void (*sink)(const void *sdlEvent)) {
    state().sink = sink;
}

bool presenterReadWindow(std::vector<uint32_t> &rgba, int &width, int &height) {
    return state().window && presenter::windowRead(rgba, width, height);
}

// Each step checks its own handle, so a call when nothing is open does nothing. The presented
// count is reset only by presenterStart.
void presenterStop() {
    Presenter &p = state();
    if (p.log)
        std::fclose(p.log);
    p.log = nullptr;
    if (p.window)
        presenter::windowClose();
    p.window = false;
    p.started = false;
}

} // namespace host
