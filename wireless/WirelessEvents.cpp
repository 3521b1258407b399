/*
 * Sends wireless events to the test sink when one is set, or otherwise posts them to the global
 * event handler. With neither present, the event is dropped.
 */
#include "WirelessEvents.h"

#include "framework/events/EventHandler.h"

namespace {
WirelessEventSink gSink = nullptr;
}

void wlRaiseEvent(uint32_t code, int32_t messageCode, const char *text) {
    if (gSink) {
        gSink(code, messageCode, text ? text : "");
        return;
    }
    if (!gEventHandler)
        return;
    sEventMessage message;
    ClearEventMessage(&message);
    if (text)
        SetEventMessageText(&message, text);
    message.code = messageCode;
    gEventHandler->PostEvent(code, message);
}

void wlSetEventSinkForTest(WirelessEventSink sink) {
    gSink = sink;
}
