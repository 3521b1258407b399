/*
 * Instantiates the 68000 core for the test board and prepares the board. The constructor sizes the
 * shared image and predecode block and points cpu68.memory at the image. ClearAll returns
 * registers, flags, hooks and every recorder to a fixed start, so one test cannot see another's
 * state. LoadBytes places bytes through StoreByte.
 */
#include "M68kTestBuild.h"

template class generic68<Cpu68TestBoard>;

Cpu68TestBoard::Cpu68TestBoard() {
    // image and predecodeBlock are static, so a second board keeps what the first one allocated
    // and only a wrong size reallocates.
    if (image.size() != kImageSize) image.assign(kImageSize, 0);
    if (predecodeBlock.size() != kPredecodeEnd / 2) predecodeBlock.assign(kPredecodeEnd / 2, nullptr);
    cpu68.memory = image.data();
}

void Cpu68TestBoard::RegisterExtraOpcodes() {
    SetOpcode<&OpFastTstWordAbs>(0x4A79);
    SetOpcode<&OpFastTstLongAbs>(0x4AB9);
    SetOpcode<&OpBranchCycleHook<0x1A3AE, 4>>(0x60F6);
    SetOpcode<&OpSoundCallHook<0x1A1FC>>(0x303B);
}

void Cpu68TestBoard::ClearAll(bool clearImage) {
    if (clearImage) std::fill(image.begin(), image.end(), 0);
    cpu68.memory = image.data();
    BindState();
    Cpu68State& s = cpu68;
    for (auto& reg : s.r) reg = 0;
    for (auto& p : s.pendingLevel) p = 0;
    s.flagC = s.flagZ = s.flagN = s.flagV = s.flagX = 0;
    // Supervisor bit set and interrupt mask 7, so nothing below level 7 is taken until a test
    // lowers the mask.
    s.sr = 0x2700;
    s.usp = 0;
    s.pc = 0;
    s.clocks = 0;
    // -1 selects the predecoded loop.
    s.parkedClocks = -1;
    s.errorFlag = 0;
    s.lastError = nullptr;
    s.predecoded = 0;
    s.inSlice = 0;
    s.held = 0;
    s.holdText[0] = 0;
    ioStart = ioEnd = 0;
    ioStore = 1;
    ioWrites.clear();
    nextSlice = nullptr;
    vblank = false;
    volatileHeld = true;
    volatileNull = false;
    holds = 0;
    holdText.clear();
    runningCleared = 0;
    soundCalls.clear();
    printed.clear();
}

void Cpu68TestBoard::LoadBytes(uint32_t address, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) StoreByte(address + static_cast<uint32_t>(i), bytes[i]);
}
