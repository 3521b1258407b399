// Minimal form until the event handler and the message dialog land: messages go to the log only.
#include "framework/Services.h"
#include "host/Log.h"

void fwPostEvent(uint32_t) {}
void fwShowMessage(const char *text) { host::hostLog("message: %s\n", text); }
bool fwMessageDialogShowing() { return false; }
void fwEventUpdate() {}
bool fwSystemDialogActive() { return false; }
