// Native replacements of the first game's busy-wait and byte-drawing loops, installed into the predecode
// table after every predecode. Each one does what the game's loop at that address does and continues the
// program where the loop ends. Every address is masked into the image, arithmetic wraps at 16 bits as on
// the 68000, and every loop is bounded, so no value in the game's registers can hang a frame.
#include "FerrondHacks.h"

#include "games/ferrond/FerrondBoard.h"

namespace {

constexpr uint32_t kMask = FerrondBoard::kAddressMask;
// A scaled row loop whose step never brings the error term down (D1.w = 0) would spin for ever, on the
// 68000 as here; this many bytes end it and the slice.
constexpr int kScaleRowsBound = 65536;

uint8_t &At(uint32_t a) {
    return cpu68.memory[a & kMask];
}
uint32_t LongAt(uint32_t a) {
    return uint32_t(At(a)) << 24 | uint32_t(At(a + 1)) << 16 | uint32_t(At(a + 2)) << 8 | At(a + 3);
}
uint16_t WordAt(uint32_t a) {
    return uint16_t(At(a) << 8 | At(a + 1));
}
uint16_t Low(uint32_t r) {
    return uint16_t(r);
}
void SetLow(uint32_t &r, uint32_t w) {
    r = (r & 0xFFFF0000u) | (w & 0xFFFF);
}
void SetLowByte(uint32_t &r, uint32_t b) {
    r = (r & 0xFFFFFF00u) | (b & 0xFF);
}
void Put(uint32_t &address, uint8_t value) {
    At(address) = value;
    address = (address + 1) & kMask;
}

// (A1)+ = D0.b, D1.w + 1 times (D1.w ends at 0xFFFF); when D4.w runs out at a byte, nextRow moves A1 on
// and reloads D4, else D4.w counts down.
template <class NextRow> void WriteRun(NextRow nextRow) {
    uint32_t &d1 = D(1), &d4 = D(4);
    const uint8_t value = uint8_t(D(0));
    for (;;) {
        Put(A(1), value);
        if (Low(d4) == 0)
            nextRow();
        else
            SetLow(d4, Low(d4) - 1u);
        const uint16_t count = Low(d1);
        SetLow(d1, count - 1u);
        if (count == 0)
            break;
    }
}

// Eight bytes a row of 512.
void WriteRowRun() {
    WriteRun([] {
        D(4) = 7;
        A(1) = (A(1) + 504) & kMask;
    });
}

} // namespace

void ferrondHackIdleWait() {
    cpu68.clocks = 0;
    if (At(kFerrondIdleFlag) != 0) {
        FerrondBoard::SetPC(kFerrondIdleDone);
        return;
    }
    const uint32_t d0 = D(0);
    D(0) = D(1);
    D(1) = D(2);
    D(2) = D(3);
    D(3) = d0;
    FerrondBoard::SetPC(kFerrondIdleWait);
}

void ferrondHackClearFlag() {
    cpu68.clocks = 0;
    At(kFerrondIdleFlag) = 0;
    FerrondBoard::SetPC(kFerrondClearFlagDone);
}

void ferrondHackScaleRows() {
    const uint32_t sp = A(7);
    A(1) = LongAt(sp + 40) & kMask;
    D(1) = LongAt(sp + 44);
    D(5) = LongAt(sp + 52);
    A(0) = 0x21E000;
    D(3) = 64;
    SetLow(D(6), 0);
    SetLow(D(2), 0);
    SetLow(D(4), WordAt(sp + 50));
    A(3) = A(1);
    int passes = 0;
    while (Low(D(4)) != 0 && passes < kScaleRowsBound) {
        SetLow(D(4), Low(D(4)) - 1u);
        SetLow(D(2), Low(D(2)) + 64u);
        SetLowByte(D(0), At(A(0)));
        A(0) = (A(0) + 1) & kMask;
        do {
            Put(A(1), uint8_t(D(0)));
            SetLow(D(2), Low(D(2)) - Low(D(1)));
            D(6) += 1;
        } while (int16_t(Low(D(2))) > 0 && ++passes < kScaleRowsBound);
    }
    if (passes >= kScaleRowsBound)
        cpu68.clocks = 0;
    A(1) = (A(3) + 512) & kMask;
    FerrondBoard::SetPC(kFerrondScaleRowsDone);
}

void ferrondHackRunFill() {
    SetLowByte(D(0), At(A(0)));
    A(0) = (A(0) + 1) & kMask;
    SetLow(D(0), Low(D(0)) + Low(D(2)));
    WriteRowRun();
    FerrondBoard::SetPC(kFerrondRowRunDone);
}

void ferrondHackPackedRun() {
    SetLow(D(1), Low(D(0)) >> 4);
    SetLow(D(0), Low(D(2)) + (Low(D(0)) & 0xF));
    WriteRowRun();
    FerrondBoard::SetPC(kFerrondRowRunDone);
}

void ferrondHackFillSpan() {
    // The span's own row step: D5 bytes on, then 512 - D5 bytes to the next step.
    WriteRun([] {
        A(1) = (A(1) + D(5)) & kMask;
        SetLow(D(4), 511u - Low(D(5)));
    });
    FerrondBoard::SetPC(kFerrondFillSpanDone);
}

void ferrondInstallSpeedHacks(OpcodeHandler *table) {
    FerrondBoard::Print("Hacking Ferrond...");
    table[kFerrondIdleWait / 2] = &ferrondHackIdleWait;
    table[kFerrondClearFlag / 2] = &ferrondHackClearFlag;
    table[kFerrondScaleRows / 2] = &ferrondHackScaleRows;
    table[kFerrondRunFill / 2] = &ferrondHackRunFill;
    table[kFerrondPackedRun / 2] = &ferrondHackPackedRun;
    table[kFerrondFillSpan / 2] = &ferrondHackFillSpan;
    FerrondBoard::Print("done.");
}
