// The message queue shown through the system's message dialog, one message at a time, and the fatal
// error dialog that ends in the return to the front end.
#include <cstdio>
#include <cstring>

#include "EventHandler.h"
#include "framework/flow/Framework.h"
#include "host/Dialog.h"
#include "host/GraphicsEngine.h"
#include "host/Power.h"

namespace {

// Prints through the framework only when one exists; the format takes a single int.
void log(const char *format, int value) {
    if (gFramework)
        gFramework->DebugPrintf(format, value);
}

// The platform's network error ranges.
bool isNetworkError(int32_t code) {
    // The top 16 bits select the range: 0x80410A00 has 0x8041 and counts, while a small code such
    // as a player slot does not.
    uint32_t high = uint32_t(code) >> 16;
    return high == 0x8040 || high == 0x8041;
}

} // namespace

void cEventHandler::Update() {
    // The open dialog is polled before the next message is considered, so a dialog that reports
    // closed in this call lets the next message start in the same call.
    if (dialogState >= kStarted && dialogState <= kFinished)
        UpdateMessageDialog();
    StartNextMessage();
}

void cEventHandler::StartNextMessage() {
    // Nothing starts while the queue is empty, while the save-data manager reports busy, or while
    // a dialog is active; kNone and kClosed count as inactive.
    if (pending <= 0 || (saveDataBusy && saveDataBusy()) || IsDialogActive())
        return;
    if (gFramework) {
        // The dialog needs the volatile memory: the framework gives it up first.
        gFramework->SetWantsVolatileMemory(false);
        gFramework->SetHasVolatileMemory(false);
        host::hostVolatileMemUnlock();
        // If the framework still holds the volatile memory after the unlock, the message stays
        // queued and the attempt repeats on the next Update.
        if (gFramework->HasVolatileMemory())
            return;
    }
    sEventMessage message = queue[readIndex];
    ClearEventMessage(&queue[readIndex]);
    // The slot is cleared, and readIndex wraps at kMaxPending just as writeIndex does in
    // QueueMessage.
    readIndex = (readIndex + 1) % kMaxPending;
    --pending;

    dialogParams = host::MsgDialogParams{};
    dialogParams.language = dialogLanguage;
    dialogParams.buttonSwap = buttonSwap;
    message.text[sizeof message.text - 1] = 0;
    // A message with text is shown as text; an empty one has the host show its code as an error
    // number.
    if (message.text[0]) {
        dialogParams.mode = host::kDialogModeText;
        dialogParams.options = 0;
        std::snprintf(dialogParams.message, sizeof dialogParams.message, "%s", message.text);
    } else {
        dialogParams.mode = host::kDialogModeErrorNumber;
        dialogParams.errorValue = uint32_t(message.code);
    }
    int result = host::hostMsgDialogInitStart(dialogParams);
    if (result < 0)
        log("sceUtilityMsgDialogInitStart failed - %x\n", result);
    // The state becomes kStarted even if the start call failed, so later Updates go on polling the
    // host status.
    dialogState = kStarted;
    if (gFramework) {
        gFramework->Pause();
        gFramework->dialogShowing = 1;
    }
    dialogOpen = 1;
    networkError = isNetworkError(message.code) ? 1 : 0;
    // A dialog for a code in a network range also posts kEventNetworkErrorDialog, which PostEvent
    // passes to the receivers of its bit.
    if (networkError) {
        sEventMessage cleared;
        PostEvent(kEventNetworkErrorDialog, cleared);
    }
}

void cEventHandler::UpdateMessageDialog() {
    int status = host::hostMsgDialogGetStatus();
    int result = 0;
    // Only kDialogQuit unpauses the framework and gives back the volatile memory; kDialogNone sets
    // kClosed, which ends IsDialogActive and lets the next message start.
    switch (status) {
    case host::kDialogNone:
        dialogState = kClosed;
        dialogOpen = 0;
        break;
    case host::kDialogInit:
        break;
    case host::kDialogVisible:
        dialogState = kVisible;
        result = host::hostMsgDialogUpdate(1);
        if (result < 0)
            log("sceUtilityMsgDialogUpdate failed - %x\n", result);
        break;
    case host::kDialogQuit:
        dialogState = kQuitting;
        result = host::hostMsgDialogShutdownStart();
        if (result < 0)
            log("sceUtilityMsgDialogShutdownStart failed - %x\n", result);
        if (gFramework) {
            gFramework->Unpause();
            gFramework->dialogShowing = 0;
            // The dialog no longer needs the volatile memory: the game may take it again.
            gFramework->SetWantsVolatileMemory(true);
        }
        break;
    case host::kDialogFinished:
        dialogState = kFinished;
        break;
    default:
        log("Unhandled Return Value: 0x%x from  sceUtilityMsgDialogGetStatus \n", status);
        break;
    }
}

void cEventHandler::FatalErrorDialog(uint32_t code, const sEventMessage &message) {
    // The power lock is taken and the message is queued (dropped if the queue is full) before
    // receivers are told and any open graphics list is finished.
    host::hostPowerLock();
    QueueMessage(message);
    NotifyReceivers(code);
    if (host::geListOpen())
        host::geFinishList();
    if (!gFramework)
        return;
    // At least one frame is presented; if no dialog is active by then, the loop ends after that
    // frame.
    do {
        gFramework->PresentNow();
    } while (IsDialogActive());
    gFramework->BeginReturnToFrontEnd();
    gFramework->ReturnToFrontEnd();
}
