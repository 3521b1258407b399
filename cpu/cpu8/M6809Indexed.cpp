// The indexed postbyte of the 6809: register, offset or auto step, and the optional indirection.
#include "M6809Ops.h"

namespace m6809 {
namespace {

uint16_t& IndexRegister(uint8_t post) {
    switch ((post >> 5) & 3) {
    case 0: return S.x;
    case 1: return S.y;
    case 2: return S.u;
    default: return S.s;
    }
}

} // namespace
} // namespace m6809

uint16_t m6809DecodeIndexed() {
    using namespace m6809;
    const uint8_t post = Fetch8();
    uint16_t& r = IndexRegister(post);
    // Bit 7 clear: a five-bit offset with bit 4 as its sign, never indirect; post 0x3F picks Y and
    // 31 - 32 = -1.
    if (!(post & 0x80)) {
        S.indexedExtra = 1;
        return static_cast<uint16_t>(r + ((post & 0x10) ? (post & 0x1F) - 32 : (post & 0x1F)));
    }
    uint16_t ea;
    int extra;
    switch (post & 0x0F) {
    // Post-increment forms address the register's old value; pre-decrement forms step first.
    case 0x0: ea = r++; extra = 2; break;
    case 0x1: ea = r; r = static_cast<uint16_t>(r + 2); extra = 3; break;
    case 0x2: ea = --r; extra = 2; break;
    case 0x3: r = static_cast<uint16_t>(r - 2); ea = r; extra = 3; break;
    case 0x4: ea = r; extra = 0; break;
    case 0x5: ea = static_cast<uint16_t>(r + cpu8::S8(B())); extra = 1; break;
    case 0x6: ea = static_cast<uint16_t>(r + cpu8::S8(A())); extra = 1; break;
    case 0x8: {
        const int32_t offset = cpu8::S8(Fetch8());
        ea = static_cast<uint16_t>(r + offset);
        extra = 1;
        break;
    }
    case 0x9: ea = static_cast<uint16_t>(r + Fetch16()); extra = 4; break;
    case 0xB: ea = static_cast<uint16_t>(r + S.d); extra = (&r == &S.x) ? 5 : 4; break;
    case 0xC: {
        const int32_t offset = cpu8::S8(Fetch8());
        // PC-relative offsets count from the PC after all offset bytes have been fetched.
        ea = static_cast<uint16_t>(S.pc + offset);
        extra = 1;
        break;
    }
    case 0xD: {
        const uint16_t offset = Fetch16();
        ea = static_cast<uint16_t>(S.pc + offset);
        extra = 5;
        break;
    }
    case 0xF: ea = Fetch16(); extra = 2; break;
    // Returns address 0 with no extra cycles and leaves the register unchanged.
    default: // 0x87, 0x8A, 0x8E and their indirect forms
        S.indexedExtra = 0;
        return 0;
    }
    if (post & 0x10) {
        ea = Read16(ea);
        // The indirect read uses the address taken before any post-increment; indirection adds 3
        // cycles, so [,X++] costs 6, while [D,R] costs 7.
        extra = (post & 0x0F) == 0xB ? 7 : extra + 3; // [D,R] costs the same for every register
    }
    S.indexedExtra = extra;
    return ea;
}
