/*
 * Builds a flat test board for the TMS34010 core out of memory pages and bus callbacks. Unmapped
 * pages read from one 0xFF-filled page and write to one discard page, while the video, RAM,
 * program and I/O regions get pages shared by reads and writes. Field accesses of 1 to 32 bits are
 * served by template readers and writers chosen per size. The core's callbacks reach the single
 * live machine through gMachine to count ticks, stops and erase requests. Tests place code and
 * vectors into a staged image; Start copies it into the program pages, predecodes and resets, and
 * Step runs one predecoded slot at a time.
 */
#include "TmsTestMachine.h"

#include "cpu/tms34010/Tms34010.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

TmsTestMachine* gMachine = nullptr;
// Holds the current scanline, shared by ScanlineTick and reset by the constructor and Start.
int gLine = 0;

template <uint32_t S> void WriteField(uint32_t addr, uint32_t value) {
    tmsWriteBits(tms_bus.directWritePages, addr, S, value);
}

template <uint32_t S, bool SignExtend> uint32_t ReadField(uint32_t addr) {
    uint32_t v = tmsReadBits(addr, S);
    // The S < 32 guard keeps 1u << S from shifting by 32. For S = 4 and v = 0xA, bit 3 is set, so
    // v becomes 0xFFFFFFFA.
    if constexpr (SignExtend && S < 32) {
        if ((v >> (S - 1)) & 1) v |= ~((1u << S) - 1);
    }
    return v;
}

template <size_t... I> constexpr auto MakeWriters(std::index_sequence<I...>) {
    return std::array<TmsWriteFn, sizeof...(I)>{WriteField<uint32_t(I + 1)>...};
}

template <bool X, size_t... I> constexpr auto MakeReaders(std::index_sequence<I...>) {
    return std::array<TmsReadFn, sizeof...(I)>{ReadField<uint32_t(I + 1), X>...};
}

constexpr auto kWriters = MakeWriters(std::make_index_sequence<32>());
constexpr auto kReadersZero = MakeReaders<false>(std::make_index_sequence<32>());
constexpr auto kReadersSign = MakeReaders<true>(std::make_index_sequence<32>());

// One per-page table per field size: every page of the flat board behaves the same.
std::array<std::array<TmsWriteFn, kTmsPageCount>, 33> gWriteTables;

// size must be 1 to 32, because it indexes gWriteTables directly and the reader arrays at size -
// 1. The first parameter is ignored.
void SelectField(int, uint32_t size, bool signExtend, TmsFieldDescriptor& desc) {
    desc.writeTable = gWriteTables[size].data();
    desc.read = signExtend ? kReadersSign[size - 1] : kReadersZero[size - 1];
}

// For example, psizeShift 3 gives 8-bit pixels.
uint32_t PixelSize() { return 1u << tms_pixel.psizeShift; }
uint32_t ReadPixel(uint32_t addr) { return tmsReadBits(addr, PixelSize()); }
void WritePixel(uint32_t addr, uint32_t value) { tmsWriteBits(tms_bus.directWritePages, addr, PixelSize(), value); }
void WriteByteUnaligned(uint32_t addr, uint32_t value) { WriteField<8>(addr, value); }

// The line is compared before it advances, so lines run from 0 to linesPerFrame - 1. Interrupt 10
// is raised once per frame when displayLine falls in that range, and wrapping back to 0 marks the
// frame complete.
void ScanlineTick() {
    TmsTestMachine& m = *gMachine;
    ++m.ticks;
    if (gLine == m.displayLine) tmsRaiseInterrupt(10);
    if (++gLine >= m.linesPerFrame) {
        gLine = 0;
        em_frame_complete = 1;
    }
}

void Stop(const char* text) { gMachine->stops.emplace_back(text); }
void RequestScreenErase() { ++gMachine->eraseRequests; }
void ShiftRegisterToMemory(uint32_t addr, uint32_t) { gMachine->shiftRegisterToMemoryCalls.push_back(addr); }
void MemoryToShiftRegister(uint32_t addr, uint32_t) { gMachine->memoryToShiftRegisterCalls.push_back(addr); }

// A page spans 2^19 bit addresses.
constexpr uint32_t PageOf(uint32_t bitAddr) { return bitAddr >> 19; }

} // namespace

TmsTestMachine::TmsTestMachine() : image_(kImageBytes, 0), readPages_(kTmsPageCount), writePages_(kTmsPageCount) {
    // The callbacks reach the machine only through gMachine, so a second live instance is refused.
    if (gMachine) throw std::logic_error("only one TmsTestMachine at a time");
    gMachine = this;
    gLine = 0;
    // Index 0 of gWriteTables is left unfilled. Each size from 1 to 32 fills every page slot with
    // the same writer.
    for (size_t s = 1; s <= 32; ++s) gWriteTables[s].fill(kWriters[s - 1]);

    auto newPage = [&](uint8_t fill) {
        pages_.push_back(std::make_unique<uint8_t[]>(kTmsPageBytes));
        std::memset(pages_.back().get(), fill, kTmsPageBytes);
        return pages_.back().get();
    };
    // One shared filler page makes every unmapped read return 0xFF bytes, and one shared discard
    // page absorbs every unmapped write.
    uint8_t* filler = newPage(0xFF);
    uint8_t* discard = newPage(0);
    for (int i = 0; i < kTmsPageCount; ++i) {
        readPages_[i] = filler;
        writePages_[i] = discard;
    }
    // Each region gets fresh zeroed pages used for both reads and writes. The page count is bytes
    // / kTmsPageBytes, so a size under one page maps nothing.
    auto map = [&](uint32_t bitAddr, uint32_t bytes) {
        for (uint32_t p = PageOf(bitAddr); p < PageOf(bitAddr) + bytes / kTmsPageBytes; ++p)
            readPages_[p] = writePages_[p] = newPage(0);
    };
    map(0, kVideoBytes);
    map(kRamStart, kRamBytes);
    map(kProgramStart, kImageBytes);
    map(kIoStart, kTmsPageBytes);

    // The bus is reset to defaults first, so no callback from an earlier machine survives.
    tms_bus = TmsBus{};
    tms_bus.pageTable = readPages_.data();
    tms_bus.directWritePages = writePages_.data();
    tms_bus.selectField = SelectField;
    tms_bus.byteWriteTable = gWriteTables[8].data();
    tms_bus.writeByteUnaligned = WriteByteUnaligned;
    // Byte reads sign-extend 8 bits; index 7 of kReadersSign is size 8.
    tms_bus.readByte = kReadersSign[7];
    tms_bus.readPixel = ReadPixel;
    tms_bus.writePixel = WritePixel;
    tms_bus.stackWriteCall = tmsDirectWrite32;
    tms_bus.stackWriteMmtm = tmsDirectWrite32;
    tms_bus.shiftRegisterToMemory = ShiftRegisterToMemory;
    tms_bus.memoryToShiftRegister = MemoryToShiftRegister;
    tms_bus.scanlineTick = ScanlineTick;
    tms_bus.stop = Stop;
    tms_bus.requestScreenErase = RequestScreenErase;
    tms_bus.ioPage = readPages_[PageOf(kIoStart)];
    tms_pixel = TmsPixelState{};
}

TmsTestMachine::~TmsTestMachine() {
    // Clears the bus, every field descriptor and gMachine, so the next machine can be built.
    em_release_program();
    tms_bus = TmsBus{};
    for (auto& f : em_field) f = TmsFieldDescriptor{};
    gMachine = nullptr;
}

void TmsTestMachine::Place(const tms::TmsAssembler& code) {
    const uint32_t offset = (code.Origin() - kProgramStart) / 8;
    const auto& words = code.Words();
    if (code.Origin() < kProgramStart || offset + words.size() * 2 > kImageBytes)
        throw std::out_of_range("code outside the program image");
    for (size_t i = 0; i < words.size(); ++i) {
        image_[offset + 2 * i] = uint8_t(words[i]);
        image_[offset + 2 * i + 1] = uint8_t(words[i] >> 8);
    }
}

void TmsTestMachine::SetVector(int trap, uint32_t addr) {
    const uint32_t offset = kImageBytes - 4 - 4 * uint32_t(trap);
    for (int i = 0; i < 4; ++i) image_[offset + i] = uint8_t(addr >> (8 * i));
}

void TmsTestMachine::Start(int32_t cyclesPerScanline, uint32_t programTop, uint32_t programEnd) {
    uint8_t* const* pages = readPages_.data();
    // The staged image is copied into the program pages only here, so code placed after Start
    // takes effect at the next Start.
    for (uint32_t i = 0; i < kImageBytes / kTmsPageBytes; ++i)
        std::memcpy(pages[PageOf(kProgramStart) + i], image_.data() + i * kTmsPageBytes, kTmsPageBytes);
    em_config = EmConfig{kProgramStart, programEnd, programTop, cyclesPerScanline};
    ticks = 0;
    // The tick count and the scanline both restart with each Start.
    gLine = 0;
    em_predecode_program();
    em_reset();
}

int64_t TmsTestMachine::Step() {
    const int64_t before = em_cycles;
    // em_slot is moved past the slot before the slot runs.
    EmSlot* s = em_slot++;
    s->exec(s->op1, s->op2);
    em_cycles -= 1;
    // Returns the fall in em_cycles over the call, including the extra 1.
    return before - em_cycles;
}

void TmsTestMachine::StepUntil(uint32_t pc, int maxSteps) {
    // Stops at pc or after maxSteps steps. With maxSteps 0 only the check runs, and any miss
    // throws.
    for (int i = 0; i < maxSteps && em_get_pc() != pc; ++i) Step();
    if (em_get_pc() != pc) throw std::runtime_error("program did not reach the expected address");
}

uint32_t TmsTestMachine::Read(uint32_t addr, uint32_t size) const { return tmsReadBits(addr, size); }

void TmsTestMachine::Write(uint32_t addr, uint32_t size, uint32_t value) {
    // Writes go through the read page table, so a mapped region is written in the same page that
    // reads see.
    tmsWriteBits(readPages_.data(), addr, size, value);
}
