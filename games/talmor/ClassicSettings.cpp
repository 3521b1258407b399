/*
 * Turns a framework settings record into each game's option values and writes them where the
 * game's program reads them. ClassicSettingsFor reads option n from record byte 2 + n and scales
 * the bonus options to points. WriteSettingsToCmos then stores them per game: one digit a byte
 * with a nibble checksum for Talmor and Morvane, game RAM bytes and switch bits for Corvadine and
 * Thuldra, plus glue state such as Vexaris' button mask, Corvadine's sound-board enable and
 * Thuldra's switches. For the Z80 games it points gCmosBase at the same addresses as their score
 * tables.
 */
#include "ClassicSettings.h"

#include <algorithm>

#include "ClassicInput.h"
#include "ClassicSound.h"
#include "ClassicState.h"
#include "M6809Board.h"
#include "Z80Board.h"

namespace {

int option(const uint8_t *record, int n) {
    return record[2 + n];
}
int signedOption(const uint8_t *record, int n) {
    return int8_t(record[2 + n]);
}

} // namespace

ClassicSettings ClassicSettingsFor(int frameworkIndex, const uint8_t *record, bool wireless) {
    ClassicSettings v;
    // With no record: 5 lives, bonuses of 10000 and 20000, S0 = 3, S1 = 1, one player and matches
    // false.
    if (!record) {
        v.lives = 5;
        v.bonus = 10000;
        v.additional = 20000;
        v.s[0] = 3;
        v.s[1] = 1;
        v.matches = false;
        return v;
    }
    switch (frameworkIndex) {
    case kFrameworkTalmor:
        v.players = wireless ? 2 : 1;
        v.lives = option(record, 1);
        // The bonus options are signed, so 0xFE reads as -2, giving -2000, which WriteDigits
        // stores as zeros.
        v.bonus = v.additional = signedOption(record, 2) * 1000;
        v.s[0] = uint8_t(option(record, 3));
        v.s[1] = uint8_t(option(record, 4));
        break;
    case kFrameworkMorvane:
        v.lives = option(record, 1) + 1;
        // Example: option 2 = 4 gives a first bonus of 5000 points.
        v.bonus = signedOption(record, 2) * 1000 + 1000;
        v.additional = signedOption(record, 3) * 1000 + 1000;
        v.s[0] = uint8_t(option(record, 4));
        v.s[1] = v.s[2] = 1;
        break;
    case kFrameworkCorvadine:
        // Corvadine's bonuses start at 20000, so option -5 gives 15000; its lives stay 0.
        v.bonus = signedOption(record, 1) * 1000 + 20000;
        v.additional = signedOption(record, 2) * 1000 + 20000;
        v.s[0] = uint8_t(option(record, 3));
        v.s[1] = v.s[2] = v.s[3] = 1;
        break;
    case kFrameworkVexaris:
        v.lives = option(record, 1) + 1;
        v.bonus = signedOption(record, 2) * 1000 + 1000;
        v.s[0] = uint8_t(option(record, 3));
        v.s[1] = uint8_t(option(record, 4));
        v.s[2] = uint8_t(option(record, 5));
        v.s[3] = 1;
        break;
    case kFrameworkThuldra:
        // Thuldra takes no option from the record: its switches stay 0, and matches is false even
        // with a record.
        v.players = 3;
        v.matches = false;
        break;
    default:
        v.matches = false;
        break;
    }
    return v;
}

void WriteDigits(uint8_t *buffer, uint32_t position, int32_t value, int digits, int kept) {
    // Signed option bytes can make a bonus negative; a CMOS byte holds a digit 0-9 only.
    uint32_t v = value < 0 ? 0 : uint32_t(value);
    // Example: 12345 with digits 5 and kept 3 drops two digits to 123 and stores 1, 2, 3. When
    // digits equals kept, as in every call here, only the lowest kept digits are stored (25 in 3
    // gives 0, 2, 5).
    for (int i = 0; i < digits - kept; ++i)
        v /= 10;
    for (int i = kept - 1; i >= 0; --i) {
        buffer[position + uint32_t(i)] = uint8_t(v % 10);
        v /= 10;
    }
}

void WriteCmosChecksum(uint8_t *buffer, uint32_t position, uint32_t first, uint32_t last) {
    uint8_t sum = 0x37;
    // Only low nibbles count, and the sum wraps at 8 bits. Nibbles summing to 0x20 give 0x57,
    // stored whole at position + 1 and as 5 at position.
    for (uint32_t a = first; a <= last; ++a)
        sum = uint8_t(sum + (buffer[a] & 0x0F));
    buffer[position + 1] = sum;
    buffer[position] = sum >> 4;
}

void FillCmosDefaults(uint8_t *buffer, uint32_t position, uint32_t last, bool flag) {
    static constexpr uint8_t kDefaults[8] = {0, 1, 0, 4, 0, 1, 0, 1};
    buffer[position] = 0;
    buffer[position + 1] = 9;
    uint32_t a = position + 2;
    if (flag)
        for (uint8_t d : kDefaults)
            buffer[a++] = d;
    for (; a <= last; ++a)
        buffer[a] = 0;
}

void WriteSettingsToCmos(int gameId, int32_t lives, int32_t bonus, int32_t additional, const uint8_t *s,
                         int constant) {
    uint8_t *const m = MachineMemory;
    switch (gameId) {
    case kClassicVexaris:
        // bonus / 1000 turns 25000 into 0, 2, 5.
        WriteDigits(m, 0xC481, bonus / 1000, 3, 3);
        WriteDigits(m, 0xC485, lives, 2, 2);
        m[0xC495] = 0;
        m[0xC496] = 1;
        WriteDigits(m, 0xC497, s[0], 2, 2);
        WriteDigits(m, 0xC499, s[1], 2, 2);
        WriteDigits(m, 0xC49D, s[2], 2, 2);
        // The mask is 1 only when S3 is 0, which the no-record defaults give and a Vexaris record
        // does not.
        gClassicGlue.vexarisButtonMask = s[3] == 0 ? 1 : 0;
        break;
    case kClassicTalmor:
        // Talmor's S1 picks the program version before any CMOS digit is written.
        m6809LoadProgramVersion(s[1]);
        WriteDigits(m, 0xCC00, bonus / 1000, 2, 2);
        WriteDigits(m, 0xCC02, lives, 2, 2);
        FillCmosDefaults(m, 0xCC06, 0xCC13, false);
        WriteDigits(m, 0xCC14, s[0], 2, 2);
        WriteDigits(m, 0xCC16, constant, 2, 2);
        // The checksum covers 0xCC00-0xCC23, so it is written after every digit in that range.
        WriteCmosChecksum(m, 0xCC8C, 0xCC00, 0xCC23);
        break;
    case kClassicMorvane:
        WriteDigits(m, 0xCC00, bonus / 1000, 2, 2);
        WriteDigits(m, 0xCC02, additional / 1000, 2, 2);
        WriteDigits(m, 0xCC04, lives, 2, 2);
        WriteDigits(m, 0xCC06, s[0], 2, 2);
        WriteDigits(m, 0xCC08, s[1], 2, 2);
        FillCmosDefaults(m, 0xCC0C, 0xCC19, false);
        WriteCmosChecksum(m, 0xCC28, 0xCC00, 0xCC23);
        break;
    case kClassicCorvadine: {
        // Game RAM bytes, not CMOS digits; a negative bonus still reads as 0.
        const int32_t b = std::max(bonus, 0), a = std::max(additional, 0);
        m[0xF432] = s[0];
        // Only the ten-thousands and thousands digits are kept: 25000 gives 2 at 0xF433 and 5 at
        // 0xF434.
        m[0xF433] = uint8_t(b / 10000);
        m[0xF434] = uint8_t(b / 1000 % 10);
        m[0xF435] = uint8_t(a / 10000);
        m[0xF436] = uint8_t(a / 1000 % 10);
        uint8_t &switches = m[0xFC03];
        // Bit 0 of 0xFC03 is cleared only for S1 = 60, and bit 1 only for a nonzero S2; otherwise
        // each is set.
        switches = uint8_t(s[1] == 60 ? switches & ~0x01 : switches | 0x01);
        switches = uint8_t(s[2] != 0 ? switches & ~0x02 : switches | 0x02);
        // A Corvadine record sets S3 to 1, which enables the sound-board mix; without a record it
        // stays 0.
        gSoundBoardEnable = s[3];
        gCmosBase = m + 0xF43A;
        gCmosSize = 492;
        break;
    }
    case kClassicThuldra: {
        // Example: the no-record defaults (S0 = 3, S1 = 1) give 0xFD, then 0xF9 with bit 2
        // cleared; a Thuldra record leaves every switch 0, giving 0xFF.
        uint8_t switches = s[0] == 1 ? 0xFE : s[0] == 3 ? 0xFD : 0xFF;
        if (s[1] != 0)
            switches &= uint8_t(~0x04);
        gThuldraSwitches = switches;
        m[0xFA03] = switches;
        gCmosBase = m + 0xE631;
        gCmosSize = 28;
        z80MachineRunFrame();
        break;
    }
    default:
        break;
    }
}
