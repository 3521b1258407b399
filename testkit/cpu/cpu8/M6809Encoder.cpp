/*
 * Implements the 6809 encoder. Indexed helpers build an indexed operand as a postbyte plus offset
 * bytes. M6809Encoder appends opcodes and operands to bytes_ in call order; for each label operand
 * it writes zero placeholder bytes and records a Reference. Labels hold offsets into bytes_, set
 * by Bind. Resolve runs from Bytes and from Place and patches every placeholder, so a label may be
 * bound before or after its use. LoadSRecords separately parses a file of S-records and copies S1
 * data into a 64 KB image.
 */
#include "M6809Encoder.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace m6809asm {

namespace {
// Puts the register number in bits 5-6 of the postbyte; e.g. U (2) gives 0x40.
uint8_t RegBits(Reg r) { return static_cast<uint8_t>(r << 5); }
Indexed Make(std::vector<uint8_t> bytes) { return Indexed{std::move(bytes)}; }
} // namespace

Indexed Indexed::Indirect() const {
    Indexed copy = *this;
    // bytes[0] is the postbyte, and bit 4 selects the indirect variant; e.g. Zero(X), 0x84,
    // becomes 0x94.
    copy.bytes[0] |= 0x10;
    return copy;
}
Indexed Indexed::Offset5(Reg r, int offset) {
    // Masking keeps the offset's low five bits in two's complement with bit 7 clear, which marks
    // the 5-bit form; e.g. Offset5(Y, -1) gives 0x20 | 0x1F = 0x3F.
    if (offset < -16 || offset > 15) throw std::runtime_error("5-bit offset out of range");
    return Make({static_cast<uint8_t>(RegBits(r) | (offset & 0x1F))});
}
Indexed Indexed::Offset8(Reg r, int offset) {
    // The offset is stored as its low byte; a value outside -128..127 wraps.
    return Make({static_cast<uint8_t>(0x88 | RegBits(r)), static_cast<uint8_t>(offset)});
}
Indexed Indexed::Offset16(Reg r, int offset) {
    // High byte first, the 6809's big-endian order.
    return Make({static_cast<uint8_t>(0x89 | RegBits(r)), static_cast<uint8_t>(offset >> 8),
                 static_cast<uint8_t>(offset)});
}
Indexed Indexed::Zero(Reg r) { return Make({static_cast<uint8_t>(0x84 | RegBits(r))}); }
Indexed Indexed::PostInc1(Reg r) { return Make({static_cast<uint8_t>(0x80 | RegBits(r))}); }
Indexed Indexed::PostInc2(Reg r) { return Make({static_cast<uint8_t>(0x81 | RegBits(r))}); }
Indexed Indexed::PreDec1(Reg r) { return Make({static_cast<uint8_t>(0x82 | RegBits(r))}); }
Indexed Indexed::PreDec2(Reg r) { return Make({static_cast<uint8_t>(0x83 | RegBits(r))}); }
Indexed Indexed::AccB(Reg r) { return Make({static_cast<uint8_t>(0x85 | RegBits(r))}); }
Indexed Indexed::AccA(Reg r) { return Make({static_cast<uint8_t>(0x86 | RegBits(r))}); }
Indexed Indexed::AccD(Reg r) { return Make({static_cast<uint8_t>(0x8B | RegBits(r))}); }
Indexed Indexed::Pc8(int offset) { return Make({0x8C, static_cast<uint8_t>(offset)}); }
Indexed Indexed::Pc16(int offset) {
    return Make({0x8D, static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset)});
}
// The 0x8F postbyte has no register field, so only the address follows.
Indexed Indexed::Absolute(uint16_t address) {
    return Make({0x8F, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)});
}
Indexed Indexed::Raw(std::vector<uint8_t> bytes) { return Make(std::move(bytes)); }

} // namespace m6809asm

M6809Encoder::Label M6809Encoder::NewLabel() {
    // -1 marks an unbound label; the returned id is its index in labels_.
    labels_.push_back(-1);
    return Label{static_cast<int>(labels_.size() - 1)};
}

// Stores an offset into bytes_, not an address; binding the same label again overwrites it, and an
// unknown id makes .at throw.
void M6809Encoder::Bind(Label label) { labels_.at(label.id) = static_cast<int32_t>(bytes_.size()); }

uint16_t M6809Encoder::AddressOf(Label label) const {
    if (labels_.at(label.id) < 0) throw std::runtime_error("unbound label");
    // E.g. origin 0x1000 and a label bound at offset 5 give 0x1005.
    return static_cast<uint16_t>(origin_ + labels_[label.id]);
}

void M6809Encoder::Opcode(int32_t opcode) {
    // Forms missing from an Op are -1, so e.g. Imm(STA, …) throws here.
    if (opcode < 0) throw std::runtime_error("the instruction has no such form");
    // A page-prefixed value such as 0x1083 is emitted as 0x10 then 0x83.
    if (opcode > 0xFF) bytes_.push_back(static_cast<uint8_t>(opcode >> 8));
    bytes_.push_back(static_cast<uint8_t>(opcode));
}

void M6809Encoder::Word(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    bytes_.push_back(static_cast<uint8_t>(v));
}

void M6809Encoder::WordOf(Label label) {
    // Reserves a two-byte field at the current end; end is not used for Abs16.
    references_.push_back({bytes_.size(), bytes_.size() + 2, Fixup::Abs16, label.id});
    Word(0);
}

void M6809Encoder::Imm(const m6809asm::Op& op, uint16_t value) {
    Opcode(op.imm);
    // An 8-bit op takes the low byte of value; e.g. Imm(LDA, 0x1234) emits 0x86 0x34.
    if (op.wide) Word(value);
    else Byte(static_cast<uint8_t>(value));
}

void M6809Encoder::Dir(const m6809asm::Op& op, uint8_t address) {
    Opcode(op.dir);
    Byte(address);
}

void M6809Encoder::Ext(const m6809asm::Op& op, uint16_t address) {
    Opcode(op.ext);
    Word(address);
}

void M6809Encoder::Ext(const m6809asm::Op& op, Label target) {
    Opcode(op.ext);
    WordOf(target);
}

void M6809Encoder::Idx(const m6809asm::Op& op, const m6809asm::Indexed& operand) {
    Opcode(op.idx);
    bytes_.insert(bytes_.end(), operand.bytes.begin(), operand.bytes.end());
}

void M6809Encoder::Inh(int32_t opcode) { Opcode(opcode); }

void M6809Encoder::Post(int32_t opcode, uint8_t postbyte) {
    Opcode(opcode);
    Byte(postbyte);
}

void M6809Encoder::Branch(int32_t opcode, Label target) {
    Opcode(opcode);
    // Long forms are every page-prefixed branch above 0xFF plus the unprefixed LBRA and LBSR; BSR
    // (0x8D) stays short.
    const bool isLong = opcode > 0xFF || opcode == m6809asm::LBRA || opcode == m6809asm::LBSR;
    const size_t at = bytes_.size();
    const size_t size = isLong ? 2 : 1;
    // The field is the last part of a branch, so its end is also the base of the relative offset.
    references_.push_back({at, at + size, isLong ? Fixup::Rel16 : Fixup::Rel8, target.id});
    bytes_.resize(bytes_.size() + size, 0);
}

void M6809Encoder::Resolve() {
    for (const Reference& ref : references_) {
        const int32_t target = labels_.at(ref.label);
        if (target < 0) throw std::runtime_error("unbound label");
        switch (ref.kind) {
        case Fixup::Rel8: {
            // E.g. a BNE at offset 2 has its field at 3 and end 4; a label at 0 gives -4, stored
            // as 0xFC.
            const int32_t offset = target - static_cast<int32_t>(ref.end);
            if (offset < -128 || offset > 127) throw std::runtime_error("short branch out of range");
            bytes_[ref.at] = static_cast<uint8_t>(offset);
            break;
        }
        case Fixup::Rel16: {
            const int32_t offset = target - static_cast<int32_t>(ref.end);
            bytes_[ref.at] = static_cast<uint8_t>(offset >> 8);
            bytes_[ref.at + 1] = static_cast<uint8_t>(offset);
            break;
        }
        case Fixup::Abs16: {
            // Unlike the relative fixups, an absolute fixup needs the origin, which the encoder
            // adds here.
            const uint16_t address = static_cast<uint16_t>(origin_ + target);
            bytes_[ref.at] = static_cast<uint8_t>(address >> 8);
            bytes_[ref.at + 1] = static_cast<uint8_t>(address);
            break;
        }
        }
    }
}

const std::vector<uint8_t>& M6809Encoder::Bytes() {
    // Resolve runs on every call and rewrites each field with the same value, so repeated calls
    // are harmless.
    Resolve();
    return bytes_;
}

void M6809Encoder::Place(uint8_t* memory) {
    Resolve();
    // E.g. origin 0xFF00 with 0x101 bytes would end at 0x10001 and throws before anything is
    // copied.
    if (origin_ + bytes_.size() > 0x10000) throw std::runtime_error("program runs past 0xFFFF");
    std::memcpy(memory + origin_, bytes_.data(), bytes_.size());
}

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

// Each trimmed line is 'S', a type digit, then hex pairs: a count, a big-endian address, data and
// a checksum.
bool LoadSRecords(const std::string& path, uint8_t* memory, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "LoadSRecords: cannot open " + path;
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        const std::string where = path + " line " + std::to_string(lineNumber);
        // The 'S' and the type digit plus whole hex pairs give an even length, and at least 4
        // characters guarantee a count byte.
        if (line.size() < 4 || line[0] != 'S' || line.size() % 2 != 0) {
            *error = "LoadSRecords: " + where + ": not an S-record";
            return false;
        }
        std::vector<uint8_t> bytes;
        // Starting at index 2 skips 'S' and the type digit.
        for (size_t i = 2; i < line.size(); i += 2) {
            const int hi = Hex(line[i]), lo = Hex(line[i + 1]);
            if (hi < 0 || lo < 0) {
                *error = "LoadSRecords: " + where + ": bad hex digit";
                return false;
            }
            bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
        }
        // The count covers every byte after itself; e.g. a line beginning "S113" has count 0x13 =
        // 19 and 20 bytes in all.
        if (bytes[0] + 1u != bytes.size()) {
            *error = "LoadSRecords: " + where + ": count does not match the line";
            return false;
        }
        unsigned sum = 0;
        for (uint8_t b : bytes) sum += b;
        // All bytes, the checksum included, must sum to 0xFF modulo 256.
        if ((sum & 0xFF) != 0xFF) {
            *error = "LoadSRecords: " + where + ": bad checksum";
            return false;
        }
        // Every record type other than S1 is skipped once its checksum passes.
        if (line[1] != '1') continue; // header and start records carry no data
        if (bytes.size() < 4) {
            *error = "LoadSRecords: " + where + ": record too short";
            return false;
        }
        const unsigned address = bytes[1] << 8 | bytes[2];
        const size_t count = bytes.size() - 4; // count byte, two address bytes, checksum
        // E.g. address 0xFFF0 with 16 data bytes ends exactly at 0x10000 and is accepted; 17 bytes
        // are refused.
        if (address + count > 0x10000) {
            *error = "LoadSRecords: " + where + ": data runs past 0xFFFF";
            return false;
        }
        std::memcpy(memory + address, bytes.data() + 3, count);
    }
    return true;
}
