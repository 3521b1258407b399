// One sample channel: a mixer buffer, the sample data behind it and the wave format read from the
// resource archive, or, while it streams, an open archive entry fed into a looping 64 KB buffer half by
// half. The sound-call player keeps one array of channels and drives them by call number.
//
//   SampleChannel.cpp        playing, volume, loading, buffers
//   SampleChannelStream.cpp  streams and the notifier
#pragma once

#include <cstdint>
#include <memory>

#include "SoundMixer.h"

class CSound {
public:
    static constexpr int kStreamBytes = 65536;
    static constexpr int kStreamHalf = kStreamBytes / 2;

    CSound() = default;
    virtual ~CSound();
    CSound(const CSound &) = delete;
    CSound &operator=(const CSound &) = delete;

    // Playing.
    bool Play();
    bool PlayLooped(uint32_t flags = 0);
    void Rewind();
    bool PlayFromStart();
    bool PlayLoopedFromStart();
    void Stop();
    void StopAndClose();
    // The second build's stop of stream and music channels: also gives back the buffer and its data.
    void StopAndRelease();
    void Pause();
    void Resume();
    bool IsPlaying() const;
    void SetVolume(int level);
    int GetVolume() const;
    void SetFrequency(int hz);
    void RouteLeft();
    void RouteRight();

    // Loading.
    bool LoadSound(const char *path);
    bool ReadWholeFile(const char *path);
    bool LoadRawPCM(const char *path);
    bool OpenFile(const char *path);
    void CloseFile();
    bool ReadWaveFormat();
    void SetFormat(const WAVEFORMATEX &format);
    bool AllocateData(uint32_t bytes);
    bool CreateBuffer(uint32_t bytes, bool overData);
    void WriteData(uint32_t bytes);
    void Release();

    // Streaming and notification.
    bool OpenStream(const char *path, bool looped);
    // Queues the read of the next bytes of the entry into the staging block at `offset` (one half).
    int ReadStream(int offset, int length);
    void ServiceStream();
    bool MakeNotifier();
    bool IsFinished() const;
    bool IsStreamActive() const;

    DIRECTSOUNDBUFFER *Buffer() const { return buffer.get(); }
    bool HasBuffer() const { return buffer != nullptr; }

    // Set and cleared by the player's PauseAll and ResumeAll: no channel starts while it is set.
    static bool channelsPaused;

    int32_t channelNumber = -1;
    int32_t notifyEvent = 0;
    int32_t playCount = 0;
    int32_t playState = 0; // 0 idle, 1 playing, 2 paused while playing once, 3 paused while looping
    int32_t lastResult = 0;
    bool stopped = false;
    bool streaming = false;
    bool loopingStream = false;

private:
    void StartStream();
    void EndStream();

    std::unique_ptr<DIRECTSOUNDBUFFER> buffer;
    bool bufferOverData = false;
    uint8_t *data = nullptr;
    std::unique_ptr<uint8_t[]> ownedData;
    uint32_t dataCapacity = 0;
    int32_t fileSize = 0;
    WAVEFORMATEX format;
    bool hasFormat = false;
    uint32_t writeCursor = 0;
    uint32_t readCursor = 0;
    int32_t entry = -1;
    int32_t bytesRead = 0;
    // Stream state. Each streaming channel stages its reads in a block of its own, so two streams at
    // the same time cannot overwrite each other's halves.
    std::unique_ptr<uint8_t[]> staging;
    int32_t nextHalf = 0;
    bool endFlag = false;
    bool refillPending = false;
    bool firstHalfPending = false;
    int32_t queuedBytes = 0;
    int32_t finalHalf = 0;
};
