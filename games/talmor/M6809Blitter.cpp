// The blitter of the Talmor and Morvane boards: a store to 0xCA00 copies or fills a rectangle of 4-bit
// pixels at once and charges its time to the 6809. Each mode has its own loop, so the per-byte work is a
// few masks and one store.
#include <cstring>

#include "ClassicState.h"
#include "M6809Board.h"
#include "cpu/cpu8/M6809State.h"

namespace {

// Control bits.
constexpr uint8_t kSourceColumns = 0x01;      // source steps 0x100 within a row
constexpr uint8_t kDestinationColumns = 0x02; // destination steps 0x100 within a row
constexpr uint8_t kSlow = 0x04;               // 2 cycles a byte
constexpr uint8_t kNoLowPixel = 0x40;
constexpr uint8_t kNoHighPixel = 0x80;
constexpr uint8_t kModeBits = 0x38; // transparent 0x08, solid 0x10, shift 0x20

struct Blit {
    const uint8_t *source; // the source area: the block, or the ROM bank area for sources up to 0x8FFF
    uint16_t s, d;
    unsigned sStep, dStep;
    int width, height;
    uint8_t mask, solid;
    uint32_t clip;
};

// The write mask of the transparent modes: pixels of colour 0 in the written value are left alone.
inline uint8_t opaque(uint8_t mask, uint8_t p) {
    if (!(p & 0x0F))
        mask &= 0xF0;
    if (!(p & 0xF0))
        mask &= 0x0F;
    return mask;
}

// Row end: an address that steps by 0x100 goes back to its row start plus one; a step of 1 continues.
inline uint16_t rowEnd(uint16_t a, unsigned step, int width) {
    return step == 1 ? a : uint16_t(a - 0x100 * width + 1);
}

template <unsigned Mode> void runBlit(Blit b) {
    constexpr bool kTransparent = Mode & 0x08;
    constexpr bool kSolid = Mode & 0x10;
    constexpr bool kShift = Mode & 0x20;
    // The solid fills neither read nor advance the source; the transparent solid reads it for its mask.
    constexpr bool kReadsSource = !kSolid || kTransparent;
    uint8_t *const memory = MachineMemory;
    for (int row = 0; row < b.height; ++row) {
        uint8_t prev = 0;
        for (int col = 0; col < b.width; ++col) {
            const uint8_t d = memory[b.d];
            uint8_t out;
            uint8_t source = 0;
            if constexpr (kReadsSource)
                source = b.source[b.s];
            if constexpr (Mode == 0x30) {
                // The first byte of a row gets colour 0 in its high pixel, as a shifted-in empty pixel.
                const uint8_t fill = col == 0 ? uint8_t(b.mask & 0x0F) : b.mask;
                out = uint8_t((d & ~b.mask) | (b.solid & fill));
            } else if constexpr (kSolid && !kTransparent) {
                out = uint8_t((d & ~b.mask) | (b.solid & b.mask));
            } else {
                const uint8_t p =
                    kShift ? uint8_t((prev << 4 | source >> 4) & b.mask) : uint8_t(source & b.mask);
                const uint8_t t = kTransparent ? opaque(b.mask, p) : b.mask;
                out = uint8_t((d & ~t) | ((kSolid ? b.solid : p) & t));
            }
            if (b.d < b.clip) {
                memory[b.d] = out;
                if constexpr (kShift && kReadsSource)
                    prev = b.source[b.s]; // read again: an overlapping blit sees its own output
            } else if constexpr (kShift && kReadsSource) {
                prev = source;
            }
            if constexpr (kReadsSource)
                b.s = uint16_t(b.s + b.sStep);
            b.d = uint16_t(b.d + b.dStep);
        }
        if constexpr (kReadsSource)
            b.s = rowEnd(b.s, b.sStep, b.width);
        b.d = rowEnd(b.d, b.dStep, b.width);
    }
}

} // namespace

uint32_t m6809BlitterClip() {
    if (gM6809Board.gameId == kClassicMorvane)
        return (MachineMemory[kBankRegister] & 0x04) ? 0x7400 : 0xE000;
    return kVideoRamSize;
}

void m6809BlitterWrite(uint16_t a, uint8_t v) {
    uint8_t *const r = MachineMemory + kBlitterRegisters;
    MachineMemory[a] = v;
    if ((a & 0xFF) != 0)
        return;
    Blit b;
    b.solid = r[1];
    b.s = uint16_t(r[2] << 8 | r[3]);
    b.d = uint16_t(r[4] << 8 | r[5]);
    b.width = r[6] ^ BlitterSizeXor;
    b.height = r[7] ^ BlitterSizeXor;
    b.clip = m6809BlitterClip();
    b.source = b.s <= 0x8FFF ? MachineMemory + kRomBankArea : MachineMemory;
    if (b.width == 0 || b.height == 0)
        return;
    // The core's counter is wide, so even the largest slow blit only delays the next slice ends.
    m6809State.cycles -= b.width * b.height * ((v & kSlow) ? 2 : 1);
    b.mask = 0xFF;
    if (v & kNoHighPixel)
        b.mask = 0x0F;
    if (v & kNoLowPixel)
        b.mask &= 0xF0;
    b.sStep = (v & kSourceColumns) ? 0x100 : 1;
    b.dStep = (v & kDestinationColumns) ? 0x100 : 1;
    switch (v & kModeBits) {
    case 0x00:
        return runBlit<0x00>(b);
    case 0x08:
        return runBlit<0x08>(b);
    case 0x10:
        return runBlit<0x10>(b);
    case 0x18:
        return runBlit<0x18>(b);
    case 0x20:
        return runBlit<0x20>(b);
    case 0x28:
        return runBlit<0x28>(b);
    case 0x30:
        return runBlit<0x30>(b);
    default:
        return runBlit<0x38>(b);
    }
}
