/*
 * Runs the board of the trackball game on the 68000 core, with the core template instantiated for
 * FerrondBoard. A single global record holds the scan line, the VBLANK flag, the voice-chip front
 * end and the counters. ferrondInitBoard clears that record and points the core at the image, so
 * it comes before running. NextSlice advances one line per call and raises level-4 interrupts, and
 * I/O writes feed the voice chip. The chip's requests leave through gFerrondSound, which may be
 * null.
 */
#include "FerrondBoard.h"

#include "games/ferrond/FerrondHacks.h"

template class generic68<FerrondBoard>;

FerrondBoardState gFerrondBoard;
FerrondSoundHook gFerrondSound = nullptr;

void ferrondInitBoard(uint8_t *image) {
    gFerrondBoard = FerrondBoardState{};
    cpu68.memory = image;
    cpu68.predecoded = 0;
    FerrondBoard::BindState();
}

void FerrondBoard::RegisterExtraOpcodes() {
    SetOpcode<&OpFastTstWordAbs>(0x4A79);
    SetOpcode<&OpFastTstLongAbs>(0x4AB9);
    // The game's busy loop at 0x1A3AE costs 4 more while D0 is set; at 0x1A1FC it plays a sound.
    SetOpcode<&OpBranchCycleHook<0x1A3AE, 4>>(0x60F6);
    SetOpcode<&OpSoundCallHook<0x1A1FC>>(0x303B);
}

void FerrondBoard::InstallNativeRoutines(OpcodeHandler *table) {
    if (nativeRoutines)
        ferrondInstallSpeedHacks(table);
}

int FerrondBoard::WriteIo(uint32_t address, uint32_t value, int /*size*/) {
    // Either byte of the command word passes only its low byte, so a word write of 0x1234 sends
    // 0x34.
    if (address == kFerrondSoundCommand || address == kFerrondSoundCommand + 1) {
        SoundWrite(uint8_t(value));
    } else if (address == kFerrondStatus) {
        // A write with bit 0 clear resets the voice chip's front end.
        if ((value & 1) == 0)
            gFerrondBoard.sound.Reset();
    }
    // ROM, 0x400000-0x4FFFFF and every I/O address keep their contents.
    return 0;
}

int FerrondBoard::NextSlice() {
    FerrondBoardState &b = gFerrondBoard;
    ++b.slices;
    if (b.vblank)
        SetVblank(false);
    b.line += 1;
    cpu68.clocks = kFerrondLineCycles;
    if (b.line < kFerrondLines) {
        if (b.line % 64 == 0) {
            ++b.interrupts[4];
            RequestInterrupt(4);
        }
        return 0;
    }
    b.line = 0;
    SetVblank(true);
    cpu68.clocks = kFerrondVblankCycles;
    ++b.interrupts[4];
    RequestInterrupt(4);
    return 1;
}

void FerrondBoard::ResetBoard() {
    Reset();
    SetSwitchBit(0);
    SetVblank(false);
}

int FerrondBoard::GetSwitchBit() {
    // The switch is active low, so a clear bit reads as on.
    return (cpu68.memory[kFerrondButtons0] & kFerrondSwitchBit) == 0 ? 1 : 0;
}

void FerrondBoard::SetSwitchBit(int on) {
    uint8_t &b = cpu68.memory[kFerrondButtons0];
    b = uint8_t(on ? b & ~kFerrondSwitchBit : b | kFerrondSwitchBit);
}

void FerrondBoard::SetVblank(bool on) {
    uint8_t &status = cpu68.memory[kFerrondStatus];
    status = uint8_t(on ? status | kFerrondVblankBit : status & ~kFerrondVblankBit);
    gFerrondBoard.vblank = on;
    // A level-4 request still waiting when the blank ends belongs to it and is dropped.
    if (!on)
        cpu68.pendingLevel[4] = 0;
}

void FerrondBoard::PlaySoundCall(uint32_t call) {
    // Only the call's low byte goes out, at level 0.
    if (gFerrondSound)
        gFerrondSound(FerrondSoundOp::Play, int(call & 0xFF), 0);
}

void FerrondBoard::SoundWrite(uint8_t b) {
    // Each voice-chip request maps to the sound op of the same name; without a hook, every request
    // is dropped.
    gFerrondBoard.sound.WriteCommand(b, [](VoiceChipOp op, int call, int level) {
        if (!gFerrondSound)
            return;
        switch (op) {
        case VoiceChipOp::Play:
            gFerrondSound(FerrondSoundOp::Play, call, level);
            break;
        case VoiceChipOp::Volume:
            gFerrondSound(FerrondSoundOp::Volume, call, level);
            break;
        case VoiceChipOp::Stop:
            gFerrondSound(FerrondSoundOp::Stop, call, level);
            break;
        }
    });
}
