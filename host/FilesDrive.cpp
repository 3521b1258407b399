// The disc drive: present and ready unless a script or test takes the disc out or holds the drive back.
#include <mutex>

#include "Files.h"

namespace host {
namespace {

std::mutex gDriveMutex;
// The drive starts present and ready, so a run without drive scripting sees a ready disc.
bool gPresent = true;
bool gReady = true;
bool gHasCallback = false;
CallbackId gCallback = 0;

uint32_t stateLocked() {
    if (!gPresent)
        return kDriveNoDisc;
    // Only three states arise: no disc; present and initialising; or present, initialised and
    // ready.
    return gReady ? kDriveDiscPresent | kDriveInitialized | kDriveReady : kDriveDiscPresent | kDriveInitializing;
}

// Notifies with the new state outside the lock, and only when the bits change, so setting the same
// values twice sends nothing.
void change(bool present, bool ready) {
    bool notify;
    CallbackId callback;
    uint32_t state;
    {
        std::lock_guard<std::mutex> lock(gDriveMutex);
        const uint32_t before = stateLocked();
        gPresent = present;
        gReady = ready;
        state = stateLocked();
        notify = gHasCallback && state != before;
        callback = gCallback;
    }
    if (notify)
        hostCallbackNotify(callback, static_cast<int>(state));
}

} // namespace

uint32_t hostDriveState() {
    std::lock_guard<std::mutex> lock(gDriveMutex);
    return stateLocked();
}

int hostDriveActivate() { return 0; }

bool hostDriveWaitReady(uint64_t timeoutMicroseconds) {
    hostCheckCallbacks();
    if (hostDriveState() & kDriveReady)
        return true;
    // Only a kernel-model thread blocks; any other caller gets a single check.
    if (hostThreadSelf() != kNoThread)
        hostWaitFor([] { return (hostDriveState() & kDriveReady) != 0; }, timeoutMicroseconds);
    hostCheckCallbacks();
    return (hostDriveState() & kDriveReady) != 0;
}

void hostDriveSetCallback(CallbackId callback) {
    std::lock_guard<std::mutex> lock(gDriveMutex);
    // A negative id, such as -1, removes the callback.
    gHasCallback = callback >= 0;
    gCallback = callback;
}

// Inserting a disc also makes the drive ready; removing it leaves the drive not ready.
void hostDriveSetDiscPresent(bool present) { change(present, present); }

void hostDriveSetReady(bool ready) {
    bool present;
    {
        std::lock_guard<std::mutex> lock(gDriveMutex);
        present = gPresent;
    }
    change(present, present && ready);
}

} // namespace host
