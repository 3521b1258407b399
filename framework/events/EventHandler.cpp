/*
 * Keeps the single event hub gEventHandler: Create makes it once, and Init binds the disc and exit
 * callbacks and empties the message queue and the receiver table. Receivers are filed under the
 * lowest set bit of an event code, up to eight per bit. PostEvent matches each code exactly and
 * then drops it, notifies that bit's receivers, pauses and queues a message, or opens the fatal
 * error dialog. Messages wait in a ring whose indices wrap at kMaxPending, which the dialog code
 * drains. The disc callback reaches the hub only through gEventHandler, so it posts nothing before
 * Create.
 */
#include "EventHandler.h"

#include <cstdio>
#include <cstring>

#include "framework/flow/Framework.h"
#include "host/Files.h"
#include "host/Launch.h"
#include "host/Scheduler.h"
#include "host/Script.h"

cEventHandler *gEventHandler = nullptr;

void ClearEventMessage(sEventMessage *message) {
    if (!message)
        return;
    std::memset(message->text, 0, sizeof message->text);
    message->code = 0;
}

void SetEventMessageText(sEventMessage *message, const char *text) {
    if (!message)
        return;
    // snprintf cuts the text to 255 characters and always terminates it; a null text gives an
    // empty message, which StartNextMessage shows as an error number instead.
    std::snprintf(message->text, sizeof message->text, "%s", text ? text : "");
}

cEventReceiver::cEventReceiver() = default;

cEventReceiver::cEventReceiver(const char *receiverName) {
    std::snprintf(name, sizeof name, "%s", receiverName ? receiverName : "");
}

namespace {

void debugPrint(const char *format, const char *text) {
    if (gFramework)
        gFramework->DebugPrintf(format, text);
}

bool isFrontEnd() {
    return gGame && gGame->isFrontEnd;
}

} // namespace

cEventHandler *cEventHandler::Create() {
    if (!gEventHandler)
        gEventHandler = new cEventHandler; // lives for the whole module
    return gEventHandler;
}

void cEventHandler::Init() {
    dialogOpen = 0;
    networkError = 0;
    // The ids are kept so that UnregisterDiscCallback can unbind and delete the disc callback.
    discCallbackId = host::hostCallbackCreate("DiscCoverEventHandler", DiscCoverEventHandler);
    host::hostDriveSetCallback(discCallbackId);
    exitCallbackId = host::hostCallbackCreate("exit", ExitGameCallback);
    host::hostRegisterExitCallback(exitCallbackId);
    dialogLanguage = 1;
    buttonSwap = 1;
    dialogState = kNone;
    readIndex = writeIndex = pending = 0;
    for (sEventMessage &m : queue)
        ClearEventMessage(&m);
    // Every receiver pointer and count is cleared, so receivers registered before Init are
    // forgotten.
    std::memset(receivers, 0, sizeof receivers);
    std::memset(receiverCount, 0, sizeof receiverCount);
}

void cEventHandler::UnregisterDiscCallback() {
    // The drive is unbound first with -1, and the callback is deleted only if it was created;
    // setting the id to -1 makes a second call skip the delete.
    host::hostDriveSetCallback(-1);
    if (discCallbackId >= 0)
        host::hostCallbackDelete(discCallbackId);
    discCallbackId = -1;
}

int cEventHandler::EventIndex(uint32_t code) {
    // The all-ones code is refused silently and zero is logged; otherwise the lowest set bit is
    // the index, so 0x400 gives 10 and 0x4000001 gives 0.
    if (code == 0xFFFFFFFFu)
        return -1;
    if (code == 0) {
        if (gFramework)
            gFramework->DebugPrintf("Can Find the index for event %x \n", code);
        return -1;
    }
    return __builtin_ctz(code);
}

int cEventHandler::RegisterReceiver(cEventReceiver *receiver, uint32_t code) {
    // A code without a set bit names no list: refused rather than written before the table.
    int bit = EventIndex(code);
    if (bit < 0 || !receiver)
        return -1;
    // A full bit is refused before the scan; the scan takes the first empty slot and does not
    // check whether the same receiver is already registered.
    int count = receiverCount[bit];
    if (count >= kReceiversPerBit)
        return -1;
    for (int slot = 0; slot < kReceiversPerBit; ++slot) {
        if (!receivers[bit][slot]) {
            receivers[bit][slot] = receiver;
            receiverCount[bit] = count + 1;
            if (gFramework)
                gFramework->DebugPrintf("Found Room for Event Receiver %s, to Event %x, in slot %d \n",
                                        receiver->name, bit, slot);
            return 0;
        }
    }
    return -1;
}

void cEventHandler::NotifyReceivers(uint32_t code) {
    // A default-constructed message has empty text and code 0.
    sEventMessage cleared;
    NotifyReceiversWithMessage(code, cleared);
}

void cEventHandler::NotifyReceiversWithMessage(uint32_t code, const sEventMessage &message) {
    int bit = EventIndex(code);
    if (bit < 0)
        return;
    // Slots are visited in order 0 to 7 and empty ones are skipped.
    for (int slot = 0; slot < kReceiversPerBit; ++slot)
        if (cEventReceiver *r = receivers[bit][slot])
            r->OnEvent(code, message);
}

void cEventHandler::PostEvent(uint32_t code, sEventMessage message) {
    // Codes are matched exactly, not by bit, so a combined code such as 0x30 reaches the default
    // and is only logged; kEventNoDisc (1) is among the codes dropped here.
    switch (code) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 0x10000007:
        break;
    case 0x20:
        // The framework is paused only if it is not already paused; a full queue drops the
        // message, because ShowMessage's -1 is ignored.
        if (gFramework && !gFramework->paused)
            gFramework->Pause();
        ShowMessage(message);
        break;
    case 0x100:
    case 0x400:
        NotifyReceiversWithMessage(code, message);
        break;
    case 0x10:
    case 0x40:
    case 0x80:
    case 0x200:
    case 0x800:
    case 0x1000:
    case 0x2000:
    case 0x8000:
    case 0x10000:
    case 0x40000:
    case 0x80000:
    case 0x100000:
    case 0x200000:
    case 0x400000:
    case 0x800000:
    case 0x1000000:
    case 0x2000001:
    case 0x8000000:
        NotifyReceivers(code);
        break;
    case kEventWirelessFailure:
        FatalErrorDialog(code, message);
        break;
    // Suspend only clears awake and tells no receiver; resume sets it and then notifies the
    // receivers of bit 0, the lowest set bit of 0x4000001.
    case kEventSuspend:
        if (gFramework)
            gFramework->awake = 0;
        break;
    case kEventResume:
        if (gFramework)
            gFramework->awake = 1;
        NotifyReceivers(code);
        break;
    case kEventWlanSwitchOff:
        if (gFramework)
            gFramework->DebugPrintf("WIFI SWITCH OFF EVENT!\n");
        // Outside the front end the switch becomes a fatal error with a fixed text, and the posted
        // message is ignored; in the front end the posted message is queued and the receivers of
        // bit 1 are told.
        if (!isFrontEnd()) {
            sEventMessage off;
            SetEventMessageText(&off,
                                "Your WLAN switch is OFF. You have been disconnected from your Wireless game "
                                "session.");
            FatalErrorDialog(kEventWlanSwitchOff, off);
        } else {
            ShowMessage(message);
            NotifyReceivers(code);
        }
        break;
    default:
        if (gFramework)
            gFramework->DebugPrintf("WTF IS THIS EVENT 0x%x ?, Unhandled error \n", code);
        break;
    }
}

int cEventHandler::QueueMessage(const sEventMessage &message) {
    // When kMaxPending messages are waiting, a new one is refused with -1 rather than overwriting
    // the oldest unread one.
    if (pending >= kMaxPending)
        return -1;
    queue[writeIndex] = message;
    // The copy is terminated even when the caller's text filled all 256 bytes.
    queue[writeIndex].text[sizeof queue[writeIndex].text - 1] = 0;
    // With kMaxPending at 3, writeIndex runs 0, 1, 2, 0; StartNextMessage wraps readIndex with the
    // same modulus, so the two stay in step.
    writeIndex = (writeIndex + 1) % kMaxPending;
    ++pending;
    return 0;
}

int DiscCoverEventHandler(int /*count*/, int discStatus) {
    // Only the no-disc bit of the drive status counts; other statuses, and calls before Create,
    // are ignored, and 0 is returned either way.
    if ((uint32_t(discStatus) & host::kDriveNoDisc) && gEventHandler) {
        sEventMessage cleared;
        gEventHandler->PostEvent(kEventNoDisc, cleared);
    }
    return 0;
}

int ExitGameCallback(int /*count*/, int /*arg*/) {
    // The line is logged only when the framework exists; then the host is asked to exit the game.
    debugPrint("%s", "Exiting Game\n");
    host::hostExitGame(0);
}
