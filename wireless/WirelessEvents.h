// Wireless outcomes reach the front end and the game modules as framework events.
#pragma once

#include <cstdint>

void wlRaiseEvent(uint32_t code, int32_t messageCode = 0, const char *text = nullptr);
// Tests observe the raised events instead of the event handler.
using WirelessEventSink = void (*)(uint32_t code, int32_t messageCode, const char *text);
void wlSetEventSinkForTest(WirelessEventSink sink);
