/*
 * Builds a paged 68000 address space. Configure sizes the page vector and points every page at one
 * shared 0xFF block. Map gives each range a fresh block and handler. Writes go through the page's
 * handler unless the bypass sends them straight to a block. Every block is held in blocks_, so
 * page pointers stay valid until the next Configure.
 */
#include "MemoryPageTable.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {
int storeAll(uint32_t, uint32_t) {
    return 1;
}
int storeNothing(uint32_t, uint32_t) {
    return 0;
}
} // namespace

void MemoryPageTable::Configure(uint32_t top, uint32_t pageSize, LogSink log) {
    // A zero or non-power-of-two page size falls back to 4096.
    if (pageSize == 0 || !std::has_single_bit(pageSize))
        pageSize = 4096;
    top = std::max(top, pageSize - 1);
    // Rounds top up to one below a power of two: 0x4FFFF becomes 0x7FFFF; 0xFFFFFFFF is kept as it
    // is, since adding 1 would overflow.
    top_ = top == 0xFFFFFFFFu ? top : std::bit_ceil(top + 1) - 1;
    shift_ = uint32_t(std::countr_zero(pageSize));
    pageMask_ = pageSize - 1;
    const uint32_t count = (top_ >> shift_) + 1;
    if (log) {
        char line[96];
        std::snprintf(line, sizeof line, "pageSize = %04X, pageMask=%04X, addrShift=%04X, addrMask=%04X\n",
                      pageSize, pageMask_, shift_, count - 1);
        log(line);
    }
    blocks_.clear();
    blocks_.push_back(std::make_unique<uint8_t[]>(pageSize));
    std::memset(blocks_.back().get(), 0xFF, pageSize);
    // Unmapped pages share this block with the store-nothing handler.
    pages_.assign(count, Page{blocks_.back().get(), &storeNothing, false});
    bypassFrom_ = 0;
    bypassBlock_ = nullptr;
}

uint8_t *MemoryPageTable::Map(uint32_t start, uint32_t end, WriteHandler handler) {
    // Only start is aligned down to its page; the length is rounded up instead: 0x1000-0x1FFF
    // takes one page, 0x1000-0x2000 takes two.
    start &= top_ & ~pageMask_;
    end &= top_;
    if (end < start)
        return nullptr;
    const size_t bytes = size_t(end - start) + 1;
    const size_t rounded = (bytes + pageMask_) & ~size_t(pageMask_);
    blocks_.push_back(std::make_unique<uint8_t[]>(rounded));
    uint8_t *block = blocks_.back().get();
    std::memset(block, 0xFF, rounded);
    for (size_t off = 0; off < rounded; off += pageMask_ + 1)
        pages_[(start + off) >> shift_] = Page{block + off, handler, off == 0};
    return block;
}

uint8_t *MemoryPageTable::MapRange(uint32_t start, uint32_t end, int type) {
    return Map(start, end, type == kRam ? &storeAll : &storeNothing);
}

uint8_t *MemoryPageTable::MapHandler(uint32_t start, uint32_t end, WriteHandler handler) {
    return Map(start, end, handler ? handler : &storeNothing);
}

void MemoryPageTable::SetBypass(uint32_t from, uint32_t target) {
    bypassFrom_ = from;
    // The target's block is resolved once; Host then indexes it by the offset from `from`, with no
    // page look-up or mask.
    bypassBlock_ = from ? pages_[(target & top_) >> shift_].block : nullptr;
}

void MemoryPageTable::WriteWord(uint32_t a, uint32_t v) {
    a &= ~1u;
    v &= 0xFFFF;
    // Bypassed words skip the handler and are always stored.
    if (bypassFrom_ != 0 && a >= bypassFrom_) {
        uint8_t *p = Host(a);
        p[0] = uint8_t(v >> 8);
        p[1] = uint8_t(v);
        return;
    }
    const Page &page = pages_[(a & top_) >> shift_];
    // The handler sees the masked address and the 16-bit word; a zero answer drops the write.
    if (page.handler(a & top_, v)) {
        uint8_t *p = page.block + (a & pageMask_);
        p[0] = uint8_t(v >> 8);
        p[1] = uint8_t(v);
    }
}

void MemoryPageTable::WriteByte(uint32_t a, uint32_t v) {
    const uint32_t even = a & ~1u;
    // Writing 0x12 at an odd address whose word holds 0xABCD stores 0xAB12 through WriteWord.
    const uint32_t word = ReadWord(even);
    const uint32_t merged = (a & 1) ? (word & 0xFF00) | (v & 0xFF) : (word & 0x00FF) | (v & 0xFF) << 8;
    WriteWord(even, merged);
}
