/*
 * Turns bit addresses into host page bytes: the address shifted right by 3 is a byte address whose
 * top bits pick a 64 KB page and whose low 16 bits are the offset in it. Field and 32-bit accesses
 * copy a little-endian window in one memcpy when it ends inside the page; otherwise they go byte
 * by byte through ByteAt, so they continue on the next page.
 */
#include "Tms34010Memory.h"

#include <cstring>

namespace {

inline uint8_t* ByteAt(uint8_t* const* pages, uint32_t byteAddr) {
    // Keeps the page index within 0..8191 even when byteAddr + i steps past 0x1FFFFFFF, so an
    // access at the top wraps to page 0.
    byteAddr &= 0x1FFFFFFF;
    return pages[byteAddr >> 16] + (byteAddr & 0xFFFF);
}

// Fields span at most 5 bytes (7 bits of offset + 32 bits); an 8-byte window covers them.
constexpr uint32_t kLastWindowStart = kTmsPageBytes - 8;

} // namespace

uint16_t tmsIoRead(int reg) {
    uint16_t v;
    std::memcpy(&v, tms_bus.ioPage + 2 * reg, 2);
    return v;
}

void tmsIoWrite(int reg, uint16_t value) { std::memcpy(tms_bus.ioPage + 2 * reg, &value, 2); }

uint32_t tmsReadBits(uint32_t addr, uint32_t size) {
    const uint32_t byteAddr = addr >> 3;
    const uint32_t shift = addr & 7;
    uint64_t window = 0;
    // The fast path needs an offset of at most 0xFFF8 so that all 8 copied bytes lie in the page;
    // nearer the end, shift 7 with size 32 spans 39 bits, which is the 5 bytes the loop reads.
    if ((byteAddr & 0xFFFF) <= kLastWindowStart) {
        std::memcpy(&window, tms_bus.pageTable[byteAddr >> 16] + (byteAddr & 0xFFFF), 8);
    } else {
        for (uint32_t i = 0; i < 5; ++i)
            window |= uint64_t(*ByteAt(tms_bus.pageTable, byteAddr + i)) << (8 * i);
    }
    // Built in 64 bits so that size 32 gives 0xFFFFFFFF instead of an undefined 32-bit shift.
    const uint64_t mask = (uint64_t(1) << size) - 1;
    return uint32_t((window >> shift) & mask);
}

void tmsWriteBits(uint8_t* const* pages, uint32_t addr, uint32_t size, uint32_t value) {
    const uint32_t byteAddr = addr >> 3;
    const uint32_t shift = addr & 7;
    const uint64_t mask = ((uint64_t(1) << size) - 1) << shift;
    const uint64_t bits = (uint64_t(value) << shift) & mask;
    if ((byteAddr & 0xFFFF) <= kLastWindowStart) {
        uint8_t* p = pages[byteAddr >> 16] + (byteAddr & 0xFFFF);
        uint64_t window;
        std::memcpy(&window, p, 8);
        window = (window & ~mask) | bits;
        std::memcpy(p, &window, 8);
        return;
    }
    // Only the bytes the field touches are rewritten: shift 3 with size 8 gives (3+8+7)/8 = 2
    // bytes.
    const uint32_t bytes = (shift + size + 7) / 8;
    for (uint32_t i = 0; i < bytes; ++i) {
        uint8_t* p = ByteAt(pages, byteAddr + i);
        const uint8_t m = uint8_t(mask >> (8 * i));
        *p = uint8_t((*p & ~m) | uint8_t(bits >> (8 * i)));
    }
}

uint32_t tmsDirectRead32(uint32_t addr) {
    const uint32_t byteAddr = addr >> 3;
    uint32_t v = 0;
    if ((byteAddr & 0xFFFF) <= kTmsPageBytes - 4) {
        std::memcpy(&v, tms_bus.pageTable[byteAddr >> 16] + (byteAddr & 0xFFFF), 4);
        return v;
    }
    for (uint32_t i = 0; i < 4; ++i) v |= uint32_t(*ByteAt(tms_bus.pageTable, byteAddr + i)) << (8 * i);
    return v;
}

uint16_t tmsDirectRead16(uint32_t addr) {
    const uint32_t byteAddr = addr >> 3;
    return uint16_t(*ByteAt(tms_bus.pageTable, byteAddr) | (*ByteAt(tms_bus.pageTable, byteAddr + 1) << 8));
}

void tmsDirectWrite32(uint32_t addr, uint32_t value) {
    const uint32_t byteAddr = addr >> 3;
    if ((byteAddr & 0xFFFF) <= kTmsPageBytes - 4) {
        std::memcpy(tms_bus.directWritePages[byteAddr >> 16] + (byteAddr & 0xFFFF), &value, 4);
        return;
    }
    for (uint32_t i = 0; i < 4; ++i) *ByteAt(tms_bus.directWritePages, byteAddr + i) = uint8_t(value >> (8 * i));
}
