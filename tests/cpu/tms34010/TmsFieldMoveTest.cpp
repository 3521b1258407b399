// Field and byte moves for every field size and sign-extension setting, against a naive bit-array
// model of memory: the bits moved, the bits left alone, the pointer steps and the flags.
#include "TmsHarness.h"

#include <functional>
#include <vector>

using namespace tms;

namespace {

// All addresses here are bit addresses counted from the start of harness RAM.
constexpr uint32_t kBase = TmsHarness::kRam;
// The farthest access is 0x900 + 2 * 29 + 21 + 32 = 2415 bits in, so every form stays inside these
// 4096 bits.
constexpr uint32_t kBits = 4096;
// 0x3A5 is 5 bits past a byte boundary and 0x6C3 is 3 past, so the absolute forms run off byte
// alignment.
constexpr uint32_t kAbsSource = kBase + 0x3A5;
constexpr uint32_t kAbsDest = kBase + 0x6C3;
// Neither displacement is a multiple of 8, and the source one is negative, so displacement forms
// also leave byte alignment and use a sign-extended offset.
constexpr int16_t kDispS = -13, kDispD = 21;

// Memory as one bool per bit, LSB first.
struct BitModel {
    std::vector<bool> bits = std::vector<bool>(kBits);
    uint32_t Read(uint32_t addr, uint32_t size) const {
        uint32_t v = 0;
        // Bit i of the result comes from bit addr + i, so fields are LSB-first at rising
        // addresses; addr must lie between kBase and kBase + kBits - size.
        for (uint32_t i = 0; i < size; ++i) v |= uint32_t(bits[addr - kBase + i]) << i;
        return v;
    }
    void Write(uint32_t addr, uint32_t size, uint32_t v) {
        // Exactly size bits change and the neighbouring bits keep their values, which is what the
        // memory comparison in CheckForms checks.
        for (uint32_t i = 0; i < size; ++i) bits[addr - kBase + i] = (v >> i) & 1;
    }
};

struct Regs {
    uint32_t a1, a2, a3; // source pointer, destination pointer, register operand
};

struct Field {
    uint32_t size;
    bool signExtend;
    uint32_t Extend(uint32_t v) const {
        // Below 32 bits, a set top field bit fills every higher bit: size 5 and 0x13 give
        // 0xFFFFFFF3. Size 32 is left alone, which also avoids the undefined shift 1u << 32. Size
        // must be at least 1.
        if (signExtend && size < 32 && ((v >> (size - 1)) & 1)) v |= ~((1u << size) - 1);
        return v;
    }
};

struct Form {
    const char* text;
    // f selects field 0 or field 1 in the emitted instruction.
    std::function<void(TmsAssembler&, int f)> emit;
    // Applies the move to the model; returns whether it loads a register (then A3 holds the value).
    std::function<bool(BitModel&, Regs&, const Field&)> model;
    // The cycle count the single Step must return.
    int64_t cycles;
};

std::vector<Form> FieldForms() {
    return {
        {"MOVE Rs,*Rd", [](TmsAssembler& a, int f) { a.MoveRsInd(A3, A2, f); },
         [](BitModel& m, Regs& r, const Field& fd) { m.Write(r.a2, fd.size, r.a3); return false; }, 1},
        {"MOVE Rs,-*Rd", [](TmsAssembler& a, int f) { a.MoveRsPredec(A3, A2, f); },
         [](BitModel& m, Regs& r, const Field& fd) { r.a2 -= fd.size; m.Write(r.a2, fd.size, r.a3); return false; }, 1},
        {"MOVE Rs,*Rd+", [](TmsAssembler& a, int f) { a.MoveRsPostinc(A3, A2, f); },
         [](BitModel& m, Regs& r, const Field& fd) { m.Write(r.a2, fd.size, r.a3); r.a2 += fd.size; return false; }, 1},
        {"MOVE *Rs,Rd", [](TmsAssembler& a, int f) { a.MoveIndRd(A1, A3, f); },
         [](BitModel& m, Regs& r, const Field& fd) { r.a3 = fd.Extend(m.Read(r.a1, fd.size)); return true; }, 1},
        {"MOVE -*Rs,Rd", [](TmsAssembler& a, int f) { a.MovePredecRd(A1, A3, f); },
         [](BitModel& m, Regs& r, const Field& fd) { r.a1 -= fd.size; r.a3 = fd.Extend(m.Read(r.a1, fd.size)); return true; }, 1},
        {"MOVE *Rs+,Rd", [](TmsAssembler& a, int f) { a.MovePostincRd(A1, A3, f); },
         [](BitModel& m, Regs& r, const Field& fd) { r.a3 = fd.Extend(m.Read(r.a1, fd.size)); r.a1 += fd.size; return true; }, 1},
        {"MOVE *Rs,*Rd", [](TmsAssembler& a, int f) { a.MoveIndInd(A1, A2, f); },
         [](BitModel& m, Regs& r, const Field& fd) { m.Write(r.a2, fd.size, m.Read(r.a1, fd.size)); return false; }, 1},
        {"MOVE -*Rs,-*Rd", [](TmsAssembler& a, int f) { a.MovePredecPredec(A1, A2, f); },
         [](BitModel& m, Regs& r, const Field& fd) {
             // Both pointers drop by the field size before the access, so each field moved is the
             // one just below its pointer.
             r.a1 -= fd.size;
             r.a2 -= fd.size;
             m.Write(r.a2, fd.size, m.Read(r.a1, fd.size));
             return false;
         }, 1},
        {"MOVE *Rs+,*Rd+", [](TmsAssembler& a, int f) { a.MovePostincPostinc(A1, A2, f); },
         [](BitModel& m, Regs& r, const Field& fd) {
             // The move uses the old pointers; only then do both advance by the field size.
             m.Write(r.a2, fd.size, m.Read(r.a1, fd.size));
             r.a1 += fd.size;
             r.a2 += fd.size;
             return false;
         }, 1},
        {"MOVE Rs,*Rd(d)", [](TmsAssembler& a, int f) { a.MoveRsDisp(A3, A2, kDispD, f); },
         [](BitModel& m, Regs& r, const Field& fd) { m.Write(r.a2 + kDispD, fd.size, r.a3); return false; }, 2},
        {"MOVE *Rs(d),Rd", [](TmsAssembler& a, int f) { a.MoveDispRd(A1, kDispS, A3, f); },
         [](BitModel& m, Regs& r, const Field& fd) { r.a3 = fd.Extend(m.Read(r.a1 + kDispS, fd.size)); return true; }, 2},
        {"MOVE *Rs(d),*Rd+", [](TmsAssembler& a, int f) { a.MoveDispPostinc(A1, kDispS, A2, f); },
         [](BitModel& m, Regs& r, const Field& fd) {
             // Only the destination pointer advances; the displacement leaves A1 as it was.
             m.Write(r.a2, fd.size, m.Read(r.a1 + kDispS, fd.size));
             r.a2 += fd.size;
             return false;
         }, 2},
        {"MOVE *Rs(d),*Rd(d)", [](TmsAssembler& a, int f) { a.MoveDispDisp(A1, kDispS, A2, kDispD, f); },
         [](BitModel& m, Regs& r, const Field& fd) {
             // Neither register changes; only memory does.
             m.Write(r.a2 + kDispD, fd.size, m.Read(r.a1 + kDispS, fd.size));
             return false;
         }, 3},
        {"MOVE @A,Rd", [](TmsAssembler& a, int f) { a.MoveAbsRd(kAbsSource, A3, f); },
         [](BitModel& m, Regs& r, const Field& fd) { r.a3 = fd.Extend(m.Read(kAbsSource, fd.size)); return true; }, 3},
        {"MOVE Rs,@A", [](TmsAssembler& a, int f) { a.MoveRsAbs(A3, kAbsDest, f); },
         [](BitModel& m, Regs& r, const Field& fd) { m.Write(kAbsDest, fd.size, r.a3); return false; }, 3},
        {"MOVE @A,*Rd+", [](TmsAssembler& a, int f) { a.MoveAbsPostinc(kAbsSource, A2, f); },
         [](BitModel& m, Regs& r, const Field& fd) {
             m.Write(r.a2, fd.size, m.Read(kAbsSource, fd.size));
             r.a2 += fd.size;
             return false;
         }, 3},
        {"MOVE @A,@A", [](TmsAssembler& a, int f) { a.MoveAbsAbs(kAbsSource, kAbsDest, f); },
         [](BitModel& m, Regs&, const Field& fd) { m.Write(kAbsDest, fd.size, m.Read(kAbsSource, fd.size)); return false; }, 5},
    };
}

// Byte moves: 8 bits at any bit offset, loads sign-extended.
std::vector<Form> ByteForms() {
    // Whatever Field the caller passes, the byte models move 8 bits and sign-extend loads.
    const Field byte{8, true};
    auto read = [byte](BitModel& m, uint32_t addr) { return byte.Extend(m.Read(addr, 8)); };
    return {
        {"MOVB Rs,*Rd", [](TmsAssembler& a, int) { a.MovbRsInd(A3, A2); },
         [](BitModel& m, Regs& r, const Field&) { m.Write(r.a2, 8, r.a3); return false; }, 1},
        {"MOVB *Rs,Rd", [](TmsAssembler& a, int) { a.MovbIndRd(A1, A3); },
         [read](BitModel& m, Regs& r, const Field&) { r.a3 = read(m, r.a1); return true; }, 1},
        {"MOVB *Rs,*Rd", [](TmsAssembler& a, int) { a.MovbIndInd(A1, A2); },
         [](BitModel& m, Regs& r, const Field&) { m.Write(r.a2, 8, m.Read(r.a1, 8)); return false; }, 1},
        {"MOVB Rs,*Rd(d)", [](TmsAssembler& a, int) { a.MovbRsDisp(A3, A2, kDispD); },
         [](BitModel& m, Regs& r, const Field&) { m.Write(r.a2 + kDispD, 8, r.a3); return false; }, 2},
        {"MOVB *Rs(d),Rd", [](TmsAssembler& a, int) { a.MovbDispRd(A1, kDispS, A3); },
         [read](BitModel& m, Regs& r, const Field&) { r.a3 = read(m, r.a1 + kDispS); return true; }, 2},
        {"MOVB *Rs(d),*Rd(d)", [](TmsAssembler& a, int) { a.MovbDispDisp(A1, kDispS, A2, kDispD); },
         [](BitModel& m, Regs& r, const Field&) { m.Write(r.a2 + kDispD, 8, m.Read(r.a1 + kDispS, 8)); return false; }, 3},
        {"MOVB @A,Rd", [](TmsAssembler& a, int) { a.MovbAbsRd(kAbsSource, A3); },
         [read](BitModel& m, Regs& r, const Field&) { r.a3 = read(m, kAbsSource); return true; }, 3},
        {"MOVB Rs,@A", [](TmsAssembler& a, int) { a.MovbRsAbs(A3, kAbsDest); },
         [](BitModel& m, Regs& r, const Field&) { m.Write(kAbsDest, 8, r.a3); return false; }, 3},
        {"MOVB @A,@A", [](TmsAssembler& a, int) { a.MovbAbsAbs(kAbsSource, kAbsDest); },
         [](BitModel& m, Regs&, const Field&) { m.Write(kAbsDest, 8, m.Read(kAbsSource, 8)); return false; }, 5},
    };
}

uint32_t NextRandom(uint32_t& state) {
    // A 32-bit linear congruential step that wraps around; the fixed seed in CheckForms gives
    // every run the same memory and register values.
    state = state * 1664525u + 1013904223u;
    return state;
}

// Runs every form at a few bit offsets and checks memory, registers, flags and cycles against the model.
void CheckForms(const std::vector<Form>& forms, const std::vector<Field>& fields, bool byteForms) {
    // One harness holds every form: all are assembled before Load, then each is run alone by
    // jumping to its recorded address.
    TmsHarness h;
    std::vector<uint32_t> at;
    for (const Form& f : forms)
        for (int fld = 0; fld < (byteForms ? 1 : 2); ++fld) {
            // at[i * 2 + F] for field forms, F = 0 then 1, and at[i] for byte forms, matching the
            // index passed to em_jump_to.
            at.push_back(h.a.Here());
            f.emit(h.a, fld);
        }
    h.Load();
    uint32_t seed = 12345;
    for (const Field& field : fields)
        for (int fld = 0; fld < (byteForms ? 1 : 2); ++fld)
            for (uint32_t offset : {0u, 3u, 13u, 29u}) {
                // Sets the size and sign-extend bits of the selected field: & 31 turns size 32
                // into 0 and the extension flag goes to bit 5, so 32 sign-extended is written as
                // 0x20.
                if (!byteForms) (fld ? tmsSetFieldSize1 : tmsSetFieldSize0)((field.size & 31) | (field.signExtend << 5));
                for (size_t i = 0; i < forms.size(); ++i) {
                    BitModel model;
                    // Fresh random memory for each run, written the same into the model and the
                    // machine.
                    for (uint32_t b = 0; b < kBits; b += 32) {
                        const uint32_t v = NextRandom(seed);
                        model.Write(kBase + b, 32, v);
                        h.m.Write(kBase + b, 32, v);
                    }
                    // The destination offset is twice the source's so the two fields sit at
                    // different alignments; A3 gets a random value.
                    Regs regs{kBase + 0x400 + offset, kBase + 0x900 + 2 * offset, NextRandom(seed)};
                    h.R(A1) = regs.a1;
                    h.R(A2) = regs.a2;
                    h.R(A3) = regs.a3;
                    // All four flags start set, so a store, which leaves them alone, must still
                    // read "NCZV".
                    em_n = em_c = em_z = em_v = 1;
                    em_jump_to(at[i * (byteForms ? 1 : 2) + size_t(fld)]);
                    const std::string where = h.Here() + " size " + std::to_string(field.size) +
                                              (field.signExtend ? " sign-extended" : "") + " offset " +
                                              std::to_string(offset);
                    // Step runs one instruction and returns its cycles; the model runs after it
                    // because it updates regs in place.
                    const int64_t cycles = h.m.Step();
                    const bool loads = forms[i].model(model, regs, field);
                    EXPECT_EQ(h.R(A1), regs.a1) << where;
                    EXPECT_EQ(h.R(A2), regs.a2) << where;
                    EXPECT_EQ(h.R(A3), regs.a3) << where;
                    // After a load, N is bit 31 of the loaded value, C keeps its starting 1, Z
                    // tells whether the value is zero and V is cleared, in NCZV order.
                    EXPECT_EQ(h.Flags(), loads ? FlagText(regs.a3 >> 31, true, regs.a3 == 0, false) : "NCZV") << where;
                    EXPECT_EQ(cycles, forms[i].cycles) << where;
                    int wrong = 0;
                    // Memory is compared 32 bits at a time over the whole model, with at most
                    // three reports per run.
                    for (uint32_t b = 0; b < kBits && wrong < 3; b += 32)
                        if (h.m.Read(kBase + b, 32) != model.Read(kBase + b, 32)) {
                            ++wrong;
                            ADD_FAILURE() << where << ": memory differs at bit " << b;
                        }
                }
            }
}

// 32 sizes, each plain and sign-extended, give 64 fields; with 2 field selects, 4 offsets and 17
// forms that makes 8704 single steps.
TEST(TmsFieldMove, EveryFormSizeAndExtension) {
    std::vector<Field> fields;
    for (uint32_t size = 1; size <= 32; ++size) {
        fields.push_back({size, false});
        fields.push_back({size, true});
    }
    CheckForms(FieldForms(), fields, false);
}

// One field entry and one pass: the byte forms never set a field size.
TEST(TmsFieldMove, ByteForms) { CheckForms(ByteForms(), {Field{8, true}}, true); }

// Memory-to-memory and store forms through a field that crosses a 64 KB page boundary reach the next
// page through the page table, never the bytes after the host page.
TEST(TmsFieldMove, FieldAcrossAPageEnd) {
    TmsHarness h;
    h.a.MoveRsInd(A3, A2, 1);
    h.a.MoveIndRd(A2, A4, 1);
    h.Load();
    const uint32_t pageEnd = kBase + 0x80000; // bit address of the second RAM page
    // 13 bits below the page end, field 1 is expected to move all 32 bits: 13 into the first page
    // and 19 into the next.
    h.R(A2) = pageEnd - 13;
    h.R(A3) = 0xDEADBEEF;
    // The first Step stores A3 through A2; the second loads the same field back into A4.
    h.m.Step();
    h.m.Step();
    EXPECT_EQ(h.R(A4), 0xDEADBEEFu);
    EXPECT_EQ(h.m.Read(pageEnd - 13, 13), 0xDEADBEEFu & 0x1FFF);
    EXPECT_EQ(h.m.Read(pageEnd, 19), 0xDEADBEEFu >> 13);
    // A direct 32-bit transfer at the last bytes of a page splits across the pages too.
    tmsDirectWrite32(pageEnd - 16, 0x11223344);
    EXPECT_EQ(tmsDirectRead32(pageEnd - 16), 0x11223344u);
    EXPECT_EQ(h.m.Read(pageEnd, 16), 0x1122u);
}

} // namespace
