// QUIB's motion objects: 256 entries of four words at 0x3F2000 in eight chains whose heads are the low
// bytes of the words at 0x3F0F80 + 16k, drawn band by band as on the first driver's board, from a draw
// list of 1,024 records. After the objects the playfield's bank-15 cells are drawn again over them.
#pragma once

#include <cstdint>

#include "games/quib/QuibPlayfield.h"
#include "machines/m68k/BandedSpritePlane.h"

constexpr uint32_t kQuibChainHeads = 0x3F0F80;
constexpr uint32_t kQuibObjects = 0x3F2000;
constexpr int kQuibObjectRecords = 1024;
constexpr uint32_t kQuibObjectCodes = 0x3000;
constexpr size_t kQuibSpriteArenaBytes = 0xC0000;

// W1 bits 0-11 the code; W3 bits 7-15 the Y value: the object's bottom row is (Y XOR 0x1FF) mod 256.
// The top row is taken modulo 256 and rows 240-255 read as the rows just above the window, so an
// object there shows its lower part from row 0.
struct QuibObjectLayout {
    static constexpr uint32_t kHeads = kQuibChainHeads;
    static constexpr uint32_t kEntries = kQuibObjects;
    static constexpr uint16_t kCodeMask = 0xFFF;
    static constexpr int kRecords = kQuibObjectRecords;
    static int Top(uint16_t w3, int h) {
        const int top = (((w3 >> 7) ^ 0x1FF) - h + 1) & 0xFF;
        return top >= 240 ? top - 256 : top;
    }
};

class QuibSpritePlane : public BandedSpritePlane<QuibObjectLayout> {
public:
    // image: the address-space image; graphics: the motion objects' tiles (decoded + 0x80000);
    // front: the playfield whose bank-15 cells are drawn over the objects (may be null).
    QuibSpritePlane(const uint8_t *image, const uint8_t *graphics, size_t graphicsBytes,
                    QuibTilePlane *front);
    int Draw() override;

private:
    QuibTilePlane *front;
};
