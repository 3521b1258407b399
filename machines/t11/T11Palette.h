// Palettes of the T-11 planes: banks of palette RAM words converted into the machine's colour array.
#pragma once

#include <cstdint>

// A colour of the machine: red, green, blue and a fourth byte.
using T11Colour = uint8_t[4];

class metaPal8 {
public:
    // source: palette RAM (little-endian words), H x banks words; first: the first colour index written.
    metaPal8(const uint8_t *source, T11Colour *destination, int banks, int colours, int first)
        : source_(source), destination_(destination), banks_(banks), colours_(colours), first_(first) {}
    virtual ~metaPal8() = default;
    virtual void Update();
    virtual int GetBank(int bank) const { return first_ + colours_ * bank; }

protected:
    uint16_t SourceWord(int index) const {
        return static_cast<uint16_t>(source_[2 * index] | source_[2 * index + 1] << 8);
    }
    const uint8_t *source_;
    T11Colour *destination_;
    int banks_;
    int colours_;
    int first_;
};

// The sprite palette: each bank of 16 is stored in reverse order.
class metaPal8I : public metaPal8 {
public:
    metaPal8I(const uint8_t *source, T11Colour *destination, int banks, int first)
        : metaPal8(source, destination, banks, 16, first) {}
    void Update() override;
};
