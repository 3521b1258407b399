#include "PcmOutput.h"

#include <cstdlib>
#include <cstring>

#include "framework/flow/Framework.h"
#include "host/Audio.h"
#include "host/Log.h"
#include "host/Scheduler.h"

int PCM_PlaybackThreadID = 0;

namespace {

int16_t *gBuffers[kPcmBufferCount] = {};
uint8_t gFull[kPcmBufferCount] = {};
int gCurrent = 0;
// Each playback thread serves one set-up; a clean-up ends it at its next wake-up.
int gGeneration = 0;

// The mixer stores 16 bytes at a time and wants 16-byte aligned output; the video-memory allocator only
// aligns what it is asked to, and its heap fallback not at all, so the pointer is aligned here.
int16_t *allocateBuffer() {
    const uint32_t bytes = kPcmBufferBytes + 64;
    void *raw = gFramework ? gFramework->AllocVram(bytes) : std::calloc(1, bytes);
    if (!raw)
        return nullptr;
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(raw) + 63) & ~uintptr_t(63);
    return reinterpret_cast<int16_t *>(aligned);
}

void report(const char *text) {
    if (gFramework)
        gFramework->DebugPrintf("%s", text);
}

bool muted() {
    return gFramework && gFramework->pcmMute;
}

void playbackLoop(int generation);

} // namespace

void InitAudioSystem() {
    PCM_Setup();
}

int PCM_Setup() {
    gCurrent = 0;
    for (int i = 0; i < kPcmBufferCount; ++i) {
        if (!gBuffers[i])
            gBuffers[i] = allocateBuffer(); // the buffers live as long as the module
        gFull[i] = 0;
    }
    if (!host::hostAudioOpen()) {
        report("*** PCM_Setup: sceWaveInit() failed.\n");
        return 0;
    }
    const int generation = ++gGeneration;
    PCM_PlaybackThreadID =
        host::hostThreadCreate("PCM Playback", 22, [generation] { playbackLoop(generation); }) + 1;
    return 1;
}

void PCM_FillBuffers() {
    // Nothing is there to fill before set-up (the invalid-block message screen runs earlier).
    if (!gBuffers[0])
        return;
    for (int k = 0; k < kPcmBufferCount; ++k) {
        const int i = (gCurrent + k) % kPcmBufferCount;
        if (gFull[i] || !gBuffers[i])
            continue;
        std::memset(gBuffers[i], 0, kPcmBufferBytes);
        if (gFramework)
            gFramework->MixAudio(gBuffers[i], gBuffers[i] + 1, kPcmFrames, 2);
        gFull[i] = 1;
    }
}

void PCM_PlaybackThread() {
    playbackLoop(gGeneration);
}

namespace {

void playbackLoop(int generation) {
    while (generation == gGeneration) {
        const int c = gCurrent;
        // The current buffer is not a candidate: it is what the channel plays now, and writing it again
        // would repeat stale sound; with nothing new the output runs dry instead.
        int next = -1;
        for (int k = 1; k < kPcmBufferCount && next < 0; ++k)
            if (gFull[(c + k) % kPcmBufferCount])
                next = (c + k) % kPcmBufferCount;
        if (next < 0) {
            host::hostDelay(8333);
            continue;
        }
        gCurrent = next;
        if (!muted())
            host::hostAudioOutputBlocking(0x8000, 0x8000, gBuffers[next], kPcmFrames);
        if (generation != gGeneration)
            break;
        // Until the write above returned the channel could still read buffer c.
        gFull[c] = 0;
    }
}

} // namespace

int PCM_Cleanup() {
    if (PCM_PlaybackThreadID == 0) {
        host::hostLog("PCM_PlaybackThreadID is 0; not initialized. Aborting shutdown.\n");
        host::hostAudioClose();
        return 0;
    }
    PCM_Stop();
    host::hostLog("wave all stop...\n");
    host::hostLog("wave end...\n");
    host::hostLog("wave exit...\n");
    host::hostAudioClose();
    return 0;
}

void PCM_Stop() {
    ++gGeneration; // the thread ends at its next wake-up and never touches the output again
    PCM_PlaybackThreadID = 0;
}

PcmRingView PCM_GetRing() {
    PcmRingView view{};
    for (int i = 0; i < kPcmBufferCount; ++i) {
        view.buffers[i] = gBuffers[i];
        view.full[i] = gFull[i];
    }
    view.current = gCurrent;
    return view;
}

void PCM_ReleaseAllForTest() {
    for (uint8_t &f : gFull)
        f = 0;
}
