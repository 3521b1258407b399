// The screen-write path ("magic" writes: expand, shift, flop, intercept, OR/XOR) and the pattern-transfer
// unit that feeds it.
#include "MazeBoard.h"

namespace {

// Pixel p of a byte is bits 2p+1..2p (p = 0 is the rightmost pixel).
inline unsigned pixelAt(unsigned byte, int p) {
    return (byte >> (2 * p)) & 3;
}

uint8_t expand(MazeBoard &b, uint8_t data) {
    const unsigned source = b.expandFlip ? unsigned(data) << 4 : data;
    b.expandFlip ^= 1;
    const unsigned one = (b.expandColours >> 2) & 3, zero = b.expandColours & 3;
    unsigned out = 0;
    for (int bit = 7; bit >= 4; --bit)
        out = out << 2 | ((source >> bit) & 1 ? one : zero);
    return uint8_t(out);
}

uint8_t shift(MazeBoard &b, uint8_t data, int pixels) {
    const int bits = 2 * pixels;
    const uint8_t carry = uint8_t(data << (8 - bits)); // the pixels pushed out on the right, now leftmost
    const uint8_t out = uint8_t(data >> bits | b.shiftCarry);
    b.shiftCarry = carry;
    return out;
}

uint8_t flop(uint8_t data) {
    return uint8_t((data & 0x03) << 6 | (data & 0x0C) << 2 | (data & 0x30) >> 2 | (data & 0xC0) >> 6);
}

void intercept(MazeBoard &b, uint8_t data, uint8_t old) {
    static constexpr uint8_t kMask[4] = {0x88, 0x44, 0x22, 0x11};
    for (int p = 0; p < 4; ++p) {
        if (pixelAt(data, p) && pixelAt(old, p))
            b.intercept |= kMask[p];
        else
            b.intercept &= uint8_t(~(kMask[p] & 0xF0)); // the low-nibble bit is sticky
    }
}

} // namespace

void mazeMagicWrite(uint32_t offset, uint8_t data) {
    if (offset >= kMazeScreenBase)
        return;
    MazeBoard &b = gMazeBoard;
    uint8_t &screen = gMazeImage[kMazeScreenBase + offset];
    const uint8_t old = screen;
    const uint8_t control = b.magicControl;
    if (control & 0x08)
        data = expand(b, data);
    if (const int n = control & 3)
        data = shift(b, data, n);
    if (control & 0x40)
        data = flop(data);
    if (control & 0x30)
        intercept(b, data, old);
    if (control & 0x10)
        data |= old;
    if (control & 0x20)
        data ^= old;
    screen = data;
}

void mazePatternTransfer() {
    MazeBoard &b = gMazeBoard;
    const uint8_t mode = b.patternMode;
    const int width = b.patternWidth;
    uint16_t &src = b.patternSource;
    uint16_t &dst = b.patternDestination;
    // Writes to an address of 0x4000 or more are ignored by mazeMagicWrite; reads wrap inside the image.
    for (int row = 0; row <= b.patternHeight; ++row) {
        for (int c = 0; c < width; ++c) {
            if (mode & 0x01)
                mazeMagicWrite(src, gMazeImage[dst]);
            else
                mazeMagicWrite(dst, gMazeImage[src]);
            dst = uint16_t(mode & 0x20 ? dst + 1 : dst - 1);
            if ((mode & 0x04) && !((mode & 0x02) && c % 2 == 0))
                src = uint16_t(src + 1);
        }
        if (width % 2 == 0) {
            mazeMagicWrite(dst, 0);
        } else {
            if (mode & 0x02) {
                mazeMagicWrite(dst, gMazeImage[src]);
                if (mode & 0x04)
                    src = uint16_t(src + 1);
            }
            if (mode & 0x08)
                mazeMagicWrite(dst, 0);
        }
        if (!(mode & 0x0A))
            src = uint16_t(src + 1);
        dst = uint16_t(dst + int8_t(b.patternSkip));
    }
}
