/*
 * Models the KRELLOS board around a paged 68000 core: its memory map, the I/O writes and the frame
 * timing. Power-on configures the page table, maps ROM, RAM and the I/O handler, sets the status
 * byte, installs the speed hacks and resets the CPU. Each frame runs scanlines with the hblank bit
 * toggled, sets vblank and raises interrupt 1 after the visible lines, and answers a pending reply
 * request with 0xFF once the frame ends. krellosReply stores a reply byte and raises interrupt 2;
 * `interrupts` counts the requests per level.
 */
#include "KrellosBoard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "machines/m68k/PagedSpeedHacks.h"

template class generic68<KrellosBoard>;

KrellosBoardState gKrellos;

int krellosIoWrite(uint32_t address, uint32_t value) {
    // The table hands over the folded address: compare the low 19 bits.
    const uint32_t a = address & 0x7FFFF;
    // A write to the sound command address passes its low byte to the sound callback, if one is
    // set.
    if (a == (kKrellosSoundCommand & 0x7FFFF)) {
        if (gKrellos.sound)
            gKrellos.sound(uint8_t(value));
    } else if (a == (kKrellosReplyRequest & 0x7FFFF)) {
        // Only a flag: the reply is sent at the end of the current frame.
        gKrellos.replyRequested = true;
    }
    return 0;
}

void krellosReply(uint8_t value) {
    *gKrellos.memory.Host(kKrellosReply) = value;
    ++gKrellos.interrupts[2];
    KrellosBoard::RequestInterrupt(2);
}

void krellosPowerOn(const uint8_t *program, size_t size) {
    KrellosBoardState &b = gKrellos;
    b.replyRequested = false;
    std::fill(std::begin(b.interrupts), std::end(b.interrupts), 0);
    b.memory.Configure(0x4FFFF, 4096, b.log);
    size_t mapped = size;
    if (mapped > kKrellosProgramLimit) {
        mapped = kKrellosProgramLimit;
        if (b.log) {
            char line[96];
            std::snprintf(line, sizeof line, "krellos.rom: %zu bytes, only the first %u are mapped\n", size,
                          unsigned(kKrellosProgramLimit));
            b.log(line);
        }
    }
    // A ROM block of at least one page, so that even an empty image maps (and reads as zero).
    const uint32_t romBytes = std::max<uint32_t>(uint32_t(mapped), 0x1000);
    b.rom = b.memory.MapRange(0, romBytes - 1, MemoryPageTable::kRom);
    b.romSize = romBytes;
    if (program && mapped)
        std::memcpy(b.rom, program, mapped);
    b.memory.MapRange(kKrellosRamStart, kKrellosRamEnd, MemoryPageTable::kRam);
    b.memory.MapHandler(kKrellosIo, 0xFFFFFF, &krellosIoWrite);
    *b.memory.Host(kKrellosStatus) = kKrellosStatusInitial;
    // BindState comes after the memory setup, and Reset comes last, after the speed hacks have
    // seen the copied ROM.
    KrellosBoard::BindState();
    PagedSpeedHacks<KrellosBoard>::Install(kSpeedHacksIdleTest, b.rom, b.romSize);
    KrellosBoard::Reset();
}

void krellosRunCycles(int cycles) {
    cpu68.clocks = cycles;
    KrellosBoard::RunFrame();
}

namespace {
// Each line clears the hblank bit for the active part of the line, then sets it for the hblank
// cycles.
void runLines(uint8_t &status, int lines) {
    for (int i = 0; i < lines; ++i) {
        status &= uint8_t(~kKrellosHblankBit);
        krellosRunCycles(kKrellosLineCycles - kKrellosHblankCycles);
        status |= kKrellosHblankBit;
        krellosRunCycles(kKrellosHblankCycles);
    }
}
} // namespace

void krellosRunFrame() {
    KrellosBoardState &b = gKrellos;
    uint8_t &status = *b.memory.Host(kKrellosStatus);
    // Each frame starts with vblank cleared and the frame bit set.
    status = uint8_t((status & ~kKrellosVblankBit) | kKrellosFrameBit);
    if (b.mark)
        b.mark("EM_While1");
    runLines(status, kKrellosVisibleLines);
    status |= kKrellosVblankBit;
    ++b.interrupts[1];
    KrellosBoard::RequestInterrupt(1);
    if (b.mark)
        b.mark("EM_While2");
    runLines(status, kKrellosLines - kKrellosVisibleLines);
    // Answering at the end of the frame means a request is replied to at most once per frame,
    // always with 0xFF.
    if (b.replyRequested) {
        b.replyRequested = false;
        krellosReply(0xFF);
    }
}
