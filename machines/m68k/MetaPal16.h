// W banks of H colours of contiguous 16-bit palette RAM (big-endian colour words in the address-space
// image), converted through the module's colour table. Each bank's address comes from BankAddress, so
// metaPal16Gap only says where its banks lie.
#pragma once

#include <cstdint>

#include "machines/m68k/BasePal.h"
#include "machines/m68k/ColorTable.h"

template <int W, int H> class metaPal16 : public basePal {
    static_assert(W >= 1 && W <= 32, "the update mask has one bit a bank");
    static_assert(H >= 1 && (H & (H - 1)) == 0, "colours per bank must be a power of two");

public:
    static constexpr int kBanks = W;
    static constexpr int kColours = H;

    explicit metaPal16(const uint8_t *paletteRam) : ram(paletteRam) {
        for (uint32_t &s : shadow)
            s = kNever;
    }

    uint32_t Update() override {
        const uint16_t *table = ColorTable();
        if (!table)
            return 0;
        uint32_t changed = 0;
        for (int b = 0; b < W; ++b) {
            const uint8_t *bank = BankAddress(b);
            if (!bank)
                continue;
            for (int e = 0; e < H; ++e) {
                const uint16_t raw = uint16_t(bank[2 * e] << 8 | bank[2 * e + 1]);
                // The shadow is wider than the word, so every bit of the word (bit 7 too) is compared.
                if (shadow[b * H + e] == raw)
                    continue;
                shadow[b * H + e] = raw;
                converted[b][e] = uint16_t(table[raw] | 0x8000);
                changed |= BankBit(unsigned(b));
            }
        }
        return changed;
    }
    const uint16_t *GetBank(int bank) const override { return converted[unsigned(bank) % unsigned(W)]; }
    int ColoursPerBank() const override { return H; }

protected:
    virtual const uint8_t *BankAddress(int bank) const { return ram ? ram + 2 * H * bank : nullptr; }

    const uint8_t *ram;

private:
    static constexpr uint32_t kNever = 0xFFFFFFFFu; // no 16-bit word equals it
    uint16_t converted[W][H] = {};
    uint32_t shadow[W * H];
};

// The same palette with each bank read from its own address (a table of W bank addresses).
template <int W, int H> class metaPal16Gap : public metaPal16<W, H> {
public:
    explicit metaPal16Gap(const uint8_t *const (&bankAddresses)[W]) : metaPal16<W, H>(nullptr) {
        for (int b = 0; b < W; ++b)
            banks[b] = bankAddresses[b];
    }

protected:
    const uint8_t *BankAddress(int bank) const override { return banks[bank]; }

private:
    const uint8_t *banks[W] = {};
};
