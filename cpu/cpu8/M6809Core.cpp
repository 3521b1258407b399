// Run loop of the 6809 interpreter: slices of 256 cycles, the video line counter, the IRQ raised from
// it, the return to the frame scheduler at marked lines and the patch-point hook.
#include <cstring>

#include "M6809Ops.h"

M6809State m6809State;
uint8_t* m6809Image;
uint8_t* m6809ReadPages[32];
M6809WriteHandler m6809WriteHandlers[0x4000];
uint8_t m6809LineCodes[256];
uint8_t m6809VideoSnapshot[0x9800];

namespace m6809 {

namespace {

// A lost program may run through memory full of zero-cost opcodes; after this many in one slice each
// further one costs a cycle, so the slice still ends. No program that works meets the bound.
constexpr uint32_t kZeroCostBound = 0x20000;

// Machine type 5 draws from a copy of the video RAM taken band by band at every return.
void CopyBandSnapshot(uint8_t line) {
    const unsigned band = line & 0xC0;
    for (unsigned column = 0; column <= 0x9700; column += 0x100)
        std::memcpy(m6809VideoSnapshot + column + band, m6809Image + column + band, 64);
}

void TestInterruptSources(uint8_t line) {
    const uint8_t controlA = S.irqControlA[1];
    const uint8_t controlB = S.irqControlB[1];
    if (controlA & 1) {
        if (line == ((controlA & 2) ? 0xF0 : 0x00)) RaiseIrq();
    } else if (!(line & 0x10) && (controlB & 1)) {
        if (((line >> 5) & 1) == ((controlB >> 1) & 1)) RaiseIrq();
    }
}

// Returns the line's code: 0 runs on.
int SliceEnd() {
    uint8_t line = static_cast<uint8_t>(*S.lineCounter + S.lineStep);
    S.cycles += 256;
    S.zeroCostRun = 0;
    if (line == 0) {
        S.frameParity ^= 1;
        if (S.frameParity) line = 0xFC; // every other wrap the counter holds 0xFC for one more slice
    }
    *S.lineCounter = line;
    if ((line & 0x0F) == 0) TestInterruptSources(line);
    return m6809LineCodes[line];
}

void PatchHook() {
    const int32_t* list = S.patchPoints;
    if (!list || list[S.patchIndex] == 0) {
        ChargeZeroCost();
        return;
    }
    m6809Image[list[S.patchIndex]] = S.patchSavedByte;
    S.pc = static_cast<uint16_t>(list[S.patchIndex + 1]);
    S.patchIndex += 2;
    const int32_t next = list[S.patchIndex];
    if (next != 0) {
        S.patchSavedByte = m6809Image[next];
        m6809Image[next] = 0x01;
    }
}

void Page10() { gTables.page10[Fetch8()](); }
void Page11() { gTables.page11[Fetch8()](); }

} // namespace

void ChargeZeroCost() {
    if (++S.zeroCostRun > kZeroCostBound) S.cycles -= 1;
}

void Undefined() { ChargeZeroCost(); }

void PushEntireState() {
    S.cc = static_cast<uint8_t>(CurrentCC() | cpu8::kCcE);
    Push16(S.s, S.pc);
    Push16(S.s, S.u);
    Push16(S.s, S.y);
    Push16(S.s, S.x);
    Push16(S.s, static_cast<uint16_t>(B() << 8 | S.dp));
    Push16(S.s, static_cast<uint16_t>(S.cc << 8 | A()));
}

void RaiseIrq() {
    if (S.cc & cpu8::kCcI) {
        S.irqPending = -1;
        return;
    }
    S.irqPending = 0;
    PushEntireState();
    S.cc |= cpu8::kCcI;
    S.pc = Read16(0xFFF8);
}

void CheckPendingIrq() {
    if (S.irqPending && !(S.cc & cpu8::kCcI)) RaiseIrq();
}

void InstallCore(Tables& t) {
    t.main[0x01] = PatchHook;
    t.main[0x10] = Page10;
    t.main[0x11] = Page11;
}

} // namespace m6809

int m6809Run() {
    using namespace m6809;
    cpu8::DecomposeCC(S.flags, S.cc);
    for (;;) {
        if (S.cycles < 0) {
            const int code = SliceEnd();
            if (code != 0) {
                CurrentCC();
                if (S.machineType == 5) CopyBandSnapshot(*S.lineCounter);
                return code;
            }
        }
        // After a slice end one instruction runs even when a handler left the counter negative.
        do {
            gTables.main[Fetch8()]();
        } while (S.cycles >= 0);
    }
}
