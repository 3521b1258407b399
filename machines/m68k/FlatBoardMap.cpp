/*
 * Decodes the flat board map: whether a masked address lies in a stored range, and status bits
 * that read 0 while on, so turning one on clears it.
 */
#include "FlatBoardMap.h"

bool FlatBoardStores(const FlatBoardMap &map, uint32_t address) {
    const uint32_t a = address & map.mask;
    for (const AddressRange &r : map.stored)
        if (r.Holds(a))
            return true;
    return false;
}

void FlatBoardSetLowBit(uint8_t *image, uint32_t address, uint8_t bit, bool on) {
    if (!image || !bit)
        return;
    uint8_t &b = image[address];
    b = uint8_t(on ? b & ~bit : b | bit);
}

bool FlatBoardLowBitOn(const uint8_t *image, uint32_t address, uint8_t bit) {
    return image && bit && (image[address] & bit) == 0;
}
