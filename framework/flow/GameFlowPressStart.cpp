// The "Press START button" prompt of a game module entered from the front end (in wireless play after
// the other consoles have connected, with the lock-step service started), and the thread statistics.
#include <vector>

#include "framework/input/Controller.h"
#include "GameFlow.h"
#include "PSPFramework.h"
#include "Services.h"
#include "framework/files/UiResources.h"
#include "host/Scheduler.h"

namespace {

constexpr int kBlinkFrames = 49;
constexpr int kMainPriority = 23;
constexpr int kStatisticsPriority = 16;
constexpr int kServicePriority = 22;
constexpr int kMaxThreads = 1024;

// Ids and run clocks of the previous statistics call. The host keeps no run clocks, so they read 0.
std::vector<int> gLastThreadIds;
std::vector<unsigned> gLastRunClocks;
unsigned gLastIdleClock = 0;

} // namespace

// Threads are found by probing ids upward from 0 until hostThreadPriority returns a negative
// value, so the first gap ends the list, with at most 1024 ids. A thread seen in the previous call
// is printed with its run-clock change; a new thread is printed with its total.
void LogThreadStatistics() {
    Framework *fw = gFramework;
    if (!fw)
        return;
    std::vector<int> ids;
    for (int id = 0; id < kMaxThreads && host::hostThreadPriority(id) >= 0; ++id)
        ids.push_back(id);
    unsigned idle = 0;
    fw->DebugPrintf("%d threads: +%d micros idle\n", int(ids.size()), int(idle - gLastIdleClock));
    std::vector<unsigned> clocks;
    for (int id : ids) {
        unsigned clock = 0;
        int priority = host::hostThreadPriority(id);
        const char *name = host::hostThreadName(id);
        bool seen = false;
        for (size_t i = 0; i < gLastThreadIds.size(); ++i)
            if (gLastThreadIds[i] == id) {
                fw->DebugPrintf("%x %3d +%7u %s\n", unsigned(id), priority, clock - gLastRunClocks[i], name);
                seen = true;
            }
        if (!seen)
            fw->DebugPrintf("%x %3d %8u %s\n", unsigned(id), priority, clock, name);
        clocks.push_back(clock);
    }
    gLastThreadIds = ids;
    gLastRunClocks = clocks;
    gLastIdleClock = idle;
}

// In wireless play (a nonzero launch role), this first presents frames until the network reports
// that it is connected to the game. With lock-step on, it then starts the service thread and logs
// the threads. Finally it shows a blinking prompt until START is pressed, and it leaves with the
// power lock held.
void WaitForPressStart() {
    auto *fw = static_cast<PSPFramework *>(gFramework);
    if (!fw)
        return;
    if (fw->GetLaunchRole() != 0) {
        fw->DebugPrintf("Waiting for the Network Manager To Connect...!");
        while (!fwNetworkConnectedToGame()) {
            fw->GetPadStates();
            fw->CheckCallbacks();
            fw->PresentNow();
        }
        fw->DebugPrintf("WaitForPressStart detects mConnectedToGame is now ~true~.");
    }
    if (fw->lockstep) {
        host::hostDelay(16000);
        host::ThreadId id = host::hostThreadCreate("qzWOCEP", kServicePriority, fwLockstepServiceLoop);
        fw->DebugPrintf("qzNTServiceLoopThreadUID created, his id is 0x%x\n", unsigned(id));
        fw->DebugPrintf("About to start qzNTServiceLoopThread...");
        host::ThreadId self = host::hostThreadSelf();
        // The thread statistics are taken with the main thread at kStatisticsPriority, and
        // afterwards it is set to kMainPriority.
        host::hostThreadSetPriority(self, kStatisticsPriority);
        LogThreadStatistics();
        host::hostThreadSetPriority(self, kMainPriority);
    }
    if (Layer *picture = LoadingScreenPicture())
        picture->visible = 0;
    // The prompt forces waitForVblank to 1, and the saved value is restored once START has been
    // pressed.
    uint8_t savedWait = fw->waitForVblank;
    fw->waitForVblank = 1;
    gLoadingIcon.Hide();

    const LayerRect screen(0, 0, 480, 272);
    Layer *prompt = fw->CreateLayer(7, screen, 15004, 0);
    prompt->AllocTextItems(256);
    prompt->display = screen;
    prompt->virtualRect = screen;
    prompt->name = "Press START";
    const char *text = "Press START button";
    prompt->SetTextCursor(240 - prompt->TextWidth(text) / 2, 232);
    prompt->PrintText(text);
    prompt->visible = 1;
    // Only game index 4 gets the extra line, and only if the labels layer exists, which happens
    // when the console picture was loaded.
    if (fw->gameIndex == 4)
        if (Layer *labels = LoadingScreenLabels()) {
            labels->SetTextCursor(25, 205);
            labels->PrintText("Press R button to skip instructions and enter gameplay");
        }

    for (int frame = 1;; ++frame) {
        bool complete = fw->GetPadStates();
        fw->CheckCallbacks();
        // The prompt's visibility flips every 49 frames, so it is shown for 49 frames and hidden
        // for 49.
        if (frame % kBlinkFrames == 0)
            prompt->visible ^= 1;
        fw->PresentNow();
        bool started = false;
        // Pads are read only when GetPadStates reports a complete read. The first pad with START
        // pressed ends the loop.
        for (int pad = 0; complete && pad < FrameworkInput::kPorts && !started; ++pad)
            started = fw->IsButtonPressed(pad, kButtonStart);
        if (started) {
            fw->DebugPrintf("start pressed.");
            break;
        }
    }
    // The lock is taken before the prompt is torn down. The main loop releases it when its frame
    // loop begins.
    PowerLock();
    fw->RemoveLayer(prompt);
    delete prompt;
    fw->waitForVblank = savedWait;
}

void fwWaitForPressStart() {
    WaitForPressStart();
}
