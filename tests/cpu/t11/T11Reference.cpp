/*
 * Executes one T-11 instruction per Step call over flat memory. Step reads the opcode at R7 and
 * advances R7, then tries the build hooks, the double-operand families by top nibble, XOR, SOB,
 * branches, JSR, the single-operand table and the remaining fixed encodings, in that order.
 * Operands go through Fetch and Address, which both use Ea for memory modes, so each call applies
 * autoincrement, autodecrement and extension-word steps once. Flags are computed by Reference and
 * held in f, while psw keeps the other bits and is refreshed only by PackPsw. Plain stores pass
 * through MapW/MapB, but read-modify-write results go straight to SetW/SetB.
 */
#include "T11Reference.h"

namespace t11ref {

namespace {

// Widens a byte to a word by its bit 7, e.g. 0x80 becomes 0xFF80 and 0x7F stays 0x007F.
uint16_t Sext(uint32_t b) {
    return static_cast<uint16_t>((b & 0x80) ? (b | 0xFF00) : (b & 0xFF));
}

} // namespace

// Reads the word at R7 and steps past it. Because of this, a source's index or immediate word must
// be consumed before the destination's.
uint16_t T11Reference::Ext() {
    uint16_t x = W(pc());
    pc() = static_cast<uint16_t>(pc() + 2);
    return x;
}

// Effective address of a memory mode (1-7); the stack pointer steps by 2 even for bytes.
uint16_t T11Reference::Ea(unsigned spec, bool byte) {
    unsigned mode = spec >> 3, n = spec & 7;
    // Byte autoincrement and autodecrement move by 1 except on R6. Deferred modes 3 and 5 always
    // step 2, since they pass through a pointer word. Mode 0 is not handled here and yields 0.
    uint16_t step = (byte && n != 6) ? 1 : 2;
    uint16_t a = 0;
    switch (mode) {
    case 1:
        a = r[n];
        break;
    case 2:
        a = r[n];
        r[n] = static_cast<uint16_t>(r[n] + step);
        break;
    case 3:
        a = W(r[n]);
        r[n] = static_cast<uint16_t>(r[n] + 2);
        break;
    case 4:
        r[n] = static_cast<uint16_t>(r[n] - step);
        a = r[n];
        break;
    case 5:
        r[n] = static_cast<uint16_t>(r[n] - 2);
        a = W(r[n]);
        break;
    case 6: {
        uint16_t x = Ext();
        // R7 is read after Ext has advanced it, so PC-relative indexing counts from the word after
        // the index.
        a = static_cast<uint16_t>(r[n] + x);
        break;
    }
    case 7: {
        uint16_t x = Ext();
        a = W(static_cast<uint16_t>(r[n] + x));
        break;
    }
    }
    return a;
}

// Word reads return the full word. Byte reads of a register give the low byte except R6. The
// returned value may carry more than 8 bits, so callers mask it with w.Mask().
uint16_t T11Reference::Fetch(unsigned spec, bool byte) {
    unsigned mode = spec >> 3, n = spec & 7;
    if (mode == 0)
        return byte && n != 6 ? r[n] & 0xFF : r[n];
    if (n == 7 && mode == 2)
        return Ext(); // #n: the whole word, for bytes too
    uint16_t a = Ea(spec, byte);
    if (!byte)
        return W(a);
    if (n == 6 && (mode == 1 || mode == 2 || mode == 4))
        return W(a); // the stack pointer's own word
    return B(a);
}

// Mode 0 yields the register's value, and the immediate form yields the extension word itself.
uint16_t T11Reference::Address(unsigned spec, bool byte) {
    unsigned mode = spec >> 3, n = spec & 7;
    if (mode == 0)
        return r[n];
    if (n == 7 && mode == 2)
        return Ext();
    return Ea(spec, byte);
}

// Word stores are forced even, dropped at 0x4000 and above, and both logged and stored in
// 0x1400-0x1FFF.
void T11Reference::MapW(uint16_t a, uint16_t v) {
    a &= 0xFFFE;
    if (a >= 0x4000)
        return;
    if (a >= 0x1400 && a < 0x2000)
        io.push_back({a, v});
    SetW(a, v);
}

// No alignment is applied here. io records the value as passed, possibly a full word, while memory
// gets only its low byte.
void T11Reference::MapB(uint16_t a, uint16_t v) {
    if (a >= 0x4000)
        return;
    if (a >= 0x1400 && a < 0x2000)
        io.push_back({a, v});
    SetB(a, static_cast<uint8_t>(v));
}

// PSW bits 3..0 map to N, Z, V and C.
void T11Reference::LoadPsw(uint16_t w) {
    psw = w;
    f = {(w >> 3) & 1u, (w >> 2) & 1u, (w >> 1) & 1u, w & 1u};
}

// Keeps the upper twelve bits of psw and writes the current flags into the low four.
uint16_t T11Reference::PackPsw() {
    psw = static_cast<uint16_t>((psw & 0xFFF0) | f.n << 3 | f.z << 2 | f.v << 1 | f.c);
    return psw;
}

// cond is (op>>8)&0x87, combining bit 15 with bits 10-8. For example, 0x0300 gives 0x03, taken on
// Z, and 0x8700 falls to the default, taken on C.
bool T11Reference::Branch(unsigned cond) const {
    bool n = f.n, z = f.z, v = f.v, c = f.c;
    switch (cond) {
    case 0x01:
        return true;
    case 0x02:
        return !z;
    case 0x03:
        return z;
    case 0x04:
        return n == v;
    case 0x05:
        return n != v;
    case 0x06:
        return !z && n == v;
    case 0x07:
        return z || n != v;
    case 0x80:
        return !n;
    case 0x81:
        return n;
    case 0x82:
        return !c && !z;
    case 0x83:
        return c || z;
    case 0x84:
        return !v;
    case 0x85:
        return v;
    case 0x86:
        return !c;
    default:
        return c;
    }
}

void T11Reference::Step() {
    uint16_t op = W(pc());
    pc() = static_cast<uint16_t>(pc() + 2);
    // src and dst are six-bit mode/register fields; rf is the register of the source field, used
    // by XOR, SOB and JSR.
    unsigned src = (op >> 6) & 63, dst = op & 63, dn = op & 7, rf = (op >> 6) & 7;
    bool byte = op & 0x8000;
    Width w{byte ? 8 : 16};

    // Two operands read-modify-write or register, with the ALU model.
    auto modify = [&](Op o, uint32_t s) {
        if ((dst >> 3) == 0) {
            RefOut out = Reference(o, w, s & w.Mask(), r[dn] & w.Mask(), f);
            SetFlags(out);
            r[dn] = byte ? static_cast<uint16_t>((r[dn] & 0xFF00) | out.result)
                         : static_cast<uint16_t>(out.result);
            return;
        }
        uint16_t a = Address(dst, byte);
        if (!byte)
            a &= 0xFFFE;
        RefOut out = Reference(o, w, s & w.Mask(), byte ? B(a) : W(a), f);
        SetFlags(out);
        if (byte)
            SetB(a, static_cast<uint8_t>(out.result));
        else
            SetW(a, static_cast<uint16_t>(out.result));
    };

    // With this hook on, the opcode is not executed. R7 moves back 10 from its advanced value, and
    // budget drops to 1 when the advanced R7 equals idleBranchPc.
    if (build.idleBranchPc && op == 0x01FB) {
        if (pc() == build.idleBranchPc)
            budget = 1;
        pc() = static_cast<uint16_t>(pc() - 10);
        return;
    }
    // Only R3 is adjusted here; the subtraction itself still runs through the normal path below.
    if (build.subPatchPc && op == 0xE5C3 && pc() == build.subPatchPc && r[3] < 2)
        r[3] = 2;                  // then the subtraction below
    if ((op & 0xFFF8) == 0xD7C0) { // BISB @#a, Rn: the sound board's reply at 0x1C00
        // A read of 0x1C00 counts a reply and first stores reply there, so B(a) returns it. Any
        // other address just ORs its current byte into Rn's low byte.
        uint16_t a = Ext();
        if (a == 0x1C00) {
            ++replies;
            SetB(a, reply);
        }
        RefOut out = Reference(Op::Bis, Width{8}, B(a), r[dn] & 0xFF, f);
        SetFlags(out);
        r[dn] = static_cast<uint16_t>((r[dn] & 0xFF00) | out.result);
        return;
    }
    unsigned top = op >> 12;
    switch (top) {
    case 0x1:
    case 0x9: { // MOV, MOVB
        uint16_t s = Fetch(src, byte);
        SetFlags(Reference(Op::Mov, w, s & w.Mask(), 0, f));
        // MOVB to a register sign-extends the byte into all 16 bits; to memory, it stores through
        // the map.
        if ((dst >> 3) == 0)
            r[dn] = byte ? Sext(s) : s;
        else if (byte)
            MapB(Address(dst, true), s);
        else
            MapW(Address(dst, false), s);
        return;
    }
    case 0x2:
    case 0xA:
    case 0x3:
    case 0xB: { // CMP, BIT
        uint16_t s = Fetch(src, byte);
        uint16_t d = Fetch(dst, byte);
        // top&7 equal to 2 selects CMP for both 0x2 and 0xA; otherwise BIT. The source is fetched
        // first so extension words are consumed in instruction order.
        SetFlags(Reference((top & 7) == 2 ? Op::Cmp : Op::Bit, w, s & w.Mask(), d & w.Mask(), f));
        return;
    }
    case 0x4:
    case 0xC:
        modify(Op::Bic, Fetch(src, byte));
        return;
    case 0x5:
    case 0xD:
        modify(Op::Bis, Fetch(src, byte));
        return;
    case 0x6:
        // Opcode 0xE has bit 15 set, so width and byte are reset to make modify write a full word.
        w = Width{16}, byte = false;
        modify(Op::Add, Fetch(src, false));
        return;
    case 0xE:
        w = Width{16}, byte = false;
        modify(Op::Sub, Fetch(src, false));
        return;
    case 0xF:
        return;
    default:
        break;
    }
    if ((op & 0xFE00) == 0x7800) {
        uint16_t s = r[rf];
        modify(Op::Xor, s);
        return;
    }
    if ((op & 0xFE00) == 0x7E00) { // SOB
        r[rf] = static_cast<uint16_t>(r[rf] - 1);
        if (r[rf] != 0)
            pc() = static_cast<uint16_t>(pc() - 2 * (op & 63));
        return;
    }
    if ((op & 0x7800) == 0 && (op & 0x8700) != 0) { // branches 0x01xx-0x07xx and 0x80xx-0x87xx
        unsigned cond = (op >> 8) & 0x87;
        if (Branch(cond))
            pc() = static_cast<uint16_t>(pc() + 2 * static_cast<int8_t>(op & 0xFF));
        // Checked whether or not the branch was taken, against R7 after it.
        if (cond == 0x06 && build.idleBgtPc && pc() == build.idleBgtPc)
            budget = 1;
        return;
    }
    if ((op & 0xFE00) == 0x0800) { // JSR
        // The target is resolved before the push, so any extension word is consumed first. The
        // linkage register is pushed, then it takes the return address.
        uint16_t a = Address(dst, false) & 0xFFFE;
        r[6] = static_cast<uint16_t>(r[6] - 2);
        SetW(r[6], r[rf]);
        r[rf] = pc();
        pc() = a;
        return;
    }
    // Indexed by fam-0x28, e.g. 0x0A00 gives fam 0x28 (Clr) and 0x0CC0 gives 0x33 (Asl). Masking
    // fam to 0x1FF drops bit 15, so byte forms share the table.
    static const Op kSingle[12] = {Op::Clr, Op::Com, Op::Inc, Op::Dec, Op::Neg, Op::Adc,
                                   Op::Sbc, Op::Tst, Op::Ror, Op::Rol, Op::Asr, Op::Asl};
    unsigned fam = (op >> 6) & 0x1FF;
    if ((op & 0x7000) == 0 && (fam & 0x1FF) >= 0x28 && (fam & 0x1FF) < 0x34) {
        Op o = kSingle[fam - 0x28];
        if (o == Op::Tst) {
            // Only flags change, but the fetch still applies any addressing side effects.
            SetFlags(Reference(o, w, 0, Fetch(dst, byte) & w.Mask(), f));
            return;
        }
        // CLR never reads its destination, and memory stores pass through the map.
        if (o == Op::Clr) {
            SetFlags(Reference(o, w, 0, 0, f));
            if ((dst >> 3) == 0)
                r[dn] = byte ? static_cast<uint16_t>(r[dn] & 0xFF00) : 0;
            else if (byte)
                MapB(Address(dst, true), 0);
            else
                MapW(Address(dst, false), 0);
            return;
        }
        modify(o, 0);
        return;
    }
    switch (op & 0xFFC0) {
    case 0x00C0: // SWAB
        w = Width{16}, byte = false;
        modify(Op::Swab, 0);
        return;
    case 0x0DC0: { // SXT
        // SXT depends only on the current N, so the destination is never read.
        RefOut out = Reference(Op::Sxt, Width{16}, 0, 0, f);
        SetFlags(out);
        if ((dst >> 3) == 0)
            r[dn] = static_cast<uint16_t>(out.result);
        else
            MapW(Address(dst, false), static_cast<uint16_t>(out.result));
        return;
    }
    case 0x8DC0: { // MFPS
        // PackPsw refreshes psw first. N comes from bit 7 of the low byte, V is cleared and C
        // kept; a register destination gets the byte sign-extended.
        uint16_t low = PackPsw() & 0xFF;
        f = {static_cast<uint32_t>(low >> 7), low == 0, 0, f.c};
        if ((dst >> 3) == 0)
            r[dn] = Sext(low);
        else
            MapB(Address(dst, true), Sext(low));
        return;
    }
    case 0x8D00: // MTPS; nothing is pending in these tests
        // A whole word is fetched and replaces psw, upper bits included.
        LoadPsw(Fetch(dst, false));
        return;
    case 0x0040: // JMP; a register destination does nothing
        if ((dst >> 3) != 0)
            pc() = Address(dst, false) & 0xFFFE;
        return;
    default:
        break;
    }
    if ((op & 0xFFF8) == 0x0080) { // RTS
        // The register's value becomes PC and the register is popped from the stack. With R7 as
        // the register, the popped word lands in PC.
        pc() = r[dn];
        uint16_t v = W(r[6]);
        r[6] = static_cast<uint16_t>(r[6] + 2);
        r[dn] = v;
        return;
    }
    if (op == 0x0002) { // RTI
        // PC is popped first, then PSW, and f is reloaded from the new PSW.
        uint16_t newPc = W(r[6]);
        uint16_t newPsw = W(static_cast<uint16_t>(r[6] + 2));
        r[6] = static_cast<uint16_t>(r[6] + 4);
        pc() = newPc;
        LoadPsw(newPsw);
        return;
    }
    if ((op & 0xFFE0) == 0x00A0) { // CLx / SEx; NOP is CLx with no bits
        // Bit 4 chooses set or clear, and bits 0-3 pick C, V, Z and N, e.g. 0x00B1 sets C.
        uint32_t set = (op & 0x10) ? 1 : 0;
        if (op & 1)
            f.c = set;
        if (op & 2)
            f.v = set;
        if (op & 4)
            f.z = set;
        if (op & 8)
            f.n = set;
        return;
    }
    // Everything else (HALT, WAIT, BPT, IOT, RESET, RTT, EMT, TRAP, unregistered words) does nothing.
}

} // namespace t11ref
