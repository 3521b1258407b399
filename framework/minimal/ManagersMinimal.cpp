// Minimal form until save data and wireless play land: no managers exist.
#include "framework/PersistentDataManager.h"
#include "framework/Services.h"

void fwStartManagers() {}
void fwUpdateManagers() {}
void fwStopManagers() {}
void fwSaveDataInitialize() {}
void fwNetworkStartSession(int) {}
void fwNetworkTerm() {}
int fwWirelessLocalPort() { return -1; }
bool fwLockstepWaitFlag() { return false; }
void cPersistentDataManager::Save(int) {}
uint32_t cPersistentDataManager::Load(int) { return GetDataVersion(); }
