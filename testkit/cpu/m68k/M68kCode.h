// A small builder of 68000 program images for tests and generated cartridges: words and longs placed
// big-endian at chosen addresses, plus the reader of flat binaries produced by testkit_m68k_assemble.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class M68kCode {
public:
    explicit M68kCode(uint32_t origin = 0) : cursor_(origin) {}

    M68kCode& Org(uint32_t address) {
        cursor_ = address;
        return *this;
    }
    M68kCode& Word(uint32_t w);
    M68kCode& Words(std::initializer_list<uint32_t> ws);
    M68kCode& Long(uint32_t l);
    uint32_t Here() const { return cursor_; }

    // Reset vectors: initial SSP at 0 and PC at 4.
    M68kCode& ResetVectors(uint32_t ssp, uint32_t pc);
    // Autovector of interrupt level 1-7 (0x60 + 4 x level).
    M68kCode& Autovector(int level, uint32_t handler);

    const std::map<uint32_t, uint8_t>& Bytes() const { return bytes_; }
    // Calls store(address, byte) for every byte placed.
    template <class Store>
    void PlaceInto(Store store) const {
        for (const auto& [address, value] : bytes_) store(address, value);
    }

private:
    void Byte(uint32_t address, uint8_t value) { bytes_[address] = value; }
    uint32_t cursor_;
    std::map<uint32_t, uint8_t> bytes_;
};

// Reads a flat binary (an assembled program image). Returns nothing when the file cannot be read or is
// larger than maxSize.
std::optional<std::vector<uint8_t>> ReadM68kBinary(const std::string& path, size_t maxSize = 16u << 20);
