#include "GridmoorBoard.h"

#include <algorithm>
#include <cstring>

template class generic68<GridmoorBoard>;

GridmoorBoardState gGridmoor;

namespace {
constexpr uint32_t kIdleLoop = 0x70F6;
}

OpcodeHandler *GridmoorBoard::VolatileBlock() {
    gGridmoor.predecode.assign(kGridmoorPredecodeEnd / 2, nullptr);
    return gGridmoor.predecode.data();
}

void GridmoorBoard::RegisterExtraOpcodes() {
    SetOpcode(&gridmoorHackMoveByte, 0x102A);
    SetOpcode(&gridmoorHackCallFrame, 0x00FF);
    SetOpcode(&gridmoorHackIdleCheck, 0x00FE);
}

int gridmoorRegisterWrite(uint32_t address, uint32_t value) {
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
    b.memory.Configure(0xFFFFFF, 4096);
    // At least the predecoded window and the two patched words, whatever the program's size.
    const uint32_t romBytes =
        std::max<uint32_t>(uint32_t(std::min<size_t>(size, 0xFC0000)), kGridmoorPredecodeEnd + 2);
    b.rom = b.memory.MapRange(0, romBytes - 1, MemoryPageTable::kRom);
    b.romSize = romBytes;
    if (program && size)
        std::memcpy(b.rom, program, std::min<size_t>(size, romBytes));
    b.memory.MapRange(0xFC8000, 0xFEAFFF, MemoryPageTable::kRam);
    b.memory.MapRange(0xFF0000, 0xFFFFFF, MemoryPageTable::kRam);
    b.memory.SetBypass(0xFFFF0000, 0xFF0000);
    uint8_t *inputs = b.memory.MapRange(0xFC0000, 0xFC7FFF, MemoryPageTable::kRom);
    (void)inputs;
    b.memory.MapHandler(0xFD0000, 0xFD8FFF, &gridmoorRegisterWrite);
    *b.memory.Host(kGridmoorStatus) = 0xA0 | 0x5F;
    *b.memory.Host(kGridmoorStatus) &= uint8_t(~kGridmoorVblankBit);
    // The native routines take the place of a subroutine and of the idle loop's test.
    b.rom[kGridmoorCallFramePatch] = 0x00;
    b.rom[kGridmoorCallFramePatch + 1] = 0xFF;
    b.rom[kGridmoorIdlePatch] = 0x00;
    b.rom[kGridmoorIdlePatch + 1] = 0xFE;
    GridmoorBoard::BindState();
    GridmoorBoard::Reset();
}

void gridmoorRunCycles(int cycles) {
    cpu68.clocks = cycles;
    GridmoorBoard::RunFrame();
}

void gridmoorRunFrame() {
    GridmoorBoardState &b = gGridmoor;
    uint8_t &status = *b.memory.Host(kGridmoorStatus);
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

void gridmoorHackMoveByte() {
    const uint32_t displacement = GridmoorBoard::FetchWord();
    const uint32_t value = GridmoorBoard::Read<1>(A(2) + SignExtend16(displacement));
    D(0) = (D(0) & ~0xFFu) | value;
    cpu68.flagN = value >> 7;
    cpu68.flagZ = value == 0;
    cpu68.flagV = 0;
    cpu68.flagC = 0;
}

void gridmoorHackCallFrame() {
    MemoryPageTable &m = gGridmoor.memory;
    const uint32_t sp = A(7);
    const uint32_t frame = m.ReadLong(sp + 8); // the caller's arguments, seen before D2 is pushed
    int16_t d1 = int16_t(m.ReadWord(sp + 6));
    if (d1 < 0) {
        const uint32_t a0 = frame + (uint32_t(-d1) & 0xF0);
        A(0) = a0;
        const int16_t d0 = int16_t(m.ReadByte(a0));
        d1 = int16_t(d1 + d0);
        if (d1 > 0)
            d1 = 0;
        D(0) = (D(0) & 0xFFFF0000u) | uint16_t(d0);
    } else if (d1 > 0) {
        const uint32_t a0 = frame + (uint32_t(d1) & 0xF0);
        A(0) = a0;
        const int16_t d0 = int16_t(m.ReadByte(a0));
        d1 = int16_t(d1 - d0);
        if (d1 < 0)
            d1 = 0;
    }
    D(0) = D(1) = uint32_t(int32_t(d1));
    // Return from the replaced subroutine.
    GridmoorBoard::SetPC(GridmoorBoard::Pop32());
}

void gridmoorHackIdleCheck() {
    MemoryPageTable &m = gGridmoor.memory;
    GridmoorBoard::SetPC(kIdleLoop);
    cpu68.clocks -= 4 * 6;
    const bool busy = m.ReadByte(0xFFA93A) != 0 || m.ReadByte(0xFFA93B) != 0 ||
                      m.ReadByte(0xFFAC9C) != m.ReadByte(0xFFAC9D) ||
                      m.ReadByte(0xFFACFF) != m.ReadByte(0xFFACFE);
    if (!busy)
        cpu68.clocks = -1;
}
