// A palette of 16 banks of 16 colours with one colour a 4-byte entry of palette RAM (colour word = byte 0
// << 8 | byte 2), converted through the module's colour table when an entry changes. The shadow of each
// entry lies outside the colour's own bits and starts at a value no entry can have, so the first update
// converts every entry and a change of any compared bit is seen.
#pragma once

#include <cstdint>

#include "machines/m68k/BasePal.h"

class TilePlanePal : public basePal {
public:
    enum class Rule {
        ColourWord, // the first driver: bytes 0 and 2
        AllButBit7, // QUIB: all four bytes but bit 7 of byte 1
    };
    static constexpr int kBanks = 16;
    static constexpr int kColours = 16;

    TilePlanePal(const uint8_t *paletteRam, Rule rule) : ram(paletteRam), rule(rule) {
        for (uint64_t &s : shadow)
            s = kNever;
    }
    // Converts changed entries; the OR of the bank bits (1 << bank) of the banks that changed.
    uint32_t Update() override;
    const uint16_t *GetBank(int bank) const override { return converted[bank & (kBanks - 1)]; }
    int ColoursPerBank() const override { return kColours; }

private:
    static constexpr uint64_t kNever = ~uint64_t{0};
    const uint8_t *ram;
    Rule rule;
    uint16_t converted[kBanks][kColours] = {};
    uint64_t shadow[kBanks * kColours];
};
