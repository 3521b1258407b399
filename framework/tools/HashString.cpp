/*
 * Hashes a byte run to 32 bits. Whole four-byte groups are mixed two little-endian 16-bit halves
 * at a time, and the one to three leftover bytes get their own mixing step. Five final shift
 * rounds then spread the bits. Null input, or a length of zero or less, hashes to 0.
 */
#include "HashString.h"

#include <cstring>

namespace {
uint32_t half(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
} // namespace

uint32_t HashString(const void *bytes, int length) {
    if (!bytes || length <= 0)
        return 0;
    const uint8_t *p = static_cast<const uint8_t *>(bytes);
    uint32_t hash = 0;
    int rest = length & 3;
    for (int groups = length >> 2; groups > 0; --groups, p += 4) {
        hash += half(p);
        uint32_t tmp = (half(p + 2) << 11) ^ hash;
        hash = (hash << 16) ^ tmp;
        hash += hash >> 11;
    }
    switch (rest) {
    case 3:
        hash += half(p);
        hash ^= hash << 16;
        // The third leftover byte is read as signed, like the single byte in case 1, so bytes from
        // 0x80 up add a sign-extended value.
        hash ^= uint32_t(int32_t(int8_t(p[2]))) << 18;
        hash += hash >> 11;
        break;
    case 2:
        hash += half(p);
        hash ^= hash << 11;
        hash += hash >> 17;
        break;
    case 1:
        hash += uint32_t(int32_t(int8_t(p[0])));
        hash ^= hash << 10;
        hash += hash >> 1;
        break;
    default:
        break;
    }
    hash ^= hash << 3;
    hash += hash >> 5;
    hash ^= hash << 2;
    hash += hash >> 15;
    hash ^= hash << 10;
    return hash;
}
