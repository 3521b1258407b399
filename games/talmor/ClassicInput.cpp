/*
 * Turns each frame's pad words into the input bytes that five 8-bit games read from MachineMemory,
 * and steps their emulated machines. MapInputs reads game RAM to learn which players are in a game
 * and reports pad loss, start and coin presses through gInputEvent. It then merges the pads into
 * one word, remaps it and hands it to the game's mapper, which clears and rewrites the port bytes.
 * The mapped word is kept in gClassicGlue.previousMapped for edge checks on the next frame.
 */
#include "ClassicInput.h"

#include <cstring>

#include "ClassicSound.h"
#include "ClassicState.h"
#include "M6809Board.h"
#include "SoundBoard.h"
#include "Z80Board.h"
#include "cpu/cpu8/M6809State.h"

ClassicGlue gClassicGlue;
// Set to 1 by the first pad press Thuldra sees while bit 5 of 0xFA00 is set, and never cleared
// here.
int32_t gThuldraPlayerLatch = 0;
uint8_t gCorvadineDisplayStarted = 0;

namespace {

uint8_t *const M = MachineMemory;

// A mapping record: when the pad word has a bit of mask, bits are set at address. In the tables of
// games with several players the low two bits of the mask name the player.
struct InputRecord {
    uint32_t mask;
    uint16_t address;
    uint8_t bits;
};

// clang-format off
constexpr InputRecord kVexarisInputs[] = {
    {0x400, 0xCC26, 0x1},      {0x800, 0xCC24, 0x80},    {0x200000, 0xCC24, 0x40}, {0x100000, 0xCC24, 0x8},
    {0x80000, 0xCC24, 0x4},    {0x2000000, 0xCC24, 0x2}, {0x40000, 0xCC24, 0x1},   {0x1000, 0xCC24, 0x40},
    {0x2000, 0xCC24, 0x2},     {0x10, 0xCC24, 0x20},     {0x80000000, 0xCC24, 0x10},
};
constexpr InputRecord kTalmorInputs[] = {
    {0x1000, 0xC824, 0x1},  {0x2000, 0xC824, 0x2},  {0x40000, 0xC824, 0x4},
    {0x1001, 0xC834, 0x1},  {0x2001, 0xC834, 0x2},  {0x40001, 0xC834, 0x4},
    {0x10, 0xC824, 0x20},   {0x80000000, 0xC824, 0x10},
    {0x10, 0xC834, 0x20},   {0x80000000, 0xC834, 0x10},
};
constexpr InputRecord kMorvaneInputs[] = {
    {0x40, 0xC824, 0xB},     {0x80, 0xC824, 0x3},     {0x100, 0xC824, 0x30},  {0x200, 0xC824, 0xB0},
    {0x40000, 0xC826, 0x1},  {0x80000, 0xC826, 0x2},  {0x10, 0xC826, 0x10},   {0x80000000, 0xC826, 0x20},
};
// Morvane's eight-way stick: the byte for a stick cell (row cy, column cx; 3, 3 is the centre).
constexpr uint8_t kMorvaneStick[7][7] = {
    {0x8, 0x48, 0x68, 0x78, 0xE8, 0xC8, 0x88}, {0xC, 0x4C, 0x6C, 0x7C, 0xEC, 0xCC, 0x8C},
    {0xE, 0x4E, 0x6E, 0x7E, 0xEE, 0xCE, 0x8E}, {0x7, 0x47, 0x67, 0x77, 0xE7, 0xC7, 0x87},
    {0x6, 0x46, 0x66, 0x76, 0xE6, 0xC6, 0x86}, {0x4, 0x44, 0x64, 0x74, 0xE4, 0xC4, 0x84},
    {0x0, 0x40, 0x60, 0x70, 0xE0, 0xC0, 0x80},
};
// clang-format on

template <size_t N> void applyRecords(const InputRecord (&table)[N], uint32_t word) {
    // Only sets bits; each caller clears the port bytes first.
    for (const InputRecord &r : table)
        if (word & r.mask)
            M[r.address] |= r.bits;
}

template <size_t N> void applyPlayerRecords(const InputRecord (&table)[N], int player, uint32_t word) {
    // A Talmor mask of 0x1001 tests bit 0x1000 of player 1's word; masks with low bits 0 belong to
    // player 0.
    for (const InputRecord &r : table)
        if (int(r.mask & 3) == player && (word & (r.mask & ~3u)))
            M[r.address] |= r.bits;
}

// A PIA data register shows the copy its selector names.
void refreshPiaInput(uint16_t d) {
    // The selector byte holds an offset from d. The mappers call this after writing their bytes,
    // so the data register shows this frame's input.
    M[d] = M[d + M[d + kPiaSelector]];
}

uint32_t mapVexaris(uint32_t d) {
    ClassicGlue &g = gClassicGlue;
    if (g.vexarisButtonMask)
        d &= ~0x3000u;
    // On a start press, seeds three RAM bytes unless 0xA0B7 is already 1.
    if ((d & (kPadStart | kPadSecondStart)) && M[0xA0B7] != 1) {
        M[0xA0B7] = 1;
        M[0xA0B8] = 0x62;
        M[0xA0B9] = 0x45;
    }
    // With bit 7 of 0xA0BB set the two fire bits are exchanged; when both are held, the XOR clears
    // both.
    if ((M[0xA0BB] & 0x80) && (d & 0x3000))
        d ^= 0x3000;
    // A held fire button repeats: on for 3 frames, then off 4, on 4, and so on.
    if (d & 0x1000) {
        ++g.vexarisRepeat;
        if (g.vexarisRepeat & 4)
            d &= ~0x1000u;
    } else {
        g.vexarisRepeat = 0;
    }
    M[0xCC24] = 0;
    M[0xCC26] = 0;
    applyRecords(kVexarisInputs, d);
    refreshPiaInput(0xCC04);
    refreshPiaInput(0xCC06);
    return d;
}

uint32_t mapTalmor(int gameId, const uint32_t *pads, uint32_t w) {
    M[0xC824] = 0;
    M[0xC826] = 0;
    M[0xC834] = 0;
    uint32_t word = 0;
    for (int p = 0; p < 2; ++p) {
        constexpr uint32_t kStarts = kPadStart | kPadSecondStart;
        // Each player's own buttons are combined with the start bits of the merged word, so either
        // player's start reaches both. The last player's word is returned.
        word = RemapButtons(gameId, (pads[p] & ~kStarts) | (w & kStarts));
        applyPlayerRecords(kTalmorInputs, p, word);
    }
    refreshPiaInput(0xC804);
    refreshPiaInput(0xC806);
    return word;
}

uint32_t mapMorvane(uint32_t d, uint32_t in, const uint16_t *stickX, const uint16_t *stickY) {
    M[0xC824] = 0;
    M[0xC826] = 0;
    applyRecords(kMorvaneInputs, d);
    // Inverts bits 0-2 and 4-6 of the byte built from the buttons.
    M[0xC824] ^= 0x77;
    const int stick = in == 2 ? 2 : 0; // player 2's first stick when only player 2 plays
    const unsigned x = stickX[stick], y = stickY[stick];
    if (!(x == 0x8000 && y == 0x8000)) {
        // Splits 0-255 into seven cells, so x 200 gives cx 5. The centre cell and values of 256
        // and above keep the button byte.
        const unsigned cx = x * 7 / 256, cy = y * 7 / 256;
        if ((cx != 3 || cy != 3) && cx < 7 && cy < 7)
            M[0xC824] = kMorvaneStick[cy][cx];
    }
    refreshPiaInput(0xC804);
    refreshPiaInput(0xC806);
    return d;
}

// A process-record chain of the 6809 games: records in game RAM hold the next record's address and the
// routine they run. True when a record runs a routine busy() accepts; a bad address or a chain longer
// than 10 records ends the walk with false.
template <typename Busy> bool walkRecords(uint16_t head, int routineOffset, Busy busy) {
    // The head address holds the first record; each record's first word links to the next.
    uint16_t record = ClassicWord(head);
    for (int i = 0; i < 10; ++i) {
        if (record < kWorkRamStart || record >= kWorkRamEnd)
            return false;
        if (busy(record, ClassicWord(record + routineOffset)))
            return true;
        record = ClassicWord(record);
    }
    return false;
}

bool textAt(uint32_t address, const char *text, int stride = 1) {
    // A negative stride walks down memory because the unsigned product wraps: -0x40 reads address,
    // then address - 0x40, and so on.
    for (int i = 0; text[i]; ++i)
        if (M[address + uint32_t(i * stride)] != uint8_t(text[i]))
            return false;
    return true;
}

// Corvadine (inputs at 0xFC00-0xFC11 active low). p is the previous mapped word.
uint32_t mapCorvadine(uint32_t d, uint32_t p, uint16_t x, uint16_t y) {
    ClassicGlue &g = gClassicGlue;
    M[0xFC01] = 0xFF;
    // Steering is zeroed only when the last mapped word had neither steering button; otherwise the
    // old value stays until it is overwritten below.
    if (!(p & 0x300))
        M[0xFC10] = 0;
    // The gear toggles on the press edge, measured against the previous mapped word.
    if ((d & 0x1000000) && !(p & 0x1000000))
        M[0xFC00] ^= 0x10; // the gear
    // A shift press holds bit 2 of 0xFC01 low for 10 frames and cannot retrigger until they end.
    if ((d & 0x2000000) && g.corvadineShift <= 0)
        g.corvadineShift = 10;
    if (g.corvadineShift > 0) {
        --g.corvadineShift;
        M[0xFC01] &= ~0x04;
    }
    // Runs once, then waits until 0xF42F is cleared again, which IsGameBusy does when its text
    // check matches.
    if ((M[0xFC00] & 0x80) && (d & kPadStart) && M[0xF42F] == 0) {
        M[0xFD1C] ^= 0x80;
        gSoundBoardMixMask = -1;
        M[0xF42F] = 1;
        M[0xFD1D] = 12;
        M[0xFD1E] = 0;
        M[0xFD1F] = 0;
    }
    // Steering from the stick: 0.18 of the distance from the centre, outside a dead zone of 112-144.
    if (x != 0x8000 && (x < 112 || x > 144)) {
        // x 60 gives 255 - 12.24, stored as 242; x 200 gives 12.
        if (x < 128)
            M[0xFC10] = uint8_t(int(255 - (128 - x) * 0.18));
        else if (x > 128)
            M[0xFC10] = uint8_t(int((x - 128) * 0.18));
    }
    // The steering buttons override the stick.
    if (d & 0x100)
        M[0xFC10] = 0xDF;
    else if (d & 0x200)
        M[0xFC10] = 0x20;
    // Pedal 0-255 maps to 45-229.
    M[0xFC11] = uint8_t(ReadPedal(d, y) * 184 / 255 + 45);
    constexpr InputRecord kClears[] = {
        {0x40000, 0xFC01, 0x10}, {0x100000, 0xFC01, 0x2}, {0x80000, 0xFC01, 0x1}, {0x200000, 0xFC01, 0x8}};
    for (const InputRecord &r : kClears)
        if (d & r.mask)
            M[r.address] &= uint8_t(~r.bits);
    return d;
}

// Thuldra (inputs at 0xFA00-0xFA04 active low): three players.
uint32_t mapThuldra(int gameId, const uint32_t *pads) {
    const uint8_t t = M[0xFA00];
    // Keeps bit 5 of the old byte and sets the rest; button 0x100000 of any player clears bit 6
    // below.
    M[0xFA00] = t | 0xDF;
    M[0xFA01] = M[0xFA02] = M[0xFA04] = 0xFF;
    if (t & 0x20) {
        if (pads[0] || pads[1] || pads[2])
            gThuldraPlayerLatch = 1;
        M[0xE635] = gThuldraPlayerLatch ? 3 : 0;
    }
    struct Button {
        uint32_t mask;
        uint8_t bits;
    };
    constexpr Button kButtons[] = {{0x400, 0x1},    {0x2000, 0x2}, {0x800, 0x4},   {0x1000, 0x8},
                                   {0x40000, 0x10}, {0x10, 0x20},  {0x80000, 0x20}};
    constexpr uint16_t kPlayerPort[3] = {0xFA01, 0xFA02, 0xFA04};
    uint32_t word = 0;
    // Ports are active low, so pressed buttons clear bits. Two masks share bit 0x20, and the third
    // player's remapped word is returned.
    for (int p = 0; p < 3; ++p) {
        word = RemapButtons(gameId, pads[p]);
        if (word & 0x100000)
            M[0xFA00] &= uint8_t(~0x40);
        for (const Button &b : kButtons)
            if (word & b.mask)
                M[kPlayerPort[p]] &= uint8_t(~b.bits);
    }
    return word;
}

} // namespace

uint8_t ClassicPlayerLimit(int gameId) {
    // The low three bits give how many pads MapInputs polls outside a game; bit 0x40 lets that
    // count exceed the players setting, as with Thuldra's 3.
    switch (gameId) {
    case kClassicTalmor:
        return 0x82;
    case kClassicCorvadine:
        return 0x1;
    case kClassicThuldra:
        return 0x43;
    default:
        return 0x2;
    }
}

uint32_t RemapButtons(int gameId, uint32_t word) {
    if (gameId == kClassicVexaris || gameId == kClassicTalmor || gameId == kClassicThuldra) {
        // Bits 6-9 move to bits 10-13, so 0x40 becomes 0x400.
        word |= (word & 0x3C0) << 4;
        word &= ~0x3C0u;
    }
    if (gameId == kClassicThuldra) {
        // Bits 18 and 19 stay, bit 20 takes bit 26, and bits 21-29 all take bit 17; the old bits
        // 18-29 are replaced.
        constexpr int kFrom[12] = {1, 2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        uint32_t rebuilt = 0;
        for (int i = 0; i < 12; ++i)
            if (word & (1u << (17 + kFrom[i])))
                rebuilt |= 1u << (18 + i);
        word = (word & ~0x3FFC0000u) | rebuilt;
    }
    return word;
}

int ReadPedal(uint32_t word, uint16_t stickY) {
    // Either pedal button overrides the stick, full (255) checked before released (0); otherwise
    // the stick's Y is inverted.
    if (word & 0x40)
        return 255;
    if (word & 0x80)
        return 0;
    return 255 - stickY;
}

int MapInputs(int gameId, const uint32_t *pads, const uint16_t *stickX, const uint16_t *stickY) {
    ClassicGlue &g = gClassicGlue;
    gInputEventThisFrame = 0;
    const uint32_t in = GetPlayersInGame(gameId);
    // A player in the game whose pad is not connected, and who last frame was out of the game or
    // connected, so the event fires once per loss. The highest such player gives event 6-9.
    const uint32_t lost = g.lostPadMask & in & ~gConnectedPads & 0xF;
    if (lost) {
        int highest = 3;
        while (!(lost & (1u << highest)))
            --highest;
        gInputEvent = 6 + highest;
        gInputEventThisFrame = 1;
    }
    g.lostPadMask = ~in | gConnectedPads;

    uint32_t w = 0;
    if (in) {
        for (int p = 0; p < 4; ++p)
            if (in & (1u << p))
                w |= pads[p];
        for (int p = 0; p < 4; ++p) {
            if (!(in & (1u << p)))
                continue;
            // A new start or coin press by an in-game player returns its event (2-5) before any
            // mapping, so the port bytes keep last frame's values.
            if ((pads[p] & ~g.previousPads[p]) & (kPadStart | kPadCoin)) {
                gInputEvent = p + 2;
                gInputEventThisFrame = 1;
                g.previousPads[p] = pads[p];
                return p + 2;
            }
        }
        for (int p = 0; p < 4; ++p)
            g.previousPads[p] = pads[p];
        // Start is withheld from the game while players are in.
        w &= ~kPadStart;
    } else {
        const uint8_t limit = ClassicPlayerLimit(gameId);
        int n = limit & 7;
        if (!(limit & 0x40) && n > gSettingsPlayers)
            n = gSettingsPlayers;
        for (int p = 0; p < n; ++p) {
            // A coin press outside a game returns event 1 at once.
            if ((pads[p] & ~g.previousPads[p]) & kPadCoin) {
                gInputEvent = 1;
                gInputEventThisFrame = 1;
                g.previousPads[p] = pads[p];
                return 1;
            }
            w |= pads[p];
            g.previousPads[p] = w;
        }
        // Two-player Talmor: in attract mode any pad's start button is the second player's start.
        if (gSettingsPlayers == 2 && (limit & 0x7F) == 2 && (w & kPadStart))
            w = (w & ~kPadStart) | kPadSecondStart;
    }
    const uint32_t d = RemapButtons(gameId, w);
    switch (gameId) {
    case kClassicVexaris:
        g.previousMapped = mapVexaris(d);
        break;
    case kClassicTalmor:
        g.previousMapped = mapTalmor(gameId, pads, w);
        break;
    case kClassicMorvane:
        g.previousMapped = mapMorvane(d, in, stickX, stickY);
        break;
    case kClassicCorvadine:
        g.previousMapped = mapCorvadine(d, g.previousMapped, stickX[0], stickY[0]);
        break;
    case kClassicThuldra:
        g.previousMapped = mapThuldra(gameId, pads);
        break;
    default:
        g.previousMapped = d;
        break;
    }
    return 0;
}

int RunMachineFrame(int gameId, const uint32_t *pads, const uint16_t *stickX, const uint16_t *stickY) {
    if (ClassicIs6809(gameId)) {
        // Runs the 6809 again as long as it reports 2, then maps the frame's inputs.
        while (m6809Run() == 2) {
        }
        return MapInputs(gameId, pads, stickX, stickY);
    }
    // Only the two Z80 games go on; any other id returns 0.
    if (gameId != kClassicCorvadine && gameId != kClassicThuldra)
        return 0;
    // The renderers may have changed the live palette since the last emulated frame.
    ClassicGlue &g = gClassicGlue;
    std::memcpy(PaletteRed, g.savedPalette[0], 256);
    std::memcpy(PaletteGreen, g.savedPalette[1], 256);
    std::memcpy(PaletteBlue, g.savedPalette[2], 256);
    if (gameId == kClassicCorvadine) {
        const uint8_t forced[4][4] = {{33, 0, 255, 0}, {34, 0, 0, 255}, {35, 255, 255, 255}, {64, 0, 0, 0}};
        // Entries 33, 34, 35 and 64 are forced every frame, over what the restore put there.
        for (const auto &f : forced) {
            PaletteRed[f[0]] = f[1];
            PaletteGreen[f[0]] = f[2];
            PaletteBlue[f[0]] = f[3];
        }
        // Entries 80-95: the panel's colours, stored blue, green, red, reserved.
        if (const uint8_t *c = gZ80Graphics.panelColours)
            for (int i = 0; i < 16; ++i) {
                PaletteRed[80 + i] = c[4 * i + 2];
                PaletteGreen[80 + i] = c[4 * i + 1];
                PaletteBlue[80 + i] = c[4 * i];
            }
    }
    int event = 0;
    g.z80Toggle ^= 1;
    // The Z80 machine, its sound commands and the inputs advance only on every other call. With
    // gPalRate set, every fifth such call runs an extra Z80 frame. The palette is saved on every
    // call.
    if (g.z80Toggle) {
        z80MachineRunFrame();
        SoundBoardLatchCommands(M + gZ80Desc.outBase + 0x1C);
        event = MapInputs(gameId, pads, stickX, stickY);
        if (gPalRate && ++gPalFrameCounter == 5) {
            z80MachineRunFrame();
            gPalFrameCounter = 0;
        }
    }
    std::memcpy(g.savedPalette[0], PaletteRed, 256);
    std::memcpy(g.savedPalette[1], PaletteGreen, 256);
    std::memcpy(g.savedPalette[2], PaletteBlue, 256);
    return event;
}

uint32_t GetPlayersInGame(int gameId) {
    // A bit mask of the players in a game, read from each game's RAM; 0 means none.
    switch (gameId) {
    case kClassicVexaris:
        return (M[0xA0BA] & 0x80) ? 0 : M[0xA08B];
    case kClassicTalmor: {
        if (!(M[0xA090] & 0x80))
            return 0;
        uint32_t in = M[0xA052] ? 1 : 0;
        if (gSettingsPlayers >= 2 && M[0xA05C])
            in |= 2;
        return in;
    }
    case kClassicMorvane:
        if (M[0x988A] == 0 || M[0x9896] != 0)
            return 0;
        // 2 means player 2 alone, the case in which mapMorvane reads stick 2.
        return M[0xA00A] == 0xB4 ? 2 : 1;
    case kClassicCorvadine:
        return gCorvadineDisplayStarted && M[0xF418] ? 1 : 0;
    case kClassicThuldra: {
        if (M[0xE61B])
            return 0;
        uint32_t in = 0;
        const uint16_t state[3] = {0xE49C, 0xE4EC, 0xE53C};
        // A state of 0, 3 or 4 counts as out of the game.
        for (int p = 0; p < 3; ++p)
            if (M[state[p]] != 0 && M[state[p]] != 3 && M[state[p]] != 4)
                in |= 1u << p;
        return in;
    }
    default:
        return 0;
    }
}

int IsGameBusy(int gameId) {
    // Returns 1 when game RAM shows one of the listed states: a matching routine in the process
    // chain, a status bit, on-screen text or object codes.
    switch (gameId) {
    case kClassicVexaris:
        return walkRecords(0xA05F, 2, [](uint16_t record, uint16_t routine) {
            return routine == 0xDB48 || (routine == 0xF4CC && M[record + 12] == 0x01 &&
                                         M[record + 13] == 0xC1 && M[record + 14] == 0xDC);
        });
    case kClassicTalmor: {
        const bool attract = M[0xA090] == 0 || (M[0xA090] & 0x80);
        return walkRecords(0xA00A, 5, [attract](uint16_t, uint16_t routine) {
            if (routine == 0x4A05 || routine == 0x61FB || routine == 0x623C || routine == 0x48E9 ||
                routine == 0x4765)
                return true;
            return attract &&
                   (routine == 0x63E5 || routine == 0x649A || routine == 0x64B2 || routine == 0x64E0);
        });
    }
    case kClassicMorvane:
        return (M[0xC900] & 0x04) ? 1 : 0;
    case kClassicCorvadine:
        if (textAt(0xE9CA, "SI GNIKNAR") || textAt(0xE9EA, "REVO  EMAG")) {
            // Clearing 0xF42F re-arms the start handling in mapCorvadine.
            M[0xF42F] = 0;
            return 1;
        }
        return 0;
    case kClassicThuldra: {
        int32_t &sprites = gClassicGlue.thuldraSpriteFlag;
        // Scans 128 four-byte records for a nine-bit code, with bit 3 of the second byte as bit 8
        // and the third byte below it. The last match wins, and the flag persists between calls.
        for (uint32_t r = 0xE804; r <= 0xE9FC; r += 4) {
            const unsigned v = unsigned((M[r + 1] & 8) << 5) | M[r + 2];
            if (v == 0x1FC || v == 0x1FD)
                sprites = 0;
            else if (v == 0x1FE || v == 0x1FF)
                sprites = 1;
        }
        if (sprites)
            return 1;
        if (M[0xE61B])
            return 0;
        if (M[0xE49C] || M[0xE4EC] || M[0xE53C])
            return 1;
        if (M[0xC06F])
            return 0;
        // The text is read every 0x40 bytes downward from 0xFD02.
        return textAt(0xFD02, "RANKINGS", -0x40) ? 0 : 1;
    }
    default:
        return 0;
    }
}
