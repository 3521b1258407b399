// The player's options into the games: the values taken from the framework's settings record and the
// digits, switches and checksums they become in each game's CMOS. No framework here.
#pragma once

#include <cstdint>

struct ClassicSettings {
    int32_t players = 1;
    int32_t lives = 0;
    int32_t bonus = 0;      // points
    int32_t additional = 0; // points
    uint8_t s[10] = {};     // the game's switches S0-S9
    bool matches = true;    // false: the record is not one of the module's games (or missing)
};

// The values for a framework game index and its 180-byte record (null: no record). Options 1-5 are record
// bytes 3-7; those that feed bonus values are signed.
ClassicSettings ClassicSettingsFor(int frameworkIndex, const uint8_t *record, bool wireless);

// Drops the lowest (digits - kept) decimal digits of value and stores the kept digits at position, most
// significant first, one digit a byte. A negative value stores zeros.
void WriteDigits(uint8_t *buffer, uint32_t position, int32_t value, int digits, int kept);
// 0x37 plus the low nibbles of first..last: the sum at position + 1, its high nibble at position.
void WriteCmosChecksum(uint8_t *buffer, uint32_t position, uint32_t first, uint32_t last);
// 0 and 9 at position; with the flag 0, 1, 0, 4, 0, 1, 0, 1 after them; zeros up to last.
void FillCmosDefaults(uint8_t *buffer, uint32_t position, uint32_t last, bool flag);
// The game's option digits and switches into MachineMemory (the 6809 games); Talmor's switch S1 also
// chooses its program version. The last argument is always 17, which Talmor keeps in its CMOS.
void WriteSettingsToCmos(int gameId, int32_t lives, int32_t bonus, int32_t additional, const uint8_t *s,
                         int constant);
