/*
 * Packs and unpacks the two lock-step datagrams, with multi-byte fields little-endian. An input
 * message has type byte 1 and fills bytes 0 to 13; a frame message has type byte 0 and fills bytes
 * 0 to 33.
 */
#include "LockstepMessages.h"

#include <cstring>

namespace {

void put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t get32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A pad takes six bytes: the 32-bit buttons, then x, then y.
void putPad(uint8_t *p, const sPadRecord &pad) {
    put32(p, pad.buttons);
    p[4] = pad.x;
    p[5] = pad.y;
}

sPadRecord getPad(const uint8_t *p) {
    return sPadRecord{get32(p), p[4], p[5]};
}

} // namespace

// Layout: type, slot, successor, echo, the frame at bytes 4 to 7, and the pad at bytes 8 to 13.
void EncodeInputMessage(const sInputMessage &m, uint8_t out[kInputMessageSize]) {
    out[0] = 1;
    out[1] = uint8_t(m.slot);
    out[2] = uint8_t(m.successor);
    out[3] = m.echo;
    put32(out + 4, uint32_t(m.frame));
    putPad(out + 8, m.pad);
}

// Chain entries are stored as raw bytes, so -1 becomes 0xFF; the pads start at bytes 10, 16, 22
// and 28.
void EncodeFrameMessage(const sFrameMessage &m, uint8_t out[kFrameMessageSize]) {
    out[0] = 0;
    put32(out + 1, uint32_t(m.frame));
    out[5] = m.sendCounter;
    for (int i = 0; i < 4; ++i) {
        out[6 + i] = uint8_t(m.chain[i]);
        putPad(out + 10 + 6 * i, m.pads[i]);
    }
}

// The first byte chooses the layout. An empty, too short or unknown datagram returns false with
// type -1.
bool ParseLockstepMessage(const uint8_t *data, size_t length, sLockstepMessage *out) {
    out->type = -1;
    if (length < 1)
        return false;
    if (data[0] == 1 && length >= kInputMessageSize) {
        out->type = 1;
        out->input.slot = int8_t(data[1]);
        out->input.successor = int8_t(data[2]);
        out->input.echo = data[3];
        out->input.frame = int32_t(get32(data + 4));
        out->input.pad = getPad(data + 8);
        return true;
    }
    if (data[0] == 0 && length >= kFrameMessageSize) {
        out->type = 0;
        out->frame.frame = int32_t(get32(data + 1));
        out->frame.sendCounter = data[5];
        for (int i = 0; i < 4; ++i) {
            out->frame.chain[i] = int8_t(data[6 + i]);
            out->frame.pads[i] = getPad(data + 10 + 6 * i);
        }
        return true;
    }
    return false;
}
