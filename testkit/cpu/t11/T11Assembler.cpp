/*
 * Builds T11 operands as a mode, a register and an optional extension word given by value or by
 * label, and appends 16-bit words in call order. Each label operand, branch or SOB gets a
 * placeholder word plus a Fixup, which Finish patches once every label is defined. Extension and
 * Finish both take a word's address as origin_ plus twice its index. FinishBytes turns the words
 * into bytes, low byte first.
 */
#include "T11Assembler.h"

#include <stdexcept>

namespace t11asm {

namespace {

T11Arg Make(uint8_t mode, T11Reg r) {
    T11Arg a;
    a.mode = mode;
    a.reg = r.n;
    return a;
}

T11Arg WithExt(uint8_t mode, T11Reg r, int value) {
    T11Arg a = Make(mode, r);
    a.hasExt = true;
    a.ext = static_cast<uint16_t>(value);
    return a;
}

T11Arg WithLabel(uint8_t mode, T11Reg r, const std::string &label, bool relative) {
    T11Arg a = Make(mode, r);
    a.hasExt = true;
    a.label = label;
    a.relative = relative;
    return a;
}

} // namespace

T11Arg Ind(T11Reg r) {
    return Make(1, r);
}
T11Arg PostInc(T11Reg r) {
    return Make(2, r);
}
T11Arg PostIncDef(T11Reg r) {
    return Make(3, r);
}
T11Arg PreDec(T11Reg r) {
    return Make(4, r);
}
T11Arg PreDecDef(T11Reg r) {
    return Make(5, r);
}
T11Arg Idx(int x, T11Reg r) {
    return WithExt(6, r, x);
}
T11Arg Idx(const std::string &label, T11Reg r) {
    return WithLabel(6, r, label, false);
}
T11Arg IdxDef(int x, T11Reg r) {
    return WithExt(7, r, x);
}
// Immediate and absolute are autoincrement and autoincrement-deferred on PC, so the value is the
// extension word that the PC steps over.
T11Arg Imm(int value) {
    return WithExt(2, PC, value);
}
T11Arg Imm(const std::string &label) {
    return WithLabel(2, PC, label, false);
}
T11Arg Abs(int address) {
    return WithExt(3, PC, address);
}
T11Arg Abs(const std::string &label) {
    return WithLabel(3, PC, label, false);
}
// Mode 6 on PC with the relative flag; the stored word is the target minus the address just after
// the word.
T11Arg Rel(const std::string &label) {
    return WithLabel(6, PC, label, true);
}
T11Arg RelDef(const std::string &label) {
    return WithLabel(7, PC, label, true);
}

// A relative operand to a fixed address is resolved like a label, at the word's final position.
T11Arg Rel(int address) {
    // Computed at once in Extension, since the word's final position is already known when it is
    // emitted.
    T11Arg a = WithExt(6, PC, address);
    a.relative = true;
    return a;
}
T11Arg RelDef(int address) {
    T11Arg a = WithExt(7, PC, address);
    a.relative = true;
    return a;
}

void T11Assembler::Label(const std::string &name) {
    // emplace refuses an existing name, so each label can be defined only once.
    if (!labels_.emplace(name, Here()).second)
        throw std::runtime_error("T11Assembler: label defined twice: " + name);
}

uint16_t T11Assembler::Address(const std::string &name) const {
    auto it = labels_.find(name);
    if (it == labels_.end())
        throw std::runtime_error("T11Assembler: unknown label: " + name);
    return it->second;
}

void T11Assembler::Word(const std::string &label) {
    // An absolute fixup; Finish stores the label's address in this word.
    fixups_.push_back({words_.size(), Fix::Absolute, label});
    words_.push_back(0);
}

void T11Assembler::FillTo(uint16_t address, uint16_t fill) {
    // Words are two bytes, so an odd address could never be reached; the gap is filled with copies
    // of fill.
    if (address < Here() || (address & 1))
        throw std::runtime_error("T11Assembler: FillTo behind the current address or odd");
    while (Here() < address)
        words_.push_back(fill);
}

void T11Assembler::Extension(const T11Arg &a) {
    if (!a.hasExt)
        return;
    // The index before the push is the slot the extension word will occupy.
    size_t index = words_.size();
    if (!a.label.empty()) {
        fixups_.push_back({index, a.relative ? Fix::Relative : Fix::Absolute, a.label});
        words_.push_back(0);
    } else if (a.relative) {
        // Relative to the word after the extension.
        uint16_t after = static_cast<uint16_t>(origin_ + 2 * (index + 1));
        words_.push_back(static_cast<uint16_t>(a.ext - after));
    } else {
        words_.push_back(a.ext);
    }
}

void T11Assembler::Double(uint16_t opcode, const T11Arg &src, const T11Arg &dst) {
    // The source spec sits in bits 6-11 and the destination in bits 0-5; the extension words
    // follow in that same order.
    words_.push_back(static_cast<uint16_t>(opcode | src.Spec() << 6 | dst.Spec()));
    Extension(src);
    Extension(dst);
}

void T11Assembler::Single(uint16_t opcode, const T11Arg &dst) {
    words_.push_back(static_cast<uint16_t>(opcode | dst.Spec()));
    Extension(dst);
}

void T11Assembler::Branch(uint16_t opcode, const std::string &label) {
    fixups_.push_back({words_.size(), Fix::Branch, label});
    words_.push_back(opcode);
}

void T11Assembler::BranchTo(uint16_t opcode, uint16_t address) {
    // Counts words from the address after the branch; e.g. Here() 0x1000 and target 0x0FF0 give
    // (0x0FF0 - 0x1000 - 2) / 2 = -9.
    int offset = (static_cast<int>(address) - static_cast<int>(Here()) - 2) / 2;
    if ((address & 1) || offset < -128 || offset > 127)
        throw std::runtime_error("T11Assembler: branch target out of range");
    words_.push_back(static_cast<uint16_t>(opcode | (offset & 0xFF)));
}

void T11Assembler::Sob(T11Reg r, const std::string &label) {
    fixups_.push_back({words_.size(), Fix::Sob, label});
    // 0x7E00 with the register in bits 6-8; Finish fills the low six bits with the backward count.
    words_.push_back(static_cast<uint16_t>(0x7E00 | r.n << 6));
}

std::vector<uint16_t> T11Assembler::Finish() {
    for (const Fixup &f : fixups_) {
        // Address throws on an unknown label, so Finish stops at the first fixup whose label was
        // never defined.
        int target = Address(f.label);
        int after = origin_ + 2 * static_cast<int>(f.index + 1); // the address after this word
        uint16_t &w = words_[f.index];
        switch (f.kind) {
        case Fix::Absolute:
            w = static_cast<uint16_t>(target);
            break;
        case Fix::Relative:
            w = static_cast<uint16_t>(target - after);
            break;
        case Fix::Branch: {
            // E.g. origin 0x1000 and a branch at index 4 give after = 0x100A; a target of 0x1000
            // gives -5, stored as 0xFB.
            int offset = (target - after) / 2;
            if (offset < -128 || offset > 127)
                throw std::runtime_error("T11Assembler: branch to " + f.label + " out of range");
            w = static_cast<uint16_t>((w & 0xFF00) | (offset & 0xFF));
            break;
        }
        case Fix::Sob: {
            // SOB only counts backward, from 0 to 63 words before the word that follows it.
            int back = (after - target) / 2;
            if (back < 0 || back > 63)
                throw std::runtime_error("T11Assembler: SOB to " + f.label + " out of range");
            w = static_cast<uint16_t>((w & 0xFFC0) | back);
            break;
        }
        }
    }
    // Once cleared, a second Finish returns the words already patched without redoing any fixup.
    fixups_.clear();
    return words_;
}

std::vector<uint8_t> T11Assembler::FinishBytes() {
    std::vector<uint16_t> words = Finish();
    std::vector<uint8_t> bytes;
    bytes.reserve(words.size() * 2);
    for (uint16_t w : words) {
        // Low byte first, the T11's little-endian order.
        bytes.push_back(static_cast<uint8_t>(w));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

} // namespace t11asm
