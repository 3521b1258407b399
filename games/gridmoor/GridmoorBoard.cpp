/*
 * Keeps the one board state behind the 68000 core's static hooks and drives it. Power-on maps the
 * ROM, two RAM ranges, the input block and the write-handler block, then patches ROM and resets
 * the CPU. Each frame runs four cycle slices, and a reply requested during the frame is answered
 * only at its end.
 */
#include "GridmoorBoard.h"

#include <algorithm>
#include <cstring>

#include "machines/m68k/PagedSpeedHacks.h"

template class generic68<GridmoorBoard>;

GridmoorBoardState gGridmoor;

OpcodeHandler *GridmoorBoard::VolatileBlock() {
    // One null slot per 16-bit word of the window, 0x14000 in all; assign also drops any handlers
    // left from an earlier run.
    gGridmoor.predecode.assign(kGridmoorPredecodeEnd / 2, nullptr);
    return gGridmoor.predecode.data();
}

int gridmoorRegisterWrite(uint32_t address, uint32_t value) {
    // A request only sets the flag. The sound command is the written value's high byte, so writing
    // 0x1200 sends 0x12.
    if (address == kGridmoorReplyRequest)
        gGridmoor.replyRequested = true;
    else if (address == kGridmoorSoundCommand && gGridmoor.sound)
        gGridmoor.sound(uint8_t(value >> 8));
    return 0;
}

void gridmoorReply(uint8_t value) {
    *gGridmoor.memory.Host(kGridmoorReply) = value;
    ++gGridmoor.interrupts[2];
    GridmoorBoard::RequestInterrupt(2);
}

void gridmoorPowerOn(const uint8_t *program, size_t size) {
    GridmoorBoardState &b = gGridmoor;
    b.replyRequested = false;
    std::fill(std::begin(b.interrupts), std::end(b.interrupts), 0);
    b.memory.Configure(0xFFFFFF, 4096, b.log);
    // At least the predecoded window and the two patched words, whatever the program's size.
    const uint32_t romBytes =
        std::max<uint32_t>(uint32_t(std::min<size_t>(size, 0xFC0000)), kGridmoorPredecodeEnd + 2);
    // For example, a 0x10000-byte image still gets 0x28002 bytes, and images are capped at
    // 0xFC0000 so the ROM ends below the input block.
    b.rom = b.memory.MapRange(0, romBytes - 1, MemoryPageTable::kRom);
    b.romSize = romBytes;
    if (program && size)
        std::memcpy(b.rom, program, std::min<size_t>(size, romBytes));
    b.memory.MapRange(0xFC8000, 0xFEAFFF, MemoryPageTable::kRam);
    b.memory.MapRange(0xFF0000, 0xFFFFFF, MemoryPageTable::kRam);
    b.memory.SetBypass(0xFFFF0000, 0xFF0000);
    uint8_t *inputs = b.memory.MapRange(0xFC0000, 0xFC7FFF, MemoryPageTable::kRom);
    (void)inputs;
    // The status byte then starts as 0xFF with the VBLANK bit cleared, which is 0xBF.
    b.memory.MapHandler(0xFD0000, 0xFD8FFF, &gridmoorRegisterWrite);
    *b.memory.Host(kGridmoorStatus) = 0xA0 | 0x5F;
    *b.memory.Host(kGridmoorStatus) &= uint8_t(~kGridmoorVblankBit);
    GridmoorBoard::BindState();
    // The native routines take the place of a subroutine, of the idle loop's test and of a hot load.
    GridmoorHacks::Install(kSpeedHacksCallFrame, b.rom, b.romSize);
    GridmoorBoard::Reset();
}

void gridmoorRunCycles(int cycles) {
    cpu68.clocks = cycles;
    GridmoorBoard::RunFrame();
}

void gridmoorRunFrame() {
    GridmoorBoardState &b = gGridmoor;
    uint8_t &status = *b.memory.Host(kGridmoorStatus);
    // The four slices add up to the 119,317-cycle frame. VBLANK shows in the status byte, and
    // level 1 is raised, only around the 1,366-cycle slice.
    gridmoorRunCycles(kGridmoorActiveCycles);
    gridmoorRunCycles(kGridmoorActiveCycles2);
    status |= kGridmoorVblankBit;
    ++b.interrupts[1];
    GridmoorBoard::RequestInterrupt(1);
    gridmoorRunCycles(kGridmoorVblankCycles);
    status &= uint8_t(~kGridmoorVblankBit);
    gridmoorRunCycles(kGridmoorTailCycles);
    if (b.replyRequested) {
        b.replyRequested = false;
        gridmoorReply(0xFF);
    }
}
