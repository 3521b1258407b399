// RIVULO's native routines on prepared states: registers, memory, cycles and where the program goes on.
#include "RivuloBoardFixture.h"

#include "games/rivulo/RivuloHacks.h"

#include <array>
#include <vector>

namespace {

using RivuloHacksTest = RivuloBoardFixture;

// What a native routine cost in cycles and the program counter it leaves the program to go on
// from.
struct Outcome {
    int32_t cycles;
    uint32_t pc;
};

// Starts from 100000 clocks, so the cycles spent are 100000 minus what remains after the routine.
Outcome Call(OpcodeHandler routine) {
    cpu68.clocks = 100000;
    cpu68.parkedClocks = -2; // no path switching outside the run loops
    routine();
    return {100000 - cpu68.clocks, cpu68.pc};
}

} // namespace

// The argument long sits at 0xFFD004, one long above the stack pointer 0xFFD000, where a caller's
// return address would be.
TEST_F(RivuloHacksTest, RandomNumbers) {
    struct Case {
        const char *what;
        OpcodeHandler routine;
        uint16_t seed;
        uint32_t argument;
        uint16_t newSeed;
        uint32_t d0, d1;
        uint32_t argumentAfter;
        int32_t cycles;
    } cases[] = {
        // seed 1: 0x3619 + 0x5D35 = 0x934E; n = 10: D1 = 10 << 15, D0 = (-27826 x 10 + 327680) >> 16 = 0
        {"random", &rivuloHackRandom, 1, 10, 0x934E, 0, 0x50000, 10, 122},
        // n = -3 (low word 0xFFFD): D1 = -98304; D0 = (-27826 x -3 - 98304) >> 16 = -1
        {"negative range", &rivuloHackRandom, 1, 0x1234FFFD, 0x934E, 0xFFFFFFFF, 0xFFFE8000, 0x1234FFFD, 122},
        // the seed wraps at 16 bits: 0xFFFF x 0x3619 + 0x5D35 = 0x271C (mod 0x10000), 10012 x 100 + 3276800
        {"seed wraps", &rivuloHackRandom, 0xFFFF, 100, 0x271C, 65, 0x320000, 100, 122},
        // plus one: the argument goes 99 -> 100 first, the seed is the game's at 0xFFD072
        {"plus one", &rivuloHackRandomPlusOne, 0xFFFF, 99, 0x271C, 65, 0x320000, 100, 154},
    };
    for (const Case &c : cases) {
        A(0) = kRivuloRandomSeed;
        A(7) = 0xFFD000;
        putWord(kRivuloRandomSeed, c.seed);
        putLong(0xFFD004, c.argument);
        // Zeroing A0 shows the plus-one routine points at the seed itself rather than relying on
        // the caller's A0.
        if (c.routine == &rivuloHackRandomPlusOne)
            A(0) = 0; // set by the routine itself
        const Outcome r = Call(c.routine);
        EXPECT_EQ(wordAt(kRivuloRandomSeed), c.newSeed) << c.what;
        EXPECT_EQ(D(0), c.d0) << c.what;
        EXPECT_EQ(D(1), c.d1) << c.what;
        // The plain routine leaves the argument as it was; the plus-one routine stores its
        // incremented value back.
        EXPECT_EQ(longAt(0xFFD004), c.argumentAfter) << c.what;
        // The plus-one entry costs 32 cycles more than the plain one (154 against 122) for the
        // increment ahead of the same work.
        EXPECT_EQ(r.cycles, c.cycles) << c.what;
        EXPECT_EQ(r.pc, kRivuloRandomDone) << c.what;
    }
}

TEST_F(RivuloHacksTest, TheFlagLoop) {
    // Scan (with and without clearing A3's bit 13) starts the loop over the two words at 0xFFD094.
    struct ScanCase {
        const char *what;
        OpcodeHandler routine;
        uint16_t first;
        uint32_t pc;
        int32_t cycles;
    } scans[] = {
        {"scan, bit 14 set", &rivuloHackFlagScan, 0x4001, kRivuloFlagSet, 66},
        {"scan, bit 14 clear", &rivuloHackFlagScan, 0xBFFF, kRivuloFlagNext, 66},
        {"scan and clear", &rivuloHackFlagScanClear, 0x4000, kRivuloFlagSet, 78},
    };
    // Each scan sets D3 to the mask 0xFFFFBFFF, D2 to two words, D4 to zero and A2 to the first
    // word, and keeps bit 14 of that word in D0's low word. For example, 0x4001 leaves 0x4000 and
    // goes to the set path, while 0xBFFF leaves 0 and goes to the next step; the high word 0x1234
    // is kept.
    for (const ScanCase &c : scans) {
        putWord(kRivuloFlagWords, c.first);
        putWord(0xFFD200, 0xFFFF);
        A(3) = 0xFFD200;
        D(0) = 0x12340000;
        const Outcome r = Call(c.routine);
        EXPECT_EQ(D(3), 0xFFFFBFFFu) << c.what;
        EXPECT_EQ(D(2), 2u) << c.what;
        EXPECT_EQ(D(4), 0u) << c.what;
        EXPECT_EQ(A(2), kRivuloFlagWords) << c.what;
        EXPECT_EQ(D(0), 0x12340000u | (c.first & 0x4000)) << c.what;
        EXPECT_EQ(r.cycles, c.cycles) << c.what;
        EXPECT_EQ(r.pc, c.pc) << c.what;
        // Only the clearing scan touches A3's word: bit 13 goes, 0xFFFF becomes 0xDFFF, for 12
        // cycles more (78 against 66).
        EXPECT_EQ(wordAt(0xFFD200), c.routine == &rivuloHackFlagScanClear ? 0xDFFFu : 0xFFFFu) << c.what;
    }

    // Test, clear and next on the second word, then the loop's end.
    putWord(kRivuloFlagWords + 2, 0x7000);
    // The second word, 0x7000, has bit 14 set, so the test leaves 0x4000 in D0's low word and goes
    // to the set path in 34 cycles.
    A(2) = kRivuloFlagWords + 2;
    Outcome r = Call(&rivuloHackFlagTest);
    EXPECT_EQ(D(0) & 0xFFFF, 0x4000u);
    EXPECT_EQ(r.cycles, 34);
    EXPECT_EQ(r.pc, kRivuloFlagSet);

    struct StepCase {
        const char *what;
        OpcodeHandler routine;
        uint32_t d4;
        uint32_t pc;
        int32_t cycles;
        // The clear step drops the long the set path pushed, so A7 rises by 4; the next step
        // leaves the stack alone.
        uint32_t a7Step;
    } steps[] = {
        {"clear, more words", &rivuloHackFlagClear, 0, kRivuloFlagTest, 42, 4},
        {"clear, last word", &rivuloHackFlagClear, 1, kRivuloFlagDone, 42, 4},
        {"next, more words", &rivuloHackFlagNext, 0, kRivuloFlagTest, 22, 0},
        {"next, last word", &rivuloHackFlagNext, 1, kRivuloFlagDone, 22, 0},
        {"next, count past the end (unsigned)", &rivuloHackFlagNext, 0xFFFFFFFE, kRivuloFlagDone, 22, 0},
    };
    for (const StepCase &c : steps) {
        putWord(kRivuloFlagWords + 2, 0x7000);
        A(2) = kRivuloFlagWords + 2;
        A(7) = 0xFFD000;
        D(2) = 2;
        D(3) = 0xFFFFBFFF;
        D(4) = c.d4;
        r = Call(c.routine);
        // Both steps count D4 up and move A2 on by one word, then compare it with D2 = 2. From 0
        // the count reaches 1 and the loop goes on; from 1 it reaches 2 and is done. From
        // 0xFFFFFFFE it reaches 0xFFFFFFFF, which is past 2 only as an unsigned compare.
        EXPECT_EQ(D(4), c.d4 + 1) << c.what;
        EXPECT_EQ(A(2), kRivuloFlagWords + 4) << c.what;
        EXPECT_EQ(A(7), 0xFFD000 + c.a7Step) << c.what;
        EXPECT_EQ(r.cycles, c.cycles) << c.what;
        EXPECT_EQ(r.pc, c.pc) << c.what;
        const bool clears = c.routine == &rivuloHackFlagClear;
        // The clear step ANDs D3 into the word: 0x7000 & 0xBFFF = 0x3000.
        EXPECT_EQ(wordAt(kRivuloFlagWords + 2), clears ? 0x3000u : 0x7000u) << c.what;
    }
}

TEST_F(RivuloHacksTest, TheColumnCopyAndTheReturnPush) {
    struct Case {
        const char *what;
        uint32_t d6, d0;
        int words;
    } cases[] = {
        {"three words", 0, 3, 3},
        {"count already reached: one word", 5, 5, 1},
        {"count below the start: one word", 7, 2, 1},
    };
    // The copy writes the word at A0 down a column, D1 bytes apart, counting D6 up toward D0. At
    // least one word is always written: D6 = 0 and D0 = 3 give three words, while D6 = 5 and D0 =
    // 5, or D6 = 7 and D0 = 2, give one.
    for (const Case &c : cases) {
        // The first 256 bytes of video are cleared so that any word the copy did not reach reads
        // 0.
        for (uint32_t a = 0xC00000; a < 0xC00100; a += 2)
            putWord(a, 0);
        putWord(0xFFD300, 0xABCD);
        A(0) = 0xFFD300;
        A(2) = 0xC00000;
        A(3) = 0x100;
        D(1) = 0x40;
        D(5) = 9;
        D(6) = c.d6;
        D(0) = c.d0;
        const Outcome r = Call(&rivuloHackColumnCopy);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(wordAt(0xC00000 + 0x40 * uint32_t(i)), i < c.words ? 0xABCDu : 0u) << c.what << i;
        EXPECT_EQ(D(6), c.d6 + uint32_t(c.words)) << c.what;
        EXPECT_EQ(A(2), 0xC00000 + 0x40 * uint32_t(c.words)) << c.what;
        // Whatever the count, D5 goes from 9 to 10, A3 moves on by 2 and D0 is left at 6.
        EXPECT_EQ(D(5), 10u) << c.what;
        EXPECT_EQ(A(3), 0x102u) << c.what;
        EXPECT_EQ(D(0), 6u) << c.what;
        // Twelve cycles, plus 32 for each word: three words cost 108.
        EXPECT_EQ(r.cycles, 12 + 32 * c.words) << c.what;
        EXPECT_EQ(r.pc, kRivuloColumnCopyDone) << c.what;
    }
    // A huge count stops at the bound, ends the slice and comes back to the copy.
    A(0) = 0xFFD300;
    // With D1 = 0 every write lands on the same work-RAM word, so the huge count only tests where
    // the copy stops.
    A(2) = 0xFFB000;
    D(1) = 0;
    D(6) = 0;
    D(0) = 0xFFFFFFFF;
    cpu68.parkedClocks = -2;
    // Only 100 clocks are given, so the slice runs out inside the copy; pc stays at the copy's
    // entry so that it resumes there.
    cpu68.clocks = 100;
    rivuloHackColumnCopy();
    EXPECT_EQ(D(6), kRivuloColumnCopyBound);
    EXPECT_LE(cpu68.clocks, 0);
    EXPECT_EQ(cpu68.pc, kRivuloColumnCopy);

    // The return push goes through the bus: onto the stack in work RAM, never into the program.
    struct Push {
        uint32_t a7;
        bool stored;
    } pushes[] = {{0xFFD000, true}, {0x000104, false}};
    for (const Push &p : pushes) {
        // A7 drops by 4 both times, but the return long is kept only in work RAM; at 0x000100 the
        // bus stores no write.
        putLong(p.a7 - 4, 0);
        A(7) = p.a7;
        const Outcome pr = Call(&rivuloHackPushReturn);
        EXPECT_EQ(A(7), p.a7 - 4);
        EXPECT_EQ(longAt(p.a7 - 4), p.stored ? kRivuloPushedReturn : 0u) << std::hex << p.a7;
        EXPECT_EQ(pr.cycles, 0);
        EXPECT_EQ(pr.pc, kRivuloPushReturnDone);
    }
}

TEST_F(RivuloHacksTest, InstalledAfterEveryPredecodeAndOnlyWhenOn) {
    Load("frame");
    RivuloBoard::RunFrame();
    EXPECT_EQ(predecode[kRivuloColumnCopy / 2], &rivuloHackColumnCopy);
    EXPECT_EQ(predecode[kRivuloRandom / 2], &rivuloHackRandom);
    // The volatile block is dropped and comes back empty: the next frame predecodes and installs again.
    held = false;
    RivuloBoard::RunFrame();
    predecode.assign(predecode.size(), nullptr);
    held = true;
    RivuloBoard::RunFrame();
    EXPECT_EQ(predecode[kRivuloPushReturn / 2], &rivuloHackPushReturn);
    EXPECT_EQ(predecode[kRivuloFlagNext / 2], &rivuloHackFlagNext);
    // Off: the table holds the program's own code.
    RivuloBoard::nativeRoutines = false;
    // With the native routines off the table is invalidated and refilled, so the entry holds the
    // program's own handler, neither native nor empty.
    RivuloBoard::InvalidatePredecode();
    RivuloBoard::RunFrame();
    EXPECT_NE(predecode[kRivuloPushReturn / 2], &rivuloHackPushReturn);
    EXPECT_NE(predecode[kRivuloPushReturn / 2], nullptr);
}

namespace {

// The return address every prepared stack holds: the idle loop the routines go back to.
constexpr uint32_t kIdle = 0x400;
constexpr uint32_t kStack = 0xFFD000;

// What a routine leaves behind: the sixteen registers, video RAM and the top 64 KB.
struct Machine {
    // D0 to D7 first, then A0 to A7.
    std::array<uint32_t, 16> registers{};
    std::vector<uint8_t> video, top;
    bool operator==(const Machine &) const = default;
};

// A caller's state: the stack holds the return into the idle loop, then the words the case puts above it.
struct Routine {
    const char *what;
    uint32_t entry;
    OpcodeHandler native;
    std::vector<uint32_t> stack; // longs above the return address
    // Runs after the stack is built and can change registers and memory, including A7.
    void (*prepare)();
};

} // namespace

// Runs each routine from the same prepared state twice, once as the program's own code and once
// natively, so that the two outcomes can be compared.
class RivuloRoutinesTest : public RivuloBoardFixture {
protected:
    Machine Capture() const {
        Machine m;
        for (int r = 0; r < 8; ++r) {
            m.registers[size_t(r)] = D(r);
            m.registers[size_t(8 + r)] = A(r);
        }
        // Video is taken from the playfield to the end of video; the top is everything from
        // 0xFF0000 to the end of the image.
        m.video.assign(image.begin() + kRivuloPlayfield, image.begin() + kRivuloVideoEnd);
        m.top.assign(image.begin() + 0xFF0000, image.end());
        return m;
    }
    // Runs the routine from a fresh start with the native routines on or off.
    Machine Run(const Routine &r, bool native) {
        // Both runs start from the same all-zero image, so that nothing the first run left behind
        // can reach the second.
        image.assign(kRivuloImageBytes, 0);
        RivuloBoard::nativeRoutines = native;
        Load("routines");
        // The case's longs go below kStack in order, and the idle return goes below them. For
        // example, one long lands at 0xFFCFFC, the return at 0xFFCFF8, and A7 = 0xFFCFF8, so the
        // long is at 4(A7).
        uint32_t sp = kStack - 4 * uint32_t(r.stack.size());
        for (size_t i = 0; i < r.stack.size(); ++i)
            putLong(sp + 4 * uint32_t(i), r.stack[i]);
        sp -= 4;
        putLong(sp, kIdle);
        A(7) = sp;
        r.prepare();
        const Machine before = Capture();
        cpu68.pc = r.entry;
        RivuloBoard::RunFrame();
        // The native handler must sit at the entry exactly when native routines are on.
        EXPECT_EQ(predecode[r.entry / 2] == r.native, native) << r.what;
        // The routine must have returned into the idle loop, at its first instruction or the one
        // after it.
        EXPECT_TRUE(cpu68.pc == kIdle || cpu68.pc == kIdle + 2)
            << r.what << " stopped at " << std::hex << cpu68.pc;
        const Machine after = Capture();
        // A case that changes nothing would compare equal both ways, so it fails here instead.
        EXPECT_FALSE(after == before) << r.what << ": the routine did nothing";
        return after;
    }
};

TEST_F(RivuloRoutinesTest, NativeRoutinesLeaveWhatTheProgramsOwnCodeLeaves) {
    const Routine routines[] = {
        {"random",
         kRivuloRandom,
         &rivuloHackRandom,
         {1000},
         [] {
             A(0) = kRivuloRandomSeed;
             putWord(kRivuloRandomSeed, 0x1234);
         }},
        {"random, negative range and a wrapping seed",
         kRivuloRandom,
         &rivuloHackRandom,
         {0x1234FFFD},
         [] {
             A(0) = 0xFFD200;
             putWord(0xFFD200, 0xFFFF);
         }},
        {"random, the largest negative range",
         kRivuloRandom,
         &rivuloHackRandom,
         {0x8000},
         [] {
             A(0) = kRivuloRandomSeed;
             putWord(kRivuloRandomSeed, 0x8001);
         }},
        {"random plus one",
         kRivuloRandomPlusOne,
         &rivuloHackRandomPlusOne,
         {99},
         [] { putWord(kRivuloRandomSeed, 0xFFFF); }},
        {"random plus one, the argument's low word wraps",
         kRivuloRandomPlusOne,
         &rivuloHackRandomPlusOne,
         {0x0001FFFF},
         [] { putWord(kRivuloRandomSeed, 7); }},
        {"flag scan and clear, both words set",
         kRivuloFlagScanClear,
         &rivuloHackFlagScanClear,
         {},
         [] {
             putWord(kRivuloFlagWords, 0x4001);
             putWord(kRivuloFlagWords + 2, 0x7000);
             putWord(0xFFD200, 0xFFFF);
             A(3) = 0xFFD200;
         }},
        {"flag scan, neither word set",
         kRivuloFlagScan,
         &rivuloHackFlagScan,
         {},
         [] {
             putWord(kRivuloFlagWords, 0xBFFF);
             D(0) = 0x12345678;
         }},
        {"flag scan, the second word set",
         kRivuloFlagScan,
         &rivuloHackFlagScan,
         {},
         [] { putWord(kRivuloFlagWords + 2, 0x4000); }},
        {"flag test over three words",
         kRivuloFlagTest,
         &rivuloHackFlagTest,
         {},
         [] {
             A(2) = 0xFFD300;
             putWord(0xFFD300, 0x4000);
             putWord(0xFFD304, 0xC444);
             D(2) = 3;
             D(3) = 0xFFFFBFFF;
             D(4) = 0;
         }},
        {"flag clear entered with the pushed word",
         kRivuloFlagClear,
         &rivuloHackFlagClear,
         {},
         [] {
             A(7) -= 4; // the set path's push: the routine drops it
             A(2) = 0xFFD300;
             putWord(0xFFD300, 0xFFFF);
             D(0) = 0xAAAA5555;
             D(2) = 1;
             D(3) = 0x0000BFFF;
         }},
        {"flag next with the count past the end",
         kRivuloFlagNext,
         &rivuloHackFlagNext,
         {},
         [] {
             A(2) = 0xFFD300;
             D(2) = 2;
             D(4) = 0xFFFFFFFE;
         }},
        {"column copy, three words down a playfield column",
         kRivuloColumnCopy,
         &rivuloHackColumnCopy,
         {},
         [] {
             putWord(0xFFD300, 0x0123);
             A(0) = 0xFFD300;
             A(2) = kRivuloPlayfield + 2;
             A(3) = 0x100;
             D(0) = 3;
             D(1) = 0x200;
             D(5) = 9;
             D(6) = 0;
         }},
        {"column copy, count already reached",
         kRivuloColumnCopy,
         &rivuloHackColumnCopy,
         {},
         [] {
             putWord(0xFFD300, 0xBEEF);
             A(0) = 0xFFD300;
             A(2) = 0xFFD400;
             D(0) = 5;
             D(1) = 0xFFFFFFFE; // backwards
             D(6) = 5;
         }},
        {"pushed return", kRivuloPushReturn, &rivuloHackPushReturn, {}, [] {}},
    };
    for (const Routine &r : routines) {
        const Machine off = Run(r, false);
        const Machine on = Run(r, true);
        EXPECT_EQ(on.registers, off.registers) << r.what;
        EXPECT_TRUE(on.video == off.video) << r.what;
        // Only the first differing address is reported, not a dump of the whole 64 KB.
        for (size_t i = 0; i < on.top.size(); ++i)
            if (on.top[i] != off.top[i]) {
                ADD_FAILURE() << r.what << ": RAM differs first at " << std::hex << 0xFF0000 + i;
                break;
            }
    }
}
