/*
 * Implements jumps, decrement-and-branch loops, calls, returns, traps and PC exchange. The
 * conditional jumps are generated per condition code from templates and gathered into 16-entry
 * tables indexed by condition. Each executor steps over its extension words with emSkip before
 * reading em_get_pc. As a result, relative targets and pushed return addresses are measured from
 * the next instruction. The stack grows down by 32 bits per push.
 */
#include "Tms34010Exec.h"

#include <array>
#include <utility>

// A call transfers first and pushes after: when a board routes the push to a device that raises an
// interrupt, the interrupt then returns to the called routine, as it would after the instruction.

namespace {

// The extra cycle is charged whether or not the branch is taken.
template <int CC> void JrShort(uint32_t disp, uint32_t) {
    emCharge(1);
    if (aluCondition<CC>()) em_jump_to(emRelative(disp));
}

// Skipping the displacement word first makes emRelative measure from past it.
template <int CC> void JrLong(uint32_t disp, uint32_t) {
    emSkip(1);
    emCharge(1);
    if (aluCondition<CC>()) em_jump_to(emRelative(disp));
}

// Skips both words of the 32-bit target.
template <int CC> void JaAbsolute(uint32_t addr, uint32_t) {
    emSkip(2);
    emCharge(1);
    if (aluCondition<CC>()) em_jump_to(addr);
}

// Expands Op<0>::fn through Op<15>::fn into an array, so that entry i tests condition i.
template <template <int> class Op, size_t... I> constexpr auto MakeTable(std::index_sequence<I...>) {
    return std::array<EmExecutor, 16>{Op<int(I)>::fn...};
}

template <int CC> struct JrShortOp { static constexpr EmExecutor fn = JrShort<CC>; };
template <int CC> struct JrLongOp { static constexpr EmExecutor fn = JrLong<CC>; };
template <int CC> struct JaOp { static constexpr EmExecutor fn = JaAbsolute<CC>; };

constexpr auto kJrShort = MakeTable<JrShortOp>(std::make_index_sequence<16>());
constexpr auto kJrLong = MakeTable<JrLongOp>(std::make_index_sequence<16>());
constexpr auto kJa = MakeTable<JaOp>(std::make_index_sequence<16>());

constexpr int64_t kDsjsCycles = 3;

} // namespace

// Entry cc handles condition field cc.
const EmExecutor em_op_jr_short[16] = {kJrShort[0],  kJrShort[1],  kJrShort[2],  kJrShort[3],
                                       kJrShort[4],  kJrShort[5],  kJrShort[6],  kJrShort[7],
                                       kJrShort[8],  kJrShort[9],  kJrShort[10], kJrShort[11],
                                       kJrShort[12], kJrShort[13], kJrShort[14], kJrShort[15]};
const EmExecutor em_op_jr_long[16] = {kJrLong[0],  kJrLong[1],  kJrLong[2],  kJrLong[3], kJrLong[4],  kJrLong[5],
                                      kJrLong[6],  kJrLong[7],  kJrLong[8],  kJrLong[9], kJrLong[10], kJrLong[11],
                                      kJrLong[12], kJrLong[13], kJrLong[14], kJrLong[15]};
const EmExecutor em_op_ja[16] = {kJa[0], kJa[1], kJa[2],  kJa[3],  kJa[4],  kJa[5],  kJa[6],  kJa[7],
                                 kJa[8], kJa[9], kJa[10], kJa[11], kJa[12], kJa[13], kJa[14], kJa[15]};

// ---- Delay loops ----

namespace {

// 2 cycles when it falls through, 3 when it branches.
void DecrementAndBranch(uint32_t disp, uint32_t rd) {
    // The decrement wraps, so a register holding 0 becomes 0xFFFFFFFF and branches.
    if (--Reg(rd) != 0) {
        emCharge(1);
        em_jump_to(emRelative(disp));
    }
}

} // namespace

// The displacement word is skipped first, so the target is measured from the next instruction.
void em_op_dsj(uint32_t disp, uint32_t rd) {
    emSkip(1);
    DecrementAndBranch(disp, rd);
}

// When Z is clear, Rd is left unchanged and execution falls through.
void em_op_dsjeq(uint32_t disp, uint32_t rd) {
    emSkip(1);
    if (em_z) DecrementAndBranch(disp, rd);
}

void em_op_dsjne(uint32_t disp, uint32_t rd) {
    emSkip(1);
    if (!em_z) DecrementAndBranch(disp, rd);
}

// Bits 5-9: offset in words; bit 10: backwards. A backward offset of 1 branches to the DSJS itself:
// the remaining passes are charged at once (64-bit, so even 2^32 - 1 passes cannot wrap the budget).
void em_op_dsjs(uint32_t word, uint32_t rd) {
    // Two cycles are charged up front, and a taken branch adds the remainder to reach kDsjsCycles.
    emCharge(kDsjsCycles - 1);
    const uint32_t count = --Reg(rd);
    if (count == 0) return;
    const uint32_t offset = (word >> 5) & 0x1F;
    const bool backwards = (word >> 10) & 1;
    // For example, with Rd = 5 the count after the decrement is 4. This charges 3 x 4 = 12 cycles
    // at once and leaves Rd at 0.
    if (backwards && offset == 1) {
        emCharge(kDsjsCycles * int64_t(count));
        Reg(rd) = 0;
        return;
    }
    // The target is 16 x offset from the next instruction, forwards or backwards.
    em_jump_to(em_get_pc() + (backwards ? 0u - (offset << 4) : (offset << 4)));
}

// ---- Jumps, calls, returns ----

void em_op_jump(uint32_t rs, uint32_t) {
    emCharge(1);
    // The low 4 bits are cleared so the target is word-aligned.
    em_jump_to(Reg(rs) & ~0xFu);
}

void em_op_call(uint32_t rs, uint32_t) {
    emCharge(1);
    const uint32_t ret = em_get_pc();
    em_jump_to(Reg(rs) & ~0xFu);
    // The push is made by hand so that the write goes through the bus stackWriteCall path.
    em_regs[kRegSP] -= 32;
    tms_bus.stackWriteCall(em_regs[kRegSP], ret);
}

void em_op_callr(uint32_t disp, uint32_t) {
    emSkip(1);
    emCharge(2);
    const uint32_t ret = em_get_pc();
    em_jump_to(ret + (disp << 4));
    emPush(ret);
}

void em_op_calla(uint32_t addr, uint32_t) {
    emSkip(2);
    emCharge(2);
    const uint32_t ret = em_get_pc();
    em_jump_to(addr);
    emPush(ret);
}

void em_op_rets(uint32_t extra, uint32_t) {
    emCharge(6);
    em_jump_to(emPop());
    // extra is added to SP after the return address has been popped.
    em_regs[kRegSP] += extra;
}

void em_op_reti(uint32_t, uint32_t) {
    emCharge(10);
    // The status is popped first and then the PC. The status is applied only after the jump.
    const uint32_t st = emPop();
    em_jump_to(emPop());
    tmsWriteStatus(st);
}

// Neither the TRAP number nor the cycle cost is adjusted here. Both are handled by
// tmsTakeInterrupt.
void em_op_trap(uint32_t n, uint32_t) { tmsTakeInterrupt(int(n)); }

void em_op_exgpc(uint32_t rd, uint32_t) {
    emCharge(1);
    const uint32_t ret = em_get_pc();
    // The next-instruction PC is read before the jump so that it can be stored into Rd.
    em_jump_to(Reg(rd));
    Reg(rd) = ret;
}

// Reads the address of the next instruction.
void em_op_getpc(uint32_t rd, uint32_t) { Reg(rd) = em_get_pc(); }
