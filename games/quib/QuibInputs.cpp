/*
 * Implements QUIB's GameProps over the image and EEPROM window given by Bind; nothing touches RAM
 * before that. QuibInputStep clears the players' buttons each step and turns each pad word,
 * through the glue's remap and masks, into a buttons byte. WriteInputs then stores those bytes
 * inverted into the board's input bytes. Coins are never set, so the coin bits stay high. The
 * difficulty reaches the game through the EEPROM option word. The high-score tables are 100 bytes
 * of NVRAM, with defaults built at static init.
 */
#include "QuibInputs.h"

#include "games/quib/QuibBoard.h"
#include "machines/m68k/EepromWindow.h"
#include "machines/m68k/NvramWindow.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/TrobInput.h"
#include "machines/m68k/TrobScores.h"

namespace {

// Passed to the score-entry codec both when encoding defaults and when reading entries, so names
// use one alphabet.
constexpr char kAlphabet[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:;<";
// Given to the inactive-player mask and, together with start, sets bit 0 of the buttons byte.
constexpr uint32_t kPadFlip = 1u << 18;
constexpr int kTables = 2, kEntries = 10, kEntryBytes = 5;

struct DefaultTables {
    uint8_t bytes[kQuibNvramBytes] = {};
    DefaultTables() {
        static const char *const kNames[kEntries] = {"QUB", "IBS", "HOP", "CUB", "TOP",
                                                     "PYR", "DOT", "JMP", "SKY", "END"};
        for (int t = 0; t < kTables; ++t)
            for (int e = 0; e < kEntries; ++e) {
                // Entry e of table t sits at byte 5 × (10t + e); for example, table 1, entry 3 is
                // at byte 65.
                uint8_t *entry = bytes + kEntryBytes * (kEntries * t + e);
                // Scores fall from 50000 for the first entry to 5000 for the tenth, with the same
                // names in both tables.
                EncodeScoreEntry40(entry, uint32_t(kEntries - e) * 5000u, kNames[e], kAlphabet);
            }
    }
};
const DefaultTables gDefaults;

} // namespace

QuibInputSettings &QuibInputs() {
    // Never destroyed: the cart, a global of another file, unbinds its image from the inputs when it is
    // destroyed at exit, which may come after this file's globals are gone.
    static QuibInputSettings *const inputs = new QuibInputSettings;
    return *inputs;
}

uint16_t QuibOptionWord(uint16_t word, int difficulty) {
    // Clears bits 5-6 and stores difficulty - 1 there, masked to two bits: 0 gives 3, 1 gives 0, 2
    // gives 1. For example, 0x46BA with difficulty 0 becomes 0x46FA.
    return uint16_t((word & 0xFF9F) | ((difficulty - 1) & 3) << 5);
}

uint8_t QuibButtons(uint32_t w) {
    uint8_t b = 0;
    // Pad bits 12, 13, 10 and 11 map to the byte's bits 5, 4, 7 and 6 (0x20, 0x10, 0x80, 0x40).
    if (w & (1u << 12))
        b |= 0x20;
    if (w & (1u << 13))
        b |= 0x10;
    if (w & (1u << 10))
        b |= 0x80;
    if (w & (1u << 11))
        b |= 0x40;
    if (w & (kPadFlip | kPadStart))
        b |= 0x01;
    return b;
}

void QuibInputSettings::Bind(uint8_t *i, EepromWindow *e) {
    image = i;
    eeprom = e;
}

void QuibInputSettings::Restart() {
    ResetHook();
    for (QuibPlayer &p : players)
        p = QuibPlayer{};
}

void QuibInputSettings::ClearInputs() {
    for (QuibPlayer &p : players) {
        // Moves the coin flag into previousCoin before clearing it; the buttons start from zero at
        // each step.
        p.previousCoin = p.coin;
        p.coin = false;
        p.buttons = 0;
    }
}

void QuibInputSettings::LatchInputs() {
    // So LatchInputs writes all-released inputs: the coin bits high and every button bit high.
    ClearInputs();
    WriteInputs();
}

void QuibInputSettings::WriteInputs() {
    if (!image)
        return;
    // Active-low: an inserted coin would clear its bit. With no coins the low two bits read 1, and
    // the byte's other six bits keep their value.
    const uint8_t coins = uint8_t((players[0].coin ? 1 : 0) | (players[1].coin ? 2 : 0));
    uint8_t &coinByte = image[kQuibCoins];
    coinByte = uint8_t((coinByte & ~3) | (~coins & 3));
    // The buttons are inverted, with bits 1-3 forced high; for example, buttons 0x81 (up and bit
    // 0) give 0x7E.
    image[kQuibInputs0] = uint8_t(~players[0].buttons | 0x0E);
    // Bit 3 is the board switch: the player's byte never touches it.
    uint8_t &second = image[kQuibInputs1];
    // Player 1 is handled the same way, except bit 3 is kept from RAM: buttons 0x20 with the
    // switch set give 0xDF.
    second = uint8_t((second & 0x08) | 0x06 | (~players[1].buttons & ~0x0E));
}

void QuibInputSettings::ApplySettings(int, int, int, const uint8_t *options, int) {
    // Needs a bound EEPROM. Only options[0], the difficulty, is used, and word 14 goes back to its
    // default on every call.
    if (!eeprom || !options)
        return;
    WriteEepromWord(kQuibOptionWord, QuibOptionWord(ReadEepromWord(kQuibOptionWord), options[0]));
    WriteEepromWord(kQuibWord14, kQuibWord14Default);
}

uint16_t QuibInputSettings::ReadEepromWord(int n) {
    // Returns 0xFFFF when no EEPROM is bound.
    if (!eeprom)
        return 0xFFFF;
    // Reads two bytes, the high byte first.
    const uint8_t high = eeprom->ReadByte(n);
    return uint16_t(high << 8 | eeprom->ReadByte(n + 1));
}

void QuibInputSettings::WriteEepromWord(int n, uint16_t value) {
    if (eeprom)
        eeprom->WriteWord(n, value);
}

int QuibInputSettings::GetActivePlayers() {
    if (!image)
        return 0;
    auto word = [&](uint32_t a) { return unsigned(image[a] << 8 | image[a + 1]); };
    // Outside a running game no player counts as active.
    if (word(kQuibGameState) != 2)
        return 0;
    int mask = 0;
    // Bit i is set for each player whose idle word is not 1: idle words 0 and 1 give mask 1.
    for (int i = 0; i < kQuibPlayers; ++i)
        if (word(kQuibPlayerIdle + 2 * uint32_t(i)) != 1)
            mask |= 1 << i;
    return mask;
}

void QuibInputSettings::ResetNvram() {
    // The static defaults are loaded as if they were saved NVRAM, so the EEPROM is snapshotted
    // too.
    LoadNvram(gDefaults.bytes, kQuibNvramBytes);
}

void QuibInputSettings::LoadNvram(const uint8_t *from, int length) {
    NvramWindowLoad(image, kQuibNvram, kQuibNvramBytes, from, length);
    // The tables also live in the EEPROM's records, which keep them across game starts.
    if (image && eeprom)
        eeprom->Snapshot();
}

void QuibInputSettings::SaveNvram(uint8_t *to, int length) {
    NvramWindowSave(image, kQuibNvram, kQuibNvramBytes, to, length);
}

int QuibInputSettings::GetHighScoreEntry(int e, int t, const uint8_t *from, int32_t *score, char *name) {
    return ScoreTableEntry40(from, kTables, t, e, score, name, kAlphabet);
}

const uint8_t *QuibInputSettings::GetDefaultNvram() {
    return gDefaults.bytes;
}

void QuibInputStep(int id, const uint32_t buttons[4], const int16_t[16], const int16_t[16]) {
    QuibInputSettings &in = QuibInputs();
    // The active mask is read once, before either player's word is rebuilt, so both players are
    // masked against the same value.
    const uint32_t active = uint32_t(QueryActivePlayers());
    in.ClearInputs();
    for (int p = 0; p < kQuibPlayers; ++p) {
        uint32_t word = TrobGlueRemapButtons(id, buttons[p]);
        // Flip and start are both masked by the player's bit in active before they merge into bit
        // 0 of the buttons byte.
        word = TrobGlueMaskIfInactive(word, p, active, kPadFlip);
        word = TrobGlueMaskStartIfActive(word, p, active);
        in.players[p].buttons = QuibButtons(word);
    }
    // Written once after both players, so the input bytes change together.
    in.WriteInputs();
}
