/*
 * Turns program memory into an array of slots, runs them, and keeps the status word and
 * interrupts. em_predecode_program gives every 16-bit word of the extent its own slot, holding an
 * executor and two operands, and appends halting guard slots. em_run calls the slots in groups of
 * four, charges four cycles per group, and ends a slice once the budget is spent. Status writes
 * split the flags into bytes and rebuild both field descriptors before interrupts are checked.
 */
#include "Tms34010.h"
#include "Tms34010Alu.h"

#include <cstdio>

namespace {

constexpr uint32_t kResetVector = 0xFFFFFFE0;

// Addresses count bits, so words = (end - start) / 16. Start 0xFF800000 and end 0 (taken as 2^32)
// give 0x80000 words. A top of 0xFFBFFFFF cuts ~top / 16 = 0x40000 of them, leaving 0x40000.
uint64_t ProgramExtentWords() {
    const uint64_t end = em_config.programEnd == 0 ? (uint64_t(1) << 32) : em_config.programEnd;
    if (end <= em_config.programStart) return 0;
    uint64_t extent = (end - em_config.programStart) / 16;
    if (em_config.programTop != 0) {
        std::printf("Code size was %x\n", unsigned(extent));
        std::printf("prog top address %x\n", unsigned(em_config.programTop));
        const uint64_t cut = uint32_t(~em_config.programTop) / 16;
        extent = cut < extent ? extent - cut : 0;
        std::printf("Code size now %x\n", unsigned(extent));
    }
    return extent;
}

} // namespace

void em_predecode_program() {
    const uint64_t extent = ProgramExtentWords();
    em_slot_count = uint32_t(extent);
    // Value-initialised: operand words a pre-decoder does not write stay 0.
    em_slots = std::make_unique<EmSlot[]>(extent + kEmGuardSlots);
    for (uint32_t g = 0; g < kEmGuardSlots; ++g) em_slots[extent + g] = EmSlot{em_guard_op, 0, 0};

    if (!em_optable) em_build_tables();

    for (uint32_t i = 0; i < em_slot_count; ++i) {
        const uint32_t addr = em_config.programStart + 16 * i;
        const uint32_t word = tmsDirectRead16(addr);
        // Pre-decoders read extension words through em_fetch, so it must point at the following
        // word before the call. Those words still get decoded slots of their own.
        em_fetch = addr + 16;
        EmSlot& slot = em_slots[i];
        slot.exec = em_optable[word];
        uint32_t ops[2] = {slot.op1, slot.op2};
        em_decodetable[word](word, ops);
        slot.op1 = ops[0];
        slot.op2 = ops[1];
    }
    // Until a reset finds a vector inside the program, the processor waits on a halt slot.
    em_slot = &em_slots[em_slot_count];
    em_cycles = 1;
}

void em_release_program() {
    em_slots.reset();
    em_slot_count = 0;
    em_slot = nullptr;
}

// em_slot is advanced before each call, so a jump simply overwrites the advanced pointer. The
// budget is tested only after a group, so up to three instructions run past it.
void em_run() {
    if (!em_slots) return;
    for (uint32_t slices = 0; slices < kEmMaxSlicesPerRun; ++slices) {
        do {
            EmSlot* s = em_slot++;
            s->exec(s->op1, s->op2);
            s = em_slot++;
            s->exec(s->op1, s->op2);
            s = em_slot++;
            s->exec(s->op1, s->op2);
            s = em_slot++;
            s->exec(s->op1, s->op2);
            em_cycles -= 4;
        } while (em_cycles > 0);
        if (em_slice_end()) return;
    }
}

// em_frame_complete is cleared first, so only the scanline tick can make the return non-zero.
int em_slice_end() {
    em_frame_complete = 0;
    em_cycles = em_config.cyclesPerScanline;
    if (tms_bus.scanlineTick) tms_bus.scanlineTick();
    return em_frame_complete;
}

// The group's subtraction of 4 takes em_cycles from 1 to at most -3, so the slice ends after this
// group unless a later instruction in it raises the budget.
void em_default_op(uint32_t, uint32_t) { em_cycles = 1; }

// Stepping back undoes the run loop's increment, so the processor stays on the guard, and
// em_cycles at 0 ends the slice.
void em_guard_op(uint32_t, uint32_t) {
    --em_slot;
    em_cycles = 0;
}

// em_jump_to ignores a vector outside the extent, so the processor stays where it was, on the halt
// slot after pre-decode.
void em_reset() {
    for (uint32_t& r : em_regs) r = 0;
    em_cycles = 1;
    if (em_slots) em_jump_to(tmsDirectRead32(kResetVector));
    em_regs[kRegSP] = 0;
    tmsWriteStatus(kStResetValue);
}

namespace {

// fs 0x28 gives size 8, mask 0xFF, sign bit 0x80, signExtendMask 0xFFFFFF00 and extractMask all
// ones. fs 0 gives size 32, full mask, sign bit 0 and sizeComplement 0.
TmsFieldDescriptor BuildField(uint32_t fs) {
    const uint32_t n = fs & 0x1F;
    const bool signExtend = (fs >> 5) & 1;
    TmsFieldDescriptor d = {};
    d.size = n == 0 ? 32 : n;
    d.mask = n == 0 ? 0xFFFFFFFFu : (1u << n) - 1;
    d.signBit = n == 0 ? 0 : 1u << (n - 1);
    d.signExtendMask = signExtend ? ~d.mask : 0;
    d.sizeComplement = 32 - d.size;
    d.extractMask = signExtend ? 0xFFFFFFFFu : d.mask;
    return d;
}

// The bus accessors writeTable and read carry over from the old descriptor. selectField is called
// before the new one is stored.
void SetField(int field, uint32_t fs) {
    TmsFieldDescriptor d = BuildField(fs);
    d.writeTable = em_field[field].writeTable;
    d.read = em_field[field].read;
    if (tms_bus.selectField) tms_bus.selectField(field, d.size, (fs >> 5) & 1, d);
    em_field[field] = d;
}

} // namespace

void tmsSetFieldSize0(uint32_t fs) {
    em_st = (em_st & ~0x3Fu) | (fs & 0x3F);
    SetField(0, fs);
}

void tmsSetFieldSize1(uint32_t fs) {
    em_st = (em_st & ~0xFC0u) | ((fs & 0x3F) << 6);
    SetField(1, fs);
}

// From here on the flags live in em_n, em_c, em_z and em_v; em_st keeps stale flag bits until
// aluMergedStatus rebuilds them. Interrupts are checked last, against the new IE.
void tmsWriteStatus(uint32_t value) {
    aluSplitStatus(value);
    em_st = value;
    tmsSetFieldSize0(value & 0x3F);
    tmsSetFieldSize1((value >> 6) & 0x3F);
    tmsCheckInterrupts();
}

void tmsCheckInterrupts() {
    if (!(em_st & kStIE) || !tms_bus.ioPage) return;
    const uint32_t pending = tmsIoRead(kIoINTPEND) & tmsIoRead(kIoINTENB);
    if (pending == 0) return;
    // Host, display, window violation, then the two external interrupts.
    static constexpr int kPriority[] = {9, 10, 11, 1, 2};
    for (int n : kPriority) {
        if (pending & (1u << n)) {
            tmsTakeInterrupt(n);
            // The dispatch of external interrupt 1 clears bit 0, which no interrupt uses: bit 1 stays
            // pending until the program's own INTPEND write.
            if (n == 1) tmsIoWrite(kIoINTPEND, uint16_t(tmsIoRead(kIoINTPEND) & ~1u));
            return;
        }
    }
}

// SP counts bits: PC goes to SP-32, the merged status to SP-64, and SP drops by 64. Vector n is
// read at 0xFFFFFFE0 - 32n, so n = 9 reads 0xFFFFFEC0.
void tmsTakeInterrupt(int n) {
    em_cycles -= 16;
    const uint32_t pc = em_get_pc();
    const uint32_t sp = em_regs[kRegSP];
    tmsDirectWrite32(sp - 32, pc);
    em_st = aluMergedStatus();
    tmsDirectWrite32(sp - 64, em_st);
    em_regs[kRegSP] = sp - 64;
    em_jump_to(tmsDirectRead32(kResetVector - 32 * uint32_t(n)));
    tmsWriteStatus(kStResetValue);
}

// Without an I/O page nothing is latched, and the check returns at once.
void tmsRaiseInterrupt(int n) {
    if (tms_bus.ioPage) tmsIoWrite(kIoINTPEND, uint16_t(tmsIoRead(kIoINTPEND) | (1u << n)));
    tmsCheckInterrupts();
}
