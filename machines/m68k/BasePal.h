// The palette interface of the 16-bit planes: palette RAM of the board converted into host pixels
// (red bits 0-4, green 5-9, blue 10-14, bit 15 set), bank by bank, with change tracking so that a plane
// repaints only what a palette change touched.
#pragma once

#include <cstdint>

class basePal {
public:
    virtual ~basePal() = default;
    // Converts the entries that changed since the last call; the OR of the bank bits (1 << bank) of
    // the banks that changed. The first call converts every entry.
    virtual uint32_t Update() = 0;
    // The converted colours of a bank; a bank number past the last wraps round.
    virtual const uint16_t *GetBank(int bank) const = 0;
    // Colours a bank holds (a power of two): pixel values are masked with ColoursPerBank() - 1, so a
    // graphics byte can never read past the bank table.
    virtual int ColoursPerBank() const = 0;
};

// The bank bit a dirty byte or an update mask uses for bank b (b = 0..31).
constexpr uint32_t BankBit(unsigned bank) {
    return 1u << (bank & 31);
}
