// The PCM output channel. Only framework threads call in here (one at a time, under the scheduler's
// token), so the state needs no lock; SDL's own audio thread only drains the queue SDL keeps itself.
#include "Audio.h"

#include <SDL.h>

#include <vector>

#include "AudioWav.h"
#include "Clock.h"
#include "Log.h"
#include "Options.h"
#include "Scheduler.h"

namespace host {
namespace {

enum class Sink { Closed, Null, Sdl };

struct Output {
    Sink sink = Sink::Closed;
    SDL_AudioDeviceID device = 0;
    AudioWavFile wav;
    bool started = false;
    // Null sink: buffers play back to back from `base`; the end of the frames written so far is computed
    // from their count, so the pacing never drifts and the virtual clock gives the same run every time.
    uint64_t base = 0;
    uint64_t framesSinceBase = 0;
    AudioStats stats;
    std::vector<int16_t> scaled;
};

Output gOutput;

uint64_t endOfFrames(const Output &o, uint64_t frames) {
    return o.base + (frames * 1000000u + kAudioRate - 1) / kAudioRate;
}

bool openSdl(Output &o) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        hostLog("host audio: no audio (%s); playing into the null sink\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); // SDL converts to what the device wants
    if (!o.device) {
        hostLog("host audio: cannot open an audio device (%s); playing into the null sink\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(o.device, 0);
    return true;
}

void noteUnderrun(Output &o, uint64_t gapUs) {
    ++o.stats.underruns;
    hostLog("host audio: underrun %u (output ran dry for %llu us)\n", o.stats.underruns,
            static_cast<unsigned long long>(gapUs));
}

int writeNull(Output &o, const int16_t *frames, int count) {
    uint64_t now = hostTimeUs();
    if (!o.started) {
        o.started = true;
        o.base = now;
        o.framesSinceBase = 0;
        o.stats.firstWriteUs = now;
        hostLog("host audio: null sink playing from %llu us\n", static_cast<unsigned long long>(now));
    } else {
        const uint64_t end = endOfFrames(o, o.framesSinceBase);
        if (now > end) {
            noteUnderrun(o, now - end);
            o.base = now;
            o.framesSinceBase = 0;
        }
    }
    // The channel takes the buffer once the one before it has finished playing.
    hostWaitUntilTime(endOfFrames(o, o.framesSinceBase));
    if (o.sink != Sink::Null)
        return 0; // released while waiting
    o.framesSinceBase += uint64_t(count);
    o.stats.framesPlayed += uint64_t(count);
    o.wav.Append(frames, count);
    return count;
}

int writeSdl(Output &o, const int16_t *frames, int count) {
    const uint32_t bytes = uint32_t(count) * 4;
    for (;;) {
        const uint32_t queued = SDL_GetQueuedAudioSize(o.device);
        if (queued <= bytes)
            break;
        hostWaitUntilTime(hostTimeUs() + uint64_t(queued - bytes) * 1000000u / (kAudioRate * 4));
        if (o.sink != Sink::Sdl)
            return 0;
    }
    if (!o.started) {
        o.started = true;
        o.stats.firstWriteUs = hostTimeUs();
    } else if (SDL_GetQueuedAudioSize(o.device) == 0) {
        noteUnderrun(o, 0);
    }
    if (SDL_QueueAudio(o.device, frames, bytes) != 0)
        return 0;
    o.stats.framesPlayed += uint64_t(count);
    return count;
}

} // namespace

bool hostAudioOpen() {
    Output &o = gOutput;
    if (o.sink != Sink::Closed)
        return true;
    o.started = false;
    o.stats = AudioStats{};
    const HostOptions &options = hostOptions();
    if (!options.headless && openSdl(o)) {
        o.sink = Sink::Sdl;
        o.stats.sink = "sdl";
        return true;
    }
    o.sink = Sink::Null;
    o.stats.sink = "null";
    if (!options.wavPath.empty())
        o.wav.Open(options.wavPath);
    return true;
}

bool hostAudioIsOpen() {
    return gOutput.sink != Sink::Closed;
}

int hostAudioOutputBlocking(int leftVolume, int rightVolume, const int16_t *frames, int count) {
    Output &o = gOutput;
    if (o.sink == Sink::Closed || !frames || count <= 0)
        return 0;
    if (leftVolume != 0x8000 || rightVolume != 0x8000) {
        o.scaled.resize(size_t(count) * 2);
        for (int i = 0; i < count; ++i) {
            o.scaled[2 * size_t(i)] = int16_t(frames[2 * i] * leftVolume / 0x8000);
            o.scaled[2 * size_t(i) + 1] = int16_t(frames[2 * i + 1] * rightVolume / 0x8000);
        }
        frames = o.scaled.data();
    }
    return o.sink == Sink::Sdl ? writeSdl(o, frames, count) : writeNull(o, frames, count);
}

void hostAudioClose() {
    Output &o = gOutput;
    if (o.sink == Sink::Sdl) {
        SDL_CloseAudioDevice(o.device);
        o.device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    o.wav.Close();
    o.sink = Sink::Closed;
    o.stats.sink.clear();
}

AudioStats hostAudioStats() {
    return gOutput.stats;
}

} // namespace host
