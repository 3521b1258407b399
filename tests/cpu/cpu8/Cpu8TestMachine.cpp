/*
 * Points the 6809 interpreter's module-wide image, read pages and write handlers at one zeroed
 * block that the board owns, and logs each store made through those handlers in a static list. The
 * 6800 helpers reset and single-step that interpreter's own statics. The constructor overwrites
 * the shared statics and the destructor clears the image pointer, so board lifetimes should not
 * overlap.
 */
#include "Cpu8TestMachine.h"

#include <cstring>

namespace {

void RecordingStore(uint16_t address, uint8_t value) {
    m6809Image[address] = value;
    // The store has already reached the block, so reads through the pages see it and the log only
    // records it.
    M6809TestBoard::Stores().push_back({address, value});
}

} // namespace

std::vector<M6809TestBoard::Store>& M6809TestBoard::Stores() {
    static std::vector<Store> stores;
    return stores;
}

M6809TestBoard::M6809TestBoard() : block_(kBlockSize, 0) {
    m6809State = M6809State{};
    m6809Image = block_.data();
    for (auto& page : m6809ReadPages) page = block_.data();
    for (auto& handler : m6809WriteHandlers) handler = RecordingStore;
    std::memset(m6809LineCodes, 0, sizeof m6809LineCodes);
    m6809State.lineCounter = &block_[kLineCounter];
    m6809State.lineStep = 4;
    m6809State.irqControlA = &block_[kControlA];
    m6809State.irqControlB = &block_[kControlB];
    m6809State.cc = 0x50;
    // The log is static and shared, so a new board clears it.
    Stores().clear();
}

M6809TestBoard::~M6809TestBoard() { m6809Image = nullptr; }

void M6809TestBoard::Poke16(uint16_t a, uint16_t v) {
    block_[a] = static_cast<uint8_t>(v >> 8);
    block_[a + 1] = static_cast<uint8_t>(v);
}

uint16_t M6809TestBoard::Peek16(uint16_t a) const {
    return static_cast<uint16_t>(block_[a] << 8 | block_[a + 1]);
}

void M6809TestBoard::ReturnAtEverySlice() {
    std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
    m6809State.lineStep = 0;
}

int M6809TestBoard::Step() {
    ReturnAtEverySlice();
    *m6809State.lineCounter = 0x04; // a line that neither wraps nor tests the interrupt sources
    m6809State.cycles = 0;
    m6809Run();
    // The cost is 256 minus the counter that m6809Run leaves after starting from 0: a counter of
    // 251 means 5 cycles.
    return 256 - m6809State.cycles;
}

void M6800Prepare(uint16_t pc) {
    m6800State = M6800State{};
    m6800State.started = true;
    m6800State.pc = pc;
    // The image is cleared with the statics, so any bytes left from an earlier test are gone.
    std::memset(m6800Image, 0, sizeof m6800Image);
    m6800Command = m6800NextCommand = kM6800NoCommand;
}

int M6800Step() {
    m6800State.cycles = 0;
    m6800Run(0);
    return (162 - m6800State.cycles) / 8;
}

std::string Cpu8ProgramPath(const std::string& name) { return std::string(CPU8_PROGRAM_DIR) + "/" + name; }
