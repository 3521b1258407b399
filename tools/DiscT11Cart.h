// The synthetic cartridges of the T-11 games on the demo disc: a test program that writes the game's
// name on the alphanumeric layer, fills the playfield through page 1, checks a ROM bank and the sound
// board (PASS or FAIL on screen and in a RAM mailbox), waits in the build's idle loop and moves a sprite
// with the player's input; graphics drawn from the project font and simple patterns; a short tone under
// every sample name of the game's sound table.
#pragma once

#include <cstdint>
#include <vector>

#include "machines/t11/T11SoundTable.h"
#include "testkit/common/ArchiveWriter.h"

// RAM mailbox of the test program.
constexpr uint16_t kT11DemoStatus = 0x0400;  // 0x5A5A after a passed self-test, 0xFA11 after a failed one
constexpr uint16_t kT11DemoFrames = 0x0402;  // frame interrupts
constexpr uint16_t kT11DemoSlices = 0x0404;  // slice interrupts
constexpr uint16_t kT11DemoInput = 0x0406;   // the last spin step or steer byte
constexpr uint16_t kT11DemoButtons = 0x0408; // the last input word
constexpr uint16_t kT11DemoSpriteX = 0x040A;
constexpr uint16_t kT11DemoSpriteY = 0x040C;
constexpr uint16_t kT11DemoBankWord = 0x040E;   // the first word of paged bank 5
constexpr uint16_t kT11DemoSoundReply = 0x0410; // the sound board's answer to the probe command
constexpr uint16_t kT11DemoOptionWord = 0x0412; // the option word as the sound board reports it
constexpr uint16_t kT11DemoPassed = 0x5A5A;
constexpr uint16_t kT11DemoFacing = 0x01C6; // the program keeps a facing there, as the skater's

enum class T11DemoInput {
    Spin,  // the sound board's spin step (command 23); the facing follows it
    Steer, // the steer byte of input-multiplexer entry 0
    // The wheel step of player 0 (command 23's fifth reply) steers; the pedal byte of entry 0 (255 - pedal)
    // sends the engine's accelerate (67) or decelerate (68) command; a new press of START enters a
    // high score of 12,345 for "QVL" (command 15).
    Wheel,
};

struct T11DemoSpec {
    const char *name;    // on the alphanumeric layer
    int bankShift;       // bank number = value >> shift in the bank selects
    uint16_t idleBranch; // address of the idle loop's BR .-8
    T11DemoInput input;
    uint8_t probeCommand; // a sound command and its first reply
    uint8_t probeReply;
    uint8_t startCommand = 0; // a sound command sent once after the self-test (0: none)
    uint8_t kickCommand = 0;  // a sound command sent in each frame Kick is down (0: none)
    // The command whose replies report the option word, and which of its replies hold the low and high
    // bytes (-1: none).
    uint8_t optionCommand = 0;
    int8_t optionLowReply = -1;
    int8_t optionHighReply = -1;
};

inline constexpr T11DemoSpec kT11DemoBrisko{"BRISKO", 10, 0x8D5C, T11DemoInput::Spin, 9, 0, 0, 91, 11, 3, 4};
inline constexpr T11DemoSpec kT11DemoDelvik{"DELVIK", 12, 0xF3E8, T11DemoInput::Steer, 3, 123, 0, 35, 6, 3, -1};
// ALD has no idle shortcut: its wait loop just spins.
inline constexpr T11DemoSpec kT11DemoAld{"ALDOVAN", 10, 0x9000, T11DemoInput::Wheel, 8, 0x6B, 66, 0, 11, 5, -1};

// The signature word at the start of paged bank b.
inline uint16_t t11DemoBankSignature(int b) {
    return static_cast<uint16_t>(0xB000 | b);
}

// The fixed program image (0x8000 bytes).
std::vector<uint8_t> t11DemoFixedImage(const T11DemoSpec &spec);
// The paged image: `banks` banks of 8 KB, each starting with its signature word.
std::vector<uint8_t> t11DemoPagedImage(int banks);
// Decoded graphics, one byte a pixel: alphanumeric tiles (tile n is character n; values 0-3),
// playfield tiles (values 1-7) and 16 x 16 motion-object images.
std::vector<uint8_t> t11DemoAlphaTiles(int count);
std::vector<uint8_t> t11DemoPlayfieldTiles(int count);
std::vector<uint8_t> t11DemoImages(int count);
// A short tone under every sample name of the table (16-bit mono PCM).
std::vector<testkit::SrEntrySpec> t11DemoSamples(const T11SoundTable &table);
