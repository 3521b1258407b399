// The console's PCM output channel: 44.1 kHz interleaved stereo, written a buffer at a time by a blocking
// write that returns once the output has room, that is once the buffer written before has finished
// playing (the SDL queue holds one buffer ahead of what plays).
//
// Windowed mode plays through SDL audio in queue mode; the SDL thread only drains SDL's own queue. Headless
// mode (and a windowed run without a device) uses a null sink paced by the clock: on the virtual clock the
// end of each buffer is computed from the frames written, so a run is the same every time. QVL_WAV=<path>
// makes the null sink also write everything that starts playing to a WAV file, whose header is kept valid
// after every buffer (a module can end at any moment through a hand-over or a frame limit).
#pragma once

#include <cstdint>
#include <string>

namespace host {

constexpr int kAudioRate = 44100;

// Opens the output (idempotent). Returns false only when not even the null sink could be set up.
bool hostAudioOpen();
bool hostAudioIsOpen();
// Blocks the calling framework thread until the output takes the buffer. Volumes go up to 0x8000 (full
// scale). Returns the frames taken, 0 when no output is open.
int hostAudioOutputBlocking(int leftVolume, int rightVolume, const int16_t *frames, int count);
// Releases the output (before a hand-over): the SDL device is closed, the WAV file completed.
void hostAudioClose();

struct AudioStats {
    std::string sink;          // "sdl", "null" or "" (closed)
    uint64_t framesPlayed = 0; // frames that started playing
    uint64_t firstWriteUs = 0; // clock of the first write
    uint32_t underruns = 0;    // writes that came after everything before them had finished playing
};
AudioStats hostAudioStats();

} // namespace host
