// The T-11 board: frame budget, fractions, bank and I/O-window writes, interrupts, captures, resets.
#include <string>

#include "T11BoardFixture.h"

using namespace t11asm;

namespace {

// INC R0 / BR back: R0 counts every second instruction.
void AssembleCounter(T11Assembler &a) {
    // Each pass runs two instructions, so R0 ends at half the number of instructions executed.
    a.Label("loop");
    a.Inc(R0);
    a.Br("loop");
}

} // namespace

// A frame runs seven slices of the build's budget. Brisko and ALD get 8400 instructions, which is
// 1200 a slice, and DELVIK gets 7840, which is 1120 a slice. With the counter loop, R0 therefore
// ends at 4200 or 3920.
TEST(T11BoardFrame, SevenSlicesOfTheBuildsBudget) {
    struct Case {
        const char *name;
        const T11BoardConfig *config;
        int instructions;
    } cases[] = {
        {"Brisko", &t11BoardBrisko, 8400}, {"ALD", &t11BoardAld, 8400}, {"DELVIK", &t11BoardDelvik, 7840}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        T11BoardFixture f(*c.config);
        T11Assembler a(0x8000);
        AssembleCounter(a);
        f.Load(a);
        f.board.RunFrame();
        EXPECT_EQ(f.board.cpu.r[0], c.instructions / 2);
        // The spy records one Tick per slice end, so a whole frame gives seven entries.
        EXPECT_EQ(f.sound.tickR0.size(), 7u);
        // After the frame, the slice index has wrapped to 0 and the budget has been reloaded, so
        // the next frame starts on a fresh slice.
        EXPECT_EQ(f.board.sliceIndex, 0);
        EXPECT_EQ(f.board.cpu.budget, f.board.cpu.budgetReload);
    }
}

// RunFraction(1) runs 240 instructions of the first 1200-instruction slice here: the budget is
// 1200 - 240 = 960 and R0 is 240 / 2 = 120. The next RunFrame finishes that slice first, so the
// first tick sees (240 + 960) / 2 = 600. The frame still totals seven slice ends: 240 + 960 + 6 ×
// 1200 = 8400 instructions, giving R0 = 4200.
TEST(T11BoardFrame, FractionLeavesTheRestOfTheSliceToTheNextFrame) {
    T11BoardFixture f;
    T11Assembler a(0x8000);
    AssembleCounter(a);
    f.Load(a);
    f.board.RunFraction(1);
    EXPECT_EQ(f.board.cpu.budget, 960);
    EXPECT_EQ(f.board.cpu.r[0], 120);
    // No slice has ended yet, so Tick has not been called.
    EXPECT_TRUE(f.sound.tickR0.empty());
    f.board.RunFrame();
    ASSERT_EQ(f.sound.tickR0.size(), 7u);
    EXPECT_EQ(f.sound.tickR0[0], 600); // 240 + 960 instructions
    EXPECT_EQ(f.board.cpu.r[0], 4200);
}

// The idle loop's BR ends the slice; inside a fraction it leaves the budget used up, and the next frame
// ends that slice before running anything.
TEST(T11BoardFrame, IdleShortcutInsideAFractionEndsTheSliceOnEntry) {
    // The program jumps straight to 0x8D54, where four INCs are followed by the branch back. The
    // board treats that branch as the idle loop.
    T11BoardFixture f;
    T11Assembler a(0x8000);
    a.Jmp(Abs(0x8D54));
    f.Load(a);
    T11Assembler idle(0x8D54);
    for (int i = 0; i < 4; ++i)
        idle.Inc(R0);
    idle.Word(0x01FB); // BR .-8 at the idle address
    std::vector<uint8_t> bytes = idle.FinishBytes();
    // The fixed image is built by hand: the jump sits at offset 0 (0x8000) and the idle code at
    // offset 0x0D54 (0x8D54). The paged image is all zero, so unlike LoadFixed, no bank carries a
    // signature word.
    std::vector<uint8_t> fixed(kT11FixedRomSize, 0);
    const std::vector<uint8_t> jump = a.FinishBytes();
    std::copy(jump.begin(), jump.end(), fixed.begin());
    std::copy(bytes.begin(), bytes.end(), fixed.begin() + 0x0D54);
    f.board.SetProgramImages(fixed, std::vector<uint8_t>(0x60000, 0));
    f.board.MachineReset();

    // One pass of four INCs reaches the idle branch, which ends the slice inside the fraction and
    // leaves the budget at or below zero.
    f.board.RunFraction(1);
    EXPECT_LE(f.board.cpu.budget, 0);
    EXPECT_EQ(f.board.cpu.r[0], 4);
    f.board.RunFrame();
    ASSERT_EQ(f.sound.tickR0.size(), 7u);
    // The slice left over from the fraction ends before any instruction runs, so R0 is still 4 at
    // the first tick. Each of the six later slices adds one pass of 4, giving 4 + 6 × 4 = 28.
    EXPECT_EQ(f.sound.tickR0[0], 4); // ended before anything ran
    EXPECT_EQ(f.sound.tickR0[1], 8); // one idle pass a slice
    EXPECT_EQ(f.board.cpu.r[0], 28);
}

// Writes to 0x1400 and 0x1402 select the banks seen at 0x4000 and 0x6000. Brisko and ALD take the
// bank from value >> 10, so 0x0C00 gives 3 and the low ten bits are ignored. Brisko shows 0xFFFF
// for banks 48 and up. DELVIK fits value >> 12 in every row: 0x0C00 gives 0, 0x3000 gives 3 and
// 0xF000 gives 15.
TEST(T11BoardBanks, WritesMapPagedBanksByBuild) {
    struct Case {
        const char *name;
        const T11BoardConfig *config;
        uint16_t select;
        uint16_t value;
        uint16_t page;
        uint16_t expected; // first word the page shows
    } cases[] = {
        {"Brisko 0x0C00 -> bank 3", &t11BoardBrisko, 0x1400, 0x0C00, 0x4000, t11BankSignature(3)},
        {"Brisko page 3", &t11BoardBrisko, 0x1402, 0x0C00, 0x6000, t11BankSignature(3)},
        {"Brisko last bank 47", &t11BoardBrisko, 0x1400, 47 << 10, 0x4000, t11BankSignature(47)},
        {"Brisko bank 48 is blank", &t11BoardBrisko, 0x1400, 48 << 10, 0x4000, 0xFFFF},
        {"Brisko bank 63 is blank", &t11BoardBrisko, 0x1402, 0xFC00, 0x6000, 0xFFFF},
        {"Brisko low bits ignored", &t11BoardBrisko, 0x1400, (5 << 10) | 0x3FF, 0x4000, t11BankSignature(5)},
        {"ALD bank 63", &t11BoardAld, 0x1400, 0xFC00, 0x4000, t11BankSignature(63)},
        {"ALD 0x0C00 -> bank 3", &t11BoardAld, 0x1402, 0x0C00, 0x6000, t11BankSignature(3)},
        {"DELVIK 0x0C00 -> bank 0", &t11BoardDelvik, 0x1400, 0x0C00, 0x4000, t11BankSignature(0)},
        {"DELVIK 0x3000 -> bank 3", &t11BoardDelvik, 0x1400, 0x3000, 0x4000, t11BankSignature(3)},
        {"DELVIK bank 15", &t11BoardDelvik, 0x1402, 0xF000, 0x6000, t11BankSignature(15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        T11BoardFixture f(*c.config);
        t11WriteWord(f.board.cpu, c.select, c.value);
        EXPECT_EQ(f.Word(c.page), c.expected);
        // The page's last word (offset 0x1FFE) is 0 in a real bank, because only the signature is
        // written. It is 0xFFFF in a blank bank, which separates a blank bank from a wrong bank.
        EXPECT_EQ(f.Word(static_cast<uint16_t>(c.page + 0x1FFE)), c.expected == 0xFFFF ? 0xFFFF : 0);
        // The select write goes to the register only, so the RAM word at the select address stays
        // 0.
        EXPECT_EQ(f.board.RamWord(c.select), 0) << "a bank select is consumed";
    }
}

// The five stepped instructions select blank bank 48 at 0x4000, increment there, select bank 2 at
// 0x6000, increment its signature word, and increment fixed ROM word 0x9000. The edits to paged
// and fixed ROM survive a RunFrame. MachineReset reloads the images and shows bank 0 at 0x4000.
TEST(T11BoardBanks, BlankBankTakesNoWritesAndRomWritesLastUntilMachineReset) {
    T11BoardFixture f;
    T11Assembler a(0x8000);
    a.Mov(Imm(48 << 10), Abs(0x1400));
    a.Inc(Abs(0x4000)); // into the blank bank
    a.Mov(Imm(2 << 10), Abs(0x1402));
    a.Inc(Abs(0x6000)); // into paged bank 2
    a.Inc(Abs(0x9000)); // into the fixed ROM
    a.Label("loop");
    a.Br("loop");
    f.Load(a);
    f.Step(5);
    // The INC landed on bank 2's signature word, so it reads one higher.
    EXPECT_EQ(f.Word(0x6000), static_cast<uint16_t>(t11BankSignature(2) + 1));
    f.board.RunFrame();
    EXPECT_EQ(f.Word(0x4000), 0xFFFF);
    EXPECT_EQ(f.Word(0x6000), static_cast<uint16_t>(t11BankSignature(2) + 1));
    EXPECT_EQ(f.Word(0x9000), 1);
    f.board.MachineReset();
    EXPECT_EQ(f.Word(0x4000), t11BankSignature(0));
    t11WriteWord(f.board.cpu, 0x1402, 2 << 10);
    EXPECT_EQ(f.Word(0x6000), t11BankSignature(2));
    EXPECT_EQ(f.Word(0x9000), 0);
}

// Register writes are consumed, so the RAM word keeps 0x1111, while other addresses are stored. A
// byte write at 0x1800 is consumed, but one at 0x1801 stores only the high byte (0x2211). A byte
// at 0x1681, the odd half of the sound command word, is also stored (0x7711).
TEST(T11BoardIo, WritesAreConsumedOrStored) {
    struct Case {
        const char *name;
        uint16_t address;
        uint16_t value;
        bool byte;
        uint16_t ramWord; // the RAM word at (address & ~1) afterwards; it starts at 0x1111
    } cases[] = {
        {"bank select 2", 0x1400, 0x0400, false, 0x1111},
        {"bank select 3", 0x1402, 0x0400, false, 0x1111},
        {"input mux 1", 0x1482, 0, false, 0x1111},
        {"sound reset", 0x15A0, 0x1234, false, 0x1111},
        {"control word", 0x1600, 0x000C, false, 0x1111},
        {"sound command", 0x1680, 0x0123, false, 0x1111},
        {"input word", 0x1800, 0x0000, false, 0x1111},
        {"input word by byte at 0x1800", 0x1800, 0x00, true, 0x1111},
        {"input word high byte", 0x1801, 0x22, true, 0x2211},
        {"playfield X", 0x1700, 0x4321, false, 0x4321},
        {"odd byte of a register", 0x1681, 0x77, true, 0x7711},
        {"reply byte", 0x1C00, 0x00FF, false, 0x00FF},
        {"any other address", 0x1E00, 0xBEEF, false, 0xBEEF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        T11BoardFixture f;
        // Clearing bit 0 gives the aligned word that holds an odd byte address.
        const uint16_t word = c.address & 0xFFFE;
        f.board.SetRamWord(word, 0x1111);
        if (c.byte)
            t11WriteByte(f.board.cpu, c.address, c.value);
        else
            t11WriteWord(f.board.cpu, c.address, c.value);
        EXPECT_EQ(f.board.RamWord(word), c.ramWord);
    }
}

// A sound command write passes only the low byte of the word: 0x0123 reaches the spy as 0x23. An
// input mux entry reaches workRam[0x1400] only after the 0x1482 write selects it, and later
// updates to the selected entry show without selecting it again.
TEST(T11BoardIo, RegistersReact) {
    T11BoardFixture f;
    t11WriteWord(f.board.cpu, 0x1680, 0x0123);
    EXPECT_EQ(f.sound.commands, std::vector<uint8_t>{0x23});
    t11WriteWord(f.board.cpu, 0x1600, 0x000C);
    EXPECT_EQ(f.board.controlWord, 0x000C);
    f.board.SetInputMuxByte(1, 0x42);
    EXPECT_EQ(f.board.workRam[0x1400], 0) << "entry 1 is not selected yet";
    t11WriteWord(f.board.cpu, 0x1482, 0);
    EXPECT_EQ(f.board.workRam[0x1400], 0x42);
    f.board.SetInputMuxByte(1, 0x43);
    EXPECT_EQ(f.board.workRam[0x1400], 0x43) << "the selected entry is fresh without selecting again";
    uint8_t reply = 0;
    f.sound.reply = 0x99;
    T11Assembler a(0x8000);
    // BISB ORs the reply byte into R2, which is zero after the reset in Load, so R2 ends with
    // exactly the spy's reply.
    a.Bisb(Abs(0x1C00), R2);
    f.Load(a);
    f.Step();
    reply = static_cast<uint8_t>(f.board.cpu.r[2]);
    EXPECT_EQ(reply, 0x99);
}

// A read-modify-write only changes the RAM word; the register keeps the last stored value.
TEST(T11BoardIo, BitSetOnTheControlWordOnlyChangesRam) {
    // The MOV is consumed by the control register, so RAM keeps 0. BIS then reads that RAM 0, ORs
    // in 4 and stores 4 to RAM only, leaving controlWord at 8.
    T11BoardFixture f;
    T11Assembler a(0x8000);
    a.Mov(Imm(0x0008), Abs(0x1600));
    a.Bis(Imm(4), Abs(0x1600));
    f.Load(a);
    f.Step(2);
    EXPECT_EQ(f.board.controlWord, 0x0008);
    EXPECT_EQ(f.board.RamWord(0x1600), 0x0004);
}

// The check runs with the switch both off and on. A write to the sound reset line sets the reply
// byte to 0xFF and the spy's state to 0xFFFF, and resets the counters once. It turns the input
// word into 0xFFDF, or 0x7FDF with the switch on, so bit 15 reads low while the switch is on.
TEST(T11BoardIo, SoundResetLineReleasesInputsAndKeepsTheSwitch) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        T11BoardFixture f;
        f.board.SetMachineSwitch(on);
        f.board.SetInputBits(0xFFFF, 0x7FFF);
        f.board.workRam[0x1C00] = 0x12;
        f.sound.state = 0x0001;
        const int resetsBefore = f.sound.counterResets;
        t11WriteWord(f.board.cpu, 0x15A0, 0x5555);
        EXPECT_EQ(f.board.RamWord(0x1800), on ? 0x7FDF : 0xFFDF);
        EXPECT_EQ(f.board.workRam[0x1C00], 0xFF);
        EXPECT_EQ(f.sound.state, 0xFFFF);
        EXPECT_EQ(f.sound.counterResets, resetsBefore + 1);
        EXPECT_EQ(f.board.GetMachineSwitch(), on);
    }
}

// Bit 15 of the input word is set while the switch is off, as the first check shows.
// SetInputBits(0x0080, 0x00C0) on 0x00FF clears bit 7 and keeps bit 6, giving 0x007F. Reset turns
// the switch off again, which sets bit 15 back (0x807F) and leaves the other bits.
TEST(T11BoardIo, MachineSwitchAndInputBits) {
    T11BoardFixture f;
    EXPECT_EQ(f.board.RamWord(0x1800) & 0x8000, 0x8000);
    EXPECT_EQ(f.board.GetMachineSwitch(), 0);
    f.board.SetMachineSwitch(1);
    EXPECT_EQ(f.board.GetMachineSwitch(), 1);
    f.board.SetRamWord(0x1800, 0x00FF);
    f.board.SetInputBits(0x0080, 0x00C0); // Kick held, Jump released
    EXPECT_EQ(f.board.RamWord(0x1800), 0x007F);
    f.board.Reset();
    EXPECT_EQ(f.board.GetMachineSwitch(), 0);
    EXPECT_EQ(f.board.RamWord(0x1800), 0x807F);
}

// With both levels enabled by 0x000C and PSW 0x00E0 from the reset, the frame only marks the
// requests pending and the PC stays in the loop. MTPS #0 then opens the mask and level 2 is taken
// first, pushing the PC and the PSW (SP 0x0800 to 0x07FC). h2's vector PSW 0x0040 keeps level 1
// waiting until RTI restores PSW 0.
TEST(T11BoardInterrupts, MaskedRequestsWaitAndTakeLevelTwoFirst) {
    T11BoardFixture f;
    T11Assembler a(0x8000);
    a.Mov(Imm(0x000C), Abs(0x1600));
    a.Label("loop");
    a.Br("loop");
    a.Label("main2");
    a.Mtps(Imm(0));
    a.Label("after");
    a.Br("after");
    a.Label("h1");
    a.Movb(Imm(1), PostInc(R4));
    a.Rti();
    a.Label("h2");
    a.Movb(Imm(2), PostInc(R4));
    a.Rti();
    f.Load(a);
    f.SetVector(1, a.Address("h1"), 0x0020);
    f.SetVector(2, a.Address("h2"), 0x0040);
    f.board.RunFrame();
    EXPECT_EQ(f.board.cpu.pending[1], 1u);
    EXPECT_EQ(f.board.cpu.pending[2], 1u);
    // Bit 0 is masked off on both sides, so the PC is compared as a word address.
    EXPECT_EQ(f.board.cpu.r[7] & 0xFFFE, a.Address("loop") & 0xFFFE);

    f.board.cpu.r[4] = 0x0400;
    f.board.cpu.r[7] = a.Address("main2");
    // Carry is set so that the pushed PSW of 0 shows MTPS #0 replaced the flags as well as the
    // priority.
    f.board.cpu.flagC = 1;
    f.Step(); // MTPS #0: level 2 is taken at once
    EXPECT_EQ(f.board.cpu.r[7], a.Address("h2"));
    EXPECT_EQ(f.board.cpu.r[6], 0x07FC);
    EXPECT_EQ(f.Word(0x07FC), a.Address("after"));
    EXPECT_EQ(f.Word(0x07FE), 0x0000) << "MTPS #0 cleared the flags and the priority";
    EXPECT_EQ(f.board.cpu.pending[2], 0u);
    EXPECT_EQ(f.board.cpu.pending[1], 1u) << "level 1 waits below the handler's priority 2";
    f.Step(2); // h2 runs and returns; level 1 follows
    EXPECT_EQ(f.board.cpu.r[7], a.Address("h1"));
    f.Step(2);
    EXPECT_EQ(f.board.cpu.r[7], a.Address("after"));
    EXPECT_EQ(f.board.workRam[0x0400], 2);
    EXPECT_EQ(f.board.workRam[0x0401], 1);
    EXPECT_EQ(f.board.cpu.r[6], 0x0800);
}

// Control bit 0x0004 enables level 2 (the slice request) and 0x0008 enables level 1 (the frame
// request); 0x0003 enables neither. For the values tested, a nonzero byte at 0x15C0 blocks level 2
// and 0x80 at 0x15E0 blocks level 1.
TEST(T11BoardInterrupts, GatesAndEnableBits) {
    struct Case {
        const char *name;
        uint16_t control;
        uint8_t sliceGate, frameGate;
        bool level1, level2;
    } cases[] = {
        {"both enabled", 0x000C, 0, 0, true, true},          {"slice only", 0x0004, 0, 0, false, true},
        {"frame only", 0x0008, 0, 0, true, false},           {"slice gate closed", 0x000C, 1, 0, true, false},
        {"frame gate closed", 0x000C, 0, 0x80, false, true}, {"none enabled", 0x0003, 0, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        T11BoardFixture f;
        T11Assembler a(0x8000);
        a.Label("loop");
        a.Br("loop");
        f.Load(a);
        t11WriteWord(f.board.cpu, 0x1600, c.control);
        f.board.workRam[0x15C0] = c.sliceGate;
        f.board.workRam[0x15E0] = c.frameGate;
        f.board.RunFrame();
        EXPECT_EQ(f.board.cpu.pending[1], c.level1 ? 1u : 0u);
        EXPECT_EQ(f.board.cpu.pending[2], c.level2 ? 1u : 0u);
    }
}

// A vector whose new priority stays below its own level, with that level pending again, must not take
// the same level without end.
TEST(T11BoardInterrupts, VectorBelowItsLevelDoesNotRecurse) {
    // Both vectors load PSW 0, which is below their own levels, while both levels are pending.
    // Each level must be taken once and then cleared. SP drops by 8, two PC and PSW pairs, rather
    // than looping.
    T11BoardFixture f;
    T11Assembler a(0x8000);
    a.Label("loop");
    a.Br("loop");
    a.Label("h");
    a.Rti();
    f.Load(a);
    f.SetVector(2, a.Address("h"), 0x0000);
    f.SetVector(1, a.Address("h"), 0x0000);
    f.board.cpu.pending[2] = 1;
    f.board.cpu.pending[1] = 1;
    t11LoadPsw(f.board.cpu, 0);
    t11CheckInterrupts(f.board.cpu);
    EXPECT_EQ(f.board.cpu.pending[1], 0u);
    EXPECT_EQ(f.board.cpu.pending[2], 0u);
    EXPECT_EQ(f.board.cpu.r[6], 0x0800 - 8) << "two nested entries";
}

// Pushes go through the page table with 16-bit wrap: a stack at 0 lands at the top of the fixed ROM
// image, inside the board's memory.
TEST(T11BoardInterrupts, EntryWithTheStackAtZeroWrapsInsideTheBoard) {
    // Pushing from SP 0 wraps to 0xFFFE and then 0xFFFC, which is offset 0x7FFE and 0x7FFC of the
    // fixed ROM image mapped at 0x8000. Vector PSW 0x00E0 keeps the handler from being entered
    // again.
    T11BoardFixture f;
    T11Assembler a(0x8000);
    a.Label("h");
    a.Br("h");
    f.Load(a);
    f.SetVector(2, a.Address("h"), 0x00E0);
    f.board.cpu.r[6] = 0;
    t11LoadPsw(f.board.cpu, 0);
    t11Interrupt(f.board.cpu, 2);
    EXPECT_EQ(f.board.cpu.r[6], 0xFFFC);
    EXPECT_EQ(f.board.cpu.r[7], a.Address("h"));
    EXPECT_EQ(f.board.fixedRom[0x7FFC], 0x00);
    EXPECT_EQ(f.board.fixedRom[0x7FFE], 0x00);
}

// The slice handler writes its slice number into sprite entry 0: buffer 0 keeps the frame end, buffers
// 1-5 the ends of slices 1-5.
TEST(T11BoardCaptures, EachBufferHoldsItsSlice) {
    // The frame handler clears R3, and each slice handler increments R3 and writes it to 0x3800.
    // Every capture buffer therefore holds the count of slices since the last frame interrupt.
    // Buffer 0 holds 7, taken at the frame end. Three frames are run so the captured values come
    // from frames that started with R3 already cleared.
    T11BoardFixture f;
    T11Assembler a(0x8000);
    a.Mov(Imm(0x000C), Abs(0x1600));
    a.Mtps(Imm(0));
    a.Label("loop");
    a.Br("loop");
    a.Label("h1");
    a.Clr(R3);
    a.Rti();
    a.Label("h2");
    a.Inc(R3);
    a.Mov(R3, Abs(0x3800));
    a.Rti();
    f.Load(a);
    f.SetVector(1, a.Address("h1"), 0x00E0);
    f.SetVector(2, a.Address("h2"), 0x00E0);
    for (int frame = 0; frame < 3; ++frame)
        f.board.RunFrame();
    EXPECT_EQ(t11LoadWord(f.board.spriteCapture[0].data()), 7);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(t11LoadWord(f.board.spriteCapture[k].data()), k) << k;
}

// The low two control bits pick which 8 KB block of videoRam appears at 0x2000, at bank × 0x2000:
// 0x000E gives 2, so a write to 0x2010 lands at offset 0x4010. The upper bits, as in 0x000C, do
// not change it. Reset sets the bank back to 0.
TEST(T11BoardVideo, ControlWordChoosesThePage1Bank) {
    struct Case {
        uint16_t control;
        uint32_t offset;
    } cases[] = {{0x0000, 0x0000}, {0x0001, 0x2000}, {0x0002, 0x4000},
                 {0x0003, 0x6000}, {0x000C, 0x0000}, {0x000E, 0x4000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        T11BoardFixture f;
        t11WriteWord(f.board.cpu, 0x1600, c.control);
        t11WriteWord(f.board.cpu, 0x2010, 0xCAFE);
        EXPECT_EQ(t11LoadWord(f.board.videoRam.data() + c.offset + 0x10), 0xCAFE);
    }
    T11BoardFixture f;
    t11WriteWord(f.board.cpu, 0x1600, 0x0003);
    f.board.Reset();
    EXPECT_EQ(f.board.Page1Bank(), 0);
}

// The X and Y words written at 0x1700 and 0x1780 reach the latch only at a frame end, with bank
// offsets derived per build. Brisko uses (low nibble) << 10: 5 gives 0x1400 and 0xA gives 0x2800.
// ALD's rows fit the nibble XOR 8: 5 gives 13 (0x3400) and 0xA gives 2 (0x0800). DELVIK keeps bank
// 0 at 0, and Y bit 1 picks bank 2 or 1 for the second offset.
TEST(T11BoardVideo, PlayfieldWordsLatchAtTheFrameEndByBuild) {
    struct Case {
        const char *name;
        const T11BoardConfig *config;
        uint16_t x, y;
        uint16_t bank0, bank1;
    } cases[] = {
        {"Brisko", &t11BoardBrisko, 0x1235, 0x0F0A, 0x1400, 0x2800},
        {"ALD", &t11BoardAld, 0x1235, 0x0F0A, 0x3400, 0x0800},
        {"ALD nibble 3 is bank 11, nibble 11 bank 3", &t11BoardAld, 0x0003, 0x000B, 11 << 10, 3 << 10},
        {"DELVIK bit 1 set", &t11BoardDelvik, 0x1235, 0x0002, 0, 0x0800},
        {"DELVIK bit 1 clear", &t11BoardDelvik, 0x1235, 0x0005, 0, 0x0400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        T11BoardFixture f(*c.config);
        T11Assembler a(0x8000);
        a.Label("loop");
        a.Br("loop");
        f.Load(a);
        f.board.SetRamWord(0x1700, c.x);
        f.board.SetRamWord(0x1780, c.y);
        // RAM writes alone do not reach the latch; it still reads 0 until RunFrame ends a frame.
        EXPECT_EQ(f.board.latch.scrollX, 0) << "seen from the next frame end on";
        f.board.RunFrame();
        EXPECT_EQ(f.board.latch.scrollX, c.x);
        EXPECT_EQ(f.board.latch.scrollY, c.y);
        EXPECT_EQ(f.board.latch.bankOffset0, c.bank0);
        EXPECT_EQ(f.board.latch.bankOffset1, c.bank1);
    }
}

// MachineReset reloads the sound samples, clears the registers and sets PC 0x8000, SP 0x0800 and
// PSW 0x00E0, while work RAM keeps its contents. MachineStop reaches the sound board's StopSound.
TEST(T11BoardReset, MachineResetAndStopReachTheSoundBoard) {
    T11BoardFixture f;
    const int loaded = f.sound.samplesLoaded;
    f.board.workRam[0x0100] = 0x77;
    f.board.cpu.r[3] = 9;
    f.board.MachineReset();
    EXPECT_EQ(f.sound.samplesLoaded, loaded + 1);
    EXPECT_EQ(f.board.cpu.r[3], 0);
    EXPECT_EQ(f.board.cpu.r[7], 0x8000);
    EXPECT_EQ(f.board.cpu.r[6], 0x0800);
    EXPECT_EQ(f.board.cpu.psw, 0x00E0);
    EXPECT_EQ(f.board.workRam[0x0100], 0x77) << "RAM is kept";
    f.board.MachineStop();
    EXPECT_EQ(f.sound.stops, 1);
}
