/*
 * Encodes TMS34010 instructions as a growing vector of 16-bit words whose addresses count bits, so
 * each word moves Here() on by 16. Labels record the bit address current when they are defined. An
 * instruction that names a label writes a placeholder and queues a Ref holding the word to patch,
 * the address of the following word and the fix kind. Finish resolves the queue against the label
 * map, checks each form's reach and patches the words, so every label must be defined before
 * Finish is called.
 */
#include "TmsAssembler.h"

#include <stdexcept>

namespace tms {

void TmsAssembler::Label(const std::string& name) {
    // Defining a name twice throws, so a label keeps the first address it is given.
    if (!labels_.emplace(name, Here()).second) throw std::runtime_error("label defined twice: " + name);
}

uint32_t TmsAssembler::AddressOf(const std::string& name) const {
    const auto it = labels_.find(name);
    if (it == labels_.end()) throw std::runtime_error("unknown label: " + name);
    return it->second;
}

void TmsAssembler::Long(uint32_t v) {
    // The low 16 bits go out first, then the high 16 bits.
    Word(uint16_t(v));
    Word(uint16_t(v >> 16));
}

// Worked cases: Add(A1, A2) takes file 0; Add(B3, SP) takes file 1 from the source because the
// destination is SP; Add(SP, B3) takes file 1 from the destination.
void TmsAssembler::RsRd(uint16_t base, Reg rs, Reg rd) {
    // SP belongs to both files; otherwise both registers must share one.
    const uint8_t file = rd.n == 15 ? rs.file : rd.file;
    if (rs.n != 15 && rd.n != 15 && rs.file != rd.file)
        throw std::invalid_argument("source and destination in different register files");
    Word(uint16_t(base | (rs.n << 5) | (file << 4) | rd.n));
}

// Move(A1, B2) sets bit 9 and keeps file bit 0 from the source. Move(SP, B2) is not across, so the
// file bit follows the destination and is 1. Move(B2, SP) uses the source's file, 1.
void TmsAssembler::Move(Reg rs, Reg rd) {
    // Bit 9 puts the destination in the other file; bit 4 names the source's file.
    const bool across = rs.n != 15 && rd.n != 15 && rs.file != rd.file;
    const uint8_t file = rs.n == 15 ? (across ? !rd.file : rd.file) : rs.file;
    Word(uint16_t(0x4C00 | (across ? 0x200 : 0) | (rs.n << 5) | (file << 4) | rd.n));
}

void TmsAssembler::Imm16(uint16_t base, uint16_t v, Reg rd) {
    Word(uint16_t(base | RdField(rd)));
    Word(v);
}

void TmsAssembler::Imm32(uint16_t base, uint32_t v, Reg rd) {
    Word(uint16_t(base | RdField(rd)));
    Long(v);
}

namespace {
// The value is read as signed. 0xFFFF8000 is -32768, so it takes the 16-bit form as 0x8000.
// 0x00008000 is 32768, so it needs the 32-bit form.
bool FitsWord(uint32_t v) { return int32_t(v) >= -32768 && int32_t(v) <= 32767; }
} // namespace

void TmsAssembler::Movi(uint32_t v, Reg rd) {
    if (FitsWord(v))
        Imm16(0x09C0, uint16_t(v), rd);
    else
        Imm32(0x09E0, v, rd);
}

void TmsAssembler::Addi(uint32_t v, Reg rd) {
    if (FitsWord(v))
        Imm16(0x0B00, uint16_t(v), rd);
    else
        Imm32(0x0B20, v, rd);
}

// SUBI and CMPI keep their immediates complemented.
void TmsAssembler::Subi(uint32_t v, Reg rd) {
    // Subi(5, A0) stores ~5, which is 0xFFFA in the one-word immediate.
    if (FitsWord(v))
        Imm16(0x0BE0, uint16_t(~v), rd);
    else
        Imm32(0x0D00, ~v, rd);
}

void TmsAssembler::Cmpi(uint32_t v, Reg rd) {
    if (FitsWord(v))
        Imm16(0x0B40, uint16_t(~v), rd);
    else
        Imm32(0x0B60, ~v, rd);
}

void TmsAssembler::Disp16(uint16_t first, const std::string& label) {
    Word(first);
    // Here() is taken after the opcode word is pushed, so Here() + 16 is the address after the
    // displacement word. The 0 pushed next is the placeholder at index words_.size().
    refs_.push_back({words_.size(), Here() + 16, label, Fix::Disp16});
    Word(0);
}

void TmsAssembler::Jr(Cond c, const std::string& label) {
    const auto it = labels_.find(label);
    if (it != labels_.end()) {
        // Reach is counted in words from the word after the one-word form. A label 80 bits past
        // that point gives 5; a label at the jump itself gives -1.
        const int64_t words = (int64_t(it->second) - int64_t(Here() + 16)) / 16;
        // A zero displacement is refused here as in Finish, so a jump to the very next word takes
        // the long form.
        if (words >= -127 && words <= 127 && words != 0) {
            JrShort(c, label);
            return;
        }
    }
    // A label not yet defined (a forward reference) always takes the two-word form.
    JrLong(c, label);
}

void TmsAssembler::JrShort(Cond c, const std::string& label) {
    // The Ref is queued before the word is pushed, so it indexes the opcode word itself, whose low
    // byte is left zero for Finish to fill.
    refs_.push_back({words_.size(), Here() + 16, label, Fix::Short8});
    Word(uint16_t(0xC000 | (c << 8)));
}

void TmsAssembler::JrLong(Cond c, const std::string& label) { Disp16(uint16_t(0xC000 | (c << 8)), label); }

void TmsAssembler::Ja(Cond c, uint32_t addr) {
    Word(uint16_t(0xC080 | (c << 8)));
    Long(addr);
}

void TmsAssembler::Ja(Cond c, const std::string& label) {
    Word(uint16_t(0xC080 | (c << 8)));
    // After the opcode word, Here() + 32 is the address past the two address words that Long(0)
    // reserves and Finish overwrites.
    refs_.push_back({words_.size(), Here() + 32, label, Fix::Abs32});
    Long(0);
}

void TmsAssembler::Dsjs(Reg rd, const std::string& label) {
    refs_.push_back({words_.size(), Here() + 16, label, Fix::Dsjs});
    Word(uint16_t(0x3800 | RdField(rd)));
}

void TmsAssembler::Calla(uint32_t addr) {
    Word(0x0D5F);
    Long(addr);
}

void TmsAssembler::Calla(const std::string& label) {
    Word(0x0D5F);
    refs_.push_back({words_.size(), Here() + 32, label, Fix::Abs32});
    Long(0);
}

// MMTM: list bit 15 is R0 ... bit 0 R15 (SP); MMFM takes the reverse order.
void TmsAssembler::Mmtm(Reg rd, std::initializer_list<Reg> regs) {
    uint16_t list = 0;
    // Mmtm(SP, {A0, A1}) gives list 0xC000, while Mmfm with the same registers gives 0x0003. Only
    // each register's number enters the list.
    for (Reg r : regs) list |= uint16_t(0x8000 >> r.n);
    Word(uint16_t(0x0980 | RdField(rd)));
    Word(list);
}

void TmsAssembler::Mmfm(Reg rs, std::initializer_list<Reg> regs) {
    uint16_t list = 0;
    for (Reg r : regs) list |= uint16_t(1u << r.n);
    Word(uint16_t(0x09A0 | RdField(rs)));
    Word(list);
}

void TmsAssembler::MoveDispDisp(Reg rs, int16_t ds, Reg rd, int16_t dd, int f) {
    RsRd(uint16_t(0xB800 | (f << 9)), rs, rd);
    Word(uint16_t(ds));
    Word(uint16_t(dd));
}

void TmsAssembler::MoveAbsAbs(uint32_t src, uint32_t dst, int f) {
    Word(uint16_t(0x05C0 | (f << 9)));
    Long(src);
    Long(dst);
}

void TmsAssembler::MovbDispDisp(Reg rs, int16_t ds, Reg rd, int16_t dd) {
    RsRd(0xBC00, rs, rd);
    Word(uint16_t(ds));
    Word(uint16_t(dd));
}

void TmsAssembler::MovbAbsAbs(uint32_t src, uint32_t dst) {
    Word(0x0340);
    Long(src);
    Long(dst);
}

const std::vector<uint16_t>& TmsAssembler::Finish() {
    for (const Ref& r : refs_) {
        const uint32_t target = AddressOf(r.label);
        // Both addresses are the origin plus a multiple of 16, so the division is exact and gives
        // a signed word count.
        const int64_t words = (int64_t(target) - int64_t(r.nextAddr)) / 16;
        switch (r.kind) {
        case Fix::Short8:
            if (words < -127 || words > 127 || words == 0)
                throw std::runtime_error("short jump out of reach: " + r.label);
            // A distance of -2 words becomes int8 -2, so 0xFE is ORed into the opcode's low byte.
            words_[r.at] = uint16_t(words_[r.at] | (uint8_t(int8_t(words))));
            break;
        case Fix::Disp16:
            if (words < -32768 || words > 32767) throw std::runtime_error("jump out of reach: " + r.label);
            words_[r.at] = uint16_t(words);
            break;
        case Fix::Abs32:
            words_[r.at] = uint16_t(target);
            words_[r.at + 1] = uint16_t(target >> 16);
            break;
        case Fix::Dsjs: {
            // A target 3 words back gives distance 3, so 0x400 | 0x60 is ORed into the opcode
            // word.
            const int64_t distance = words < 0 ? -words : words;
            if (distance == 0 || distance > 31) throw std::runtime_error("DSJS out of reach: " + r.label);
            words_[r.at] = uint16_t(words_[r.at] | (words < 0 ? 0x400 : 0) | (distance << 5));
            break;
        }
        }
    }
    // Clearing the queue keeps a second Finish from ORing the short and DSJS fields in again.
    refs_.clear();
    return words_;
}

} // namespace tms
