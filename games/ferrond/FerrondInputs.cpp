/*
 * Keeps three players' buttons and trackball counters and writes them into the bound address-space
 * image as the board's active-low input bytes. It also sets the difficulty and option bits in the
 * EEPROM window, reads the in-game flag and active players from game RAM, and serves the
 * high-score tables. Bind must come first: until then the image-based calls return without effect,
 * and ApplySettings does nothing without an EEPROM window. SetPlayerInput adds up a frame's input,
 * WriteInputs copies it into the image, and LatchInputs ends the frame by dropping the per-frame
 * values and writing again.
 */
#include "FerrondInputs.h"

#include <cstring>

#include "games/ferrond/FerrondBoard.h"
#include "machines/m68k/EepromWindow.h"
#include "machines/m68k/NvramWindow.h"
#include "machines/m68k/TrobScores.h"

namespace {

// Button byte and the two counter bytes of each player.
constexpr uint32_t kButtonByte[3] = {kFerrondButtons0, kFerrondStatus, kFerrondButtons2};
// Player p's X counter byte is kCounterX[p] and its Y counter byte is kCounterY[p], in the same
// player order as kButtonByte.
constexpr uint32_t kCounterX[3] = {0x6C0007, 0x6C0003, 0x6C0002};
constexpr uint32_t kCounterY[3] = {0x6C0005, 0x6C0001, 0x6C0000};
// Selector values for difficulty; ApplySettings stores the index of the matching one, so 5 gives 0
// and 15 gives 3.
constexpr int kDifficulty[4] = {5, 7, 10, 15};

// The factory tables: descending scores and three-letter names in the NVRAM entry format.
struct DefaultTables {
    uint8_t bytes[kFerrondNvramBytes] = {};
    DefaultTables() {
        static const char *const kNames[10] = {"FER", "RON", "DQV", "LAB", "CDE",
                                               "GHI", "JKL", "MNO", "PQR", "STU"};
        for (int t = 0; t < 3; ++t)
            for (int e = 0; e < 10; ++e) {
                // The entry offset is (t*10+e)*5, so table t starts at byte 50t, the same layout
                // GetHighScoreEntry reads; t=1, e=2 gives byte 60.
                uint8_t *entry = bytes + (t * 10 + e) * 5;
                // Scores fall by 5000 per entry and scale with the table number: t=0, e=0 gives
                // 50000 and t=2, e=9 gives 15000, both within 24 bits.
                const uint32_t score = uint32_t(10 - e) * 5000u * uint32_t(t + 1);
                entry[0] = uint8_t(score);
                entry[1] = uint8_t(score >> 8);
                entry[2] = uint8_t(score >> 16);
                TrobGlueEncodeName32(kNames[e], entry + 3);
            }
    }
};
const DefaultTables gDefaults;

// Reads a word in 68000 order, high byte first.
uint16_t bigEndianWord(const uint8_t *p) {
    return uint16_t(p[0] << 8 | p[1]);
}

} // namespace

FerrondInputSettings &FerrondInputs() {
    // Never destroyed: the cart, a global of another file, unbinds its image from the inputs when it is
    // destroyed at exit, which may come after this file's globals are gone.
    static FerrondInputSettings *const inputs = new FerrondInputSettings;
    return *inputs;
}

// A linear search; a value missing from the table and a value matching the first entry both return
// 0.
int FindOptionIndex(int value, const int *table, int count) {
    for (int i = 0; i < count; ++i)
        if (table[i] == value)
            return i;
    return 0;
}

// Every call that touches the image or the EEPROM checks these pointers and returns early while
// they are null.
void FerrondInputSettings::Bind(uint8_t *i, EepromWindow *e) {
    image = i;
    eeprom = e;
}

// Out-of-range players are ignored; the counters are kept and only the buttons and deltas are
// cleared.
void FerrondInputSettings::ClearPlayerInput(int p) {
    if (p < 0 || p >= 3)
        return;
    players[p].buttons = players[p].deltaX = players[p].deltaY = 0;
}

void FerrondInputSettings::ClearInputs() {
    for (int p = 0; p < 3; ++p)
        ClearPlayerInput(p);
}

// Ends a frame: drops the coin flag and every player's buttons and deltas, then rewrites the input
// bytes so the image shows the buttons released.
void FerrondInputSettings::LatchInputs() {
    coinFlag = 0;
    for (FerrondPlayer &pl : players) {
        pl.buttons = pl.deltaX = pl.deltaY = 0;
        pl.counterX = uint8_t(pl.counterX + pl.deltaX);
        pl.counterY = uint8_t(pl.counterY + pl.deltaY);
    }
    WriteInputs();
}

void FerrondInputSettings::WriteInputs() {
    if (!image)
        return;
    for (int p = 0; p < 3; ++p) {
        // With buttons = 1 the new byte is (old & 0x0C) | 0xF2: bit 0 is low for the pressed
        // button, and bits 1 and 4-7 are high.
        uint8_t &b = image[kButtonByte[p]];
        // Active low; bits 2-3 belong to the board (the switch and VBLANK).
        b = uint8_t((b & 0x0C) | (~players[p].buttons & 0xF3));
        image[kCounterX[p]] = players[p].counterX;
        image[kCounterY[p]] = players[p].counterY;
    }
    // Bits 0-2 of the coin byte are cleared on each write, and bit 0 is set again while coinFlag
    // is zero.
    uint8_t &coins = image[kFerrondCoins];
    coins = uint8_t(coins & ~0x07);
    if (!coinFlag)
        coins |= 1;
}

// Adds one frame's input to player p's counters. Bit 19 selects fast mode and presses the second
// button, bits 18 and 4 press the first button, and any of bits 10-13 switches to digital
// directions instead of the analog axes.
void FerrondInputSettings::SetPlayerInput(int p, uint32_t w, const int16_t *x, const int16_t *y) {
    if (p < 0 || p >= 3)
        return;
    FerrondPlayer &pl = players[p];
    // The analog axes are centred on 128; values below -128 are pinned to -127.
    int dx = x[0] - 128, dy = y[0] - 128;
    dx = dx < -128 ? -127 : dx;
    dy = dy < -128 ? -127 : dy;
    const bool fast = (w >> 19) & 1;
    const int scale = fast ? 37 : 25;
    if ((w >> 18) & 1)
        pl.buttons |= 1;
    if (fast)
        pl.buttons |= 2;
    if ((w >> 4) & 1)
        pl.buttons |= 1;
    int horizontal, vertical;
    if (w & (0xFu << 10)) {
        const int step = fast ? 36 : 18;
        // Bit 12 adds and bit 13 subtracts one step horizontally, and bits 10 and 11 do the same
        // vertically; in fast mode with only bit 12 set, X moves by +36.
        horizontal = ((w >> 12) & 1 ? step : 0) - ((w >> 13) & 1 ? step : 0);
        vertical = ((w >> 10) & 1 ? step : 0) - ((w >> 11) & 1 ? step : 0);
    } else {
        // The sign is inverted and the movement is scaled to at most 25 or 37 counts: x[0]=255
        // gives dx=127, which becomes -25 at normal speed.
        horizontal = -(dx * scale) / 127;
        vertical = -(dy * scale) / 127;
    }
    // The counters are 8-bit and wrap modulo 256, so 250 + 10 gives 4.
    pl.counterX = uint8_t(pl.counterX + horizontal);
    pl.counterY = uint8_t(pl.counterY + vertical);
}

// Only the selector and options[0] are used. It rebuilds the low nibble of EEPROM word 57 and
// keeps the rest: bits 2-3 take the difficulty index and bits 0-1 take options[0] - 1, or 3 when
// options is null. For example, old 0xC015 with selector 10 and options[0]=2 gives 0xC009. Word 53
// is rewritten with its fixed value every time.
void FerrondInputSettings::ApplySettings(int selector, int, int, const uint8_t *options, int) {
    if (!eeprom)
        return;
    const int difficulty = FindOptionIndex(selector, kDifficulty, 4);
    const uint16_t old = eeprom->ReadNibbleWord(kFerrondOptionNibble);
    const uint16_t word = uint16_t((old & 0xFFF0) | difficulty << 2 | (((options ? options[0] : 0) - 1) & 3));
    optionWord = word;
    eeprom->WriteNibbleWord(kFerrondOptionNibble, word);
    eeprom->WriteNibbleWord(kFerrondWord53Nibble, kFerrondWord53);
}

// Refreshes inGame from game RAM, which IsInGame then reports, and returns a mask of 0 outside a
// game. Each of the three 126-byte records whose first word has bit 15 set adds bit (word & 3) to
// the mask, so 0x8002 adds 4.
int FerrondInputSettings::GetActivePlayers() {
    if (!image)
        return 0;
    inGame = image[kFerrondInGame];
    if (!inGame)
        return 0;
    int mask = 0;
    for (int p = 0; p < 3; ++p) {
        const uint16_t word = bigEndianWord(image + kFerrondPlayerRecords + 126 * p);
        if (word & 0x8000)
            mask |= 1 << (word & 3);
    }
    return mask;
}

// Loads the factory tables built in gDefaults into the NVRAM window.
void FerrondInputSettings::ResetNvram() {
    LoadNvram(gDefaults.bytes, kFerrondNvramBytes);
}

void FerrondInputSettings::LoadNvram(const uint8_t *from, int length) {
    NvramWindowLoad(image, kFerrondNvram, kFerrondNvramBytes, from, length);
}

void FerrondInputSettings::SaveNvram(uint8_t *to, int length) {
    NvramWindowSave(image, kFerrondNvram, kFerrondNvramBytes, to, length);
}

// A table outside 0-2 gives a score of -1 and returns -1. An entry outside 0-9 or a null image
// gives a score of 0 and an empty name, but still returns 0.
int FerrondInputSettings::GetHighScoreEntry(int e, int t, const uint8_t *from, int32_t *score, char *name) {
    if (t < 0 || t > 2) {
        *score = -1;
        return -1;
    }
    *score = 0;
    name[0] = 0;
    if (e < 0 || e > 9 || !from)
        return 0;
    const uint8_t *entry = from + t * 50 + e * 5;
    *score = int32_t(entry[0] | entry[1] << 8 | entry[2] << 16);
    TrobGlueDecodeName32(entry + 3, name);
    return 0;
}

const uint8_t *FerrondInputSettings::GetDefaultNvram() {
    return gDefaults.bytes;
}

// While both state words are zero and the state byte is 5, the flag byte is cleared on every
// frame.
void FerrondInputSettings::FrameHook(int) {
    if (!image)
        return;
    if (bigEndianWord(image + kFerrondStateWord1) == 0 && bigEndianWord(image + kFerrondStateWord2) == 0 &&
        image[kFerrondStateByte] == 5)
        image[kFerrondFlagByte] = 0;
}

// Runs the base reset hook before clearing the two state bytes.
void FerrondInputSettings::Restart() {
    ResetHook();
    state[0] = state[1] = 0;
}
