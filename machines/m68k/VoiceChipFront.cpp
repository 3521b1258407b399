#include "VoiceChipFront.h"

namespace {

// Channel 3 at lowBit, 2 at lowBit + 1, 1 at lowBit + 2, 0 at lowBit + 3; the lowest set bit wins.
int channelOf(uint8_t byte, int lowBit) {
    for (int c = 3; c >= 0; --c)
        if (byte & (1u << (lowBit + 3 - c)))
            return c;
    return -1;
}

} // namespace

void SoundChipState::WriteCommand(uint8_t b, VoiceChipSink sink) {
    if (pending) {
        // The channel byte: bit 4 channel 3, bit 5 channel 2, bit 6 channel 1, bit 7 channel 0; the low
        // nibble is the volume. Without a channel bit the selection is dropped.
        const int channel = channelOf(b, 4);
        if (channel >= 0) {
            phrase[channel] = pendingPhrase;
            if (sink) {
                sink(VoiceChipOp::Play, pendingPhrase, 0);
                sink(VoiceChipOp::Volume, pendingPhrase, b & 0x0F);
            }
        }
        pending = 0;
    } else if (b & 0x80) {
        pendingPhrase = uint8_t((b & 0x7F) - 106);
        pending = 1;
    } else {
        // Stop: bit 3 channel 3, bit 4 channel 2, bit 5 channel 1, bit 6 channel 0.
        const int channel = channelOf(b, 3);
        if (channel >= 0 && sink)
            sink(VoiceChipOp::Stop, phrase[channel], 0);
    }
}
