// The mixer's module-wide state: the device, the voice table, the end-of-mix callback and the events.
// Everything runs on the main thread (voices start and stop during emulation and are mixed in the PCM
// fill of the same thread), so nothing here needs a lock.
#include <algorithm>
#include <cstdint>

#include "SoundBuild.h"
#include "SoundMixer.h"

namespace {

// Table size; voiceCount limits AddVoice and Mix to the first 1 to 12 slots, while RemoveVoice,
// StopAllVoices and ActiveVoices scan all 12.
constexpr int kMaxVoices = 12;
// Id 0 is never handed out, so 0 from AllocSoundEvent means no free event.
constexpr int kEvents = 16;
// Output frames mixed per pass; the accumulator holds 2 × 56 interleaved left and right values.
constexpr int kChunk = 56;
constexpr uint8_t kEventFree = 255, kEventAllocated = 0, kEventSignalled = 1;

struct MixerState {
    std::unique_ptr<DIRECTSOUND> device;
    std::unique_ptr<DIRECTSOUNDBUFFER> primary;
    bool enabled = true;
    DIRECTSOUNDBUFFER *voices[kMaxVoices] = {};
    MixCallback callback = nullptr;
    // Every event starts free.
    uint8_t events[kEvents] = {255, 255, 255, 255, 255, 255, 255, 255,
                               255, 255, 255, 255, 255, 255, 255, 255};
    int moduleVolume = 9;
};

// constinit makes this constant-initialised, so it is ready before any other static's constructor
// uses it.
constinit MixerState gMixer;
MixerTraceHook gTrace = nullptr;

int voiceCount() {
    return std::clamp(soundBuild().voices, 1, kMaxVoices);
}

// Runs at most once per device. The format is set after construction because the primary
// constructor returns before reading one: 44.1 kHz stereo, 16-bit, 4 bytes per frame.
void createPrimary() {
    if (gMixer.primary || !gMixer.device)
        return;
    DSBUFFERDESC desc;
    desc.dwFlags = 24;
    gMixer.primary = std::make_unique<DIRECTSOUNDBUFFER>(desc, nullptr);
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.nAvgBytesPerSec = 44100 * 4;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    gMixer.primary->SetFormat(format);
    gMixer.primary->Play(DSBPLAY_LOOPING);
}

void releasePrimary(bool framed) {
    if (framed)
        soundLog("HXDRAW::Release()[%s]\n", "Primary Sound");
    gMixer.primary.reset();
    if (framed)
        soundLog("HXDRAW::Released %s with count of %d\n", "Primary Sound", 0);
}

inline int16_t toSample(int32_t acc) {
    // Divides by 512, rounding to nearest through the added half, then saturates. 767 gives 1, 768
    // gives 2 and 2^25 gives 32767.
    const int32_t v = (acc + 256) >> 9;
    return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

} // namespace

// Each name ends in a newline for soundLog. Codes not listed give an empty string.
const char *dsErrorName(int32_t code) {
    switch (code) {
    case DSERR_BADFORMAT:
        return "DSERR_BADFORMAT\n";
    case DSERR_INVALIDCALL:
        return "DSERR_INVALIDCALL\n";
    case DSERR_INVALIDPARAM:
        return "DSERR_INVALIDPARAM\n";
    case DSERR_OUTOFMEMORY:
        return "DSERR_OUTOFMEMORY\n";
    case DSERR_PRIOLEVELNEEDED:
        return "DSERR_PRIOLEVELNEEDED\n";
    case DSERR_UNSUPPORTED:
        return "DSERR_UNSUPPORTED\n";
    default:
        return "";
    }
}

// A second call returns 1 and changes nothing. The owner is only logged, by its low 16 bits.
int HXSound::Initialize(void *owner) {
    soundLog("HXSound INITIALIZING(%04x)\n", unsigned(reinterpret_cast<uintptr_t>(owner) & 0xFFFF));
    if (gMixer.device)
        return 1;
    gMixer.device = std::make_unique<DIRECTSOUND>();
    // Buffers left in the table lose their INTABLE flag, so none of them still counts as playing.
    for (DIRECTSOUNDBUFFER *&voice : gMixer.voices) {
        if (voice)
            voice->status &= ~DSBSTATUS_INTABLE;
        voice = nullptr;
    }
    gMixer.callback = nullptr;
    std::fill(std::begin(gMixer.events), std::end(gMixer.events), kEventFree);
    if (gMixer.enabled)
        createPrimary();
    return 1;
}

void HXSound::Shutdown() {
    soundLog("HXSound DEINITIALIZING\n");
    // The primary buffer is released before the device.
    releasePrimary(true);
    soundLog("HXDRAW::Release()[%s]\n", "DirectSound");
    gMixer.device.reset();
    soundLog("HXDRAW::Released %s with count of %d\n", "DirectSound", 0);
}

// Only detaches buffers, which stay with their owners, and also drops the end-of-mix callback.
void HXSound::StopAllVoices() {
    for (DIRECTSOUNDBUFFER *&voice : gMixer.voices) {
        if (voice)
            voice->status &= ~DSBSTATUS_INTABLE;
        voice = nullptr;
    }
    gMixer.callback = nullptr;
}

void HXSound::Enable(bool on) {
    gMixer.enabled = on;
    // Without a device this only records the flag; Initialize later creates the primary buffer.
    if (on)
        createPrimary();
    else
        releasePrimary(false);
}

bool HXSound::IsEnabled() {
    return gMixer.enabled;
}

void HXSound::SetMixCallback(MixCallback callback) {
    gMixer.callback = callback;
}

MixCallback HXSound::GetMixCallback() {
    return gMixer.callback;
}

void HXSound::SetModuleVolume(int volume) {
    // 12 becomes 9 and -1 becomes 0.
    gMixer.moduleVolume = std::clamp(volume, 0, 9);
}

int HXSound::ModuleVolume() {
    return gMixer.moduleVolume;
}

// A buffer already in the table returns true without taking a second slot.
bool HXSound::AddVoice(DIRECTSOUNDBUFFER *buffer) {
    const int n = voiceCount();
    for (int i = 0; i < n; ++i)
        if (gMixer.voices[i] == buffer)
            return true;
    for (int i = 0; i < n; ++i)
        if (!gMixer.voices[i]) {
            gMixer.voices[i] = buffer;
            buffer->status |= DSBSTATUS_INTABLE;
            return true;
        }
    return false; // a full table takes no further voice: it stays silent and shows as not playing
}

// Clears every matching slot among all 12; buffer must not be null.
void HXSound::RemoveVoice(DIRECTSOUNDBUFFER *buffer) {
    for (DIRECTSOUNDBUFFER *&voice : gMixer.voices)
        if (voice == buffer)
            voice = nullptr;
    buffer->status &= ~DSBSTATUS_INTABLE;
}

int HXSound::ActiveVoices() {
    return int(std::count_if(std::begin(gMixer.voices), std::end(gMixer.voices),
                             [](DIRECTSOUNDBUFFER *v) { return v != nullptr; }));
}

// Accepts 1 to 48000 Hz: PCM must be 16-bit mono or stereo, and ADPCM must be mono with 4 or 16
// bits.
bool HXSound::IsPlayableFormat(const WAVEFORMATEX &f) {
    if (f.nSamplesPerSec < 1 || f.nSamplesPerSec > 48000)
        return false;
    if (f.wFormatTag == WAVE_FORMAT_PCM)
        return f.wBitsPerSample == 16 && (f.nChannels == 1 || f.nChannels == 2);
    if (f.wFormatTag == WAVE_FORMAT_IMA_ADPCM)
        return f.nChannels == 1 && (f.wBitsPerSample == 4 || f.wBitsPerSample == 16);
    return false;
}

std::unique_ptr<DIRECTSOUNDBUFFER> HXSound::CreateBuffer(const WAVEFORMATEX *format, uint32_t bytes,
                                                         uint8_t *data) {
    if (!gMixer.device)
        return nullptr;
    if (!format || !IsPlayableFormat(*format)) {
        soundLog("%s", dsErrorName(DSERR_BADFORMAT));
        return nullptr;
    }
    // Positions are 24.8 fixed point: a longer sample could not be addressed.
    const uint64_t samples =
        (uint64_t(bytes) + 1) / 2 * (format->wFormatTag == WAVE_FORMAT_IMA_ADPCM ? 4 : 1);
    if (bytes == 0 || samples > 0xFFFFFF) {
        soundLog("%s", dsErrorName(DSERR_INVALIDPARAM));
        return nullptr;
    }
    DSBUFFERDESC desc;
    desc.dwFlags = 7;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = format;
    // Given data stays the caller's memory; only memory the buffer allocates itself is owned.
    auto buffer = std::make_unique<DIRECTSOUNDBUFFER>(desc, data);
    if (!buffer->Data()) {
        soundLog("%s", dsErrorName(DSERR_OUTOFMEMORY));
        return nullptr;
    }
    return buffer;
}

void HXSound::Mix(int16_t *left, int16_t *right, int count, int step) {
    if (!left)
        return;
    const int n = voiceCount();
    for (int i = 0; i < n; ++i) {
        DIRECTSOUNDBUFFER *voice = gMixer.voices[i];
        if (!voice)
            continue;
        // A streaming voice's callback may refill, remove or replace it. The slot is checked again
        // before a voice whose data has become null is removed.
        if ((voice->playFlags & DSBPLAY_STREAMING) && voice->streamCallback)
            voice->streamCallback(voice->streamUser);
        if (gMixer.voices[i] == voice && !voice->Data())
            RemoveVoice(voice);
    }
    int16_t *out = left;
    const bool interleaved = right == left + 1 && step >= 2;
    for (int remaining = count; remaining > 0;) {
        const int chunk = std::min(remaining, kChunk);
        int32_t acc[2 * kChunk] = {};
        for (int i = 0; i < n; ++i) {
            DIRECTSOUNDBUFFER *voice = gMixer.voices[i];
            // A voice whose MixVoice returns false is removed, unless the slot was changed during
            // its mix.
            if (voice && !voice->MixVoice(acc, chunk) && gMixer.voices[i] == voice)
                RemoveVoice(voice);
        }
        // Writes only interleaved output with step at least 2, a 16-byte-aligned pointer and a
        // chunk that is a multiple of 4. Otherwise the chunk is logged and left unwritten, though
        // out still advances. For 130 frames the chunks are 56, 56 and 18, and the 18-frame chunk
        // is logged.
        if (interleaved && (reinterpret_cast<uintptr_t>(out) & 15) == 0 && chunk % 4 == 0) {
            for (int f = 0; f < 2 * chunk; ++f)
                out[f] = toSample(acc[f]);
        } else {
            soundLog(soundBuild().brokenChunkFormat, unsigned(reinterpret_cast<uintptr_t>(out)),
                     unsigned(reinterpret_cast<uintptr_t>(right)), chunk);
        }
        out += step * chunk;
        remaining -= chunk;
    }
    // Called with 0 once after all chunks.
    if (gMixer.callback)
        gMixer.callback(0);
}

void mixerSetTraceHook(MixerTraceHook hook) {
    gTrace = hook;
}

void mixerTrace(const char *operation, const DIRECTSOUNDBUFFER *buffer, int32_t value) {
    if (gTrace)
        gTrace(operation, buffer, value);
}

// Returns the lowest free id from 1 to 15, or 0 when all 15 are taken.
int AllocSoundEvent() {
    for (int id = 1; id < kEvents; ++id)
        if (gMixer.events[id] == kEventFree) {
            gMixer.events[id] = kEventAllocated;
            return id;
        }
    return 0;
}

void FreeSoundEvent(int id) {
    if (id > 0 && id < kEvents)
        gMixer.events[id] = kEventFree;
}

// Freed ids are ignored, so only allocated events can become signalled.
void SignalSoundEvent(int id) {
    if (id > 0 && id < kEvents && gMixer.events[id] != kEventFree)
        gMixer.events[id] = kEventSignalled;
}

// Returns the index into ids, not the id itself: with ids {3, 5} and 5 signalled, it returns 1.
// The event goes back to allocated, so each signal is taken once; -1 means none was signalled.
int TakeSignalledEvent(int count, const int *ids) {
    for (int i = 0; i < count; ++i) {
        const int id = ids[i];
        if (id > 0 && id < kEvents && gMixer.events[id] == kEventSignalled) {
            gMixer.events[id] = kEventAllocated;
            return i;
        }
    }
    return -1;
}
