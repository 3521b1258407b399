// The NVRAM window of a board image the glue loads and saves, and the score entries the family-(a) boards
// keep in it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "machines/m68k/TrobScores.h"

// Copies at most the window's size between the image's window at `offset` and a caller's buffer; nothing
// without an image, a buffer or a positive length.
inline void NvramWindowLoad(uint8_t *image, uint32_t offset, int windowBytes, const uint8_t *from,
                            int length) {
    if (image && from && length > 0)
        std::memcpy(image + offset, from, size_t(std::min(length, windowBytes)));
}
inline void NvramWindowSave(const uint8_t *image, uint32_t offset, int windowBytes, uint8_t *to, int length) {
    if (image && to && length > 0)
        std::memcpy(to, image + offset, size_t(std::min(length, windowBytes)));
}

// A five-byte score entry: a 24-bit big-endian score, then a two-byte base-40 name.
inline void DecodeScoreEntry40(const uint8_t *entry, int32_t *score, char *name, const char *alphabet) {
    *score = int32_t(entry[0] << 16 | entry[1] << 8 | entry[2]);
    TrobGlueDecodeName40(entry + 3, name, alphabet);
}
// Entry e of table t of a board's score tables (ten five-byte entries each) as the glue's score readers want
// it: a table outside 0..tables-1 gives score -1 and returns -1; an entry outside 0..9, or no data, gives
// score 0 and an empty name.
inline int ScoreTableEntry40(const uint8_t *from, int tables, int t, int e, int32_t *score, char *name,
                             const char *alphabet) {
    *score = 0;
    name[0] = 0;
    if (t < 0 || t >= tables) {
        *score = -1;
        return -1;
    }
    if (e < 0 || e > 9 || !from)
        return 0;
    DecodeScoreEntry40(from + 5 * (10 * t + e), score, name, alphabet);
    return 0;
}
inline void EncodeScoreEntry40(uint8_t *entry, uint32_t score, const char *name, const char *alphabet) {
    entry[0] = uint8_t(score >> 16);
    entry[1] = uint8_t(score >> 8);
    entry[2] = uint8_t(score);
    TrobGlueEncodeName40(name, entry + 3, alphabet);
}
