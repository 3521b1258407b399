// Control transfers, the stack, delay loops, status-register writes and interrupt entry.
#include "TmsHarness.h"

using namespace tms;

namespace {

constexpr uint32_t kStack = TmsHarness::kRam + 0x10000;

uint32_t StackWord(TmsHarness& h, uint32_t addr) { return h.m.Read(addr, 32); }

TEST(TmsFlow, CallsPushTheAddressAfterTheInstruction) {
    TmsHarness h;
    h.a.Label("calla"); h.a.Calla("sub");
    h.a.Label("afterCalla"); h.a.Callr("sub");
    h.a.Label("afterCallr"); h.a.Call(A5);
    h.a.Label("afterCall"); h.a.Nop();
    h.a.Label("sub"); h.a.Rets(2);
    h.Load();
    h.R(SP) = kStack;
    h.R(A5) = h.a.AddressOf("sub") | 0xF; // the low 4 bits are ignored

    struct Step {
        const char* text;
        uint32_t pushed;
        int64_t cycles;
    };
    const Step calls[] = {{"CALLA", h.a.AddressOf("afterCalla"), 5},
                          {"CALLR", h.a.AddressOf("afterCallr"), 4},
                          {"CALL", h.a.AddressOf("afterCall"), 2}};
    for (const Step& s : calls) {
        const int64_t cycles = h.m.Step();
        EXPECT_EQ(cycles, s.cycles) << s.text;
        EXPECT_EQ(em_get_pc(), h.a.AddressOf("sub")) << s.text;
        EXPECT_EQ(h.R(SP), kStack - 32) << s.text;
        EXPECT_EQ(StackWord(h, kStack - 32), s.pushed) << s.text;
        // RETS 2 pops the return address and 2 words more.
        EXPECT_EQ(h.m.Step(), 7) << s.text;
        EXPECT_EQ(em_get_pc(), s.pushed) << s.text;
        EXPECT_EQ(h.R(SP), kStack + 32) << s.text;
        h.R(SP) = kStack;
    }
}

TEST(TmsFlow, JumpsAndProgramCounter) {
    TmsHarness h;
    h.a.Label("getpc"); h.a.Getpc(A0);
    h.a.Label("jump"); h.a.Jump(A1);
    h.a.Label("exgpc"); h.a.Exgpc(A2);
    h.a.Label("after"); h.a.Nop();
    h.a.Label("target"); h.a.Nop();
    h.Load();
    EXPECT_EQ(h.m.Step(), 1);
    EXPECT_EQ(h.R(A0), h.a.AddressOf("jump"));

    h.R(A1) = h.a.AddressOf("exgpc") + 7;
    EXPECT_EQ(h.m.Step(), 2);
    EXPECT_EQ(em_get_pc(), h.a.AddressOf("exgpc"));

    h.R(A2) = h.a.AddressOf("target");
    EXPECT_EQ(h.m.Step(), 2);
    EXPECT_EQ(em_get_pc(), h.a.AddressOf("target"));
    EXPECT_EQ(h.R(A2), h.a.AddressOf("after"));

    // A target outside the program is not taken, but EXGPC still leaves the return address.
    em_jump_to(h.a.AddressOf("exgpc"));
    h.R(A2) = TmsHarness::kRam;
    h.m.Step();
    EXPECT_EQ(em_get_pc(), h.a.AddressOf("after"));
    EXPECT_EQ(h.R(A2), h.a.AddressOf("after"));
}

// Targets outside the pre-decoded extent: one word past it, just below its start.
TEST(TmsFlow, TransfersOutsideTheExtentAreNotTaken) {
    struct Case {
        const char* text;
        uint32_t target;
        bool taken;
    };
    const Case cases[] = {
        {"last word", TmsHarness::kShortEnd - 16, true},
        {"one word past the extent", TmsHarness::kShortEnd, false},
        {"one word below the start", TmsHarness::kOrigin - 16, false},
        {"address 0", 0, false},
    };
    for (const Case& c : cases) {
        TmsHarness h;
        h.a.Ja(UC, c.target);
        h.a.Label("next");
        h.Load();
        h.R(SP) = kStack;
        h.m.Step();
        EXPECT_EQ(em_get_pc(), c.taken ? c.target : h.a.AddressOf("next")) << c.text;
    }
    // Straight-line execution past the last word stops on a guard slot instead of running off the table.
    TmsHarness h;
    h.Load();
    em_jump_to(TmsHarness::kShortEnd - 16);
    for (int i = 0; i < 20; ++i) h.m.Step();
    EXPECT_EQ(em_get_pc(), TmsHarness::kShortEnd);
}

TEST(TmsFlow, ExtensionWordsHaveSlotsOfTheirOwn) {
    TmsHarness h;
    h.a.MoviL(0x00001021, A0); // the low extension word reads as ADDK 1,A1
    h.a.Label("next");
    h.Load();
    em_jump_to(TmsHarness::kOrigin + 16);
    h.m.Step();
    EXPECT_EQ(h.R(A1), 1u);
    EXPECT_EQ(h.R(A0), 0u);
}

TEST(TmsFlow, DelayLoops) {
    TmsHarness h;
    h.a.Label("top"); h.a.Nop();
    h.a.Label("dsj"); h.a.Dsj(A0, "top");
    h.a.Label("dsjeq"); h.a.Dsjeq(A0, "top");
    h.a.Label("dsjne"); h.a.Dsjne(A0, "top");
    h.a.Label("self"); h.a.Dsjs(A0, "self");
    h.a.Label("back"); h.a.Dsjs(A0, "top");
    h.a.Label("fwd"); h.a.Dsjs(A0, "far");
    h.a.Nop();
    h.a.Label("far"); h.a.Nop();
    h.Load();

    struct Case {
        const char* label;
        uint32_t a0;
        bool z;
        uint32_t wantA0;
        const char* wantPc; // label, or nullptr for the next instruction
        int64_t cycles;
    };
    const Case cases[] = {
        {"dsj", 5, false, 4, "top", 3},
        {"dsj", 1, false, 0, nullptr, 2},
        {"dsjeq", 5, true, 4, "top", 3},
        {"dsjeq", 5, false, 5, nullptr, 2},
        {"dsjne", 5, false, 4, "top", 3},
        {"dsjne", 1, false, 0, nullptr, 2},
        {"dsjne", 5, true, 5, nullptr, 2},
        {"self", 100, false, 0, nullptr, 3 * 99 + 3},
        {"self", 1, false, 0, nullptr, 3},
        {"back", 2, false, 1, "top", 3},
        {"fwd", 2, false, 1, "far", 3},
        {"fwd", 1, false, 0, nullptr, 3},
    };
    for (const Case& c : cases) {
        em_jump_to(h.a.AddressOf(c.label));
        const std::string text = h.Here() + " with A0=" + std::to_string(c.a0);
        const uint32_t next = em_get_pc() + 16 * (std::string(c.label).rfind("dsj", 0) == 0 ? 2 : 1);
        h.R(A0) = c.a0;
        em_z = c.z;
        const int64_t cycles = h.m.Step();
        EXPECT_EQ(h.R(A0), c.wantA0) << text;
        EXPECT_EQ(em_get_pc(), c.wantPc ? h.a.AddressOf(c.wantPc) : next) << text;
        EXPECT_EQ(cycles, c.cycles) << text;
    }
    // A count of 0 runs 2^32 - 1 passes at once: charged in full, without wrapping the budget.
    em_jump_to(h.a.AddressOf("self"));
    h.R(A0) = 0;
    em_cycles = 100;
    h.m.Step();
    EXPECT_EQ(h.R(A0), 0u);
    EXPECT_EQ(em_cycles, 100 - 3 - 3 * int64_t(0xFFFFFFFF));
}

TEST(TmsFlow, StatusWordAndFields) {
    TmsHarness h;
    h.a.Label("getst"); h.a.Getst(A0);
    h.a.Label("putst"); h.a.Putst(A1);
    h.a.Label("setf"); h.a.Setf(5, 1, 1);
    h.a.Label("exgf"); h.a.Exgf(A2, 0);
    h.a.Label("pushst"); h.a.Pushst();
    h.a.Label("popst"); h.a.Popst();
    h.a.Label("dint"); h.a.Dint();
    h.a.Label("eint"); h.a.Eint();
    h.a.Label("setc"); h.a.Setc();
    h.a.Label("clrc"); h.a.Clrc();
    h.Load();
    h.R(SP) = kStack;

    em_n = 1, em_c = 0, em_z = 1, em_v = 0;
    EXPECT_EQ(h.m.Step(), 1);
    EXPECT_EQ(h.R(A0), 0xA0000010u); // N and Z merged above the reset value

    h.R(A1) = 0x50000000u | (1u << 11) | (7u << 6) | 0x23; // C and V; field 1: 7 sign-extended; field 0: 3
    EXPECT_EQ(h.m.Step(), 3);
    EXPECT_EQ(h.Flags(), "-C-V");
    EXPECT_EQ(em_field[0].size, 3u);
    EXPECT_EQ(em_field[0].signExtendMask, ~7u);
    EXPECT_EQ(em_field[1].size, 7u);
    EXPECT_EQ(em_field[1].extractMask, 0xFFFFFFFFu);

    EXPECT_EQ(h.m.Step(), 1); // SETF 5,1,1
    EXPECT_EQ(em_field[1].size, 5u);
    EXPECT_EQ((em_st >> 6) & 0x3F, 0x25u);

    h.R(A2) = 0xFFFFFF10; // field 0 becomes 16 bits, zero-extended
    EXPECT_EQ(h.m.Step(), 1);
    EXPECT_EQ(h.R(A2), 0x23u);
    EXPECT_EQ(em_field[0].size, 16u);
    EXPECT_EQ(em_field[0].signExtendMask, 0u);

    em_n = 1, em_c = 1, em_z = 0, em_v = 1;
    EXPECT_EQ(h.m.Step(), 3); // PUSHST
    EXPECT_EQ(h.R(SP), kStack - 32);
    EXPECT_EQ(StackWord(h, kStack - 32) >> 28, 0xDu);
    em_n = em_c = em_z = em_v = 0;
    h.m.Write(kStack - 32, 32, 0x20000000u | 0x10); // POPST: Z, field 0 = 16 bits
    EXPECT_EQ(h.m.Step(), 6);
    EXPECT_EQ(h.Flags(), "--Z-");
    EXPECT_EQ(h.R(SP), kStack);

    em_st |= kStIE;
    EXPECT_EQ(h.m.Step(), 3);
    EXPECT_EQ(em_st & kStIE, 0u);
    EXPECT_EQ(h.m.Step(), 3);
    EXPECT_EQ(em_st & kStIE, kStIE);
    EXPECT_EQ(h.m.Step(), 1);
    EXPECT_EQ(em_c, 1);
    EXPECT_EQ(h.m.Step(), 1);
    EXPECT_EQ(em_c, 0);
}

// MMTM stores R0 first, each below the one before and SP last; MMFM with the same list reverses it.
TEST(TmsFlow, RegisterLists) {
    TmsHarness h;
    h.a.Mmtm(A9, {A0, A3, SP});
    h.a.Mmfm(A9, {A0, A3, SP});
    h.Load();
    h.R(A9) = kStack;
    h.R(A0) = 0xA0;
    h.R(A3) = 0xA3;
    h.R(SP) = 0x5555;
    EXPECT_EQ(h.m.Step(), 2 + 3 * 4);
    EXPECT_EQ(h.R(A9), kStack - 96);
    EXPECT_EQ(StackWord(h, kStack - 32), 0xA0u);
    EXPECT_EQ(StackWord(h, kStack - 64), 0xA3u);
    EXPECT_EQ(StackWord(h, kStack - 96), 0x5555u);
    h.R(A0) = h.R(A3) = h.R(SP) = 0;
    EXPECT_EQ(h.m.Step(), 2 + 3 * 4);
    EXPECT_EQ(h.R(A9), kStack);
    EXPECT_EQ(h.R(A0), 0xA0u);
    EXPECT_EQ(h.R(A3), 0xA3u);
    EXPECT_EQ(h.R(SP), 0x5555u);
}

struct TrapFixture {
    TmsHarness h;
    uint32_t handler = 0;

    // A program with a trap, a handler ending in RETI, and vectors for traps 1, 2, 9, 10 and 11.
    void Load() {
        h.a.Label("main");
        h.a.Trap(5);
        h.a.Label("afterTrap");
        h.a.Putst(A6);
        h.a.Label("afterPutst");
        h.a.Eint();
        h.a.Label("afterEint");
        h.a.Nop();
        for (int n : {1, 2, 5, 9, 10, 11}) {
            h.a.Label("handler" + std::to_string(n));
            h.a.Movk(uint32_t(n), A7);
            h.a.Reti();
        }
        h.a.Finish();
        for (int n : {1, 2, 5, 9, 10, 11}) h.m.SetVector(n, h.a.AddressOf("handler" + std::to_string(n)));
        h.Load(0); // the whole range: the vectors lie inside it
        h.R(SP) = kStack;
    }
};

TEST(TmsFlow, TrapAndReturnFromInterrupt) {
    TrapFixture t;
    t.Load();
    TmsHarness& h = t.h;
    tmsSetFieldSize1(8);
    em_n = 1, em_c = em_z = em_v = 0;
    EXPECT_EQ(h.m.Step(), 17);
    EXPECT_EQ(em_get_pc(), h.a.AddressOf("handler5"));
    EXPECT_EQ(h.R(SP), kStack - 64);
    EXPECT_EQ(StackWord(h, kStack - 32), h.a.AddressOf("afterTrap"));
    EXPECT_EQ(StackWord(h, kStack - 64), 0x80000000u | (8u << 6) | 0x10);
    EXPECT_EQ(em_st, kStResetValue);
    EXPECT_EQ(em_field[1].size, 32u);
    h.m.Step(); // MOVK
    EXPECT_EQ(h.m.Step(), 11); // RETI
    EXPECT_EQ(em_get_pc(), h.a.AddressOf("afterTrap"));
    EXPECT_EQ(h.R(SP), kStack);
    EXPECT_EQ(h.Flags(), "N---");
    EXPECT_EQ(em_field[1].size, 8u);
}

// A status write that sets IE takes the highest-priority enabled pending interrupt at once; EINT does
// not look; with IE clear a pending interrupt waits.
TEST(TmsFlow, StatusWritesCheckForInterrupts) {
    struct Case {
        const char* text;
        uint16_t pending, enabled;
        uint32_t st;      // written by PUTST
        int expectTrap;   // 0 = none
    };
    const Case cases[] = {
        {"display interrupt taken when PUTST sets IE", 1 << 10, 1 << 10, kStIE | 0x10, 10},
        {"IE clear keeps it pending", 1 << 10, 1 << 10, 0x10, 0},
        {"not enabled", 1 << 10, 1 << 9, kStIE | 0x10, 0},
        {"host before display", (1 << 10) | (1 << 9), 0xFFFF, kStIE | 0x10, 9},
        {"display before window", (1 << 11) | (1 << 10), 0xFFFF, kStIE | 0x10, 10},
        {"window before external 1", (1 << 11) | (1 << 1), 0xFFFF, kStIE | 0x10, 11},
        {"external 1 before 2", (1 << 2) | (1 << 1), 0xFFFF, kStIE | 0x10, 1},
        {"external 2", 1 << 2, 0xFFFF, kStIE | 0x10, 2},
        {"bits without an interrupt", (1 << 0) | (1 << 3), 0xFFFF, kStIE | 0x10, 0},
    };
    for (const Case& c : cases) {
        TrapFixture t;
        t.Load();
        TmsHarness& h = t.h;
        em_jump_to(h.a.AddressOf("afterTrap"));
        tmsIoWrite(kIoINTPEND, c.pending);
        tmsIoWrite(kIoINTENB, c.enabled);
        h.R(A6) = c.st;
        const int64_t cycles = h.m.Step();
        if (c.expectTrap) {
            EXPECT_EQ(em_get_pc(), h.a.AddressOf("handler" + std::to_string(c.expectTrap))) << c.text;
            EXPECT_EQ(StackWord(h, kStack - 32), h.a.AddressOf("afterPutst")) << c.text;
            EXPECT_EQ(cycles, 3 + 16) << c.text;
            EXPECT_EQ(em_st & kStIE, 0u) << c.text;
        } else {
            EXPECT_EQ(em_get_pc(), h.a.AddressOf("afterPutst")) << c.text;
            EXPECT_EQ(cycles, 3) << c.text;
        }
        EXPECT_EQ(tmsIoRead(kIoINTPEND), c.pending) << c.text;
    }
    // EINT sets IE without taking the pending interrupt; the next status write takes it.
    TrapFixture t;
    t.Load();
    em_jump_to(t.h.a.AddressOf("afterPutst"));
    tmsIoWrite(kIoINTPEND, 1 << 10);
    tmsIoWrite(kIoINTENB, 1 << 10);
    t.h.m.Step();
    EXPECT_EQ(em_get_pc(), t.h.a.AddressOf("afterEint"));
    EXPECT_EQ(em_st & kStIE, kStIE);
    tmsWriteStatus(em_st);
    EXPECT_EQ(em_get_pc(), t.h.a.AddressOf("handler10"));
}

// RETI writes ST after the return, so an interrupt still pending is taken with the return address.
TEST(TmsFlow, RetiTakesAPendingInterrupt) {
    TrapFixture t;
    t.Load();
    TmsHarness& h = t.h;
    h.m.Step(); // TRAP 5
    h.m.Step(); // MOVK
    h.m.Write(kStack - 64, 32, kStIE | 0x10);
    tmsIoWrite(kIoINTPEND, 1 << 1);
    tmsIoWrite(kIoINTENB, 1 << 1);
    h.m.Step(); // RETI
    EXPECT_EQ(em_get_pc(), h.a.AddressOf("handler1"));
    EXPECT_EQ(StackWord(h, kStack - 32), h.a.AddressOf("afterTrap"));
}

} // namespace
