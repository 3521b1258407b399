// The T-11 board: page mapping, the I/O window, slice and frame work, resets and inputs.
#include "machines/t11/T11Board.h"

#include <algorithm>
#include <cstring>

// The ROM regions start filled with 0xFF until program images arrive; Reset at the end builds the
// first page map.
T11Board::T11Board(const T11BoardConfig &config) : config_(config) {
    pagedRom.assign(static_cast<size_t>(config.pagedBanks) * t11PageSize, 0xFF);
    fixedRom.assign(kT11FixedRomSize, 0xFF);
    blankBank_.fill(0xFF);
    cpu.budgetReload = config.budgetReload;
    cpu.board = this;
    t11AttachTable(cpu, t11OpcodeTableFor(config.build));
    Reset();
}

// The copies are kept so every machine reset can restore ROM; they are padded with 0xFF or cut to
// the ROM sizes.
void T11Board::SetProgramImages(const std::vector<uint8_t> &fixed, const std::vector<uint8_t> &paged) {
    fixedImage_ = fixed;
    pagedImage_ = paged;
    fixedImage_.resize(fixedRom.size(), 0xFF);
    pagedImage_.resize(pagedRom.size(), 0xFF);
    RestoreProgramImages();
}

void T11Board::RestoreProgramImages() {
    // Before any images are set, the copies are empty and the ROM stays as it is.
    if (fixedImage_.size() == fixedRom.size())
        fixedRom = fixedImage_;
    if (pagedImage_.size() == pagedRom.size())
        pagedRom = pagedImage_;
}

// Page 0 is work RAM, page 1 video bank 0, pages 2 and 3 paged bank 0, and pages 4 to 7 the fixed
// ROM, one page each. SetMachineSwitch(0) comes last and sets bit 15 of the input word.
void T11Board::Reset() {
    cpu.t11PageTable[0] = workRam.data();
    page1Bank_ = 0;
    cpu.t11PageTable[1] = videoRam.data();
    cpu.t11PageTable[2] = pagedRom.data();
    cpu.t11PageTable[3] = pagedRom.data();
    for (int page = 4; page < 8; ++page)
        cpu.t11PageTable[page] = fixedRom.data() + (page - 4) * t11PageSize;
    blankMapped_ = false;
    controlWord = 0;
    t11ResetCore(cpu);
    SetMachineSwitch(0);
}

void T11Board::MachineReset() {
    RestoreProgramImages();
    Reset();
    if (soundBoard)
        soundBoard->LoadSamples();
}

void T11Board::MachineStop() {
    if (soundBoard)
        soundBoard->StopSound();
}

uint16_t T11Board::RamWord(uint16_t address) const {
    // Addresses are forced even and into 8 KB: 0x2F35 reads the word at 0x0F34.
    return t11LoadWord(workRam.data() + (address & 0x1FFE));
}

void T11Board::SetRamWord(uint16_t address, uint16_t value) {
    t11StoreWord(workRam.data() + (address & 0x1FFE), value);
}

void T11Board::SelectBank(int page, uint16_t value) {
    // A bank past pagedBanks maps the blank bank, refilled with 0xFF first. blankMapped_ is
    // recomputed over pages 2 and 3 so that EndSlice knows whether to keep refilling it.
    const uint32_t bank = value >> config_.bankShift;
    if (bank < config_.pagedBanks) {
        cpu.t11PageTable[page] = pagedRom.data() + bank * t11PageSize;
    } else {
        blankBank_.fill(0xFF);
        cpu.t11PageTable[page] = blankBank_.data();
    }
    blankMapped_ = cpu.t11PageTable[2] == blankBank_.data() || cpu.t11PageTable[3] == blankBank_.data();
}

void T11Board::SelectVideoBank(uint16_t value) {
    page1Bank_ = value & kT11VideoBankMask;
    cpu.t11PageTable[1] = videoRam.data() + page1Bank_ * kT11VideoBankSize;
}

// Returns 0 for an address the board handles and 1 for any other.
int T11Board::BoardWriteIo(uint16_t address, uint16_t value) {
    switch (address) {
    case kT11BankSelect2:
        SelectBank(2, value);
        return 0;
    case kT11BankSelect3:
        SelectBank(3, value);
        return 0;
    case kT11InputMuxSelect:
    case kT11InputMuxSelect + 2:
    case kT11InputMuxSelect + 4:
        // Three word addresses select mux entries 0 to 2, and the selected byte is copied into
        // work RAM at once.
        inputMuxIndex = (address - kT11InputMuxSelect) / 2;
        workRam[kT11InputMuxByte] = inputMux[inputMuxIndex];
        return 0;
    case kT11SoundReset:
        SoundResetLine();
        return 0;
    case kT11ControlWord:
        controlWord = value;
        SelectVideoBank(value);
        return 0;
    case kT11SoundCommand:
        if (soundBoard)
            soundBoard->WriteCommand(static_cast<uint8_t>(value));
        return 0;
    case kT11InputWord: // the inputs own this word
        return 0;
    default:
        return 1;
    }
}

uint8_t T11Board::ReadReply() {
    return soundBoard ? soundBoard->ReadReply() : 0;
}

void T11Board::SoundResetLine() {
    if (soundBoard)
        soundBoard->SetResetLine();
    // Only bit 15, the machine switch, survives; every other bit is set except bit 5. A word with
    // bit 15 set becomes 0xFFDF.
    SetRamWord(kT11InputWord, static_cast<uint16_t>((RamWord(kT11InputWord) & 0x8000) | 0x7FDF));
    workRam[kT11SoundReply] = 0xFF;
}

// Returns 1 only on the call that ends a frame. At a frame end, the capture index returns to 0
// before SliceWork, so capture 0 holds the objects as the new frame starts.
int T11Board::EndSlice() {
    if (soundBoard)
        soundBoard->Tick();
    if (blankMapped_)
        blankBank_.fill(0xFF);
    ++sliceIndex;
    cpu.budget = cpu.budgetReload;
    if (sliceIndex < kT11SlicesPerFrame) {
        SliceWork();
        return 0;
    }
    sliceIndex = 0;
    FrameEndWork();
    captureIndex = 0;
    SliceWork();
    return 1;
}

// Each capture keeps the motion objects as they stood at one slice end, so that every band of the
// screen can be drawn from its own state.
void T11Board::SliceWork() {
    if (captureIndex >= 0 && captureIndex < kT11SpriteCaptures)
        std::memcpy(spriteCapture[captureIndex].data(), videoRam.data() + kT11SpriteRamOffset,
                    kT11SpriteRamSize);
    ++captureIndex;
    // The slice interrupt needs both the gate byte at zero and the enable bit in the control word.
    if (workRam[kT11SliceGate] == 0 && (controlWord & kT11SliceInterruptEnable))
        t11Interrupt(cpu, 2);
}

void T11Board::FrameEndWork() {
    LatchPlayfieldWords();
    if (workRam[kT11FrameGate] == 0 && (controlWord & kT11FrameInterruptEnable))
        t11Interrupt(cpu, 1);
}

void T11Board::LatchPlayfieldWords() {
    const uint16_t x = RamWord(kT11PlayfieldX);
    const uint16_t y = RamWord(kT11PlayfieldY);
    latch.scrollX = x;
    latch.scrollY = y;
    // With Nibble, x = 0x0123 gives offset 3 << 10 = 0x0C00; NibbleFlipped flips bit 3 first,
    // giving 0x2C00. YBit1 sets only offset 1 and leaves offset 0 as it was.
    switch (config_.tileBanks) {
    case T11TileBanks::Nibble:
        latch.bankOffset0 = static_cast<uint16_t>((x & 0xF) << 10);
        latch.bankOffset1 = static_cast<uint16_t>((y & 0xF) << 10);
        break;
    case T11TileBanks::NibbleFlipped:
        latch.bankOffset0 = static_cast<uint16_t>(((x & 0xF) ^ 8) << 10);
        latch.bankOffset1 = static_cast<uint16_t>(((y & 0xF) ^ 8) << 10);
        break;
    case T11TileBanks::YBit1:
        latch.bankOffset1 = (y & 2) ? 0x0800 : 0x0400;
        break;
    }
}

void T11Board::SetInputBits(uint16_t value, uint16_t mask) {
    const uint16_t word = RamWord(kT11InputWord);
    // Inputs are active low: mask 3 with value 1 clears bit 0 and sets bit 1, leaving the other
    // bits alone.
    SetRamWord(kT11InputWord, static_cast<uint16_t>((word & ~mask) | (mask & ~value)));
}

void T11Board::SetInputMuxByte(int entry, uint8_t byte) {
    // Entries outside 0 to 2 are ignored; the selected entry also updates its work RAM byte at
    // once.
    if (entry < 0 || entry > 2)
        return;
    inputMux[entry] = byte;
    if (entry == inputMuxIndex)
        workRam[kT11InputMuxByte] = byte;
}

void T11Board::SetMachineSwitch(int on) {
    const uint16_t word = RamWord(kT11InputWord);
    // The switch is active low in bit 15: turning it on clears the bit.
    SetRamWord(kT11InputWord, static_cast<uint16_t>(on ? word & 0x7FFF : word | 0x8000));
}

int T11Board::GetMachineSwitch() const {
    return (RamWord(kT11InputWord) & 0x8000) == 0 ? 1 : 0;
}
