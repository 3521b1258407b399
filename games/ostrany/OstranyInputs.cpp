/*
 * Turns pad words into Ostrany's four active-low input bytes in the program image and applies the
 * front end's options to the EEPROM and the board. Each frame, OstranyInputStep clears the latched
 * input, lets SetPlayerInput OR in mapped buttons and treat start as a join, then has WriteInputs
 * store the bytes and pass new coins to the sound processor. GetActivePlayers reads the game state
 * back from the image, and SetPlayerInput uses that state to forget joins. The NVRAM calls move
 * the 200-byte score area, and its factory image is built during static initialisation.
 */
#include "OstranyInputs.h"

#include <algorithm>
#include <cstring>

#include "games/ostrany/OstranyBoard.h"
#include "machines/m68k/EepromWindow.h"
#include "machines/m68k/NvramWindow.h"
#include "machines/m68k/SoundSubstitute.h"
#include "machines/m68k/TrobInput.h"
#include "machines/m68k/TrobScores.h"

namespace {

constexpr char kAlphabet[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:;<";
constexpr int kCallsPerSecond = 60;
constexpr int kJoinedPress = 100;

// The factory tables: four tables of ten descending scores with three-letter names.
struct DefaultTables {
    uint8_t bytes[kOstranyNvramBytes] = {};
    DefaultTables() {
        static const char *const kNames[10] = {"OST", "RAN", "WAR", "VAL", "WIZ",
                                               "ELF", "AXE", "ORB", "KEY", "GEM"};
        for (int t = 0; t < 4; ++t)
            for (int e = 0; e < 10; ++e) {
                uint8_t *entry = bytes + t * 50 + e * 5;
                // Table t, entry e scores (10 - e) * 2000 + t * 500, so table 2 starts at 21000
                // and table 0 ends at 2000.
                EncodeScoreEntry40(entry, uint32_t(10 - e) * 2000u + uint32_t(t) * 500u, kNames[e],
                                   kAlphabet);
            }
    }
};
const DefaultTables gDefaults;

unsigned bigEndianWord(const uint8_t *p) {
    return unsigned(p[0]) << 8 | p[1];
}

} // namespace

OstranyInputSettings &OstranyInputs() {
    // Never destroyed: the cart, a global of another file, unbinds its image from the inputs when it is
    // destroyed at exit, which may come after this file's globals are gone.
    static OstranyInputSettings *const inputs = new OstranyInputSettings;
    return *inputs;
}

int OstranyHealthAmount(int index) {
    // An index outside 0-31 is treated as 0, which gives 100.
    if (index < 0 || index > 31)
        return OstranyHealthAmount(0);
    // Three linear runs: 0 gives 100 and 6 gives 250; 7 gives 300 and 21 gives 1000; 22 gives 1100
    // and 31 gives 2000.
    if (index < 7)
        return 100 + 25 * index;
    if (index < 22)
        return 300 + 50 * (index - 7);
    return 1100 + 100 * (index - 22);
}

OstranyOptions OstranyOptionsFrom(int value, const uint8_t *r) {
    const int health = (value >= 0 && value <= 31) ? value : 0;
    // For the glue record {4, 4, 1, 1, 0} and value 3, the word is 0x4000 | 0x800 | 4 << 5 | 3 =
    // 0x4883, and players is 4.
    const int word = (r[2] & 1) << 14 | (r[3] & 1) << 11 | (r[4] & 1) << 10 | (r[1] & 7) << 5 | health;
    return {uint16_t(word), r[0]};
}

void OstranyInputSettings::Bind(uint8_t *i, EepromWindow *e, machine6502 *s, OstranyBoardAccess *b) {
    image = i;
    eeprom = e;
    sound = s;
    board = b;
}

// The bindings are kept across the reset to defaults, so only the input and join state starts
// over.
void OstranyInputSettings::Restart() {
    ResetHook();
    uint8_t *i = image;
    EepromWindow *e = eeprom;
    machine6502 *s = sound;
    OstranyBoardAccess *b = board;
    *this = OstranyInputSettings{};
    Bind(i, e, s, b);
}

void OstranyInputSettings::ClearPlayerInput(int p) {
    if (p < 0 || p >= kOstranyPlayers)
        return;
    OstranyPlayer &pl = players[p];
    // previousCoin holds the last frame's coin so that WriteInputs counts only rising edges.
    pl.previousCoin = pl.coin;
    pl.buttons = 0;
    pl.coin = false;
}

void OstranyInputSettings::ClearInputs() {
    for (int p = 0; p < kOstranyPlayers; ++p)
        ClearPlayerInput(p);
}

void OstranyInputSettings::LatchInputs() {
    ClearInputs();
    WriteInputs();
}

void OstranyInputSettings::WriteInputs() {
    if (!image)
        return;
    for (int p = 0; p < kOstranyPlayers; ++p) {
        const OstranyPlayer &pl = players[p];
        // Player p's coin goes to counter 3 - p of the sound processor.
        if (pl.coin && !pl.previousCoin && sound)
            sound->AddCoins(1, 3 - p);
        // Held buttons are 1 in buttons, so the stored byte has them low.
        image[kOstranyInputs + 2 * uint32_t(p)] = uint8_t(~pl.buttons);
    }
}

void OstranyInputSettings::SetPlayerInput(int p, uint32_t w, const int16_t *, const int16_t *) {
    // Players at or beyond the configured count are ignored.
    if (p < 0 || p >= playerCount || p >= kOstranyPlayers)
        return;
    OstranyPlayer &pl = players[p];
    const auto bit = [w](int n) { return (w >> n) & 1; };
    // Pad bits 19 and 18 become bits 0 and 1, and pad bits 13-10 become bits 4-7. Bit 0 is also
    // set below by start once a player has joined.
    pl.buttons |= uint8_t(bit(19) | bit(18) << 1 | bit(13) << 4 | bit(12) << 5 | bit(11) << 6 | bit(10) << 7);
    if (w & kPadCoin)
        pl.coin = true;

    // Outside a game the joins are forgotten after a second of calls.
    if (inGame) {
        idleCalls = 0;
    } else if (++idleCalls > playerCount * kCallsPerSecond) {
        for (bool &j : joined)
            j = false;
        idleCalls = 0;
    }
    // A player whose character left the game joins again with a new coin.
    const bool active = (activeMask >> p) & 1;
    if (wasActive[p] && !active)
        joined[p] = false;
    wasActive[p] = active;

    // Holding start counts 1, 2, 3 and on. After release the count still runs up to 4 and then
    // drops to 0, so a joined player sees button 0 for at most two frames per press.
    int &presses = startPresses[p];
    const bool start = (w & kPadStart) != 0;
    if (start && presses == 0)
        presses = 1;
    else if (presses != 0 && (start || presses < 4))
        ++presses;
    else
        presses = 0;
    if (presses == 1 || presses == 2) {
        if (joined[p]) {
            pl.buttons |= 1;
        } else {
            pl.coin = true;
            joined[p] = true;
            // Jumping to 100 skips counts 1 and 2, so the press that inserted the coin does not
            // also press start.
            presses = kJoinedPress; // the same press acts once
        }
    }
}

void OstranyInputSettings::ApplySettings(int, int value, int, const uint8_t *options, int) {
    // The record used when none is passed: four players, and bits set from bytes 1-3.
    static const uint8_t kGlueRecord[8] = {4, 4, 1, 1, 0, 0, 0, 0};
    const uint8_t *r = options ? options : kGlueRecord;
    const OstranyOptions o = OstranyOptionsFrom(value, r);
    // The input bytes are four; a record asking for more or none keeps them all.
    playerCount = (o.players >= 1 && o.players <= kOstranyPlayers) ? o.players : kOstranyPlayers;
    optionWord = o.word;
    if (eeprom) {
        uint8_t record[10] = {};
        // Read-modify-write: only bytes 6-7 of the option record change, holding the word
        // big-endian.
        eeprom->ReadRecord(kOstranyOptionRecord, record);
        record[6] = uint8_t(o.word >> 8);
        record[7] = uint8_t(o.word);
        eeprom->WriteRecord(kOstranyOptionRecord, record);
    }
    if (board) {
        board->WriteEepromWord(kOstranyOptionWord, o.word);
        board->WriteEepromWord(kOstranyWord10, 255);
        // Variant 0 is asked for only when r[0] is 2, and the board is powered on again when
        // SelectVariant returns true.
        if (board->SelectVariant(r[0] != 2 ? 1 : 0))
            board->PowerOn();
    }
}

int OstranyInputSettings::GetActivePlayers() {
    if (!image)
        return 0;
    gameState = bigEndianWord(image + kOstranyGameState);
    // A state word below 2 counts as in game. Otherwise the mask stays 0.
    inGame = gameState < 2;
    activeMask = 0;
    for (int p = 0; inGame && p < kOstranyPlayers; ++p)
        if (image[kOstranyPlaying + uint32_t(p)])
            activeMask |= 1 << p;
    return activeMask;
}

void OstranyInputSettings::PlayerDropped(int controller) {
    if (!image || !board || controller < 0)
        return;
    // The controller is taken modulo 4 to pick its 4-byte counter pair, and a long 1 is written
    // only when either word is non-zero.
    const uint32_t a = kOstranyCounters + 4 * uint32_t(controller % kOstranyPlayers);
    if (bigEndianWord(image + a) != 0 || bigEndianWord(image + a + 2) != 0)
        board->WriteBusLong(a, 1);
}

void OstranyInputSettings::ResetNvram() {
    LoadNvram(gDefaults.bytes, kOstranyNvramBytes);
}

void OstranyInputSettings::LoadNvram(const uint8_t *from, int length) {
    NvramWindowLoad(image, kOstranyNvram, kOstranyNvramBytes, from, length);
}

void OstranyInputSettings::SaveNvram(uint8_t *to, int length) {
    NvramWindowSave(image, kOstranyNvram, kOstranyNvramBytes, to, length);
}

int OstranyInputSettings::GetHighScoreEntry(int e, int t, const uint8_t *from, int32_t *score, char *name) {
    return ScoreTableEntry40(from, 4, t, e, score, name, kAlphabet);
}

const uint8_t *OstranyInputSettings::GetDefaultNvram() {
    return gDefaults.bytes;
}

void OstranyInputStep(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]) {
    OstranyInputSettings &in = OstranyInputs();
    const int active = QueryActivePlayers();
    in.ClearInputs();
    for (int p = 0; p < kOstranyPlayers; ++p) {
        uint32_t b = TrobGlueRemapButtons(id, buttons[p]);
        // Players outside the active mask lose every button except the magic and coin bits.
        b = TrobGlueMaskIfInactive(b, p, uint32_t(active), kPadMagic | kPadCoin);
        // Player p takes x and y entries 2p and 2p + 1, so only the first 8 of each array are
        // read.
        const int16_t xPair[2] = {x[2 * p], x[2 * p + 1]};
        const int16_t yPair[2] = {y[2 * p], y[2 * p + 1]};
        in.SetPlayerInput(p, b, xPair, yPair);
    }
    in.WriteInputs();
}
