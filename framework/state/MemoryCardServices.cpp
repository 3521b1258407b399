// The framework's managers as the platform starts, updates and stops them, and the persistent-data
// manager's save and load requests, which the save-data manager carries out.
#include "framework/events/EventHandler.h"
#include "MemoryCardManager.h"
#include "framework/flow/PSPFramework.h"
#include "framework/flow/Services.h"

void fwStartManagers() {
    cPSPMemoryCardManager *cards = cPSPMemoryCardManager::CreateInstance();
    if (gFramework)
        gFramework->memoryCardManager = cards;
    cEventHandler::Create()->Init();
    fwNetworkStartManager();
}

// The save-data manager's step runs the event handler's dialog step too.
void fwUpdateManagers() {
    if (gMemoryCardManager)
        gMemoryCardManager->Update();
    else
        fwEventUpdate();
    fwNetworkUpdateManager();
}

void fwStopManagers() {
    if (gMemoryCardManager)
        gMemoryCardManager->Shutdown();
    if (gEventHandler)
        gEventHandler->UnregisterDiscCallback();
    fwNetworkStopManager();
}

void fwSaveDataInitialize() {
    if (gMemoryCardManager)
        gMemoryCardManager->Initialize();
}

void cPersistentDataManager::Save(int flag) {
    if (gMemoryCardManager)
        gMemoryCardManager->Save(flag);
}

uint32_t cPersistentDataManager::Load(int flag) {
    if (gMemoryCardManager)
        gMemoryCardManager->Load(flag);
    return GetDataVersion();
}
