// The frame-skip main loop, its lock-step twin, the per-frame operations and the wait loops.
#include <cmath>
#include <cstdio>
#include <limits>

#include "GameFlow.h"
#include "PSPFramework.h"
#include "framework/tools/Profiling.h"
#include "Services.h"
#include "host/Clock.h"
#include "host/GraphicsEngine.h"
#include "host/Power.h"
#include "host/Scheduler.h"

namespace {

constexpr uint64_t kLateFrameMicroseconds = 16600;
constexpr uint32_t kPlayersLeftMask = 0x1E0;

// The midpoint is taken in float and then truncated toward zero, clamped to the int32 range. For
// example, (10, 31) gives 20.5, so 20, and (-5, 0) gives -2.5, so -2.
int saturatingMidpoint(int32_t lo, int32_t hi) {
    float v = float(lo) + float(hi - lo) * 0.5f;
    if (v >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Counts the passes of the lock-step loop; it is raised at the top of each pass.
uint32_t gLockstepFrame = 0;

} // namespace

// Loop start-up shared by every loop (the timed loops clear exit-requested instead of setting it).
void Framework::PrepareMainLoop(bool timedLoop) {
    frameCounter = 0;
    DebugPrintf("A character: '%c'\n", 'a');
    DebugPrintf("TV is %s at %d Hz\n", palFlag ? "PAL" : "NTSC", refreshRate);
    if (!gGame)
        ChooseGame(); // a module offering several games without a key chooses here
    if (!gGame) {
        DebugPrintf("No game: nothing to run.\n");
        return;
    }
    // clearEachFrame is turned off while the loading screen is up and restored once the game has
    // started.
    uint8_t clearFlag = clearEachFrame;
    gDisplayRect = gDisplayRectMax;
    bool handOver = IsHandOverPending() != 0;
    // During a hand-over, StartGame and the menus run with the archive in async mode, behind the
    // loading screen and its icon. The START prompt follows unless this is a return to the front
    // end.
    if (handOver) {
        fwOpenUiArchive();
        fwShowLoadingScreen();
        fwLoadingIconStart();
        clearEachFrame = 0;
        fwSetArchiveAsyncMode(true);
    }
    DebugPrintf("gGame is %p\n", static_cast<void *>(gGame));
    StartGame();
    fwCreateMenus();
    if (handOver) {
        fwSetArchiveAsyncMode(false);
        if (!IsReturningToFrontEnd()) {
            if (timedLoop)
                static_cast<PSPFramework *>(this)->ConsolePrintf(
                    "Entering WAIT FOR PRESS START CAUSE I'm ZEBULO FARNE!\n");
            fwWaitForPressStart();
        }
        if (host::geListOpen())
            host::geFinishList();
        fwHideLoadingScreen();
        fwLoadingIconStop();
        ClearScreen(0);
    }
    if (noSettings && host::geListOpen())
        host::geFinishList();
    clearEachFrame = clearFlag;
    SetScreenMode(gGame->width, gGame->height);
    if (handOver && !IsReturningToFrontEnd()) {
        int32_t *stored = GetGameDisplayRect(GetCurrentGame());
        // The stored rect is ordered top, bottom, left, right. A zero right edge means nothing was
        // stored, and then each edge takes the midpoint of the min and max rects.
        if (stored && stored[3] != 0) {
            gDisplayRect.left = stored[2];
            gDisplayRect.top = stored[0];
            gDisplayRect.right = stored[3];
            gDisplayRect.bottom = stored[1];
        } else {
            gDisplayRect.left = saturatingMidpoint(gDisplayRectMin.left, gDisplayRectMax.left);
            gDisplayRect.top = saturatingMidpoint(gDisplayRectMin.top, gDisplayRectMax.top);
            gDisplayRect.right = saturatingMidpoint(gDisplayRectMin.right, gDisplayRectMax.right);
            gDisplayRect.bottom = saturatingMidpoint(gDisplayRectMin.bottom, gDisplayRectMax.bottom);
        }
    }
    DebugPrintf("Memcard Initialization...");
    pd::WriteU32(GetData() + pd::kSavedSizeOffset, uint32_t(pd::kSavedSize));
    DebugPrintf(" Memcard Initialized.\n");
    DebugPrintf("PSP skipping load of persistent state!\n");
    SetGameInputMode(0);
    EnableButtonRemap();
    DebugPrintf("PSP skips button remap enable.\n");
    HoldStartAndJoinButtons();
}

void Framework::HoldStartAndJoinButtons() {
    // Each port waits until START and the game's join buttons are released.
    for (int port = 0; port < FrameworkInput::kPorts; ++port)
        WaitForRelease(port, kButtonStart | gGame->joinButtonMask);
}

// Returns exitRequested after the inputs, callbacks and menus, so a loop breaks before running a
// frame once exit is requested. mayRun records whether GetPadStates succeeded, and it gates the
// game update and drawing.
bool Framework::FrameHead(bool updateVolatileMemory, bool lockstepLoop) {
    fwFrameBegin();
    fwTimerStart("FW_Mainloop");
    if (updateVolatileMemory)
        UpdateVolatileMemory();
    if (lockstepLoop)
        LockstepWait(false);
    fwTimerStart("FW_Controller");
    fwMark("input");
    mayRun = GetPadStates() ? 1 : 0;
    fwTimerStop("FW_Controller");
    fwTimerStart("FW_OtherTasks");
    fwMark("pltask");
    CheckCallbacks();
    fwUpdateMenus(lockstepLoop);
    // Outside wireless play a menu holds START and the join buttons until they are let go.
    if (menuOpen && GetLaunchRole() == 0)
        HoldStartAndJoinButtons();
    fwTimerStop("FW_OtherTasks");
    return exitRequested != 0;
}

int Framework::FrameskipMainLoop() {
    DebugPrintf("main loop skippy...");
    // With lock-step on, the threaded loop replaces this one entirely.
    if (lockstep) {
        DebugPrintf("qz main loop skippy...");
        return qzMainLoop();
    }
    DebugPrintf("normal main loop skippy...");
    exitRequested = 1;
    PrepareMainLoop();
    if (!gGame)
        return 0;
    exitRequested = 0;
    SetWantsVolatileMemory(true);
    // Releases the power lock held from the START prompt or the hand-over.
    host::hostPowerUnlock();
    for (;;) {
        if (FrameHead(true, false))
            break;
        if (paused)
            PausedFrame();
        else
            RunFrame();
        // Game indices 7 and 8 get an extra delay on every frame.
        if (gameIndex == 7 || gameIndex == 8)
            host::hostDelay(1000);
        SetGameInputMode(0);
        // No drawing happens while the pads failed or a skip is pending from a frame whose swap
        // had not completed.
        if (mayRun && !IsSkipPending())
            RenderAndDraw(true);
        FrameTail();
    }
    ExitSequence();
    return ReturnToFrontEnd();
}

// The drawing of a frame: the Game renders into its layers, and the layers go into a new display list.
void Framework::RenderAndDraw(bool render) {
    if (render) {
        fwTimerStart("FW_RenderToLayers");
        fwMark("Render");
        gGame->RenderToLayers();
        fwTimerStop("FW_RenderToLayers");
    }
    DebugDisplay();
    static_cast<PSPFramework *>(this)->OpenDisplayList();
    // The swap-done flag is cleared before drawing, so the next frame's check reflects this list.
    SetSwapDone(false);
    fwMark("Draw");
    fwTimerStart("FW_DrawLayers");
    DrawLayers();
    fwTimerStop("FW_DrawLayers");
    fwTimerStart("FW_Finish");
    host::geFinishList();
    fwTimerStop("FW_Finish");
}

// The end of a frame of the frame-skip loops: the skip state, sound, and the timers.
void Framework::FrameTail() {
    // The skip state is recorded only on frames where the pads allowed running, so a failed read
    // leaves the previous state in place.
    if (mayRun)
        SetDrawSkipped(IsSkipPending());
    fwTimerStart("FW_Sound");
    fwMark("Sound");
    UpdateSound();
    fwTimerStop("FW_Sound");
    fwFrameEnd();
    fwTimerStop("FW_Mainloop");
}

void Framework::ExitSequence() {
    fwMonitorStop();
    gameEnded = 1;
    // ExitGame autosaves when that applies and hands over to the front end.
    ExitGame();
    // Only reached when the hand-over failed: try once more (the caller returns its result).
    BeginReturnToFrontEnd();
}

// If the previous draw was skipped and its swap is still pending, this syncs and waits one vblank.
// It waits once more if the list is finished but not swapped and less than 16600 us have passed
// since the last frame ended; for example, a frame ending 10000 us after the previous one waits.
// An unswapped frame then sets skip pending, which skips the next draw.
void Framework::RunFrame() {
    UpdatePlayerStates();
    SetGameInputMode(1);
    if (mayRun) {
        fwTimerStart("FW_CPU");
        fwMark("CPU");
        gGame->Update();
        fwTimerStop("FW_CPU");
    } else {
        gGame->IdleFrame();
    }
    fwMark("VSync");
    ++frameCounter;
    UpdateManagers();
    if (WasDrawSkipped() && !IsSwapDone()) {
        host::geSync();
        host::hostWaitVblank();
    }
    uint64_t now = host::hostTimeUs();
    // 16600 us is just under one 60 Hz frame of about 16667 us.
    if (gListFinished && !IsSwapDone() && now - lastRunFrameTime < kLateFrameMicroseconds)
        host::hostWaitVblank();
    lastRunFrameTime = host::hostTimeUs();
    SetSkipPending(!IsSwapDone());
}

void Framework::PausedFrame() {
    UpdateManagers();
    if (!IsSwapDone()) {
        host::geSync();
        host::hostWaitVblank();
    }
    // A paused frame never leaves a skip pending, so drawing resumes at once when the game is
    // unpaused.
    SetSkipPending(false);
    fwTimerStart("FW_UpdateWhileIdle");
    gGame->UpdateWhileIdle();
    fwTimerStop("FW_UpdateWhileIdle");
}

void Framework::LockstepWait(bool forVblank) {
    uint32_t role = GetLaunchRole();
    // The wait happens outside wireless play (role 0), for odd roles, or when the service's wait
    // flag is set. Otherwise, for example with role 2 and the flag clear, this returns at once.
    if (role == 0 || (role & 1) || fwLockstepWaitFlag()) {
        if (forVblank)
            host::hostWaitVblank();
        else
            fwWaitControllerSample();
    }
}

int Framework::qzMainLoop() {
    DebugPrintf("\nWait; really using qzMainLoop().  All hail qzMainLoop().\n");
    exitRequested = 1;
    PrepareMainLoop();
    if (!gGame)
        return 0;
    exitRequested = 0;
    SetWantsVolatileMemory(true);
    host::hostPowerUnlock();
    // The threads before and after the main thread is raised above the others, for the log.
    LogThreadStatistics();
    // Raises the main thread to priority 60. The thread list is logged once before and once after.
    host::hostThreadSetPriority(host::hostThreadSelf(), 60);
    auto *self = static_cast<PSPFramework *>(this);
    self->ConsolePrintf("---------------------Priorities reset.--------------------\n");
    LogThreadStatistics();
    self->ConsolePrintf("----------------------------------------------------------\n");
    // The counters restart here and again each time they are printed. After 1001 counted vblanks,
    // the frame, vblank and emulated-frame ratios go to the console.
    framesPresented = vblanksCounted = framesEmulated = 0;
    host::hostPowerUnlock();
    for (;;) {
        ++gLockstepFrame;
        if (FrameHead(true, true))
            break;
        if (paused)
            PausedFrameThreaded();
        else
            RunFrameThreaded();
        if (mayRun)
            SetGameInputMode(0);
        // kPlayersLeftMask covers bits 5 to 8 of gNetworkMessage.
        if (mayRun || (gNetworkMessage & kPlayersLeftMask)) {
            // Players who left are drawn out of the picture even when no frame ran.
            RenderAndDraw(mayRun != 0);
            char line1[96], line2[160];
            std::snprintf(line1, sizeof line1, "Frame:%d VBlank:%d Emu:%d", framesPresented, vblanksCounted,
                          framesEmulated);
            line2[0] = 0;
            if (framesPresented && framesEmulated)
                std::snprintf(line2, sizeof line2, "Emu/Frame:%.3f Emu/VBlank:%.3f Frame/VBlank:%.3f",
                              double(framesEmulated) / framesPresented, double(framesEmulated) / vblanksCounted,
                              double(framesPresented) / vblanksCounted);
            if (vblanksCounted >= 1001) {
                self->ConsolePrintf("%s\n%s\n", line1, line2);
                framesPresented = vblanksCounted = framesEmulated = 0;
            }
        }
        FrameTail();
    }
    ExitSequence();
    return ReturnToFrontEnd();
}

// Works like RunFrame, but every wait goes through LockstepWait. Player states and the input mode
// change only when mayRun is set, and only those frames count toward framesEmulated.
void Framework::RunFrameThreaded() {
    if (mayRun) {
        UpdatePlayerStates();
        SetGameInputMode(1);
        fwTimerStart("FW_CPU");
        fwMark("CPU");
        gGame->Update();
        fwTimerStop("FW_CPU");
        ++framesEmulated;
    } else {
        gGame->IdleFrame();
    }
    fwMark("VSync");
    ++frameCounter;
    UpdateManagers();
    if (WasDrawSkipped() && !IsSwapDone()) {
        host::geSync();
        LockstepWait(true);
    }
    uint64_t now = host::hostTimeUs();
    if (gListFinished && !IsSwapDone() && now - lastRunFrameThreadedTime < kLateFrameMicroseconds)
        LockstepWait(true);
    lastRunFrameThreadedTime = host::hostTimeUs();
    SetSkipPending(!IsSwapDone());
}

void Framework::PausedFrameThreaded() { PausedFrame(); }

// Runs the callbacks on each call. After the first redraw, the screen is drawn again only once
// 16000 us have passed since the last redraw started. A new display list is opened only when none
// is open.
void Framework::WaitFrame() {
    uint64_t start = host::hostTimeUs();
    CheckCallbacks();
    host::hostDelay(100);
    if (!waitFrameRedrawn || host::hostTimeUs() - lastWaitFrameRedraw > 16000) {
        auto *self = static_cast<PSPFramework *>(this);
        if (!host::geListOpen())
            self->OpenDisplayList();
        self->ClearList();
        lastWaitFrameRedraw = start;
        waitFrameRedrawn = true;
        fwLoadingIconAdvance();
        DrawLayers();
        host::geFinishList();
        host::geSync();
        self->SwapBuffersNow();
    }
}

void Framework::IdleWaitFrame() {
    CheckCallbacks();
    fwLoadingIconAdvance();
    if (gGame)
        gGame->UpdateWhileIdle();
    int count = GetFrameCount();
    // Layers are drawn again only when the frame count has changed since the last draw. The game's
    // idle update and the sound still run on every call.
    if (count != lastIdleFrameCount) {
        lastIdleFrameCount = count;
        DrawLayers();
    }
    UpdateSound();
}

void Framework::WaitWhilePaused() {
    fwMonitorStop();
    // Each pass reads the pads, runs the callbacks and presents a frame until paused is cleared.
    while (paused) {
        GetPadStates();
        CheckCallbacks();
        if (gGame)
            gGame->UpdateWhileIdle();
        DrawLayers();
        UpdateSound();
        PresentFrame();
    }
}

void Framework::PresentNow() {
    auto *self = static_cast<PSPFramework *>(this);
    self->OpenDisplayList();
    // The swap-done flag is cleared before drawing. After the finish and sync, this waits one
    // vblank and swaps here unless vblankSwap is on.
    SetSwapDone(false);
    DrawLayers();
    host::geFinishList();
    host::geSync();
    UpdateManagers();
    host::hostWaitVblank();
    if (!vblankSwap)
        self->SwapBuffersNow();
}
