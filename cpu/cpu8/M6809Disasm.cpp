// Text of one 6809 instruction, for test failure messages and traces.
#include <cstdio>

#include "M6809Ops.h"

namespace {

// kRmw serves both the memory forms and the A/B register forms, which append A or B to the name.
const char* const kRmw[16] = {"NEG", "?", "?", "COM", "LSR", "?", "ROR", "ASR",
                              "ASL", "ROL", "DEC", "?", "INC", "TST", "JMP", "CLR"};
// kAccA names 0x80-0xBF and kAccB 0xC0-0xFF, both by low nibble; nibbles 3 and 0xC-0xF take 16-bit
// operands.
const char* const kAccA[16] = {"SUBA", "CMPA", "SBCA", "SUBD", "ANDA", "BITA", "LDA", "STA",
                               "EORA", "ADCA", "ORA",  "ADDA", "CMPX", "JSR",  "LDX", "STX"};
const char* const kAccB[16] = {"SUBB", "CMPB", "SBCB", "ADDD", "ANDB", "BITB", "LDB", "STB",
                               "EORB", "ADCB", "ORB",  "ADDB", "LDD",  "STD",  "LDU", "STU"};
const char* const kBranch[16] = {"BRA", "BRN", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",
                                 "BVC", "BVS", "BPL", "BMI", "BGE", "BLT", "BGT", "BLE"};
// Entries 0-15 are opcodes 0x10-0x1F and 16-31 are 0x30-0x3F; the two nullptr slots are never
// read, since the prefixes 0x10 and 0x11 are handled first.
const char* const kMisc[32] = {
    // 0x00-0x0F come from kRmw; 0x10-0x1F
    nullptr, nullptr, "NOP", "SYNC", "?", "?", "LBRA", "LBSR", "?", "DAA", "ORCC", "?", "ANDCC", "SEX", "EXG",
    "TFR",
    // 0x30-0x3F
    "LEAX", "LEAY", "LEAS", "LEAU", "PSHS", "PULS", "PSHU", "PULU", "?", "RTS", "ABX", "RTI", "CWAI", "MUL",
    "?", "SWI"};
const char* const kRegister[16] = {"D", "X", "Y", "U", "S", "PC", "?", "?", "A", "B", "CC", "DP", "?", "?", "?", "?"};
const char* const kIndexRegister[4] = {"X", "Y", "U", "S"};

// Reads through the read pages with its own PC copy, so disassembling leaves S.pc unchanged.
struct Reader {
    uint16_t pc;
    uint8_t Byte() { return m6809::Read8(pc++); }
    uint16_t Word() {
        uint16_t v = m6809::Read16(pc);
        pc = static_cast<uint16_t>(pc + 2);
        return v;
    }
};

std::string Indexed(Reader& in) {
    const uint8_t post = in.Byte();
    const char* r = kIndexRegister[(post >> 5) & 3];
    char text[48];
    // Five-bit offset form, which is never bracketed: post 0x3F gives "-1,Y".
    if (!(post & 0x80)) {
        std::snprintf(text, sizeof text, "%d,%s", (post & 0x10) ? (post & 0x1F) - 32 : (post & 0x1F), r);
        return text;
    }
    switch (post & 0x0F) {
    case 0x0: std::snprintf(text, sizeof text, ",%s+", r); break;
    case 0x1: std::snprintf(text, sizeof text, ",%s++", r); break;
    case 0x2: std::snprintf(text, sizeof text, ",-%s", r); break;
    case 0x3: std::snprintf(text, sizeof text, ",--%s", r); break;
    case 0x4: std::snprintf(text, sizeof text, ",%s", r); break;
    case 0x5: std::snprintf(text, sizeof text, "B,%s", r); break;
    case 0x6: std::snprintf(text, sizeof text, "A,%s", r); break;
    case 0x8: std::snprintf(text, sizeof text, "%d,%s", static_cast<int8_t>(in.Byte()), r); break;
    case 0x9: std::snprintf(text, sizeof text, "$%04X,%s", in.Word(), r); break;
    case 0xB: std::snprintf(text, sizeof text, "D,%s", r); break;
    case 0xC: std::snprintf(text, sizeof text, "%d,PC", static_cast<int8_t>(in.Byte())); break;
    case 0xD: std::snprintf(text, sizeof text, "$%04X,PC", in.Word()); break;
    case 0xF: std::snprintf(text, sizeof text, "$%04X", in.Word()); break;
    default: std::snprintf(text, sizeof text, "?%02X", post); break;
    }
    // Bit 4 of the long forms marks indirection, so post 0x91 prints "[,X++]".
    if (!(post & 0x10)) return text;
    std::string indirect(1, '[');
    indirect.append(text);
    indirect.push_back(']');
    return indirect;
}

// Operand of the four forms at bits 4-5 of an accumulator-family opcode.
std::string FormOperand(Reader& in, int form, bool wide, uint8_t dp) {
    char text[24];
    switch (form) {
    case 0:
        if (wide) std::snprintf(text, sizeof text, "#$%04X", in.Word());
        else std::snprintf(text, sizeof text, "#$%02X", in.Byte());
        return text;
    // The page comes from the DP register in effect when disassembling; dp 0x12 and byte 0x34
    // print "<$1234".
    case 1: std::snprintf(text, sizeof text, "<$%02X%02X", dp, in.Byte()); return text;
    case 2: return Indexed(in);
    default: std::snprintf(text, sizeof text, "$%04X", in.Word()); return text;
    }
}

std::string Page(Reader& in, int page) {
    const uint8_t op = in.Byte();
    char text[48];
    // Long branches are 0x21-0x2F only, as 0x20 is not on this page; the target counts from after
    // the two offset bytes.
    if (page == 0x10 && op >= 0x21 && op <= 0x2F) {
        const uint16_t offset = in.Word();
        std::snprintf(text, sizeof text, "L%s $%04X", kBranch[op & 15], static_cast<uint16_t>(in.pc + offset));
        return text;
    }
    if (op == 0x3F) return page == 0x10 ? "SWI2" : "SWI3";
    const int low = op & 0x0F;
    const char* name = nullptr;
    if (page == 0x10) {
        if (low == 0x3 && op < 0xC0) name = "CMPD";
        else if (low == 0xC && op < 0xC0) name = "CMPY";
        else if (low == 0xE) name = op < 0xC0 ? "LDY" : "LDS";
        else if (low == 0xF && op != 0x8F && op != 0xCF) name = op < 0xC0 ? "STY" : "STS";
    } else if (op >= 0x80 && op < 0xC0) {
        if (low == 0x3) name = "CMPU";
        else if (low == 0xC) name = "CMPS";
    }
    // Unknown page opcodes print prefix and opcode as hex and consume no operand, so the length
    // counts two bytes.
    if (!name || op < 0x80) {
        std::snprintf(text, sizeof text, "? $%02X $%02X", page, op);
        return text;
    }
    // Every opcode named on these pages takes a 16-bit operand.
    return std::string(name) + " " + FormOperand(in, (op >> 4) & 3, true, m6809State.dp);
}

} // namespace

std::string m6809Disassemble(uint16_t pc, int* length) {
    Reader in{pc};
    const uint8_t op = in.Byte();
    char text[48];
    std::string out;
    const int low = op & 0x0F;
    if (op == 0x01) {
        out = "PATCH";
    } else if (op == 0x10 || op == 0x11) {
        out = Page(in, op);
    } else if (op < 0x10 || (op >= 0x60 && op < 0x80)) {
        // Direct forms sit below 0x10, indexed at 0x60-0x6F and extended at 0x70-0x7F; 0x0E prints
        // as JMP.
        const int form = op < 0x10 ? 1 : (op < 0x70 ? 2 : 3);
        out = std::string(kRmw[low]) + " " + FormOperand(in, form, false, m6809State.dp);
    } else if (op >= 0x40 && op < 0x60) {
        // Register forms append the accumulator: 0x4F gives "CLRA", 0x53 "COMB".
        out = std::string(kRmw[low]) + (op < 0x50 ? "A" : "B");
    } else if (op >= 0x20 && op < 0x30) {
        const int8_t offset = static_cast<int8_t>(in.Byte());
        std::snprintf(text, sizeof text, "%s $%04X", kBranch[low], static_cast<uint16_t>(in.pc + offset));
        out = text;
    } else if (op == 0x16 || op == 0x17) {
        const uint16_t offset = in.Word();
        std::snprintf(text, sizeof text, "%s $%04X", kMisc[low], static_cast<uint16_t>(in.pc + offset));
        out = text;
    } else if (op == 0x1E || op == 0x1F) {
        const uint8_t post = in.Byte();
        // The postbyte's high nibble is the source and the low nibble the destination: 0x1F 0x89
        // prints "TFR A,B".
        out = std::string(kMisc[low]) + " " + kRegister[post >> 4] + "," + kRegister[post & 15];
    } else if (op == 0x1A || op == 0x1C || op == 0x3C || (op >= 0x34 && op <= 0x37)) {
        // The byte is shown as a raw hex value, including the register mask of PSHS, PULS, PSHU
        // and PULU.
        std::snprintf(text, sizeof text, "%s #$%02X", kMisc[op < 0x30 ? low : 16 + low], in.Byte());
        out = text;
    } else if (op >= 0x30 && op <= 0x33) {
        out = std::string(kMisc[16 + low]) + " " + Indexed(in);
    } else if (op < 0x40) {
        // Inherent opcodes; the unused ones print "?".
        out = kMisc[op < 0x30 ? low : 16 + low];
    } else if (op == 0x8D) {
        const int8_t offset = static_cast<int8_t>(in.Byte());
        std::snprintf(text, sizeof text, "BSR $%04X", static_cast<uint16_t>(in.pc + offset));
        out = text;
    } else {
        const bool wide = low == 0x3 || low >= 0xC;
        // 0x8D was taken as BSR above, so kAccA[0xD] only names JSR at 0x9D, 0xAD and 0xBD.
        const char* name = op < 0xC0 ? kAccA[low] : kAccB[low];
        const int form = (op >> 4) & 3;
        // The immediate stores 0x87, 0x8F, 0xC7 and 0xCF, and 0xCD, print "?" and consume no
        // operand byte.
        if (form == 0 && (low == 0x7 || low == 0xF || (op >= 0xC0 && low == 0xD))) out = "?";
        else out = std::string(name) + " " + FormOperand(in, form, wide, m6809State.dp);
    }
    // The 16-bit cast keeps the length right across a wrap: from 0xFFFF a three-byte instruction
    // ends at 0x0002, giving 3.
    if (length) *length = static_cast<uint16_t>(in.pc - pc);
    return out;
}
