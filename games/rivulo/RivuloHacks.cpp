// Each routine does what the game's code at its address does, charges what that code costs and goes on
// where it ends. Every address is masked into the space and every loop is bounded.
#include "RivuloHacks.h"

#include "games/rivulo/RivuloBoard.h"

namespace {

constexpr uint32_t kMask = RivuloBoard::kAddressMask;

// Bytes are masked one at a time, so a word or long starting at the top of the space takes its
// later bytes from address 0 on.
uint16_t WordAt(uint32_t a) {
    return uint16_t(cpu68.memory[a & kMask] << 8 | cpu68.memory[(a + 1) & kMask]);
}
void PutWord(uint32_t a, uint32_t w) {
    cpu68.memory[a & kMask] = uint8_t(w >> 8);
    cpu68.memory[(a + 1) & kMask] = uint8_t(w);
}
uint32_t LongAt(uint32_t a) {
    return uint32_t(WordAt(a)) << 16 | WordAt(a + 2);
}
void PutLong(uint32_t a, uint32_t l) {
    PutWord(a, l >> 16);
    PutWord(a + 2, l);
}
// Word-sized results replace only the low 16 bits of a data register, as a 68000 word operation
// does.
void SetLow(uint32_t &r, uint32_t w) {
    r = (r & 0xFFFF0000u) | (w & 0xFFFF);
}
// Takes the cycles off the slice's budget and resumes the game at its own address.
void Continue(int cycles, uint32_t address) {
    cpu68.clocks -= cycles;
    RivuloBoard::SetPC(address);
}

// The flag loop's exit test: the current word's bit 14 decides.
void FlagBranch(int cycles) {
    Continue(cycles, (D(0) & 0xFFFF) ? kRivuloFlagSet : kRivuloFlagNext);
}
void FlagLoop(int cycles) {
    Continue(cycles, D(4) < D(2) ? kRivuloFlagTest : kRivuloFlagDone);
}

void Random(int extraCycles) {
    const int16_t n = int16_t(LongAt(A(7) + 4));
    // The seed steps as seed x 0x3619 + 0x5D35, modulo 65536. The result is (signed seed + 32768)
    // x n / 65536, which lies in 0 to n - 1 for a positive n. Example: n = 10 and a new seed of 0
    // give 5.
    const uint16_t seed = uint16_t(WordAt(A(0)) * 0x3619u + 0x5D35u);
    PutWord(A(0), seed);
    D(1) = uint32_t(int32_t(n) * 32768);
    D(0) = uint32_t((int32_t(int16_t(seed)) * n + int32_t(D(1))) >> 16);
    Continue(122 + extraCycles, kRivuloRandomDone);
}

} // namespace

void rivuloHackRandom() {
    Random(0);
}

void rivuloHackRandomPlusOne() {
    A(0) = kRivuloRandomSeed;
    // Adds one to the long argument in place before drawing, and Random reads only its low word.
    PutLong(A(7) + 4, LongAt(A(7) + 4) + 1);
    Random(32);
}

void rivuloHackFlagScanClear() {
    PutWord(A(3), WordAt(A(3)) & ~0x2000u);
    // Both scans walk the two flag words from kRivuloFlagWords, with D4 counting up to D2. D3 is
    // the mask that clears bit 14. The clearing entry also clears bit 13 of the word at A3 and
    // costs 12 more cycles.
    D(3) = 0xFFFFBFFF;
    D(2) = 2;
    D(4) = 0;
    A(2) = kRivuloFlagWords;
    SetLow(D(0), WordAt(kRivuloFlagWords) & 0x4000);
    FlagBranch(78);
}

void rivuloHackFlagScan() {
    D(3) = 0xFFFFBFFF;
    D(2) = 2;
    D(4) = 0;
    A(2) = kRivuloFlagWords;
    SetLow(D(0), WordAt(kRivuloFlagWords) & 0x4000);
    FlagBranch(66);
}

void rivuloHackFlagTest() {
    SetLow(D(0), WordAt(A(2)) & 0x4000);
    FlagBranch(34);
}

void rivuloHackFlagClear() {
    SetLow(D(0), D(3));
    PutWord(A(2), WordAt(A(2)) & D(3));
    A(7) += 4;
    A(2) += 2;
    D(4) += 1;
    FlagLoop(42);
}

void rivuloHackFlagNext() {
    A(2) += 2;
    D(4) += 1;
    FlagLoop(22);
}

void rivuloHackColumnCopy() {
    // The copy costs 12 cycles plus 32 a word, so ten words charge 332. At least one word is
    // copied even when D6 already reaches D0.
    int cycles = 12;
    for (uint32_t words = 0;;) {
        PutWord(A(2), WordAt(A(0)));
        D(6) += 1;
        A(2) += D(1);
        cycles += 32;
        if (D(6) >= D(0))
            break;
        if (++words == kRivuloColumnCopyBound) {
            // D6 and A2 keep their progress. The budget is clamped to at most zero so the slice
            // ends, and the next slice re-enters this routine at the same address.
            cpu68.clocks -= cycles;
            cpu68.clocks = cpu68.clocks > 0 ? 0 : cpu68.clocks;
            RivuloBoard::SetPC(kRivuloColumnCopy);
            return;
        }
    }
    D(5) += 1;
    A(3) += 2;
    D(0) = 6;
    Continue(cycles, kRivuloColumnCopyDone);
}

void rivuloHackPushReturn() {
    A(7) -= 4;
    RivuloBoard::WriteLongMasked(A(7), kRivuloPushedReturn);
    RivuloBoard::SetPC(kRivuloPushReturnDone);
}

void rivuloInstallSpeedHacks(OpcodeHandler *table) {
    RivuloBoard::Print("Hacking Rivulo...");
    // The table holds one handler per program word, so each address is halved.
    table[kRivuloRandom / 2] = &rivuloHackRandom;
    table[kRivuloRandomPlusOne / 2] = &rivuloHackRandomPlusOne;
    table[kRivuloFlagScanClear / 2] = &rivuloHackFlagScanClear;
    table[kRivuloFlagScan / 2] = &rivuloHackFlagScan;
    table[kRivuloFlagTest / 2] = &rivuloHackFlagTest;
    table[kRivuloFlagClear / 2] = &rivuloHackFlagClear;
    table[kRivuloFlagNext / 2] = &rivuloHackFlagNext;
    table[kRivuloColumnCopy / 2] = &rivuloHackColumnCopy;
    table[kRivuloPushReturn / 2] = &rivuloHackPushReturn;
    RivuloBoard::Print("done.");
}
