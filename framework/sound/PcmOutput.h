// The PCM output: the main thread mixes into a ring of three 8,192-byte buffers (2,048 stereo frames
// each) once per frame, and the "PCM Playback" thread hands full buffers to the output channel. The ring
// is shared through one full flag per buffer and the current index, each written by one side only.
#pragma once

#include <cstdint>

constexpr int kPcmBufferCount = 3;
constexpr int kPcmFrames = 2048;
constexpr int kPcmBufferBytes = kPcmFrames * 4;

// Host thread id + 1 of "PCM Playback" (0: not initialised).
extern int PCM_PlaybackThreadID;

void InitAudioSystem();
int PCM_Setup();
void PCM_FillBuffers();
void PCM_PlaybackThread();
int PCM_Cleanup();
// Ends the playback thread without releasing the output (the hand-over releases it itself).
void PCM_Stop();

// The ring as the two threads see it (tests and the benchmark).
struct PcmRingView {
    int16_t *buffers[kPcmBufferCount];
    uint8_t full[kPcmBufferCount];
    int current;
};
PcmRingView PCM_GetRing();
// Marks every buffer empty again (the benchmark refills the ring without a playback thread).
void PCM_ReleaseAllForTest();
