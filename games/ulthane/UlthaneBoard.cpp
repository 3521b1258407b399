#include "UlthaneBoard.h"

#include <cstring>

#include "UlthaneHooks.h"
#include "UlthaneVideo.h"

template class generic68<UlthaneCpu>;

UlthaneBoardState gUlthaneBoard;
alignas(16) uint8_t gUlthaneImage[kUlthaneImageBytes];
alignas(16) uint8_t gUlthaneGraphics[kUlthaneGraphicsBytes];
UlthaneSoundHook gUlthaneSound = nullptr;

namespace {
// One handler per program word of 0-0x7FFFF; a static table of the module, valid for the whole run.
OpcodeHandler gPredecode[kUlthanePredecodeEnd / 2];
} // namespace

OpcodeHandler *UlthaneCpu::VolatileBlock() {
    return gPredecode;
}

void UlthaneCpu::InstallNativeRoutines(OpcodeHandler *table) {
    if (gUlthaneBoard.title == kDravenhallTitle)
        ulthaneInstallSpeedHacks(table);
}

void ulthaneSetDipBytes(int title, const uint8_t *settings) {
    auto option = [&](int byte, int fallback) { return settings ? int(settings[byte]) : fallback; };
    if (title == kUlthaneTitle) {
        // Option values: "Difficulty:" 1, 2, 3 and "Health Per Credit:" 1000, 2000, in the front end's order.
        uint8_t difficulty = 0x28;
        switch (option(3, 1)) {
        case 0:
            difficulty = 0x40;
            break;
        case 1:
            difficulty = 0x00;
            break;
        case 2:
            difficulty = 0x80;
            break;
        default:
            break;
        }
        const uint8_t health = option(4, 1) == 0 ? 0x10 : 0x00;
        gUlthaneImage[kUlthaneDip + 1] = uint8_t(difficulty | health | 0x28);
    } else {
        gUlthaneImage[kUlthaneDip] = 0xFB;
        // "Number of Players:" "1 Player", "2 Player".
        gUlthaneImage[kUlthaneDip + 1] = uint8_t(0x43 | (option(3, 0) == 1 ? 0 : 0x20));
    }
}

void ulthaneResetBoard(int title, const uint8_t *settings) {
    UlthaneBoardState &b = gUlthaneBoard;
    b = UlthaneBoardState{};
    b.title = title;
    cpu68.memory = gUlthaneImage;
    UlthaneCpu::BindState();
    ulthaneInstallOverrides(title);
    ulthaneResetVideo(title);
    b.remaining = b.budget;
    ulthaneResetTimers();
    ulthaneFillSoundCodes(title);
    ulthaneSetDipBytes(title, settings);
}

void ulthanePredecodeAndReset() {
    UlthaneCpu::Reset();
    UlthaneCpu::Predecode();
    cpu68.predecoded = 1;
}

namespace {

// A held processor runs nothing: the frame's slices end with it (see ulthaneRunCpuFrame).
int32_t runSlice(int32_t cycles) {
    cpu68.clocks = cycles;
    UlthaneCpu::RunFrame();
    ++gUlthaneBoard.slices;
    return cycles - cpu68.clocks;
}

void requestLevel(int level) {
    if (level == 1)
        ++gUlthaneBoard.level1Requests;
    else
        ++gUlthaneBoard.level2Requests;
    UlthaneCpu::RequestInterrupt(level);
}

// The first timer with an interrupt pending is acknowledged with one level-2 request.
bool pollTimers() {
    for (UlthaneTimer &timer : gUlthaneBoard.chip.timer) {
        if (timer.pending) {
            timer.pending = false;
            requestLevel(2);
            return true;
        }
    }
    return false;
}

void runUlthaneFrame() {
    UlthaneBoardState &b = gUlthaneBoard;
    bool running = true;
    while (running && !UlthaneCpu::IsHeld()) {
        const int32_t consumed = runSlice(kUlthaneSliceCycles);
        ulthaneTimersAdvance(consumed);
        for (UlthaneTimer &timer : b.chip.timer) {
            if (timer.pending) {
                timer.pending = false;
                requestLevel(2);
            }
        }
        b.remaining -= consumed;
        if (b.remaining <= 0) {
            running = false;
            requestLevel(1);
        }
    }
}

// Dravenhall's timers advance by a fixed schedule; between entries the board polls for a timer, giving
// the program at most nine short slices to start one.
void runDravenhallFrame() {
    UlthaneBoardState &b = gUlthaneBoard;
    for (int k = 0; k < 7 && !UlthaneCpu::IsHeld(); ++k) {
        const int32_t cycles = kDravenhallSchedule[k];
        runSlice(cycles);
        b.remaining -= cycles;
        ulthaneTimersAdvance(cycles);
        for (int extra = 0;; ++extra) {
            if (pollTimers())
                break;
            if (k == 6) {
                b.remaining = 0;
                requestLevel(1);
                return;
            }
            runSlice(kUlthaneSliceCycles);
            ulthaneTimersAdvance(kUlthaneSliceCycles);
            if (extra == kDravenhallExtraSlices - 1)
                break;
        }
    }
}

} // namespace

void ulthaneRunCpuFrame() {
    UlthaneBoardState &b = gUlthaneBoard;
    // Stopped on a fault, the processor would spend no cycles, and the frame's count of them never runs out.
    if (UlthaneCpu::IsHeld())
        return;
    b.remaining = b.budget;
    if (b.title == kDravenhallTitle)
        runDravenhallFrame();
    else
        runUlthaneFrame();
    ++b.frames;
}
