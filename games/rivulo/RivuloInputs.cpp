/*
 * Keeps the two players' pad state, packs it into the cabinet's active-low control word and reads
 * game RAM to tell the front end who plays and who enters a name. Each frame, RivuloInputStep
 * latches the players, which clears their bits, then feeds each remapped pad word through
 * SetPlayerInput, packs and writes. Settings go into the EEPROM option word. The high-score table
 * is loaded, saved and defaulted through the NVRAM window as ten five-byte entries.
 */
#include "RivuloInputs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "games/rivulo/RivuloBoard.h"
#include "machines/m68k/EepromWindow.h"
#include "machines/m68k/GlueConfig.h"
#include "machines/m68k/NvramWindow.h"
#include "machines/m68k/SoundSubstitute.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/TrobInput.h"
#include "machines/m68k/TrobScores.h"

namespace {

// The defaults are encoded and stored entries decoded with this same table.
constexpr char kAlphabet[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklm";
constexpr uint8_t kLengths[4] = {2, 3, 4, 5}; // the first setting's values, by option bits 11-12
constexpr uint32_t kPadShoulders = (1u << 24) | (1u << 25);
constexpr uint32_t kPadCircle = 1u << 19, kPadCross = 1u << 18, kPadSquare = 1u << 21,
                   kPadTriangle = 1u << 20;

// Built at static initialization: entry e holds (10 - e) x 5000, from 50,000 down to 5,000, with
// its name.
struct DefaultTable {
    uint8_t bytes[kRivuloNvramBytes] = {};
    DefaultTable() {
        static const char *const kNames[10] = {"RIV", "ULO", "RUN", "EDD", "BAR",
                                               "OAR", "ROW", "FLO", "SKI", "WET"};
        for (int e = 0; e < 10; ++e) {
            uint8_t *entry = bytes + 5 * e;
            EncodeScoreEntry40(entry, uint32_t(10 - e) * 5000u, kNames[e], kAlphabet);
        }
    }
};
const DefaultTable gDefaults;

} // namespace

RivuloInputSettings &RivuloInputs() {
    // Never destroyed: the cart, a global of another file, unbinds its image from the inputs when it is
    // destroyed at exit, which may come after this file's globals are gone.
    static RivuloInputSettings *const inputs = new RivuloInputSettings;
    return *inputs;
}

uint16_t RivuloPack(uint32_t p1, uint32_t p2) {
    // Player 1's paddles and throw keep bits 4-8, player 2's paddles drop to bits 0-3, and its
    // throw moves to bit 9. Example: 0x110 and 0x180 pack to 0x318, which the cabinet word carries
    // inverted as 0x0E7.
    return uint16_t((p1 & 0x1F0) | ((p2 >> 4) & 0xF) | ((p2 & 0x100) << 1));
}

void RivuloInputSettings::Bind(uint8_t *i, EepromWindow *e, machine6502 *s) {
    image = i;
    eeprom = e;
    sound = s;
}

void RivuloInputSettings::Restart() {
    // The hook runs while the old state is still bound. The object is then reset, and the saved
    // pointers are bound again so the image and devices survive.
    ResetHook();
    uint8_t *i = image;
    EepromWindow *e = eeprom;
    machine6502 *s = sound;
    *this = RivuloInputSettings{};
    Bind(i, e, s);
}

void RivuloInputSettings::LatchPlayers() {
    // Bits are cleared so the following SetPlayerInput calls, which OR in the throw, start from
    // nothing.
    for (RivuloPlayer &pl : players) {
        pl.previousCoin = pl.coin;
        pl.coin = false;
        pl.bits = 0;
        pl.latched[1] = pl.latched[0];
    }
}

void RivuloInputSettings::LatchInputs() {
    packed = 0;
    LatchPlayers();
    Pack();
    WriteInputs();
}

void RivuloInputSettings::ClearInputs() {
    packed = 0;
}

void RivuloInputSettings::WriteInputs() {
    // A coin is counted only on the frame it first appears.
    for (int p = 0; p < kRivuloPlayers; ++p)
        if (players[p].coin && !players[p].previousCoin && sound)
            sound->AddCoins(1, 0);
    if (!image)
        return;
    // Active low in bits 0-9; bits 10-15 keep what the word held.
    const uint16_t word = uint16_t((Word(kRivuloControls) & 0xFC00) | (~packed & 0x3FF));
    image[kRivuloControls] = uint8_t(word >> 8);
    image[kRivuloControls + 1] = uint8_t(word);
}

int RivuloInputSettings::NameEntryPlayer() const {
    // Only state 23 at screen step 5 counts; the stored byte numbers players from 0.
    if (!image || Word(kRivuloGameState) != 23 || image[kRivuloScreenStep] != 5)
        return 0;
    return image[kRivuloNamePlayer] + 1;
}

void RivuloInputSettings::SetPlayerInput(int p, uint32_t w, const int16_t *, const int16_t *) {
    if (p < 0 || p >= kRivuloPlayers)
        return;
    RivuloPlayer &pl = players[p];
    if (w & kPadShoulders)
        pl.bits |= kRivuloThrow;
    if (w & kPadStart) {
        pl.bits |= kRivuloThrow;
        // The player entering a name confirms with either side's throw.
        if (NameEntryPlayer() == p + 1)
            for (RivuloPlayer &other : players)
                other.bits |= kRivuloThrow;
    }
    uint32_t paddles = 0;
    if (w & kPadCircle)
        paddles |= 0x10;
    if (w & kPadCross)
        paddles |= 0x20;
    if (w & kPadSquare)
        paddles |= 0x40;
    if (w & kPadTriangle)
        paddles |= 0x80;
    // The paddle bits are replaced each call, while the throw bit only accumulates until the next
    // latch.
    pl.bits = (pl.bits & ~0xF0u) | paddles;
}

void RivuloInputSettings::ApplySettings(int, int, int, const uint8_t *options, int) {
    // Without the front end's record: the game's own defaults (length 3, setting 4).
    static const uint8_t kDefaultRecord[8] = {3, 4, 0, 0, 0, 0, 0, 0};
    const uint8_t *r = options ? options : kDefaultRecord;
    if (!eeprom || !image)
        return;
    eeprom->ToRam();
    // The decoded copy is refreshed first so this read sees the current word. The setting minus
    // one goes into bits 0-2 and the length's index into bits 11-12. The default record (3, 4)
    // gives 3 and 1, as in 0x083B.
    uint16_t word = Word(kRivuloEepromDecoded + 12);
    word = uint16_t((word & 0xFFF8) | ((r[1] - 1) & 7));
    // A first value outside the table keeps the stored choice.
    const uint8_t *length = std::find(std::begin(kLengths), std::end(kLengths), r[0]);
    if (length != std::end(kLengths))
        word = uint16_t((word & ~0x1800) | (length - kLengths) << 11);
    std::printf("Rivulo settings: %d %d\n", r[0], r[1]);
    eeprom->WriteWord(12, word);
    eeprom->WriteWord(10, 0xE01F);
}

int RivuloInputSettings::GetActivePlayers() {
    if (!image)
        return 0;
    const unsigned state = Word(kRivuloGameState);
    if (state == 13 || state == 8)
        return 0;
    const int entering = NameEntryPlayer();
    int mask = 0;
    for (int i = 0; i < kRivuloPlayers; ++i) {
        const uint8_t s = image[kRivuloPlayerState + uint32_t(i)];
        const bool out = (Word(kRivuloPlayerFlags + 2 * uint32_t(i)) & 0x40) != 0;
        // Example: player 2 entering a name leaves bit 1 of the mask clear.
        if (s != 0 && s != 14 && !out && entering != i + 1)
            mask |= 1 << i;
    }
    return mask;
}

int RivuloInputSettings::IsInGame() {
    if (!image)
        return 0;
    const unsigned state = Word(kRivuloGameState);
    // Playing or entering a name answers 1 before the attract check.
    if (state == 8 || NameEntryPlayer() != 0)
        return 1;
    if (state == 13)
        return 0;
    return image[kRivuloPlayerState] == 14 || image[kRivuloPlayerState + 1] == 14 ? 1 : 0;
}

void RivuloInputSettings::ResetNvram() {
    LoadNvram(gDefaults.bytes, kRivuloNvramBytes);
}

void RivuloInputSettings::LoadNvram(const uint8_t *from, int length) {
    NvramWindowLoad(image, kRivuloNvram, kRivuloNvramBytes, from, length);
}

void RivuloInputSettings::SaveNvram(uint8_t *to, int length) {
    NvramWindowSave(image, kRivuloNvram, kRivuloNvramBytes, to, length);
}

int RivuloInputSettings::GetHighScoreEntry(int e, int t, const uint8_t *from, int32_t *score, char *name) {
    return ScoreTableEntry40(from, 1, t, e, score, name, kAlphabet);
}

const uint8_t *RivuloInputSettings::GetDefaultNvram() {
    return gDefaults.bytes;
}

void RivuloInputStep(int id, const uint32_t buttons[4], const int16_t *, const int16_t *) {
    RivuloInputSettings &in = RivuloInputs();
    // The active mask is read first because the per-player masking below uses it.
    const uint32_t active = uint32_t(QueryActivePlayers());
    gTrobRemap.directionMode[kGlueRivulo] = 1; // the d-pad stays apart from the stick bits
    in.LatchPlayers();
    for (int p = 0; p < kRivuloPlayers; ++p) {
        uint32_t word = TrobGlueRemapButtons(id, buttons[p]);
        word = TrobGlueMapDirections(word);
        word = TrobGlueMaskIfInactive(word, p, active, 1u << 18);
        word = TrobGlueMaskStartIfActive(word, p, active);
        in.SetPlayerInput(p, word, nullptr, nullptr);
    }
    in.Pack();
    in.WriteInputs();
}
