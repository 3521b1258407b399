// Palette updates through the palette-word conversion table.
#include "machines/t11/T11Palette.h"

#include <cstring>

#include "machines/t11/T11ColorTable.h"

// For each bank b and colour c, palette word colours_*b+c is looked up in the conversion table,
// and its 4 bytes go to colour first_+colours_*b+c. Example: with 16 colours, bank 2 colour 3
// reads word 35 and writes colour first_+35.
void metaPal8::Update() {
    const auto &table = t11BuildColorTable();
    for (int b = 0; b < banks_; ++b)
        for (int c = 0; c < colours_; ++c)
            std::memcpy(destination_[first_ + colours_ * b + c], table[SourceWord(colours_ * b + c)].data(),
                        4);
}

// Within each bank of 16, source word c lands in slot 15-c. For example, word 16 (bank 1, colour
// 0) goes to colour first_+31.
void metaPal8I::Update() {
    const auto &table = t11BuildColorTable();
    for (int b = 0; b < banks_; ++b)
        for (int c = 0; c < 16; ++c)
            std::memcpy(destination_[first_ + 16 * b + (15 - c)], table[SourceWord(16 * b + c)].data(), 4);
}
