/*
 * Turns the 68000 instruction at one address into assembler text, reading every word through a
 * function the caller supplies. Disassemble68k reads the opcode word and hands it to Decode, which
 * splits on the top four bits and pulls any extension words through a Reader that starts just past
 * the opcode and counts each word it takes. Ea formats one operand and may take words of its own,
 * so operands must be formatted in the order their words follow the opcode. Words that fit no
 * recognised form come back as a dc.w line.
 */
#include "M68kDisasm.h"

#include <cstdio>

namespace {

// pc is the address of the next extension word. words starts at 1 for the opcode word, so once
// decoding ends it is the instruction length in words. read is held by reference, so the function
// must outlive the Reader.
struct Reader {
    uint32_t pc;
    const Disasm68ReadWord& read;
    int words = 1;
    uint32_t Next() {
        // Masked to 16 bits so a reader that returns a wider value still gives one word.
        const uint32_t w = read(pc) & 0xFFFF;
        pc += 2;
        ++words;
        return w;
    }
};

std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "$%X", v);
    return b;
}

// Negative values are written as a minus sign before the magnitude, e.g. -6 gives "-$6". Widening
// to 64 bits before negating keeps INT32_MIN from overflowing.
std::string SignedHex(int32_t v) {
    return v < 0 ? "-" + Hex(static_cast<uint32_t>(-static_cast<int64_t>(v))) : Hex(static_cast<uint32_t>(v));
}

// Indexed by the two-bit size field; field 3 is no operand size, hence ".?".
const char* const kSize[4] = {".b", ".w", ".l", ".?"};
const char* const kCond[16] = {"t", "f", "hi", "ls", "cc", "cs", "ne", "eq", "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"};

// Brief extension word: bit 15 chooses a or d, bits 14-12 give the register, bit 11 gives long or
// word. For example, 0x1800 gives "d1.l".
std::string Index(uint32_t ext) {
    std::string s = (ext & 0x8000) ? "a" : "d";
    s += std::to_string((ext >> 12) & 7);
    s += (ext & 0x0800) ? ".l" : ".w";
    return s;
}

// Mode 7 takes its sub-mode from reg. size only matters for the immediate form, where it decides
// how many words are read.
std::string Ea(Reader& r, uint32_t mode, uint32_t reg, int size) {
    const std::string rn = std::to_string(reg);
    switch (mode) {
    case 0: return "d" + rn;
    case 1: return "a" + rn;
    case 2: return "(a" + rn + ")";
    case 3: return "(a" + rn + ")+";
    case 4: return "-(a" + rn + ")";
    case 5: return SignedHex(static_cast<int16_t>(r.Next())) + "(a" + rn + ")";
    case 6: {
        const uint32_t ext = r.Next();
        // The low byte of the brief word is a signed 8-bit displacement. For example, ext 0x10FE
        // with reg 0 gives "-$2(a0,d1.w)".
        return SignedHex(static_cast<int8_t>(ext)) + "(a" + rn + "," + Index(ext) + ")";
    }
    default:
        switch (reg) {
        case 0: return Hex(r.Next()) + ".w";
        case 1: {
            // The high word is read into its own variable first, because the operands of + are not
            // sequenced and the two reads must happen in order.
            const uint32_t hi = r.Next();
            return Hex((hi << 16) | r.Next()) + ".l";
        }
        // The pc-relative forms show the raw displacement, not the resolved target.
        case 2: return SignedHex(static_cast<int16_t>(r.Next())) + "(pc)";
        case 3: {
            const uint32_t ext = r.Next();
            return SignedHex(static_cast<int8_t>(ext)) + "(pc," + Index(ext) + ")";
        }
        case 4: {
            // A long immediate takes two words, high word first. Byte and word immediates take one
            // word, and only the low byte is shown for a byte.
            if (size == 4) {
                const uint32_t hi = r.Next();
                return "#" + Hex((hi << 16) | r.Next());
            }
            return "#" + Hex(r.Next() & (size == 1 ? 0xFF : 0xFFFF));
        }
        default: return "?";
        }
    }
}

// Size field 0 gives 1, field 1 gives 2, and any other field, 3 included, gives 4.
int SizeBytes(uint32_t field) { return field == 0 ? 1 : (field == 1 ? 2 : 4); }

// Bit i of the mask stands for d0-d7 and then a0-a7. When reversed, register i is read from bit
// 15-i, the order the predecrement form uses. For example, 0x0003 gives d0/d1 normally and a6/a7
// reversed. An empty mask gives "0".
std::string RegList(uint32_t list, bool reversed) {
    std::string s;
    for (int i = 0; i < 16; ++i) {
        const int bit = reversed ? 15 - i : i;
        if (list & (1u << bit)) {
            if (!s.empty()) s += "/";
            s += (i < 8 ? "d" : "a") + std::to_string(i & 7);
        }
    }
    return s.empty() ? "0" : s;
}

std::string Decode(Reader& r, uint32_t op) {
    const uint32_t mode = (op >> 3) & 7, reg = op & 7, rx = (op >> 9) & 7, sizeField = (op >> 6) & 3;
    const std::string dx = "d" + std::to_string(rx), ax = "a" + std::to_string(rx);
    switch (op >> 12) {
    case 0x0: {
        // MOVEP is tested first because it also has bit 8 set and would otherwise be read as a
        // dynamic bit operation. Bit 7 set means register to memory.
        if ((op & 0xF138) == 0x0108) {
            const std::string sz = (op & 0x40) ? ".l" : ".w";
            const std::string mem = SignedHex(static_cast<int16_t>(r.Next())) + "(a" + std::to_string(reg) + ")";
            return (op & 0x80) ? "movep" + sz + " " + dx + "," + mem : "movep" + sz + " " + mem + "," + dx;
        }
        static const char* const bitOps[4] = {"btst", "bchg", "bclr", "bset"};
        // Dynamic bit number in dx. The operation comes from the size-field bits 7-6.
        if (op & 0x100) return std::string(bitOps[sizeField]) + " " + dx + "," + Ea(r, mode, reg, 1);
        // Immediate bit number: only its low byte is shown.
        if ((op & 0x0F00) == 0x0800) {
            const std::string n = "#" + Hex(r.Next() & 0xFF);
            return std::string(bitOps[sizeField]) + " " + n + "," + Ea(r, mode, reg, 1);
        }
        // Indexed by bits 11-9. Index 4 is the immediate-bit group, which is already handled
        // above.
        static const char* const immOps[8] = {"ori", "andi", "subi", "addi", "?", "eori", "cmpi", "moves"};
        const char* name = immOps[(op >> 9) & 7];
        // A low byte of 0x3C or 0x7C is the immediate-to-CCR or immediate-to-SR form, which has no
        // ordinary operand.
        if ((op & 0xFF) == 0x3C) return std::string(name) + " #" + Hex(r.Next() & 0xFF) + ",ccr";
        if ((op & 0xFF) == 0x7C) return std::string(name) + " #" + Hex(r.Next()) + ",sr";
        if (sizeField == 3) break;
        const int bytes = SizeBytes(sizeField);
        // The immediate comes before the destination's extension words, so it is read into a
        // variable first.
        const std::string imm = Ea(r, 7, 4, bytes);
        return std::string(name) + kSize[sizeField] + " " + imm + "," + Ea(r, mode, reg, bytes);
    }
    case 0x1:
    case 0x2:
    case 0x3: {
        const int bytes = (op >> 12) == 1 ? 1 : ((op >> 12) == 3 ? 2 : 4);
        const std::string src = Ea(r, mode, reg, bytes);
        const uint32_t dmode = (op >> 6) & 7;
        const char* sz = bytes == 1 ? ".b" : (bytes == 2 ? ".w" : ".l");
        return (dmode == 1 ? "movea" : "move") + std::string(sz) + " " + src + "," + Ea(r, dmode, rx, bytes);
    }
    case 0x4: {
        // Exact words are tested before masks, and the order matters: SWAP and EXT must come
        // before the wider PEA and MOVEM patterns that also cover them.
        if (op == 0x4E70) return "reset";
        if (op == 0x4E71) return "nop";
        if (op == 0x4E72) return "stop #" + Hex(r.Next());
        if (op == 0x4E73) return "rte";
        if (op == 0x4E74) return "rtd #" + SignedHex(static_cast<int16_t>(r.Next()));
        if (op == 0x4E75) return "rts";
        if (op == 0x4E76) return "trapv";
        if (op == 0x4E77) return "rtr";
        if ((op & 0xFFF8) == 0x4E50) return "link a" + std::to_string(reg) + ",#" + SignedHex(static_cast<int16_t>(r.Next()));
        if ((op & 0xFFF8) == 0x4E58) return "unlk a" + std::to_string(reg);
        if ((op & 0xFFF8) == 0x4E60) return "move a" + std::to_string(reg) + ",usp";
        if ((op & 0xFFF8) == 0x4E68) return "move usp,a" + std::to_string(reg);
        if ((op & 0xFFF0) == 0x4E40) return "trap #" + std::to_string(op & 15);
        if ((op & 0xFFC0) == 0x4E80) return "jsr " + Ea(r, mode, reg, 4);
        if ((op & 0xFFC0) == 0x4EC0) return "jmp " + Ea(r, mode, reg, 4);
        if ((op & 0xFFF8) == 0x4840) return "swap d" + std::to_string(reg);
        if ((op & 0xFFF8) == 0x4880) return "ext.w d" + std::to_string(reg);
        if ((op & 0xFFF8) == 0x48C0) return "ext.l d" + std::to_string(reg);
        if ((op & 0xFFC0) == 0x4840) return "pea " + Ea(r, mode, reg, 4);
        // Covers both 48xx and 4Cxx with bit 7 set. Bit 10 means memory to registers, and bit 6
        // means long. The register-list word comes before any operand words, so it is read first.
        if ((op & 0xFB80) == 0x4880) {
            const uint32_t list = r.Next();
            const std::string sz = (op & 0x40) ? ".l" : ".w";
            if (op & 0x0400) return "movem" + sz + " " + Ea(r, mode, reg, 4) + "," + RegList(list, false);
            return "movem" + sz + " " + RegList(list, mode == 4) + "," + Ea(r, mode, reg, 4);
        }
        if ((op & 0xF1C0) == 0x41C0) return "lea " + Ea(r, mode, reg, 4) + "," + ax;
        if ((op & 0xFFC0) == 0x40C0) return "move sr," + Ea(r, mode, reg, 2);
        if ((op & 0xFFC0) == 0x44C0) return "move " + Ea(r, mode, reg, 2) + ",ccr";
        if ((op & 0xFFC0) == 0x46C0) return "move " + Ea(r, mode, reg, 2) + ",sr";
        if (op == 0x4AFC) return "illegal";
        static const char* const unary[8] = {"negx", "clr", "neg", "not", "?", "tst", "?", "?"};
        // Only groups 0, 1, 2, 3 and 5 (NEGX, CLR, NEG, NOT, TST) reach here as sized unary
        // operations.
        if (sizeField != 3 && ((op >> 9) & 7) != 4 && ((op >> 9) & 7) < 6)
            return std::string(unary[(op >> 9) & 7]) + kSize[sizeField] + " " + Ea(r, mode, reg, SizeBytes(sizeField));
        break;
    }
    case 0x5: {
        if (sizeField == 3) {
            if (mode == 1) {
                // The target is relative to the displacement word's own address. For example, DBF
                // at 0x1000 with displacement 0xFFFC gives 0x1002 - 4 = 0xFFE.
                const uint32_t base = r.pc;
                return "db" + std::string(kCond[(op >> 8) & 15]) + " d" + std::to_string(reg) + "," +
                       Hex(base + static_cast<int16_t>(r.Next()));
            }
            return "s" + std::string(kCond[(op >> 8) & 15]) + " " + Ea(r, mode, reg, 1);
        }
        // A quick field of 0 stands for 8.
        return std::string((op & 0x100) ? "subq" : "addq") + kSize[sizeField] + " #" + std::to_string(rx ? rx : 8) +
               "," + Ea(r, mode, reg, SizeBytes(sizeField));
    }
    case 0x6: {
        // base is the opcode address + 2. A zero byte displacement means a 16-bit word follows.
        // For example, 0x6704 at 0x2000 gives "beq.s $2006".
        const uint32_t base = r.pc;
        int32_t d = static_cast<int8_t>(op & 0xFF);
        std::string sz = ".s";
        if ((op & 0xFF) == 0) {
            d = static_cast<int16_t>(r.Next());
            sz = ".w";
        }
        const uint32_t cc = (op >> 8) & 15;
        const std::string name = cc == 0 ? "bra" : (cc == 1 ? "bsr" : "b" + std::string(kCond[cc]));
        return name + sz + " " + Hex(base + d);
    }
    case 0x7: return "moveq #" + SignedHex(static_cast<int8_t>(op & 0xFF)) + "," + dx;
    case 0x8:
    case 0x9:
    case 0xB:
    case 0xC:
    case 0xD: {
        const uint32_t line = op >> 12;
        if (sizeField == 3) {
            static const char* const wordOps[16] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    "div", "suba", nullptr, "cmpa", "mul", "adda", nullptr, nullptr};
            const bool signedOrLong = op & 0x100;
            if (line == 0x8 || line == 0xC)
                return std::string(wordOps[line]) + (signedOrLong ? "s" : "u") + " " + Ea(r, mode, reg, 2) + "," + dx;
            return std::string(wordOps[line]) + (signedOrLong ? ".l " : ".w ") + Ea(r, mode, reg, signedOrLong ? 4 : 2) +
                   "," + ax;
        }
        // Bit 8 set with bits 5-4 clear gives the register or predecrement pair forms. The three
        // EXG patterns share this space and are tested first.
        if ((op & 0x130) == 0x100 && (line == 0x8 || line == 0xC || line == 0x9 || line == 0xD)) {
            if (line == 0xC && (op & 0x1F8) == 0x140) return "exg " + dx + ",d" + std::to_string(reg);
            if (line == 0xC && (op & 0x1F8) == 0x148) return "exg " + ax + ",a" + std::to_string(reg);
            if (line == 0xC && (op & 0x1F8) == 0x188) return "exg " + dx + ",a" + std::to_string(reg);
            static const char* const xOps[16] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 "sbcd", "subx", nullptr, nullptr, "abcd", "addx", nullptr, nullptr};
            // ABCD and SBCD are byte-only and shown without a suffix.
            const std::string sz = (line == 0x8 || line == 0xC) ? "" : kSize[sizeField];
            if (mode == 0) return std::string(xOps[line]) + sz + " d" + std::to_string(reg) + "," + dx;
            return std::string(xOps[line]) + sz + " -(a" + std::to_string(reg) + "),-(" + ax + ")";
        }
        if (line == 0xB) {
            // In line B, bit 8 with mode 1 is CMPM, bit 8 with any other mode is EOR, and bit 8
            // clear is CMP.
            if (op & 0x100) {
                if (mode == 1)
                    return "cmpm" + std::string(kSize[sizeField]) + " (a" + std::to_string(reg) + ")+,(" + ax + ")+";
                return "eor" + std::string(kSize[sizeField]) + " " + dx + "," + Ea(r, mode, reg, SizeBytes(sizeField));
            }
            return "cmp" + std::string(kSize[sizeField]) + " " + Ea(r, mode, reg, SizeBytes(sizeField)) + "," + dx;
        }
        static const char* const names[16] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              "or", "sub", nullptr, nullptr, "and", "add", nullptr, nullptr};
        const std::string name = std::string(names[line]) + kSize[sizeField];
        // Bit 8 set means the result goes to the effective address.
        if (op & 0x100) return name + " " + dx + "," + Ea(r, mode, reg, SizeBytes(sizeField));
        return name + " " + Ea(r, mode, reg, SizeBytes(sizeField)) + "," + dx;
    }
    case 0xE: {
        static const char* const types[4] = {"as", "ls", "rox", "ro"};
        const std::string dir = (op & 0x100) ? "l" : "r";
        // The memory form has its type in bits 10-9 and is always a word shift by one. The
        // register forms take their type from bits 4-3.
        if (sizeField == 3) return std::string(types[(op >> 9) & 3]) + dir + ".w " + Ea(r, mode, reg, 2);
        // Bit 5 puts the count in dx; otherwise it is the quick field, 1 to 8.
        const std::string count = (op & 0x20) ? dx : "#" + std::to_string(rx ? rx : 8);
        return std::string(types[(op >> 3) & 3]) + dir + kSize[sizeField] + " " + count + ",d" + std::to_string(reg);
    }
    default: break;
    }
    return "dc.w " + Hex(op);
}

}  // namespace

std::string Disassemble68k(uint32_t pc, const Disasm68ReadWord& readWord, int* words) {
    // The Reader starts past the opcode, which is read here directly. words may be null when the
    // caller does not want the length.
    Reader r{pc + 2, readWord};
    const std::string text = Decode(r, readWord(pc) & 0xFFFF);
    if (words) *words = r.words;
    return text;
}
