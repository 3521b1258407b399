// A 68000 address space made of 4 KB pages: each page points into a host block and has a write handler
// that decides whether a word is stored. Unmapped pages share one block of 0xFF bytes and store nothing.
// Byte writes reach the handler as the whole word at the even address, long writes as two word writes
// (high word first), so a register handler sees one shape of access.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class MemoryPageTable {
public:
    // Answers non-zero when the word may be stored.
    using WriteHandler = int (*)(uint32_t address, uint32_t value);
    enum MapType { kRam = 0, kRom = 1, kSilent = 2 };

    // Where Configure reports its geometry (the module's debug print); none by default.
    using LogSink = void (*)(const char *line);

    // Space of top + 1 bytes in pages of pageSize bytes (a power of two); every page unmapped. A top that
    // is not one below a power of two is raised to the next one, and every address is taken modulo that
    // size: a space of top 0x4FFFF folds the whole 68000 space onto 512 KB (0xFF8000 is 0x078000).
    void Configure(uint32_t top, uint32_t pageSize, LogSink log = nullptr);
    // Maps [start, end] (end inclusive, page aligned ranges) to a new 0xFF-filled block; returns it.
    uint8_t *MapRange(uint32_t start, uint32_t end, int type);
    uint8_t *MapHandler(uint32_t start, uint32_t end, WriteHandler handler);
    // Addresses from `from` up (sign-extended 16-bit addresses) go straight to the block mapped at
    // `target`, bypassing the handlers; 0 turns it off.
    void SetBypass(uint32_t from, uint32_t target);

    // Host byte for a mapped address (reads and writes of the module's own), never null.
    uint8_t *Host(uint32_t address) {
        if (address >= bypassFrom_ && bypassFrom_ != 0)
            return bypassBlock_ + (address - bypassFrom_);
        const Page &p = pages_[(address & top_) >> shift_];
        return p.block + (address & pageMask_);
    }
    uint32_t ReadByte(uint32_t a) { return *Host(a); }
    uint32_t ReadWord(uint32_t a) {
        if ((a & pageMask_) == pageMask_)
            return ReadByte(a) << 8 | ReadByte(a + 1);
        const uint8_t *p = Host(a);
        return uint32_t(p[0]) << 8 | p[1];
    }
    uint32_t ReadLong(uint32_t a) { return ReadWord(a) << 16 | ReadWord(a + 2); }
    void WriteByte(uint32_t a, uint32_t v);
    void WriteWord(uint32_t a, uint32_t v);
    void WriteLong(uint32_t a, uint32_t v) {
        WriteWord(a, v >> 16);
        WriteWord(a + 2, v & 0xFFFF);
    }

    uint32_t PageCount() const { return uint32_t(pages_.size()); }
    uint32_t PageMask() const { return pageMask_; }
    // The mask every address is taken with (the folded space's size - 1).
    uint32_t AddressMask() const { return top_; }
    uint32_t Shift() const { return shift_; }

private:
    struct Page {
        uint8_t *block;
        WriteHandler handler;
        bool first;
    };
    uint8_t *Map(uint32_t start, uint32_t end, WriteHandler handler);

    std::vector<Page> pages_;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    uint32_t top_ = 0;
    uint32_t shift_ = 12;
    uint32_t pageMask_ = 0xFFF;
    uint32_t bypassFrom_ = 0;
    uint8_t *bypassBlock_ = nullptr;
};
