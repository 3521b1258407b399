// The lock-step exchange's messages: single broadcast datagrams, little-endian, first byte the type.
#pragma once

#include <cstddef>
#include <cstdint>

struct sPadRecord {
    uint32_t buttons = 0;
    uint8_t x = 128, y = 128;
    bool operator==(const sPadRecord &o) const { return buttons == o.buttons && x == o.x && y == o.y; }
};

constexpr sPadRecord kNeutralPad{0, 128, 128};
constexpr sPadRecord kNoInputPad{0x40000000, 128, 128};

constexpr size_t kInputMessageSize = 14;
constexpr size_t kFrameMessageSize = 34;
constexpr size_t kLockstepReceiveSize = 1024;

struct sInputMessage {    // type 1, client to all
    int8_t slot = 0;      // network slot of the sender
    int8_t successor = 0; // next slot owing input after the sender
    uint8_t echo = 0;     // send counter of the frame message answered
    int32_t frame = 0;
    sPadRecord pad;
};

struct sFrameMessage { // type 0, host to all
    int32_t frame = 0;
    uint8_t sendCounter = 0;
    int8_t chain[4] = {-2, -2, -2, -2};
    sPadRecord pads[4];
};

struct sLockstepMessage {
    int type = -1; // 0 frame, 1 input, -1 none
    sInputMessage input;
    sFrameMessage frame;
    uint8_t sender[6] = {};
};

void EncodeInputMessage(const sInputMessage &m, uint8_t out[kInputMessageSize]);
void EncodeFrameMessage(const sFrameMessage &m, uint8_t out[kFrameMessageSize]);
// A datagram is a message when its type is 0 or 1 and it holds at least that type's bytes (longer ones
// are read by their first bytes). Slot and chain values are checked by the loops, which know the players.
bool ParseLockstepMessage(const uint8_t *data, size_t length, sLockstepMessage *out);
