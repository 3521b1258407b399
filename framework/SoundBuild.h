// The builds of the sound library. Every module links the same sources and picks its build with one of
// these records when it constructs its sound-call player; the records are constants, so the choice is made
// when the module is compiled.
#pragma once

#include <cstdint>

struct SoundBuild {
    const char *name;
    int32_t channels;         // entry slots and sample channels (a call number is its channel)
    int32_t voices;           // mixer voices
    int32_t lastType;         // highest sound-call type carried out
    bool pitchRamps;          // types 37 and 38 and the ramps of Update
    bool remapping;           // call-number remapping may be asked for at registration
    bool wideKillLists;       // type 36 lists hold 16-bit channel numbers instead of bytes
    bool logging;             // the library's own log lines (debug output)
    bool stopReleasesStreams; // types 13, 14 and 19 free a stopped stream's buffer and data
    bool moduleVolume;        // the mixer scales every voice by HXSound's module volume / 9
    const char *sampleFolder; // prefix of sample names in the base player
    const char *brokenChunkFormat;
};

// The front end, ULTHANE, GRIDMOOR, KRELLOS and QUELLMAW.
inline constexpr SoundBuild kSoundBuildVX{
    "VX",  512,  8,     38,    true,      false,
    false, true, false, false, "Sound\\", "oops, sound broken b1=%x b2=%x chunk=%d\n"};
// KELVISH.
inline constexpr SoundBuild kSoundBuildKelvish{
    "KELVISH", 600,   12,   36,    false, true,
    true,      false, true, false, "",    "Ooops, sound broken b1=%x b2=%x chunk=%d\n"};
// FERROND, OSTRANY, RIVULO, SOLLUMBRA, QUIB, Brisko and DELVIK.
inline constexpr SoundBuild kSoundBuildPlain{
    "plain", 256,   12,   36,    false, false,
    false,   false, true, false, "",    "Ooops, sound broken b1=%x b2=%x chunk=%d\n"};
// ALD: the plain build with the module's volume setting applied in the mixer.
inline constexpr SoundBuild kSoundBuildAld{"ALD", 256,   12,    36,
                                           false, false, false, false,
                                           true,  true,  "",    "Ooops, sound broken b1=%x b2=%x chunk=%d\n"};

// The build the mixer and the channels follow (set by the player's constructor; VX until then).
const SoundBuild &soundBuild();
void soundSetBuild(const SoundBuild &build);
// The library's log function: debug output only, and only in the builds that log.
void soundLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
