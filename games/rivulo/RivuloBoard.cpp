#include "RivuloBoard.h"

#include <cstdio>
#include <cstring>

#include "games/rivulo/RivuloHacks.h"

template class generic68<RivuloBoard>;

int RivuloBoard::WriteIo(uint32_t address, uint32_t value, int /*size*/) {
    switch (address & kMap.mask) {
    case kRivuloSoundCommand:
        if (sound)
            sound->WriteCommand(uint8_t(value));
        return 0;
    case kRivuloSoundReset:
        if (sound)
            sound->Reset();
        return 0;
    case kRivuloLinkStart:
        TakeSnapshot();
        return 1;
    case kRivuloArmScanline:
        frame.armed = true;
        return 0;
    case kRivuloControl:
    case kRivuloControl + 1:
    case kRivuloScanline:
    case kRivuloScrollX:
    case kRivuloScrollY:
        return 1;
    default:
        return 0;
    }
}

void RivuloBoard::TakeSnapshot() {
    if (frame.line > kRivuloFrameEndLine || !Image())
        return;
    RivuloSnapshot &s = frame.slots[size_t(frame.index)];
    s.linkStart = uint16_t(WordAt(kRivuloLinkStart));
    s.line = frame.line;
    std::memcpy(s.objects.data(), Image() + kRivuloObjects, kRivuloObjectBytes);
    frame.index = (frame.index + 1) % kRivuloSnapshots;
    ++frame.taken;
}

int RivuloBoard::NextSlice() {
    ++state.slices;
    // A reply interrupt that fell due gets the budget it interrupted back; the line is not counted.
    if (cpu68.timerLevel > 0) {
        const int level = cpu68.timerLevel;
        cpu68.timerLevel = 0;
        cpu68.clocks = cpu68.timerClocks;
        ++state.interrupts[level & 7];
        RequestInterrupt(level);
        return 0;
    }
    cpu68.clocks = kRivuloLineCycles;
    const int scanline = ScanlineWord();
    const int before = frame.line;
    ++frame.lineEnds;
    if (++frame.line == kRivuloFrameEndLine) {
        TakeSnapshot();
        // Publish in the order taken: past six, the oldest surviving slot is the one written next.
        const int count = frame.taken < kRivuloSnapshots ? frame.taken : kRivuloSnapshots;
        const int first = frame.taken <= kRivuloSnapshots ? 0 : frame.index;
        for (int i = 0; i < count; ++i)
            frame.published[size_t(i)] = frame.slots[size_t((first + i) % kRivuloSnapshots)];
        frame.publishedCount = count;
        frame.taken = 0;
        frame.index = 0;
        ++state.frames;
        return 1;
    }
    if (frame.line >= kRivuloLines)
        frame.line = 0;
    if (before == scanline && frame.armed) {
        frame.armed = false;
        frame.scanlineRaisedAt = before;
        ++state.interrupts[kRivuloScanlineLevel];
        RequestInterrupt(kRivuloScanlineLevel);
    }
    return 0;
}

int RivuloBoard::CatchUpSlices(int fifths) {
    const int lines = fifths * (kRivuloLines - 1) / 5 - 4;
    return lines > 0 ? lines : 0;
}

// Reset clears the video and palette RAM and the whole top 64 KB (registers, EEPROM window, work RAM),
// reporting what the top held. The status bits then read inactive again: a reset after a bad opcode
// would otherwise leave them all reading "on".
void RivuloBoard::OnReset() {
    uint8_t *m = Image();
    if (!m)
        return;
    auto orTop = [m] {
        uint8_t v = 0;
        for (uint32_t a = 0xFF0000; a < 0x1000000; ++a)
            v = uint8_t(v | m[a]);
        return v;
    };
    char text[48];
    std::snprintf(text, sizeof text, "RAM PROG_SPACE was: %02X\n", orTop());
    Print(text);
    std::memset(m + kRivuloPlayfield, 0, kRivuloVideoEnd - kRivuloPlayfield);
    std::memset(m + 0xFF0000, 0, 0x10000);
    std::snprintf(text, sizeof text, "RAM PROG_SPACE  is: %02X\n", orTop());
    Print(text);
    SetSwitchBit(0);
    SetVblank(false);
    SetSoundReady(0);
    frame = RivuloBoardState{};
}

void RivuloBoard::InstallNativeRoutines(OpcodeHandler *table) {
    if (nativeRoutines)
        rivuloInstallSpeedHacks(table);
}
