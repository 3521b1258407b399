// The system events the user causes (HOME, power, disc) reach the kernel callbacks the framework
// registered. They are notified on the scheduler side and run at the owner's next callback check.
#include <atomic>

#include "Files.h"
#include "Log.h"
#include "Script.h"

namespace host {
namespace {
std::atomic<CallbackId> gExitCallback{-1};
std::atomic<CallbackId> gPowerCallback{-1};
} // namespace

void hostRegisterExitCallback(CallbackId id) {
    gExitCallback = id;
}
void hostRegisterPowerCallback(CallbackId id) {
    gPowerCallback = id;
}

void hostRaiseHome() {
    CallbackId id = gExitCallback;
    if (id < 0) {
        hostLog("host: HOME pressed, but no exit callback is registered\n");
        return;
    }
    hostCallbackNotify(id, 0);
}

void hostRaisePower(int flags) {
    CallbackId id = gPowerCallback;
    if (id >= 0)
        hostCallbackNotify(id, flags);
}

void hostRaiseDisc(bool present) {
    hostDriveSetDiscPresent(present);
}

} // namespace host
