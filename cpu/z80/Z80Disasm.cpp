// Disassembler for failure messages and traces. It names what this core executes: under DD/FD, H and L
// are IXh and IXl except next to an (IX+d) operand, DD CB on B..A names the plain operation, and
// opcodes without a form read "NOP*" (ED) or "prefix" (a dropped DD/FD).
#include <cstdio>
#include <string>

#include "Z80Core.h"

namespace {

// Indexed by the 3-bit register field. Entry 6 is the memory operand, which Reg replaces with
// (IX+d) text under a prefix.
const char *const kReg[8] = {"B", "C", "D", "E", "H", "L", "(HL)", "A"};
// kRP is the pair set of 16-bit loads and arithmetic, with SP last. kRP2 is the PUSH and POP set,
// with AF in place of SP.
const char *const kRP[4] = {"BC", "DE", "HL", "SP"};
const char *const kRP2[4] = {"BC", "DE", "HL", "AF"};
const char *const kCC[8] = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
const char *const kAlu[8] = {"ADD A,", "ADC A,", "SUB ", "SBC A,", "AND ", "XOR ", "OR ", "CP "};
const char *const kRot[8] = {"RLC", "RRC", "RL", "RR", "SLA", "SRA", "SLL", "SRL"};

// Reads bytes forward from the start address. pc is a uint16_t, so reading past FFFFh wraps to
// 0000h. length counts every byte taken, and z80Disassemble reports it as the instruction length.
struct Reader {
    const uint8_t *mem;
    uint16_t pc;
    int length = 0;
    uint8_t Byte() {
        ++length;
        return mem[pc++];
    }
    // lo is read into its own variable first, because the order of two Byte calls inside one
    // expression is not fixed.
    uint16_t Word() {
        uint8_t lo = Byte();
        return uint16_t(lo | Byte() << 8);
    }
};

// Zero-padded uppercase hex followed by h; Hex(0x38, 2) gives 38h.
std::string Hex(unsigned v, int digits) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return std::string(buf) + "h";
}

// "(nnnnh)"
std::string Indirect(unsigned address) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "(%04Xh)", address);
    return buf;
}

// The sign is printed apart from the magnitude. d = FBh (-5) gives (IX-05h). -128 is promoted to
// int before it is negated, so it gives (IX-80h).
std::string Disp(const char *idx, int8_t d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "(%s%c%02Xh)", idx, d < 0 ? '-' : '+', d < 0 ? -d : d);
    return buf;
}

// Register name for encoding r under prefix idx ("" plain, "IX", "IY"); mem is the (IX+d) text if any.
std::string Reg(int r, const char *idx, const std::string &mem) {
    // Under a prefix, 4 and 5 become IXh and IXl only when there is no (IX+d) operand. When mem is
    // non-empty, H and L keep their plain names.
    if (r == 6)
        return mem.empty() ? "(HL)" : mem;
    if (*idx && mem.empty() && (r == 4 || r == 5))
        return std::string(idx) + (r == 4 ? "h" : "l");
    return kReg[r];
}

// Reads DD CB d op in that order, with the displacement before the opcode. Column 6 gives the
// (IX+d) text and columns 4 and 5 give IXh and IXl. The other columns give the plain register.
std::string Cb(Reader &rd, const char *idx) {
    std::string mem;
    if (*idx)
        mem = Disp(idx, int8_t(rd.Byte()));
    const uint8_t op = rd.Byte();
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    std::string operand = (*idx && z != 6 && z != 4 && z != 5) ? kReg[z] : Reg(z, idx, z == 6 ? mem : "");
    if (x == 0)
        return std::string(kRot[y]) + " " + operand;
    static const char *const kOp[4] = {"", "BIT ", "RES ", "SET "};
    // kOp[0] is never used, because x = 0 has already returned above.
    return kOp[x] + std::to_string(y) + "," + operand;
}

// Under a prefix, rp(2) and r8 of 4 and 5 name the index register and its halves, as the index ED
// page decodes them. ED 70 and ED 71 fall through to NOP*.
std::string Ed(Reader &rd, const char *idx) {
    const uint8_t op = rd.Byte();
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
    auto rp = [&](int n) { return (n == 2 && *idx) ? std::string(idx) : std::string(kRP[n]); };
    auto r8 = [&](int n) { return Reg(n, idx, ""); };
    if (x == 1) {
        switch (z) {
        case 0:
            if (y != 6)
                return "IN " + r8(y) + ",(C)";
            break;
        case 1:
            if (y != 6)
                return "OUT (C)," + r8(y);
            break;
        case 2:
            // p chooses the source pair: ED 52 gives SBC HL,DE, and under DD it gives SBC IX,DE.
            return std::string(q ? "ADC " : "SBC ") + rp(2) + "," + rp(p);
        case 3: {
            std::string nn = Indirect(rd.Word());
            return q ? "LD " + rp(p) + "," + nn : "LD " + nn + "," + rp(p);
        }
        default:
            break;
        }
        switch (op) {
        case 0x44:
            return "NEG";
        case 0x45:
            return "RETN";
        case 0x4D:
            return "RETI";
        case 0x46:
            return "IM 0";
        case 0x56:
            return "IM 1";
        case 0x5E:
            return "IM 2";
        case 0x47:
            return "LD I,A";
        case 0x4F:
            return "LD R,A";
        case 0x57:
            return "LD A,I";
        case 0x5F:
            return "LD A,R";
        case 0x67:
            return "RRD";
        case 0x6F:
            return "RLD";
        default:
            break;
        }
    } else if (x == 2 && y >= 4 && z <= 3) {
        // y from 4 to 7 chooses increment or decrement, single or repeat: A0 LDI, A8 LDD, B0 LDIR,
        // B8 LDDR. Bytes in 80..BF outside this square fall through to NOP*.
        static const char *const kBlock[4][4] = {{"LDI", "CPI", "INI", "OUTI"},
                                                 {"LDD", "CPD", "IND", "OUTD"},
                                                 {"LDIR", "CPIR", "INIR", "OTIR"},
                                                 {"LDDR", "CPDR", "INDR", "OTDR"}};
        return kBlock[y - 4][z];
    }
    return "NOP*";
}

// Declared ahead because Main needs it to decide whether a DD or FD prefix is dropped.
bool HasIndexForm(uint8_t op);

// Decodes one instruction. idx is empty, or the index register name once a DD or FD prefix has
// been accepted. An accepted prefix recurses into Main with the new idx, so one decoder serves
// plain and index forms.
std::string Main(Reader &rd, const char *idx) {
    const uint8_t op = rd.Byte();
    if (op == 0xCB)
        return Cb(rd, idx);
    if (op == 0xED)
        return Ed(rd, idx);
    if (op == 0xDD || op == 0xFD) {
        const char *next = op == 0xDD ? "IX" : "IY";
        // The byte after the prefix is only peeked at, not consumed. When the prefix is dropped,
        // length is 1 and the next call disassembles that byte as its own instruction.
        const uint8_t following = rd.mem[rd.pc];
        if (HasIndexForm(following))
            return Main(rd, next);
        return "prefix"; // dropped: the next byte runs on its own
    }
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
    const std::string hl = *idx ? idx : "HL";
    auto rp = [&](int n) { return n == 2 ? hl : std::string(kRP[n]); };
    // Each call consumes the displacement byte. It has to run at most once per instruction, and
    // before any later operand byte is read.
    auto mem = [&]() { return *idx ? Disp(idx, int8_t(rd.Byte())) : std::string("(HL)"); };
    auto rel = [&]() {
        int8_t e = int8_t(rd.Byte());
        // rd.pc is already past the offset byte, so the target is the address after the
        // instruction plus e. Example: JR at 1000h with e = FEh gives 1000h.
        return Hex(uint16_t(rd.pc + e), 4);
    };
    switch (x) {
    case 0:
        switch (z) {
        case 0:
            switch (y) {
            case 0:
                return "NOP";
            case 1:
                return "EX AF,AF'";
            case 2:
                return "DJNZ " + rel();
            case 3:
                return "JR " + rel();
            default:
                return std::string("JR ") + kCC[y - 4] + "," + rel();
            }
        case 1:
            return q ? "ADD " + hl + "," + rp(p) : "LD " + rp(p) + "," + Hex(rd.Word(), 4);
        case 2: {
            static const char *const kInd[4] = {"(BC)", "(DE)", nullptr, nullptr};
            if (p < 2)
                return q ? std::string("LD A,") + kInd[p] : std::string("LD ") + kInd[p] + ",A";
            std::string nn = Indirect(rd.Word());
            if (p == 2)
                return q ? "LD " + hl + "," + nn : "LD " + nn + "," + hl;
            return q ? "LD A," + nn : "LD " + nn + ",A";
        }
        case 3:
            return (q ? "DEC " : "INC ") + rp(p);
        case 4:
            return "INC " + (y == 6 ? mem() : Reg(y, idx, ""));
        case 5:
            return "DEC " + (y == 6 ? mem() : Reg(y, idx, ""));
        case 6: {
            // dst is built first so that d is read before n, in the order DD 36 d n lays them out.
            // Inside one + expression the two reads would have no set order.
            std::string dst = y == 6 ? mem() : Reg(y, idx, "");
            return "LD " + dst + "," + Hex(rd.Byte(), 2);
        }
        default: {
            static const char *const kAcc[8] = {"RLCA", "RRCA", "RLA", "RRA", "DAA", "CPL", "SCF", "CCF"};
            return kAcc[y];
        }
        }
    case 1:
        if (op == 0x76)
            return "HALT";
        // Next to (IX+d) the register keeps its plain name, so kReg is used instead of Reg.
        if (z == 6)
            return "LD " + std::string(kReg[y]) + "," + mem();
        if (y == 6)
            return "LD " + mem() + "," + kReg[z];
        return "LD " + Reg(y, idx, "") + "," + Reg(z, idx, "");
    case 2:
        return kAlu[y] + (z == 6 ? mem() : Reg(z, idx, ""));
    default:
        switch (z) {
        case 0:
            return std::string("RET ") + kCC[y];
        case 1:
            if (!q)
                return "POP " + (p == 2 ? hl : std::string(kRP2[p]));
            return p == 0 ? "RET" : p == 1 ? "EXX" : p == 2 ? "JP (" + hl + ")" : "LD SP," + hl;
        case 2:
            return std::string("JP ") + kCC[y] + "," + Hex(rd.Word(), 4);
        case 3:
            switch (y) {
            case 0:
                return "JP " + Hex(rd.Word(), 4);
            case 2:
                return "OUT (" + Hex(rd.Byte(), 2) + "),A";
            case 3:
                return "IN A,(" + Hex(rd.Byte(), 2) + ")";
            case 4:
                return "EX (SP)," + hl;
            case 5:
                return "EX DE," + hl;
            case 6:
                return "DI";
            default:
                return "EI";
            }
        case 4:
            return std::string("CALL ") + kCC[y] + "," + Hex(rd.Word(), 4);
        case 5:
            return q ? "CALL " + Hex(rd.Word(), 4) : "PUSH " + (p == 2 ? hl : std::string(kRP2[p]));
        case 6:
            return kAlu[y] + Hex(rd.Byte(), 2);
        default:
            // op & 0x38 is the restart address; FF gives 38h.
            return "RST " + Hex(op & 0x38, 2);
        }
    }
}

// The opcodes that the DD and FD pages define (the rest drop the prefix).
bool HasIndexForm(uint8_t op) {
    static const uint8_t kForms[] = {0x09, 0x19, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x29,
                                     0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x34, 0x35, 0x36, 0x39,
                                     0xCB, 0xE1, 0xE3, 0xE5, 0xE9, 0xEB, 0xED, 0xF9};
    for (uint8_t f : kForms)
        if (f == op)
            return true;
    const int z = op & 7, y = (op >> 3) & 7;
    // Same rule as IndexPage: in 40..7F, any row or column 4, 5 or 6, except 76.
    if (op >= 0x40 && op < 0x80 && op != 0x76)
        return z == 6 || y == 6 || z == 4 || z == 5 || y == 4 || y == 5;
    if (op >= 0x80 && op < 0xC0)
        return z == 4 || z == 5 || z == 6;
    return false;
}

} // namespace

// mem is indexed with full 16-bit addresses, because the reader wraps within 0000h..FFFFh. When
// length is non-null it receives the bytes consumed, which is 1 for a dropped prefix.
std::string z80Disassemble(const uint8_t *mem, uint16_t address, int *length) {
    Reader rd{mem, address};
    std::string text = Main(rd, "");
    if (length)
        *length = rd.length;
    return text;
}
