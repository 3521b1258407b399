// Minimal form until wireless play lands: no network manager exists, so no session starts, no wireless
// port is known and the lock-step service never asks the main loop to wait.
#include "framework/Services.h"

void fwNetworkStartManager() {}
void fwNetworkUpdateManager() {}
void fwNetworkStopManager() {}
void fwNetworkStartSession(int) {}
void fwNetworkTerm() {}
int fwWirelessLocalPort() { return -1; }
bool fwLockstepWaitFlag() { return false; }
void fwLockstepServiceLoop() {}
