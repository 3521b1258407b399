// Runs a test body on "user_main" under the host scheduler with the virtual clock, as a module runs.
#pragma once

#include <functional>

#include "host/Clock.h"
#include "host/Scheduler.h"

inline int RunOnUserMain(std::function<void()> body) {
    host::hostClockSetVirtual(true);
    host::hostThreadCreate("user_main", 23, std::move(body));
    return host::hostRunScheduler();
}
