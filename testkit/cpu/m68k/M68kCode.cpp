/*
 * Keeps placed bytes in an address-keyed map, written big-endian at a moving cursor. ResetVectors
 * and Autovector write at fixed addresses, then restore the cursor so emission carries on where it
 * was. ReadM68kBinary reads a whole file after checking its size against a cap.
 */
#include "M68kCode.h"

#include <fstream>
#include <iterator>

M68kCode& M68kCode::Word(uint32_t w) {
    // The upper 16 bits of w are ignored, and a later write to the same address replaces the
    // earlier byte.
    Byte(cursor_, static_cast<uint8_t>(w >> 8));
    Byte(cursor_ + 1, static_cast<uint8_t>(w));
    cursor_ += 2;
    return *this;
}

M68kCode& M68kCode::Words(std::initializer_list<uint32_t> ws) {
    for (uint32_t w : ws) Word(w);
    return *this;
}

M68kCode& M68kCode::Long(uint32_t l) {
    Word(l >> 16);
    return Word(l & 0xFFFF);
}

M68kCode& M68kCode::ResetVectors(uint32_t ssp, uint32_t pc) {
    const uint32_t keep = cursor_;
    Org(0).Long(ssp).Long(pc);
    cursor_ = keep;
    return *this;
}

M68kCode& M68kCode::Autovector(int level, uint32_t handler) {
    const uint32_t keep = cursor_;
    // E.g. level 4 writes the handler at 0x70.
    Org(0x60 + 4 * static_cast<uint32_t>(level)).Long(handler);
    cursor_ = keep;
    return *this;
}

std::optional<std::vector<uint8_t>> ReadM68kBinary(const std::string& path, size_t maxSize) {
    // Opening at the end lets tellg give the file size before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > maxSize) return std::nullopt;
    in.seekg(0);
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
    return data;
}
