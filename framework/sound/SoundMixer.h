// The software mixer, shaped like a DirectSound device: sound buffers that each hold one sample (or a
// streaming ring) and play as a voice, volumes in hundredths of a decibel, play/stop, locks for writing
// and notification events. HXSound mixes the voices into 16-bit stereo at 44,100 Hz inside the PCM fill.
//
//   MixerBuffer.cpp   DIRECTSOUNDBUFFER: creation, volume and gains, frequency, play/stop, position, lock
//   MixerVoice.cpp    DIRECTSOUNDBUFFER::MixVoice: PCM and IMA ADPCM sources into the accumulators
//   MixerDevice.cpp   HXSound: device, voice table, Mix, events, end-of-mix callback
#pragma once

#include "ImaAdpcm.h"
#include <cstdint>
#include <memory>

struct WAVEFORMATEX {
    uint16_t wFormatTag = 0; // 1 PCM, 17 IMA ADPCM
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
};
constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_IMA_ADPCM = 17;

enum : int32_t {
    DS_OK = 0,
    DSERR_BADFORMAT = 2,
    DSERR_INVALIDCALL = 3,
    DSERR_INVALIDPARAM = 4,
    DSERR_OUTOFMEMORY = 5,
    DSERR_PRIOLEVELNEEDED = 6,
    DSERR_UNSUPPORTED = 7,
};
const char *dsErrorName(int32_t code);

constexpr uint32_t DSBPLAY_LOOPING = 1;
constexpr uint32_t DSBPLAY_STREAMING = 2;
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 8;
constexpr uint32_t DSBSTATUS_INTABLE = 1;
constexpr uint32_t DSBSTATUS_LOOPING = 2;

class UNKNOWN {
public:
    virtual ~UNKNOWN() = default;
};

class DSBUFFERDESC : public UNKNOWN {
public:
    uint32_t dwSize = 24;
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
    uint32_t dwReserved = 0;
    const WAVEFORMATEX *lpwfxFormat = nullptr;
};

struct DSBPOSITIONNOTIFY {
    int32_t dwOffset; // bytes; -1 switches notification off
    int32_t hEventNotify;
};

using StreamCallback = void (*)(void *user);

class DIRECTSOUNDBUFFER : public UNKNOWN {
public:
    // Over `data` (not owned; it must hold the byte count rounded up to even) or, when null, over a block
    // of its own. Use HXSound::CreateBuffer, which refuses formats the mixer cannot play.
    DIRECTSOUNDBUFFER(const DSBUFFERDESC &desc, uint8_t *data);
    ~DIRECTSOUNDBUFFER() override;
    DIRECTSOUNDBUFFER(const DIRECTSOUNDBUFFER &) = delete;
    DIRECTSOUNDBUFFER &operator=(const DIRECTSOUNDBUFFER &) = delete;

    int32_t SetVolume(int32_t volume);
    int32_t GetVolume(int32_t *volume) const;
    int32_t SetChannelMask(int32_t mask);
    int32_t SetFrequency(int32_t hz);
    int32_t Play(uint32_t flags);
    int32_t Stop();
    int32_t GetStatus(uint32_t *status) const;
    int32_t SetCurrentPosition(uint32_t samples);
    int32_t GetCurrentPosition(uint32_t *play, uint32_t *write) const;
    int32_t Lock(uint32_t offset, uint32_t bytes, void **part1, uint32_t *bytes1, void **part2,
                 uint32_t *bytes2);
    int32_t Unlock() { return DS_OK; }
    int32_t GetFormat(WAVEFORMATEX *format, uint32_t *size) const;
    int32_t SetFormat(const WAVEFORMATEX &format);
    int32_t SetNotificationPositions(const DSBPOSITIONNOTIFY &notify);
    int32_t SetStreamCallback(StreamCallback fn, void *user);
    void ResetDecoder();
    // Adds `frames` output frames of this voice into the accumulators (left, right interleaved).
    // Returns 1 while the voice goes on, 0 when it has finished.
    int MixVoice(int32_t *accumulators, int frames);

    uint32_t ByteSize() const { return byteSize; }
    uint8_t *Data() const { return data; }

    WAVEFORMATEX format;
    int32_t volume = 0;
    int32_t gain = 256, leftGain = 256, rightGain = 256;
    uint32_t playFlags = 0;
    int32_t channelMask = 3;
    float frequency = 0.0f;
    int32_t lengthSamples = 0;
    uint32_t position = 0;   // whole samples
    uint32_t position24 = 0; // 24.8 fixed point
    uint32_t step = 0;       // 24.8 per output frame
    uint32_t end = 0;        // lengthSamples * 256
    int32_t notifyEvent = 0;
    int32_t notifyPosition = 0;
    uint32_t notifyPosition24 = 0;
    StreamCallback streamCallback = nullptr;
    void *streamUser = nullptr;
    uint32_t status = 0;
    bool primary = false;
    // IMA ADPCM decoder.
    ImaAdpcmDecoder adpcm;
    int32_t lastDecoded = -1;
    int32_t decodedSample = 0; // the predictor as a 16-bit sample, kept between output frames

private:
    void UpdateGains();
    uint8_t *data = nullptr;
    std::unique_ptr<uint8_t[]> owned;
    uint32_t byteSize = 0;
};

class DIRECTSOUND : public UNKNOWN {};

using MixCallback = int (*)(int);

class HXSound {
public:
    virtual ~HXSound() = default;

    static int Initialize(void *owner = nullptr);
    static void Shutdown();
    static void StopAllVoices();
    static void Enable(bool on);
    static bool IsEnabled();
    static void SetMixCallback(MixCallback callback);
    static MixCallback GetMixCallback();
    static void Mix(int16_t *left, int16_t *right, int count, int step);
    // Null without a device, or when the format is one the mixer cannot play (with a log line).
    static std::unique_ptr<DIRECTSOUNDBUFFER> CreateBuffer(const WAVEFORMATEX *format, uint32_t bytes,
                                                           uint8_t *data);
    // The mixer's checks of a wave format: PCM 16-bit mono or stereo, IMA ADPCM mono, 1..48,000 Hz.
    static bool IsPlayableFormat(const WAVEFORMATEX &format);

    // ALD's volume setting (0..9; 9 is full) applied when the build asks for it.
    static void SetModuleVolume(int volume);

    // Voice table (MixerDevice.cpp), for the buffers' Play and Stop.
    static bool AddVoice(DIRECTSOUNDBUFFER *buffer);
    static void RemoveVoice(DIRECTSOUNDBUFFER *buffer);
    static int ActiveVoices();
    static int ModuleVolume();
};

// Tests follow what the channels ask of the mixer through this hook (null: nothing is traced).
using MixerTraceHook = void (*)(const char *operation, const DIRECTSOUNDBUFFER *buffer, int32_t value);
void mixerSetTraceHook(MixerTraceHook hook);
void mixerTrace(const char *operation, const DIRECTSOUNDBUFFER *buffer, int32_t value);

// Sound events: ids 1..15.
int AllocSoundEvent();
void FreeSoundEvent(int id);
void SignalSoundEvent(int id);
int TakeSignalledEvent(int count, const int *ids);
