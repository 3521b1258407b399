/*
 * Converts high-score entries between the persistent store's score and name and the tables each
 * game's program keeps in its memory. ClassicScoreLayout gives a game's table count, entries and
 * address, and WriteScoreEntry and ReadScoreEntry place one entry within that area using the
 * game's layout. Vexaris, Talmor, Morvane and Thuldra store decimal digits one per byte; Corvadine
 * stores packed BCD pairs. Names are coded as positions in the game's character set, split over
 * two nibble bytes, except Corvadine's raw initials, and Talmor entries carry a check byte
 * recomputed on each write.
 */
#include "ClassicScores.h"

#include <cstring>

#include "ClassicState.h"

namespace {

// The games' character sets: a character's code is its first position in the set.
constexpr char kVexarisSet[] = "????????????????????????????????"
                               " !??????????,?. 0123456789:????? ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// In Talmor's set '0' is code 0, space is 10 and 'A' is 11, so "A" becomes the bytes 0x00, 0x0B.
constexpr char kTalmorSet[] = "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kMorvaneSet[] = "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ<=-?!()',.0>";

const char *characterSet(int gameId) {
    switch (gameId) {
    case kClassicVexaris:
        return kVexarisSet;
    case kClassicTalmor:
        return kTalmorSet;
    default:
        return kMorvaneSet;
    }
}

// The least significant digit goes last, and digits past the width are dropped: 1234567 in 6
// digits writes 2,3,4,5,6,7, while 1234 writes 0,0,1,2,3,4.
void writeScoreDigits(uint8_t *at, uint32_t score, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = uint8_t(score % 10);
        score /= 10;
    }
}

uint32_t readScoreDigits(const uint8_t *at, int digits) {
    // Only each byte's low nibble counts, so the bytes 0x31, 0x32 read as 12.
    uint32_t score = 0;
    for (int i = 0; i < digits; ++i)
        score = score * 10 + (at[i] & 0x0F);
    return score;
}

// Characters as two nibble bytes each. Characters outside the set are skipped; the field is then padded
// with spaces for the length of the given name, so a skipped character leaves the field's last pair as it
// was.
void writeName(int gameId, uint8_t *at, const char *name, int field) {
    const char *set = characterSet(gameId);
    const int length = name ? int(strnlen(name, size_t(field))) : 0;
    auto put = [&at](int code) {
        *at++ = uint8_t(code >> 4);
        *at++ = uint8_t(code & 0x0F);
    };
    for (int i = 0; i < length; ++i) {
        const char *found = name[i] ? std::strchr(set, name[i]) : nullptr;
        if (found)
            put(int(found - set));
    }
    // The padding uses the set's own space code, which is 10 in Talmor's and Morvane's sets.
    const int space = int(std::strchr(set, ' ') - set);
    for (int i = length; i < field; ++i)
        put(space);
}

// name must hold field + 1 bytes. Codes past the end of the set read as '?', and the terminator
// follows the last non-space, so an all-space field gives an empty name.
void readName(int gameId, const uint8_t *at, int field, char *name) {
    const char *set = characterSet(gameId);
    const int size = int(std::strlen(set));
    int end = 0;
    for (int i = 0; i < field; ++i) {
        const int code = (at[2 * i] & 0x0F) << 4 | (at[2 * i + 1] & 0x0F);
        name[i] = code < size ? set[code] : '?';
        if (name[i] != ' ')
            end = i + 1;
    }
    name[end] = 0;
}

// The low 8 bits of the sum of an entry's bytes other than the check byte.
uint8_t checkByte(const uint8_t *entry, int size, int check) {
    // Example: the bytes 0x80 and 0x90 (the check byte elsewhere) sum to 0x110, which is stored as
    // 0x10.
    unsigned sum = 0;
    for (int i = 0; i < size; ++i)
        if (i != check)
            sum += entry[i];
    return uint8_t(sum);
}

// Talmor: entry 0 is the first place with its message; the others are initials.
struct TalmorEntry {
    int offset, size, nameAt, field, check, digitsAt;
};
TalmorEntry talmorEntry(int entry) {
    // Entry 0 holds a 23-character message in 46 bytes from 0, its check at 46 and 7 digits at
    // 47-53, 54 bytes in all. Entry n from 1 is 14 bytes at 14n + 40, so entry 1 starts at 54,
    // with 3 initials, its check at 6 and digits at 7-13.
    if (entry == 0)
        return {0, 54, 0, 23, 46, 47};
    return {14 * entry + 40, 14, 0, 3, 6, 7};
}

} // namespace

ClassicScoreTable ClassicScoreLayout(int gameId) {
    switch (gameId) {
    case kClassicVexaris:
        // Each layout reads as framework index, tables, entries per table, address and longest
        // name. Vexaris entries are 12 bytes (6 digits, 3 name pairs); Morvane's are 14 (8 digits,
        // 3 pairs).
        return {kFrameworkVexaris, 1, 8, 0xC41D, 3};
    case kClassicTalmor:
        return {kFrameworkTalmor, 1, 40, 0xCD3E, 23};
    case kClassicMorvane:
        return {kFrameworkMorvane, 1, 30, 0xCD32, 3};
    case kClassicCorvadine:
        return {kFrameworkCorvadine, 1, 10, 0xF43A, 3};
    case kClassicThuldra:
        return {kFrameworkThuldra, 3, 1, 0xE631, 0};
    default:
        return {-1, 0, 0, 0, 0};
    }
}

void WriteScoreEntry(int gameId, uint8_t *area, int entry, uint32_t score, const char *name) {
    switch (gameId) {
    case kClassicVexaris:
        writeScoreDigits(area + 12 * entry, score, 6);
        writeName(gameId, area + 12 * entry + 6, name, 3);
        break;
    case kClassicTalmor: {
        const TalmorEntry t = talmorEntry(entry);
        uint8_t *at = area + t.offset;
        writeScoreDigits(at + t.digitsAt, score, 7);
        writeName(gameId, at + t.nameAt, name, t.field);
        // The check byte is recomputed after the digits and name, over every byte of the entry
        // except itself.
        at[t.check] = checkByte(at, t.size, t.check);
        break;
    }
    case kClassicMorvane:
        writeScoreDigits(area + 14 * entry, score, 8);
        writeName(gameId, area + 14 * entry + 8, name, 3);
        break;
    case kClassicCorvadine: {
        // Four packed BCD bytes, most significant first: 123456 gives 0x00, 0x12, 0x34, 0x56, and
        // digits above the eighth are dropped. The initials are raw name bytes, zero-filled past
        // the name's length.
        uint8_t *bcd = area + 4 * entry + 48;
        for (int i = 3; i >= 0; --i) {
            const uint32_t pair = score % 100;
            bcd[i] = uint8_t((pair / 10) << 4 | pair % 10);
            score /= 100;
        }
        const size_t length = name ? strnlen(name, 3) : 0;
        uint8_t *initials = area + 3 * entry + 6;
        for (size_t i = 0; i < 3; ++i)
            initials[i] = i < length ? uint8_t(name[i]) : 0;
        break;
    }
    case kClassicThuldra:
        // Thuldra keeps only a 7-digit score per table from offset 7; no name is written or read.
        writeScoreDigits(area + 7 * entry + 7, score, 7);
        break;
    default:
        break;
    }
}

void ReadScoreEntry(int gameId, const uint8_t *area, int entry, uint32_t *score, char *name) {
    name[0] = 0;
    *score = 0;
    switch (gameId) {
    case kClassicVexaris:
        *score = readScoreDigits(area + 12 * entry, 6);
        readName(gameId, area + 12 * entry + 6, 3, name);
        break;
    case kClassicTalmor: {
        const TalmorEntry t = talmorEntry(entry);
        *score = readScoreDigits(area + t.offset + t.digitsAt, 7);
        readName(gameId, area + t.offset + t.nameAt, t.field, name);
        break;
    }
    case kClassicMorvane:
        *score = readScoreDigits(area + 14 * entry, 8);
        readName(gameId, area + 14 * entry + 8, 3, name);
        break;
    case kClassicCorvadine: {
        const uint8_t *bcd = area + 4 * entry + 48;
        for (int i = 0; i < 4; ++i)
            *score = *score * 100 + (bcd[i] >> 4) * 10 + (bcd[i] & 0x0F);
        // The three initials are copied as stored, so a zero byte ends the name early.
        std::memcpy(name, area + 3 * entry + 6, 3);
        name[3] = 0;
        break;
    }
    case kClassicThuldra:
        *score = readScoreDigits(area + 7 * entry + 7, 7);
        break;
    default:
        break;
    }
}
