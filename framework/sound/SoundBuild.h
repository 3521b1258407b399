// The builds of the sound library. Every module links the same sources and picks its build with one of
// these records when it constructs its sound-call player; the records are constants, so the choice is made
// when the module is compiled.
#pragma once

#include <cstdint>

struct SoundBuild {
    const char *name = "";
    int32_t channels = 256;          // entry slots and sample channels (a call number is its channel)
    int32_t voices = 12;             // mixer voices
    int32_t lastType = 36;           // highest sound-call type carried out
    bool pitchRamps = false;         // types 37 and 38 and the ramps of Update
    bool remapping = false;          // call-number remapping may be asked for at registration
    bool wideKillLists = false;      // type 36 lists hold 16-bit channel numbers instead of bytes
    bool logging = false;            // the library's own log lines (debug output)
    bool stopReleasesStreams = true; // types 13, 14 and 19 free a stopped stream's buffer and data
    bool moduleVolume = false;       // the mixer scales every voice by HXSound's module volume / 9
    // A music stream that fails to open stays the music channel (else the player forgets it).
    bool keepsFailedMusic = false;
    int32_t wholeFileSpareBytes = 2; // allocated past a whole-file sample (never played)
    // An unknown call stands for a silent entry of its own rather than for the entry in slot 255 (the
    // fighting games register real calls there).
    bool silentFallback = false;
    const char *sampleFolder = ""; // prefix of sample names in the base player
    const char *brokenChunkFormat = "Ooops, sound broken b1=%x b2=%x chunk=%d\n";
};

// The front end, ULTHANE, GRIDMOOR, KRELLOS and QUELLMAW.
inline constexpr SoundBuild kSoundBuildVX{.name = "VX",
                                          .channels = 512,
                                          .voices = 8,
                                          .lastType = 38,
                                          .pitchRamps = true,
                                          .logging = true,
                                          .stopReleasesStreams = false,
                                          .sampleFolder = "Sound\\",
                                          .brokenChunkFormat = "oops, sound broken b1=%x b2=%x chunk=%d\n"};
// KELVISH.
inline constexpr SoundBuild kSoundBuildKelvish{
    .name = "KELVISH", .channels = 600, .remapping = true, .wideKillLists = true, .silentFallback = true};
// FERROND, OSTRANY, RIVULO, SOLLUMBRA, QUIB, Brisko and DELVIK.
inline constexpr SoundBuild kSoundBuildPlain{.name = "plain"};
// ALD: the plain build with the module's volume setting applied in the mixer, a failed music stream kept
// as the music channel and whole-file samples allocated to their size.
inline constexpr SoundBuild kSoundBuildAld{
    .name = "ALD", .moduleVolume = true, .keepsFailedMusic = true, .wholeFileSpareBytes = 0};

// The build the mixer and the channels follow (set by the player's constructor; VX until then).
const SoundBuild &soundBuild();
void soundSetBuild(const SoundBuild &build);
// The library's log function: debug output only, and only in the builds that log.
void soundLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
