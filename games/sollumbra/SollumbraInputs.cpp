/*
 * Turns each frame's pad words and sticks into the trackball counters and start bits that the
 * board reads from the image. SollumbraInputStep drives a frame: it clears the latched buttons,
 * remaps each player's input, applies the start rules, calls SetPlayerInput, then WriteInputs.
 * GetActivePlayers reads the game state from RAM, and SetPlayerInput uses that stored state,
 * together with the on-screen texts, to hold back starts. High scores go through the NVRAM window
 * with a fixed default table.
 */
#include "SollumbraInputs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/flow/Framework.h"
#include "games/sollumbra/SollumbraBoard.h"
#include "machines/m68k/EepromWindow.h"
#include "machines/m68k/NvramWindow.h"
#include "machines/m68k/SoundSubstitute.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/TrobInput.h"
#include "machines/m68k/TrobScores.h"

namespace {

// Forty characters, the index space that the score helpers use to encode names.
constexpr char kAlphabet[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:;<";
constexpr char kAloneText[] = "PRESS START 1 TO GO ON ALONE";
// SollumbraInputStep strips these bits from the raw pad word before remapping.
constexpr uint32_t kPadDirections = 0xFFu << 10; // bits 10-17

struct DefaultTable {
    uint8_t bytes[kSollumbraNvramBytes] = {};
    // Entry e scores (10 - e) x 10000: SOL holds 100000 and DIM holds 10000, five bytes each.
    DefaultTable() {
        static const char *const kNames[10] = {"SOL", "LUM", "BRA", "SUN", "RAY",
                                               "ORB", "SKY", "ARC", "DAY", "DIM"};
        for (int e = 0; e < 10; ++e) {
            uint8_t *entry = bytes + 5 * e;
            EncodeScoreEntry40(entry, uint32_t(10 - e) * 10000u, kNames[e], kAlphabet);
        }
    }
};
const DefaultTable gDefaults;

} // namespace

SollumbraInputSettings &SollumbraInputs() {
    // Never destroyed: the cart, a global of another file, unbinds its image from the inputs when it is
    // destroyed at exit, which may come after this file's globals are gone.
    static SollumbraInputSettings *const inputs = new SollumbraInputSettings;
    return *inputs;
}

// Bit 19 overrides bit 18, and game state 2 overrides both. For example, both bits set in state 0
// give 10, and any word in state 2 gives 7.
int SollumbraSpeed(uint32_t w, unsigned gameState) {
    int speed = 40;
    if (w & (1u << 18))
        speed = 60;
    if (w & (1u << 19))
        speed = 10;
    if (gameState == 2)
        speed = 7;
    return speed;
}

void SollumbraTurnTrackball(SollumbraPlayer &pl, uint32_t w, int x, int y) {
    // D-pad bits 10-13 replace the stick with full deflection: bits 10 and 13 give y = 1 and x =
    // 255.
    if (w & (0xFu << 10)) {
        x = y = 128;
        if (w & (1u << 10))
            y -= 127;
        if (w & (1u << 11))
            y += 127;
        if (w & (1u << 12))
            x -= 127;
        if (w & (1u << 13))
            x += 127;
    }
    // The floor of -127 keeps a stick reading of 0 symmetric with 255.
    const int dy = std::max(y - 128, -127), dx = std::max(x - 128, -127);
    const int vy = dy * pl.speed / 127, vx = -(dx * pl.speed / 127);
    // The stick turned by 45 degrees into the trackball's axes (362 is 256 x the root of 2).
    pl.trackY += ((vx - vy) * 256) / 362;
    // Worked example at speed 40 with dx = dy = -127: vy = -40 and vx = 40, so trackY is unchanged
    // and trackX gains 80 x 256 / 362 = 56 (division truncates). The counters are 32-bit, but only
    // their low bytes reach the board.
    pl.trackX += ((vx + vy) * 256) / 362;
}

void SollumbraInputSettings::Bind(uint8_t *i, EepromWindow *e, machine6502 *s) {
    image = i;
    eeprom = e;
    sound = s;
}

// Resets all state to its defaults but keeps the image, EEPROM and sound pointers.
void SollumbraInputSettings::Restart() {
    ResetHook();
    uint8_t *i = image;
    EepromWindow *e = eeprom;
    machine6502 *s = sound;
    *this = SollumbraInputSettings{};
    Bind(i, e, s);
}

void SollumbraInputSettings::ClearInputs() {
    for (SollumbraPlayer &pl : players) {
        // Saves last frame's coin so WriteInputs adds coins only on a rising edge.
        pl.previousCoin = pl.coin;
        pl.buttons = 0;
        pl.coin = false;
    }
}

void SollumbraInputSettings::LatchInputs() {
    ClearInputs();
    WriteInputs();
}

void SollumbraInputSettings::WriteInputs() {
    if (!image)
        return;
    for (int p = 0; p < kSollumbraPlayers; ++p) {
        const SollumbraPlayer &pl = players[p];
        if (pl.coin && !pl.previousCoin && sound)
            sound->AddCoins(1, p);
        image[kSollumbraTrackballs + 4 * uint32_t(p)] = uint8_t(pl.trackX);
        image[kSollumbraTrackballs + 4 * uint32_t(p) + 2] = uint8_t(pl.trackY);
    }
    uint8_t &status = image[kSollumbraStatus];
    // The start bits are active low: with player 1 holding start 1, bit 0 is cleared and bit 1 is
    // set. The other status bits are kept.
    status = uint8_t((status & ~3) | (~(players[0].buttons | players[1].buttons) & 3));
}

// Compares the low byte of each of 28 alphanumeric words against the text; spaces match anything.
bool SollumbraInputSettings::AloneMessageShown() const {
    for (int i = 0; i < 28; ++i) {
        const char want = kAloneText[i];
        if (want != ' ' && image[kSollumbraAloneText + 2 * uint32_t(i) + 1] != uint8_t(want))
            return false;
    }
    return true;
}

// The whole word must match, attribute included, so a blank cell must be exactly the attribute
// with code 0.
bool SollumbraInputSettings::SideTextShown(int p) const {
    // Sixteen cells: "LEFT PLAYER" in attribute 0x20 after three blanks, "RIGHT PLAYER" in 0x24 after two.
    static const char kLeft[] = "   LEFT PLAYER  ";
    static const char kRight[] = "  RIGHT PLAYER  ";
    const char *text = p == 0 ? kLeft : kRight;
    const uint16_t attribute = p == 0 ? 0x2000 : 0x2400;
    for (uint32_t i = 0; i < 16; ++i) {
        const uint16_t want = uint16_t(attribute | (text[i] == ' ' ? 0 : uint8_t(text[i])));
        if (Word(kSollumbraSideText + 2 * i) != want)
            return false;
    }
    return true;
}

void SollumbraInputSettings::SetPlayerInput(int p, uint32_t w, const int16_t *x, const int16_t *y) {
    if (p < 0 || p >= kSollumbraPlayers || !image)
        return;
    // gameState is the value stored by the last GetActivePlayers call.
    aloneMessage = gameState == 3 && AloneMessageShown();
    if (gameState == 2 && SideTextShown(p))
        w &= ~(kPadStart | kPadStart2);
    SollumbraPlayer &pl = players[p];
    // Bits accumulate until ClearInputs; a missing stick reads as centred (128).
    if (w & kPadStart)
        pl.buttons |= 1;
    if (w & kPadStart2)
        pl.buttons |= 2;
    pl.speed = SollumbraSpeed(w, gameState);
    SollumbraTurnTrackball(pl, w, x ? x[0] : 128, y ? y[0] : 128);
}

// The first record byte sets option bits 0-2 and the second sets bits 12-13; the 0xCFF8 mask keeps
// every other bit. For example, word 0x1234 with record {2, 2} gives 0x2232. Without options the
// record gives difficulty 4. Nothing changes without an EEPROM.
void SollumbraInputSettings::ApplySettings(int, int, int, const uint8_t *options, int) {
    static const uint8_t kGlueRecord[8] = {4, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t *r = options ? options : kGlueRecord;
    if (!eeprom)
        return;
    // Brings the EEPROM into RAM first, so the decoded copy read below is current.
    eeprom->ToRam();
    const uint8_t *decoded = image + kSollumbraEepromDecoded;
    uint16_t word = uint16_t(decoded[12] << 8 | decoded[13]);
    word = uint16_t((word & 0xCFF8) | (r[0] & 7) | (r[1] & 3) << 12);
    std::printf("Sollumbra Difficulty: %d\n", r[0]);
    optionWord = word;
    eeprom->WriteWord(12, word);
    eeprom->WriteWord(10, 0xE01F);
}

int SollumbraInputSettings::GetActivePlayers() {
    if (!image)
        return 0;
    // Also stores the state that SetPlayerInput and IsInGame rely on.
    gameState = Word(kSollumbraGameState);
    const unsigned count = Word(kSollumbraPlayerCount);
    int mask = 0;
    if (gameState == 5) {
        // In state 5 the mask follows the count alone: a count of 2 gives both players, anything
        // else gives player 1.
        mask = count == 2 ? 3 : 1;
    } else if (gameState != 1 && gameState != 2 && count != 0) {
        // Only the two players the board has are examined, whatever the count in RAM says.
        for (unsigned i = 0; i < count && i < unsigned(kSollumbraPlayers); ++i) {
            // Each record's state byte; values 0 and 2 count as not playing.
            const uint8_t s = image[kSollumbraPlayerRecords + 226 * i];
            if (s != 0 && s != 2)
                mask |= 1 << i;
        }
    }
    return aloneMessage ? 0 : mask;
}

int SollumbraInputSettings::IsInGame() {
    // GetActivePlayers runs first and refreshes gameState before it is compared, so the result is
    // 0 only when no player is active and the state is 1.
    return (GetActivePlayers() != 0 || gameState != 1) ? 1 : 0;
}

void SollumbraInputSettings::ResetNvram() {
    LoadNvram(gDefaults.bytes, kSollumbraNvramBytes);
}

void SollumbraInputSettings::LoadNvram(const uint8_t *from, int length) {
    NvramWindowLoad(image, kSollumbraNvram, kSollumbraNvramBytes, from, length);
}

void SollumbraInputSettings::SaveNvram(uint8_t *to, int length) {
    NvramWindowSave(image, kSollumbraNvram, kSollumbraNvramBytes, to, length);
}

int SollumbraInputSettings::GetHighScoreEntry(int e, int t, const uint8_t *from, int32_t *score, char *name) {
    // The board holds one table; entries and names are decoded with the 40-character alphabet.
    return ScoreTableEntry40(from, 1, t, e, score, name, kAlphabet);
}

const uint8_t *SollumbraInputSettings::GetDefaultNvram() {
    return gDefaults.bytes;
}

void SollumbraInputStep(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]) {
    SollumbraInputSettings &in = SollumbraInputs();
    QueryActivePlayers();
    in.ClearInputs();
    // Once wireless play is seen, a start press reaches the board as start 2 for the rest of the run.
    if (gFramework && gFramework->GetLaunchRole() != 0)
        in.twoPlayerMode = 2;
    for (int p = 0; p < kSollumbraPlayers; ++p) {
        // Each player owns two consecutive analog slots.
        int16_t xPair[2] = {x[2 * p], x[2 * p + 1]};
        int16_t yPair[2] = {y[2 * p], y[2 * p + 1]};
        TrobGlueRemapAnalog(id, xPair, yPair);
        uint32_t word = buttons[p] & ~kPadDirections;
        // Start presses are dropped for the first 110 frames.
        if (gTrobGlue.frameCount < kSollumbraStartIgnoredFrames)
            word &= ~kPadStart;
        if (in.twoPlayerMode == 2 && (word & kPadStart))
            word = (word & ~(kPadStart | kPadDirections)) | kPadStart2;
        in.SetPlayerInput(p, TrobGlueRemapButtons(id, word), xPair, yPair);
    }
    in.WriteInputs();
}
