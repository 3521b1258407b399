/*
 * Moves high-score entries between the glue's NVRAM image and the framework's persistent tables.
 * Entries are found through the game's GlueGameRow (tables, entries per table, bytes per entry)
 * and hold a 24-bit score followed by a name. Most games store the score big-endian with a base-40
 * or raw name; Ferrond stores it little-endian with a 5-bit name. Loading writes the stored
 * entries into the image and only then calls TrobGlueLoadNvram. Saving calls TrobGlueSaveNvram
 * before reading the image out.
 */
#include "TrobScores.h"

#include <cstring>

#include "framework/state/PersistentDataManager.h"
#include "machines/m68k/Base40Name.h"
#include "machines/m68k/TrobGlue.h"

namespace {

constexpr char kAlphabet32[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";

// A character's code in an alphabet; characters outside it become a space, so a bad name never spills
// into its neighbours.
int codeOf(char c, const char *alphabet, int size) {
    for (int i = 0; i < size; ++i)
        if (alphabet[i] == c)
            return i;
    return 0;
}

// Byte offset of an entry inside the image, or -1 outside the game's layout or the image.
int entryOffset(int id, int entry, int table, int nameLength) {
    const GlueConfig *config = TrobGlueConfig();
    const GlueGameRow *row = config ? GlueRow(*config, id) : nullptr;
    if (!row || table < 0 || table >= row->scoreTables || entry < 0 || entry >= row->entriesPerTable ||
        nameLength < 0 || nameLength >= 4)
        return -1;
    // Entries are packed table after table: table 1, entry 2, with 10 entries of 6 bytes, sits at
    // (1*10+2)*6 = 72.
    const int offset = (table * row->entriesPerTable + entry) * row->bytesPerEntry;
    // A Ferrond entry is always 3 score bytes plus a 2-byte name, whatever nameLength is; other
    // games need 3 score bytes plus nameLength name bytes.
    const int bytes = id == kGlueFerrond ? 5 : 3 + nameLength;
    if (offset + bytes > kTrobNvramImageSize || bytes > row->bytesPerEntry)
        return -1;
    return offset;
}

} // namespace

void TrobGlueDecodeName40(const uint8_t bytes[2], char name[4], const char *alphabet) {
    const std::string decoded = base40Decode(uint16_t(bytes[0] << 8 | bytes[1]), alphabet);
    // Only the first three characters of the decoded string are kept, and the name is always
    // terminated.
    std::memcpy(name, decoded.data(), 3);
    name[3] = 0;
}

void TrobGlueEncodeName40(const char *name, uint8_t bytes[2], const char *alphabet) {
    const uint16_t value = base40Encode(name, alphabet);
    bytes[0] = uint8_t(value >> 8);
    bytes[1] = uint8_t(value);
}

void TrobGlueDecodeName32(const uint8_t bytes[2], char name[4]) {
    // The word is little-endian and the loop takes the last character from the low five bits. So
    // 0x0C41 (bytes 0x41, 0x0C) holds 3, 2, 1 and decodes to "CBA"; bit 15 is ignored.
    unsigned value = bytes[0] | unsigned(bytes[1]) << 8;
    for (int i = 2; i >= 0; --i) {
        name[i] = kAlphabet32[value & 31];
        value >>= 5;
    }
    name[3] = 0;
}

void TrobGlueEncodeName32(const char *name, uint8_t bytes[2]) {
    unsigned value = 0;
    bool ended = false;
    for (int i = 0; i < 3; ++i) {
        // After the first terminator every remaining field is 0, the space, so "AB" encodes as
        // (1*32+2)*32 = 1088.
        ended = ended || name[i] == 0;
        value = (value * 32 + unsigned(ended ? 0 : codeOf(name[i], kAlphabet32, 32))) & 0xFFFF;
    }
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
}

void TrobGlueGetHighScore(int id, int entry, int table, uint32_t *score, char *name, int nameLength) {
    *score = 0;
    const int at = entryOffset(id, entry, table, nameLength);
    if (at < 0 || !gTrobGlue.nvramImage)
        return;
    const uint8_t *e = gTrobGlue.nvramImage + at;
    if (id == kGlueFerrond) {
        *score = e[0] | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16;
        TrobGlueDecodeName32(e + 3, name);
        return;
    }
    *score = uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2];
    if (nameLength == 2) {
        TrobGlueDecodeName40(e + 3, name);
        return;
    }
    // A raw name copies nameLength bytes, so name must hold nameLength + 1 characters.
    std::memcpy(name, e + 3, size_t(nameLength));
    name[nameLength] = 0;
}

void TrobGlueSetHighScore(int id, int entry, int table, uint32_t score, const char *name, int nameLength) {
    const int at = entryOffset(id, entry, table, nameLength);
    if (at < 0 || !gTrobGlue.nvramImage)
        return;
    uint8_t *e = gTrobGlue.nvramImage + at;
    if (id == kGlueFerrond) {
        e[0] = uint8_t(score);
        e[1] = uint8_t(score >> 8);
        e[2] = uint8_t(score >> 16);
        TrobGlueEncodeName32(name, e + 3);
        return;
    }
    // Only bits 0-23 of the score are stored.
    e[0] = uint8_t(score >> 16);
    e[1] = uint8_t(score >> 8);
    e[2] = uint8_t(score);
    if (nameLength == 2) {
        TrobGlueEncodeName40(name, e + 3);
        return;
    }
    // Raw names are padded with zero bytes from the first terminator on.
    bool ended = false;
    for (int i = 0; i < nameLength; ++i) {
        ended = ended || name[i] == 0;
        e[3 + i] = ended ? 0 : uint8_t(name[i]);
    }
}

const TrobScoreTransfer *TrobGlueScoreTransfer(int id) {
    // Each holds the front-end index, the number of tables and the unit update at which stored
    // scores are loaded.
    static constexpr TrobScoreTransfer kFerrond = {kFerrondFrontEndIndex, 3, 90};
    static constexpr TrobScoreTransfer kRivulo = {kRivuloFrontEndIndex, 1, 180};
    if (id == kGlueFerrond)
        return &kFerrond;
    if (id == kGlueRivulo)
        return &kRivulo;
    return nullptr;
}

void TrobGlueLoadHighScoresFrom(int id, cPersistentDataManager &store) {
    const TrobScoreTransfer *transfer = TrobGlueScoreTransfer(id);
    if (!transfer)
        return;
    bool complete = true;
    for (int t = 0; t < transfer->tables; ++t) {
        // Ten entries per table, indexes 0-9, are moved.
        for (int i = 0; i < 10; ++i) {
            char *name = nullptr;
            uint32_t score = 0;
            store.GetHighScore(transfer->frontEndIndex, t, &name, i, &score, -1);
            score &= 0x3FFFFFFF; // the two flag bits beside the score are not part of it
            if (score == 0) {
                complete = false;
                continue;
            }
            // Entries are written into the image as they are read, so a partial set still changes
            // the image even when it is not loaded. Ferrond's entries use the 5-bit name whatever
            // length is passed.
            TrobGlueSetHighScore(id, i, t, score, name ? name : "", 2);
        }
    }
    // With any entry empty the game keeps the tables it started with.
    if (complete)
        TrobGlueLoadNvram(id);
}

void TrobGlueSaveHighScoresTo(int id, cPersistentDataManager &store) {
    const TrobScoreTransfer *transfer = TrobGlueScoreTransfer(id);
    if (!transfer)
        return;
    // The game's NVRAM is taken into the image first so the scores read out are current.
    TrobGlueSaveNvram(id);
    for (int t = 0; t < transfer->tables; ++t) {
        for (int i = 0; i < 10; ++i) {
            uint32_t score = 0;
            char name[4] = {};
            TrobGlueGetHighScore(id, i, t, &score, name, 2);
            // A zero score is an empty slot and leaves the stored entry as it is.
            if (score != 0)
                store.SetHighScore(transfer->frontEndIndex, t, name, i, score, -1);
        }
    }
}
