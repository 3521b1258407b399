// Minimal form until save data and wireless play land: no managers exist.
#include "framework/PersistentDataManager.h"
#include "framework/EventHandler.h"
#include "framework/Services.h"

// The event handler is complete; the save-data and network managers are not yet.
void fwStartManagers() { cEventHandler::Create()->Init(); }
// The save-data manager's per-frame update runs the event handler's; until it exists, it runs here.
void fwUpdateManagers() { fwEventUpdate(); }
void fwStopManagers() {
    if (gEventHandler)
        gEventHandler->UnregisterDiscCallback();
}
void fwSaveDataInitialize() {}
void fwNetworkStartSession(int) {}
void fwNetworkTerm() {}
int fwWirelessLocalPort() { return -1; }
bool fwLockstepWaitFlag() { return false; }
void cPersistentDataManager::Save(int) {}
uint32_t cPersistentDataManager::Load(int) { return GetDataVersion(); }
