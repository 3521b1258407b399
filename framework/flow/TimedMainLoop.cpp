// The timed frame-skip loop (front end, the fighting games, games 0 and 10) and its lock-step twin: the
// loop itself decides each frame whether to draw and whether to present, by the time since the last
// presented frame, and keeps a copy of the fighting games' picture across pauses and sleep.
#include <cstring>

#include "PSPFramework.h"
#include "Services.h"
#include "framework/tools/Profiling.h"
#include "host/Clock.h"
#include "host/GraphicsEngine.h"
#include "host/Power.h"
#include "host/Scheduler.h"

namespace {

constexpr uint64_t kLatePresentMicroseconds = 32701;
constexpr uint32_t kPlayersLeftMask = 0x1E0;

// The per-loop state the loop keeps in locals of its own.
struct TimedLoopState {
    uint64_t lastPresent = 0;
    bool presentedLastFrame = true;
    int skipCount = 0;
    bool pausedSeen = false;
    uint8_t savedAlwaysDraw = 0;
    bool pictureSavedThisFrame = false;
};

class TimedLoop {
public:
    TimedLoop(PSPFramework &framework, bool lockstepTwin) : fw(framework), twin(lockstepTwin) {}
    int Run();

private:
    void RunningFrame();
    void PausedFrame();
    void CommonTail();
    void WaitVblank() {
        if (twin)
            fw.LockstepWait(true);
        else
            host::hostWaitVblank();
    }
    bool PlayersLeft() const { return twin && (gNetworkMessage & kPlayersLeftMask); }

    PSPFramework &fw;
    bool twin;
    TimedLoopState s;
};

// Returns 0 without entering the loop when no game is set after PrepareMainLoop; otherwise it
// loops until FrameHead reports the end, then runs the exit sequence and returns to the front end.
int TimedLoop::Run() {
    fw.exitRequested = 0;
    // A port outside the framework's ports, a missing settings block or a game index past
    // kGameCount all read as configuration 0.
    fw.PrepareMainLoop(true);
    if (!gGame)
        return 0;
    fw.SetWantsVolatileMemory(true);
    // Seeding the present time here makes the first late-present test measure from loop start, not
    // from zero.
    s.lastPresent = host::hostTimeUs();
    fw.mbHaveValidCopyOfBuffer = 0;
    fw.saveAllowed = 1;
    // Games 18 to 20 take the fighting-game paths; the global is set for every other game too, so
    // a value left from an earlier game never carries over.
    gFightingGame = (fw.gameIndex >= 18 && fw.gameIndex <= 20) ? 1 : 0;
    int g = fw.gameIndex;
    // Example: game 10 always draws in both loops, while games 1 and 4 always draw only in the
    // lock-step twin.
    fw.alwaysDraw =
        (gGame->isFrontEnd || gFightingGame || g == 7 || g == 10 || (twin && (g == 1 || g == 4))) ? 1 : 0;
    fw.RecordFrameBuffers();
    host::hostPowerUnlock();
    if (twin) {
        host::hostThreadSetPriority(host::hostThreadSelf(), 60);
        // Example: configuration 2, slot 3 reads the 32-bit mask at kSettingsButtonMasks + 64 +
        // 12.
        fw.ConsolePrintf("\nEntering qzMainLoopNoSkip() main loop, main thread priority=%d\n\n",
                         host::hostThreadPriority(host::hostThreadSelf()));
    }
    // Reads the remap configuration of port 0 only, since this mask is the local input sent to
    // peers. Bits outside the slots pass through unchanged; each pressed slot j (bit kActionSlot0
    // << j) adds its configured mask, so one slot can produce several framework bits.
    for (;;) {
        // The timed loops release the volatile memory later in the frame, after the list is finished.
        if (fw.FrameHead(false, twin))
            break;
        if (fw.paused)
            PausedFrame();
        else
            RunningFrame();
        CommonTail();
    }
    fw.ExitSequence();
    return fw.ReturnToFrontEnd();
}

void TimedLoop::RunningFrame() {
    fw.UpdatePlayerStates();
    fw.SetGameInputMode(1);
    fw.callListSize = 0;
    if (fw.mayRun) {
        fwTimerStart("FW_CPU");
        fwMark("CPU");
        // Analog values are rebuilt each frame: slots 6 and 7 carry the level of rawAnalog[0] and
        // [1] when flagged, any other pressed slot counts as 255, and a slot mapped to L or R
        // raises that trigger to the higher level. Example: slot 6 at level 90 mapped to R gives
        // analog[1] 90, unless a second slot also mapped to R lifts it to 255.
        gGame->Update();
        fwTimerStop("FW_CPU");
        fw.pcmMute = 0;
    } else {
        gGame->IdleFrame();
    }
    fwMark("VSync");
    // On the first frame there is no list to finish or picture to present: a fresh list is opened
    // and cleared instead.
    if (fw.frameCounter == 0) {
        fw.OpenDisplayList();
        fw.ClearList();
        fw.frameCounter = 1;
    } else {
        fwTimerStart("FW_Finish");
        host::geFinishList();
        fwTimerStop("FW_Finish");
        if (gFightingGame) {
            fwTimerStart("FW_Sync");
            host::geSync();
            fwTimerStop("FW_Sync");
        }
        fw.UpdateVolatileMemory();
        fwTimerStart("FW_Managers");
        // Turns remapping on once any port's configuration has a non-zero slot mask; the front end
        // never turns it on. In wireless play every port is checked against configuration 0, and
        // the loop stops at the first port that sets the flag. Nothing here clears remapOn.
        fw.UpdateManagers();
        fwTimerStop("FW_Managers");
        fwTimerStart("FW_DebugDisplay");
        fwTimerStop("FW_DebugDisplay");

        // Present decision.
        if (!gFightingGame) {
            // Example with alwaysDraw 0: a frame that drew sets drawFlag 0, so it neither renders
            // nor presents and skipCount becomes 1; if the next one comes 32701 us or more after
            // the last present it skips again (skipCount 2), otherwise drawFlag returns to 1 with
            // a present and skipCount 0. With alwaysDraw 1 every frame presents.
            uint64_t elapsed = host::hostTimeUs() - s.lastPresent;
            bool late = elapsed >= kLatePresentMicroseconds;
            if ((late && s.skipCount == 1) || fw.drawFlag) {
                fw.drawFlag = fw.alwaysDraw;
                if (s.skipCount == 1 && !twin)
                    fw.ConsolePrintf("want to skip this frame, time = %llu\n", (unsigned long long)elapsed);
                gPresentRequest = fw.drawFlag;
            } else {
                fw.drawFlag = 1;
                s.skipCount = 0;
                gPresentRequest = 1;
            }
        } else if ((fw.mayRun || PlayersLeft()) && s.presentedLastFrame) {
            gPresentRequest = 1;
        } else if (gResumeScreenShown) {
            if (fw.WantsVolatileMemory())
                gPresentRequest = 1;
            else
                std::memset(host::geVideoMemory() + host::geDisplayBufferOffset(), 0,
                            PSPFramework::kFrameBufferBytes);
        }

        // A frame whose picture was just saved by the VFPU path skips its swap. Fighting games
        // already synced after finishing the list, so only the others sync here before waiting for
        // the blank.
        if (gPresentRequest && !s.pictureSavedThisFrame) {
            fwTimerStart("FW_VBlank");
            if (!gFightingGame)
                host::geSync();
            WaitVblank();
            fw.SwapBuffersNow();
            fwTimerStop("FW_VBlank");
            s.presentedLastFrame = false;
            // Restamping after the swap makes the next late test count from this present.
            s.lastPresent = host::hostTimeUs();
            gPresentRequest = 0;
        }
        fw.OpenDisplayList();
        if (!gFightingGame) {
            if (fw.clearEachFrame && fw.mayRun && fw.drawFlag)
                fw.ClearList();
        } else {
            bool drawn = false;
            // A saved copy is restored once, then dropped, unless the resume screen or the sleep
            // copy still holds it.
            if (fw.mbHaveValidCopyOfBuffer && !gResumeScreenShown && !gSleepCopy) {
                fw.RestoreFrameBuffer(nullptr);
                fw.mbHaveValidCopyOfBuffer = 0;
                drawn = true;
            } else if (fw.callListSize > 0 && fw.mayRun && !fw.clearEachFrame) {
                fw.RestoreFrameBuffer(host::geVideoMemory() + host::geDisplayBufferOffset());
            }
            if (fw.clearEachFrame && fw.mayRun)
                fw.ClearList();
            if (fw.callListSize > 0 && fw.mayRun) {
                // Both indices flip between 0 and 1 each list call; only game 18 keeps clearing
                // every frame after its first call.
                fw.callListIndex[0] = 1 - fw.callListIndex[0];
                fw.callListIndex[1] = 1 - fw.callListIndex[1];
                fwMark("CList");
                host::geCallList(fw.callLists[fw.callListIndex[1]].get(), size_t(fw.callListSize));
                if (fw.gameIndex != 18)
                    fw.clearEachFrame = 0;
                fwMark("CL_END");
                drawn = true;
            }
            // A running frame that recorded no list (the game draws every other frame) leaves the shown
            // picture up: the drawing buffer still holds the one before it.
            s.presentedLastFrame = drawn || !fw.mayRun;
        }
    }
    // Layers render when this frame's draw flag or alwaysDraw is set, even on a running frame that
    // presented nothing.
    if (fw.mayRun && (fw.drawFlag || fw.alwaysDraw)) {
        fwTimerStart("FW_RenderToLayers");
        gGame->RenderToLayers();
        fwTimerStop("FW_RenderToLayers");
    }
    fw.DebugDisplay();
}

void TimedLoop::PausedFrame() {
    if (fw.frameCounter == 0) {
        fw.frameCounter = 1;
    } else {
        // Only the first paused frame saves alwaysDraw and forces it to 1; a fighting game without
        // a copy saves its picture there and skips that frame's swap.
        if (!s.pausedSeen) {
            s.savedAlwaysDraw = fw.alwaysDraw;
            fw.alwaysDraw = 1;
            s.pausedSeen = true;
            s.pictureSavedThisFrame = false;
            if (gFightingGame && !fw.mbHaveValidCopyOfBuffer) {
                fw.SaveFrameBufferVfpu();
                s.pictureSavedThisFrame = true;
                fw.saveAllowed = 0;
                fw.mbHaveValidCopyOfBuffer = 1;
            }
        }
        fwTimerStart("FW_Finish");
        host::geFinishList();
        fwTimerStop("FW_Finish");
        fwTimerStart("FW_Sync");
        host::geSync();
        fwTimerStop("FW_Sync");
        fw.UpdateVolatileMemory();
        fw.UpdateManagers();
        gGame->IdleFrame();
        fwTimerStart("FW_VBlank");
        WaitVblank();
        fwTimerStop("FW_VBlank");
        fwTimerStart("FW_SwapBuff");
        if (!s.pictureSavedThisFrame)
            fw.SwapBuffersNow();
        fwTimerStop("FW_SwapBuff");
    }
    fw.OpenDisplayList();
    if (fw.clearEachFrame && fw.mayRun)
        fw.ClearList();
    // The list is finished and synced before the saved picture is restored over it, then reopened
    // for the idle update.
    if (fw.mbHaveValidCopyOfBuffer) {
        host::geFinishList();
        host::geSync();
        fw.RestoreFrameBuffer(nullptr);
        fw.OpenDisplayList();
    }
    fwTimerStart("FW_UpdateWhileIdle");
    gGame->UpdateWhileIdle();
    fwTimerStop("FW_UpdateWhileIdle");
}

void TimedLoop::CommonTail() {
    fw.SetGameInputMode(0);
    if (gFightingGame) {
        s.pictureSavedThisFrame = false;
        if (!fw.menuOpen) {
            fw.saveAllowed = 1;
        } else if (fw.GetLaunchRole() != 0) {
            if (fw.saveAllowed) {
                fw.SaveFrameBufferVfpu();
                s.pictureSavedThisFrame = true;
                fw.saveAllowed = 0;
            } else {
                host::geFinishList();
                host::geSync();
                fw.SaveFrameBuffer();
                fw.OpenDisplayList();
            }
            fw.mbHaveValidCopyOfBuffer = 1;
        }
    }
    // Outside wireless play the pause menu pauses the game without marking a menu open: the pause lasts
    // until the menus close, and until then every frame must draw, or a game that draws every other frame
    // shows a cleared screen when it paused on a frame it did not draw.
    if (s.pausedSeen && !fw.menuOpen && !fw.paused) {
        s.pausedSeen = false;
        fw.alwaysDraw = s.savedAlwaysDraw;
    }
    fwMark("Draw");
    fwTimerStart("FW_DrawLayers");
    bool drawAnyway = !gFightingGame && PlayersLeft();
    if (fw.drawFlag || fw.alwaysDraw || gResumeScreenShown || drawAnyway) {
        s.presentedLastFrame = true;
        fw.DrawLayers();
    } else if (fw.mayRun) {
        // skipCount counts only running frames that drew no layers.
        ++s.skipCount;
    }
    fwTimerStop("FW_DrawLayers");
    // With a menu open a fighting game draws after two skipped frames or when always drawing;
    // otherwise drawFlag alternates 1, 0, 1 unless alwaysDraw holds it at 1.
    if (gFightingGame && (fw.mayRun || PlayersLeft())) {
        if (fw.menuOpen) {
            if (s.skipCount >= 2) {
                s.skipCount = 0;
                fw.drawFlag = 1;
            } else {
                fw.drawFlag = fw.alwaysDraw;
            }
        } else {
            fw.drawFlag = (!fw.drawFlag || fw.alwaysDraw) ? 1 : 0;
        }
    }
    fwTimerStart("FW_Sound");
    fw.UpdateSound();
    fwTimerStop("FW_Sound");
    fwFrameEnd();
    fwTimerStop("FW_Mainloop");
}

} // namespace

int Framework::TimedFrameskipMainLoop() {
    // The lock-step setting sends the timed loop to its twin, which waits on the lock-step
    // exchange instead of the vertical blank.
    if (lockstep)
        return qzMainLoopNoSkip();
    return TimedLoop(*static_cast<PSPFramework *>(this), false).Run();
}

int Framework::qzMainLoopNoSkip() {
    DebugPrintf("\nWait; really using qzMainLoopNoSkip().  All hail qzMainLoopNoSkip().\n");
    return TimedLoop(*static_cast<PSPFramework *>(this), true).Run();
}
