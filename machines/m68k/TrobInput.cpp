/*
 * Turns each frame's pad words and stick values into the input the module's GameProps receives,
 * and holds the remap helpers that the settings and per-game code share through gTrobRemap. An
 * input step first clears the game's coin flag or all its inputs. It then pushes each player's
 * remapped word and stick pair into GameProps and calls WriteInputs last, so the game sees one
 * complete set. Button remapping follows the per-id direction mode, the direction mapper follows
 * the three control types that TrobGlueSetControlTypes fills, and the analog accumulator scales by
 * analogStep. With no GameProps bound, both steps do nothing.
 */
#include "TrobInput.h"

#include "machines/m68k/GameProps.h"
#include "machines/m68k/TrobGlue.h"

TrobRemapState gTrobRemap;
GameProps *gGameProps = nullptr;

namespace {

// Only players 0-2 are fed by the full step; player p reads stick entries 2p and 2p+1 of x and y.
constexpr int kGluePlayers = 3;

int clampByte(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}
uint32_t setBit(uint32_t w, int bit, bool on) {
    return on ? w | (1u << bit) : w & ~(1u << bit);
}

// Up, down, left, right of a four-bit group at shift.
struct Directions {
    bool up, down, left, right;
};
Directions group(uint32_t w, int shift) {
    return {((w >> shift) & 1) != 0, ((w >> (shift + 1)) & 1) != 0, ((w >> (shift + 2)) & 1) != 0,
            ((w >> (shift + 3)) & 1) != 0};
}

uint32_t applyType(uint32_t copy, int type, Directions d) {
    switch (type) {
    case 1: {
        static constexpr int kDirection[16] = {8, 0, 4, 8, 6, 7, 5, 6, 2, 1, 3, 2, 8, 0, 4, 8};
        static constexpr uint32_t kPattern[9] = {0xF0F0, 0xF000, 0xF00F, 0x000F, 0x0F0F,
                                                 0x0F00, 0x0FF0, 0x00F0, 0x0000};
        const int index = int(d.left) | int(d.right) << 1 | int(d.down) << 2 | int(d.up) << 3;
        const uint32_t pattern = kPattern[kDirection[index]];
        copy = setBit(copy, 21, (pattern & 0xF000) != 0);
        copy = setBit(copy, 18, (pattern & 0x0F00) != 0);
        copy = setBit(copy, 20, (pattern & 0x00F0) != 0);
        return setBit(copy, 19, (pattern & 0x000F) != 0);
    }
    case 2:
        return setBit(setBit(copy, 24, d.left), 25, d.right);
    case 3:
        return setBit(setBit(copy, 20, d.up), 21, d.down);
    case 4:
        return setBit(setBit(copy, 22, d.up), 23, d.down);
    default:
        return copy;
    }
}

} // namespace

int QueryActivePlayers() {
    if (!gGameProps)
        return 0;
    const int answer = gGameProps->GetActivePlayers();
    return answer < 0 ? 35 : answer;
}

void TrobGlueInputStep(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]) {
    if (!gGameProps)
        return;
    QueryActivePlayers();
    gGameProps->ClearCoinFlag();
    for (int p = 0; p < kGluePlayers; ++p) {
        // The stick bits (eight bits from bit 10) are cleared before remapping, so in direction
        // mode 0 they hold only the d-pad copy; d-pad up at bit 6 becomes bit 10.
        const uint32_t b = TrobGlueRemapButtons(id, buttons[p] & ~(0xFFu << kPadStickShift));
        int16_t xPair[2] = {x[2 * p], x[2 * p + 1]};
        int16_t yPair[2] = {y[2 * p], y[2 * p + 1]};
        TrobGlueRemapAnalog(id, xPair, yPair);
        gGameProps->ClearPlayerInput(p);
        gGameProps->SetPlayerInput(p, b, xPair, yPair);
    }
    gGameProps->WriteInputs();
}

void TrobGlueInputStepOnePlayer(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]) {
    if (!gGameProps)
        return;
    const int active = QueryActivePlayers();
    int16_t xPair[2] = {x[0], x[1]};
    int16_t yPair[2] = {y[0], y[1]};
    TrobGlueRemapAnalog(id, xPair, yPair);
    gGameProps->ClearInputs();
    uint32_t word = TrobGlueRemapButtons(id, buttons[0]);
    const GlueConfig *config = TrobGlueConfig();
    // With nobody in the game the buttons that also start one are held back.
    if ((active & 3) == 0 && config && config->t11)
        word &= ~config->t11->idleClearBits;
    gGameProps->SetPlayerInput(0, word, xPair, yPair);
    gGameProps->WriteInputs();
}

uint32_t TrobGlueRemapButtons(int id, uint32_t word) {
    // Ids outside 0-31 have no entry and take mode 1, which leaves the word unchanged.
    const int mode = (id >= 0 && id < 32) ? gTrobRemap.directionMode[id] : 1;
    if (mode == 0)
        word |= ((word >> kPadDpadShift) & 0xF) << kPadStickShift;
    return word;
}

void TrobGlueRemapAnalog(int /*id*/, int16_t * /*xPair*/, int16_t * /*yPair*/) {
    // Analog mode 0 (every module) leaves both sticks as they are.
}

int TrobGlueLargerDeflection(int a, int b) {
    // Deflection is the distance from 128, so a=100 (28) against b=170 (42) gives 170; a tie keeps
    // a.
    const int da = a > 128 ? a - 128 : 128 - a;
    const int db = b > 128 ? b - 128 : 128 - b;
    return db > da ? b : a;
}

uint32_t TrobGlueMaskIfInactive(uint32_t word, int player, uint32_t activeMask, uint32_t bits) {
    // The player's bit in activeMask decides: set keeps the word, clear removes the given bits.
    return (activeMask >> player) & 1 ? word : word & ~bits;
}

uint32_t TrobGlueMaskStartIfActive(uint32_t word, int player, uint32_t activeMask) {
    return (activeMask >> player) & 1 ? word & ~kPadStart : word;
}

void TrobGlueSetAnalogModes(const uint8_t options[10]) {
    gTrobRemap.analogSource[0] = options[0];
    gTrobRemap.analogSource[1] = options[1];
    // Only the first two options are read, and every centre goes back to 128.
    for (int &c : gTrobRemap.analogCentre)
        c = 128;
}

void TrobGlueSetControlTypes(const uint8_t options[10], bool keep) {
    // The third copy is always type 1. Without keep, option values 2 and up move up by one, so 2
    // becomes type 3 and 3 becomes 4, while 0 and 1 stay as they are.
    const int values[3] = {options[0], options[1], 1};
    for (int i = 0; i < 3; ++i)
        gTrobRemap.controlType[i] = (!keep && values[i] >= 2) ? values[i] + 1 : values[i];
}

uint32_t TrobGlueMapDirections(uint32_t w) {
    const Directions stick = group(w, kPadStickShift);
    const Directions second = group(w, kPadGroup2Shift);
    const Directions pad = group(w, kPadDpadShift);
    const Directions either = {stick.up || pad.up, stick.down || pad.down, stick.left || pad.left,
                               stick.right || pad.right};
    const int *type = gTrobRemap.controlType;
    // Types 2-4 of the third copy read the d-pad alone; the eight-way pattern takes either group.
    const uint32_t c0 = applyType(w, type[0], stick);
    const uint32_t c1 = applyType(w, type[1], second);
    const uint32_t c2 = applyType(w, type[2], type[2] == 1 ? either : pad);
    // Every copy starts from w and the three are ORed, so a bit set in w stays set unless all
    // three copies clear it, and bits 20-23 of w always stay set.
    return c0 | c1 | c2 | (w & 0xF00000);
}

int TrobGlueClampByte(int a, int b) {
    return clampByte(a + b);
}

int TrobGlueAccumulateAnalog(int p, int type, uint32_t w, const int16_t v[16]) {
    const int step = gTrobRemap.analogStep;
    auto absent = [](int16_t value) { return value == kAnalogNone; };
    switch (type) {
    case 1:
    case 4: {
        const int16_t raw = v[type == 1 ? 0 : 1];
        // Values 113-143 form the dead zone around 128; there, or when the value is absent, the
        // position does not move.
        if (absent(raw) || (raw >= 113 && raw <= 143))
            return p;
        const int f = 128 - raw;
        // With step 4 and raw 0: f is 128, (32768-128)/128 is 255, and 4*255/16 adds 63. Raw 255
        // subtracts 63 the same way; the result is clamped to 0-255.
        return clampByte(p + step * ((f * 256 - f) / 128) / 16);
    }
    case 6: {
        // Bit 0x40 takes precedence over 0x80; with step 4 each call moves the position by 4*8/16
        // = 2.
        const int e = (w & 0x40) ? 2 * step : (w & 0x80) ? -2 * step : 0;
        return clampByte(p + step * e / 16);
    }
    case 5:
        return (w & 0x40) ? 255 : (w & 0x80) ? 0 : 128;
    default: {
        // Type 2 reads v[9], type 3 v[1], type 7 v[8], and every other type v[0]; an absent value
        // gives the centre, 128.
        const int16_t raw = type == 2 ? v[9] : type == 3 ? v[1] : type == 7 ? v[8] : v[0];
        if (absent(raw))
            return 128;
        // Types 2 and 7 pass the value through and the others invert it, so type 3 reading 200
        // gives 55; only the low byte is returned.
        const int value = (type == 2 || type == 7) ? raw : 255 - raw;
        return value & 0xFF;
    }
    }
}
