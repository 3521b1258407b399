/*
 * Keeps one recorded sample per sound code and a list of playing codes linked through each sound's
 * next field, newest at head and 0 as the end, so code 0 never plays. PlayThuldraSound turns
 * control codes into stops or pairs of plays and otherwise restarts or pushes a code.
 * MixThuldraSounds walks the list once per output sample and unlinks each sound that ends.
 */
#include "ThuldraSamples.h"

#include <algorithm>

ThuldraSoundSet gThuldraSounds;

// clang-format off
const uint8_t kThuldraSampleCodes[85] = {
    0x08, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1D, 0x1E, 0x1F,
    0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31,
    0x32, 0x33, 0x34, 0x36, 0x37, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x5B,
    0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B,
    0x6C, 0x6F, 0x70, 0x71, 0x72,
};
// clang-format on

namespace {

ThuldraSoundSet &T = gThuldraSounds;
constexpr int kOutputRate = 48000; // the recorded rate's reference: 48,000 / rate output samples each

bool playing(int code) {
    for (int c = T.head; c != 0; c = T.sounds[c].next)
        if (c == code)
            return true;
    return false;
}

// A code not in the list leaves the list unchanged.
void remove(int code) {
    if (T.head == code) {
        T.head = T.sounds[code].next;
        return;
    }
    for (int c = T.head; c != 0; c = T.sounds[c].next)
        if (T.sounds[c].next == code) {
            T.sounds[c].next = T.sounds[code].next;
            return;
        }
}

} // namespace

bool ThuldraSetSample(int code, const uint8_t *bytes, int32_t size, int rate, int bits) {
    // A rate above 48,000 would make repeat 0. An odd trailing byte is dropped by size / 2.
    if (code <= 0 || code > 255 || !bytes || rate < 1 || rate > kOutputRate || bits != 16 || size < 2)
        return false;
    ThuldraSound &s = T.sounds[code];
    s.samples.resize(size_t(size / 2));
    for (size_t i = 0; i < s.samples.size(); ++i)
        s.samples[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    s.position = 0;
    // For example, 16,000 Hz gives repeat 3, and 1,000 recorded samples give a length of 3,000
    // output samples.
    s.repeat = uint32_t(kOutputRate / rate);
    s.length = s.repeat * uint32_t(s.samples.size());
    return true;
}

void PlayThuldraSound(int code) {
    // Codes 0-6, 9, 0x38, 0x4D and 0x6D act as commands. Compound ones play two codes in order, so
    // the second becomes the newest.
    code &= 0xFF;
    switch (code) {
    case 0x00:
        return StopAllThuldraSounds();
    case 0x01:
        return StopThuldraIfNewest(0x10);
    case 0x02:
        return StopThuldraIfNewest(0x11);
    case 0x03:
        return StopThuldraIfNewest(0x19);
    case 0x06:
        return StopThuldraIfNewest(0x13);
    case 0x6D:
        return StopThuldraIfNewest(0x6C);
    case 0x04:
        for (int c : {0x14, 0x15, 0x16, 0x17, 0x18, 0x56, 0x57, 0x58, 0x59, 0x5A})
            StopThuldraIfNewest(c);
        return;
    case 0x05:
        PlayThuldraSound(0x12);
        return PlayThuldraSound(0x1A);
    case 0x09:
        PlayThuldraSound(0x1B);
        return PlayThuldraSound(0x6E);
    case 0x38:
    case 0x4D:
        PlayThuldraSound(0x37);
        return PlayThuldraSound(0x55);
    default:
        break;
    }
    ThuldraSound &s = T.sounds[code];
    // A playing code restarts in place, so it is never listed twice; a code with no sample is
    // ignored.
    if (playing(code)) {
        s.position = 0;
    } else if (!s.samples.empty()) {
        s.position = 0;
        s.next = T.head;
        T.head = uint8_t(code);
    }
}

void StopThuldraIfNewest(int code) {
    if (code != 0 && T.head == code)
        T.head = T.sounds[code].next;
}

void StopAllThuldraSounds() {
    T.head = 0;
}

int16_t MixThuldraSounds() {
    int32_t sum = 0;
    for (int c = T.head; c != 0;) {
        ThuldraSound &s = T.sounds[c];
        // next is saved before remove unlinks c. With repeat 3, outputs 0-2 use recorded sample 0.
        const int next = s.next;
        sum += s.samples[s.position / s.repeat] >> 1;
        if (++s.position >= s.length)
            remove(c);
        c = next;
    }
    return int16_t(std::clamp(sum, -32768, 32767));
}
