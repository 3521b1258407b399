#include "Pad.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "Clock.h"
#include "Dialog.h"
#include "Options.h"
#include "Scheduler.h"
#include "Script.h"

namespace host {
namespace {

struct Source {
    uint32_t buttons = 0;
    int x = 128, y = 128;
};

// The input state is written by the window's event thread and by the scheduler (script), and sampled on
// the scheduler; the samples themselves are only touched on the scheduler or by the thread holding the
// token, so only the input state needs the lock.
struct PadDevice {
    std::mutex mutex;
    Source sources[3];
    bool connected = true;
    int mode = kPadModeDigital;
    int hook = 0;
    PadSample latest;
    std::atomic<uint32_t> samples{0};
    uint32_t samplesRead = 0; // the blocking read returns at once while a sample is unread
    bool scriptLoaded = false;
};

PadDevice &device() {
    static PadDevice *instance = new PadDevice;
    return *instance;
}

uint8_t clampAxis(int v) {
    return uint8_t(std::clamp(v, 0, 255));
}

PadSample combine(PadDevice &d) {
    PadSample s;
    s.timeStamp = uint32_t(hostTimeUs());
    for (const Source &src : d.sources)
        s.buttons |= src.buttons;
    if (d.mode == kPadModeAnalog) {
        for (const Source &src : d.sources) {
            if (src.x != 128 || src.y != 128) {
                s.x = clampAxis(src.x);
                s.y = clampAxis(src.y);
                break;
            }
        }
    }
    return s;
}

void onVblank(uint32_t vblank) {
    hostScriptDispatch(vblank);
    PadDevice &d = device();
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.latest = combine(d);
    }
    d.samples.fetch_add(1);
    hostDialogVblank(vblank);
}

void ensureStarted() {
    PadDevice &d = device();
    bool loadScript = false;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        if (d.hook == 0) {
            d.hook = hostAddVblankHook(onVblank);
            loadScript = !d.scriptLoaded;
            d.scriptLoaded = true;
        }
    }
    if (loadScript) {
        hostScriptLoadFromOptions();
        if (!hostOptions().headless)
            hostPadAttachWindow();
    }
}

} // namespace

void hostPadSetSamplingCycle(int /*cycle*/) {
    ensureStarted();
}

void hostPadSetSamplingMode(int mode) {
    ensureStarted();
    PadDevice &d = device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.mode = mode == kPadModeAnalog ? kPadModeAnalog : kPadModeDigital;
}

int hostPadGetSamplingMode() {
    PadDevice &d = device();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.mode;
}

int hostPadReadBlocking(PadSample *out) {
    ensureStarted();
    PadDevice &d = device();
    // As the console's buffered read: a sample taken since the last read is returned at once; only when
    // every sample has been read does the read wait for the next one.
    uint32_t target = d.samplesRead + 1;
    hostWaitFor([&d, target] { return d.samples.load() >= target; });
    d.samplesRead = d.samples.load();
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        if (!d.connected)
            return 0;
        if (out)
            *out = d.latest;
    }
    hostScriptSampleRead(d.samplesRead);
    return 1;
}

int hostPadPeek(PadSample *out) {
    ensureStarted();
    PadDevice &d = device();
    uint32_t sample = 0;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        sample = d.samples.load();
        if (!d.connected || sample == 0)
            return 0;
        if (out)
            *out = d.latest;
    }
    hostScriptSampleRead(sample);
    return 1;
}

void hostPadPress(PadSource source, uint32_t buttons) {
    PadDevice &d = device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.sources[int(source)].buttons |= buttons;
}

void hostPadRelease(PadSource source, uint32_t buttons) {
    PadDevice &d = device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.sources[int(source)].buttons &= ~buttons;
}

void hostPadSetStick(PadSource source, int x, int y) {
    PadDevice &d = device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.sources[int(source)].x = std::clamp(x, 0, 255);
    d.sources[int(source)].y = std::clamp(y, 0, 255);
}

void hostPadSetConnected(bool connected) {
    PadDevice &d = device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.connected = connected;
}

bool hostPadConnected() {
    PadDevice &d = device();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.connected;
}

PadSample hostPadCurrentInput() {
    PadDevice &d = device();
    std::lock_guard<std::mutex> lock(d.mutex);
    return combine(d);
}

uint32_t hostPadSampleCount() {
    return device().samples.load();
}

void hostPadResetForTest() {
    PadDevice &d = device();
    int hook;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        hook = d.hook;
        d.hook = 0;
        for (Source &s : d.sources)
            s = Source{};
        d.connected = true;
        d.mode = kPadModeDigital;
        d.latest = PadSample{};
        d.scriptLoaded = true; // tests queue their own events
    }
    if (hook)
        hostRemoveVblankHook(hook);
    d.samples.store(0);
    d.samplesRead = 0;
    hostScriptClear();
}

} // namespace host
