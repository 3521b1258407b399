// The framework's seams to the event hub and the message dialog.
#include "EventHandler.h"
#include "framework/flow/Framework.h"
#include "framework/flow/Services.h"

void fwPostEvent(uint32_t code) {
    if (!gEventHandler)
        return;
    sEventMessage cleared;
    gEventHandler->PostEvent(code, cleared);
}

void fwShowMessage(const char *text) {
    if (!gEventHandler)
        return;
    sEventMessage message;
    SetEventMessageText(&message, text);
    gEventHandler->ShowMessage(message);
}

bool fwMessageDialogShowing() { return gFramework && gFramework->dialogShowing; }

bool fwMessageWaiting() {
    return gEventHandler && (gEventHandler->pending > 0 || gEventHandler->IsDialogActive());
}

void fwEventUpdate() {
    if (gEventHandler)
        gEventHandler->Update();
}

// The message dialog, or the save-data utility's dialog.
bool fwSystemDialogActive() {
    return (gEventHandler && gEventHandler->IsDialogActive()) || (gFramework && gFramework->utilityDialog);
}
