// The voice chip's command decoder, shared by the boards that drive the chip directly (FERROND, QUIB): a
// phrase byte selects a sound call, the channel byte after it plays the call on one of four channels at a
// volume, and a stop byte stops whatever a channel plays. The decoder reports to the module's sample
// player through one callback.
#pragma once

#include <cstdint>

enum class VoiceChipOp { Play, Volume, Stop };
using VoiceChipSink = void (*)(VoiceChipOp op, int call, int level);

struct SoundChipState {
    int phrase[4] = {};        // the call each channel plays
    uint8_t status = 0;        // posted to the main CPU; nothing sets it
    uint8_t pendingPhrase = 0; // a byte: selections below 106 wrap to 150..255, never negative
    int pending = 0;           // a phrase waits for its channel byte

    // The board's reset write clears the two state words.
    void Reset() {
        status = 0;
        pending = 0;
    }
    // One command byte; a null sink still keeps the decoder's state.
    void WriteCommand(uint8_t byte, VoiceChipSink sink);
};
