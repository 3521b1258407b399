/*
 * Drives the host's save-data utility for one save entry that holds the framework's persistent
 * block, and tracks the memory stick. Initialize registers a stick-event callback and checks the
 * card and its free space. Save, Load and Delete go through StartOperation, which fills the shared
 * params, copies the block into the transfer buffer when saving and starts the utility. Update is
 * called repeatedly to run host callbacks and poll the utility until it quits. HandleResult then
 * either copies a checked loaded file into the block or reports the failure.
 */
#include "MemoryCardManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/events/EventHandler.h"
#include "framework/flow/Framework.h"
#include "framework/flow/Services.h"
#include "host/Log.h"
#include "host/Power.h"
#include "host/Scheduler.h"

// Single instance made by CreateInstance and never deleted; busyForEvents reads it.
cPSPMemoryCardManager *gMemoryCardManager = nullptr;

namespace {

// Memory Stick events.
constexpr int kStickInserted = 1;
constexpr int kStickRemoved = 2;
constexpr int kStickReady = 4;
constexpr int kStickOut = 8;

void debug(const char *format, const char *text) {
    if (gFramework)
        gFramework->DebugPrintf(format, text);
}

// Installed as the event handler's saveDataBusy hook, so it reports false until an instance
// exists.
bool busyForEvents() {
    return gMemoryCardManager && gMemoryCardManager->IsBusy();
}

} // namespace

cPSPMemoryCardManager *cPSPMemoryCardManager::CreateInstance() {
    if (!gMemoryCardManager)
        gMemoryCardManager = new cPSPMemoryCardManager; // lives as long as the module
    return gMemoryCardManager;
}

void cPSPMemoryCardManager::Initialize() {
    // The layer and the callback are each created only once, so Initialize can run again without
    // duplicating them.
    if (gFramework && !autosavingLayer) {
        Layer *layer = gFramework->CreateLayer(7, LayerRect(0, 0, 100, 30), 20000, 1);
        layer->AllocTextItems(32);
        layer->display = LayerRect(15, 218, 80, 242);
        layer->PrintText("AUTOSAVING");
        layer->visible = 0;
        layer->name = "AUTOSAVING";
        autosavingLayer = layer;
    }
    if (gFramework)
        gFramework->DebugPrintf("Product Sku code is :%s", kTitleId);
    if (gEventHandler)
        gEventHandler->saveDataBusy = busyForEvents;
    if (callbackId < 0) {
        callbackId = host::hostCallbackCreate("MemStickEventHandler",
                                              [this](int, int event) { return OnMemoryStickEvent(event); });
        host::hostMsRegisterCallback(callbackId);
    }
    // While the framework hands over to another module or returns to the front end, the card
    // messages and save-file checks are skipped.
    bool handOver = gFramework && (gFramework->IsHandOverPending() || gFramework->IsReturningToFrontEnd());
    if (CheckCardPresent() < 0) {
        if (!handOver)
            fwShowMessage(kNoCardMessage);
        return;
    }
    // A save stopped in the middle (power cut, killed process) leaves its temporary files; the entry
    // itself stays whole, so they are only clutter.
    host::hostMsRemoveTemporaries(kEntryDirectory);
    // Free space is checked only when no save file exists, so a card too full for the first save
    // is reported now; CheckFreeSpace shows the message itself.
    if (!handOver && !FindSaveFile())
        CheckFreeSpace();
}

// Runs from host::hostCheckCallbacks, which Update calls. Removal turns autosave off and readiness
// turns it back on. The status stored here is replaced by CheckCardPresent whenever IsCardPresent
// queries the host.
int cPSPMemoryCardManager::OnMemoryStickEvent(int event) {
    switch (event) {
    case kStickInserted:
        cardPresent = 1;
        cardStatus = kReady;
        break;
    case kStickRemoved:
        cardPresent = 0;
        cardStatus = kNoCard;
        if (gFramework)
            gFramework->SetAutosave(0);
        break;
    case kStickReady:
        cardPresent = 1;
        cardStatus = kNoCard;
        if (gFramework)
            gFramework->SetAutosave(1);
        break;
    case kStickOut:
        cardPresent = 0;
        cardStatus = kNoCard;
        break;
    default:
        break;
    }
    return 0;
}

int cPSPMemoryCardManager::CheckCardPresent() {
    if (!host::hostMsPresent()) {
        cardPresent = 0;
        cardStatus = kNoCard;
        return -1;
    }
    cardPresent = 1;
    cardStatus = kReady;
    return 0;
}

// Queries the host on every call instead of relying on the cached event state.
bool cPSPMemoryCardManager::IsCardPresent() {
    CheckCardPresent();
    return cardPresent == 1 && cardStatus == kReady;
}

// Returns 0 when free space exceeds kMinimumFreeBytes. Returns -1 and shows the no-space message
// when it does not, and -2 without a message when the query itself fails.
int cPSPMemoryCardManager::CheckFreeSpace() {
    uint64_t freeBytes = 0;
    if (!host::hostMsFreeBytes(&freeBytes)) {
        cardStatus = kQueryFailed;
        return -2;
    }
    if (freeBytes > kMinimumFreeBytes) {
        if (gFramework)
            gFramework->DebugPrintf("Amount of free space on MEMORY STICK IS : %llu \n",
                                    (unsigned long long)freeBytes);
        return 0;
    }
    cardStatus = kTooLittleSpace;
    if (gFramework)
        gFramework->DebugPrintf("Insufficent space to save < 96kb ");
    fwShowMessage(kNoSpaceMessage);
    return -1;
}

int cPSPMemoryCardManager::FindSaveFile() {
    std::vector<host::MsDirEntry> entries;
    if (!host::hostMsListDirectory(kEntryDirectory, entries))
        return 0;
    for (const host::MsDirEntry &e : entries) {
        if (gFramework)
            gFramework->DebugPrintf("%s %llu %lld %o\n", e.name.c_str(), (unsigned long long)e.size,
                                    (long long)e.modified, e.mode);
        if (e.name == kFileName)
            return 1;
    }
    return 0;
}

// Flag 1 is the quiet autosave: it shows the autosaving layer instead of pausing, and is skipped
// when the cached card state says there is no card. Returns 1 without starting anything while an
// operation runs.
int cPSPMemoryCardManager::Save(int flag) {
    if (flag == 1) {
        if (cardPresent == 0)
            return 0;
        if (IsBusy())
            return 1;
        if (autosavingLayer)
            autosavingLayer->visible = 1;
        return StartOperation(host::kSaveModeAutoSave);
    }
    if (IsBusy())
        return 1;
    if (gFramework) {
        gFramework->utilityDialog = 1;
        gFramework->Pause();
    }
    return StartOperation(host::kSaveModeSave);
}

int cPSPMemoryCardManager::Load(int flag) {
    if (flag == 1) {
        // The automatic load starts only with a card present and returns 0 otherwise; the manual
        // load pauses the framework first.
        if (!IsCardPresent())
            return 0;
        return StartOperation(host::kSaveModeAutoLoad);
    }
    if (gFramework) {
        gFramework->utilityDialog = 1;
        gFramework->Pause();
    }
    return StartOperation(host::kSaveModeLoad);
}

int cPSPMemoryCardManager::Delete() {
    if (gFramework) {
        gFramework->utilityDialog = 1;
        gFramework->Pause();
    }
    return StartOperation(host::kSaveModeDelete);
}

// Releases volatile memory and takes the power lock before the utility runs. Each return below
// that does not start the utility unlocks power again; a started utility is unlocked in
// PollOperation.
int cPSPMemoryCardManager::StartOperation(int mode) {
    if (gFramework) {
        gFramework->SetWantsVolatileMemory(false);
        gFramework->SetHasVolatileMemory(false);
    }
    host::hostVolatileMemUnlock();
    host::hostPowerLock();
    // An autosave without an existing file needs room for a new one, and too little space turns
    // autosave off. A failed query (-2) does not stop it.
    if (mode == host::kSaveModeAutoSave && !FindSaveFile() && CheckFreeSpace() == -1) {
        if (gFramework)
            gFramework->SetAutosave(0);
        if (autosavingLayer)
            autosavingLayer->visible = 0;
        host::hostPowerUnlock();
        return -1;
    }
    // Reset so that fields from the previous operation, such as dataSize or the title texts, do
    // not carry over.
    params = host::SaveDataParams{};
    params.mode = mode;
    params.overwrite = 1;
    std::snprintf(params.gameName, sizeof params.gameName, "%s", kTitleId);
    std::snprintf(params.saveName, sizeof params.saveName, "%s", kSaveName);
    std::snprintf(params.fileName, sizeof params.fileName, "%s", kFileName);
    params.dataBuffer = transfer.get();
    params.bufferSize = kTransferBufferSize;
    if (gEventHandler) {
        params.language = gEventHandler->dialogLanguage;
        params.buttonSwap = gEventHandler->buttonSwap;
    }
    // Only saves fill the transfer buffer; loads leave it for the utility, and HandleResult reads
    // it afterwards.
    bool saving = mode == host::kSaveModeAutoSave || mode == host::kSaveModeSave;
    if (saving && gFramework && gFramework->GetData()) {
        std::memcpy(transfer.get(), gFramework->GetData(), pd::kSavedSize);
        params.dataSize = kFileSize;
        std::snprintf(params.title, sizeof params.title, "%s", "Tovembry:Lumira");
        std::snprintf(params.savedataTitle, sizeof params.savedataTitle, "%s", "High Scores and Settings");
        std::snprintf(params.detail, sizeof params.detail, "%s", BuildHighScoreSummary().c_str());
        params.parentalLevel = 7;
    }
    // The icon is drawn once and kept for later operations.
    if (!icon) {
        icon.reset(new uint32_t[size_t(kIconWidth) * kIconHeight]());
        MakeSaveIcon(icon.get());
    }
    params.iconRgba = icon.get();
    params.iconWidth = kIconWidth;
    params.iconHeight = kIconHeight;
    int result = host::hostSavedataInitStart(&params);
    // Set before the result is checked and put back to kIdle if the start was refused, so Update
    // polls only a started utility.
    state = kStarted;
    if (result < 0) {
        // The utility refused the request: nothing runs, so nothing must wait for it.
        state = kIdle;
        if (autosavingLayer)
            autosavingLayer->visible = 0;
        // The automatic modes never paused the framework, so only the manual ones are unpaused.
        if (gFramework && mode != host::kSaveModeAutoLoad && mode != host::kSaveModeAutoSave) {
            gFramework->utilityDialog = 0;
            gFramework->Unpause();
        }
        host::hostPowerUnlock();
    }
    return result;
}

void cPSPMemoryCardManager::Update() {
    host::hostCheckCallbacks();
    // Polls only from kStarted through kFinished, which relies on the order of those state values.
    if (state >= kStarted && state <= kFinished)
        PollOperation();
    fwEventUpdate();
}

// Steps the state with the utility's status. The quit status triggers shutdown, the result
// handling, the power unlock and hiding the autosaving layer; the none status returns the manager
// to idle.
void cPSPMemoryCardManager::PollOperation() {
    int status = host::hostSavedataGetStatus();
    switch (status) {
    case host::kSaveStatusNone:
        state = kIdle;
        break;
    case host::kSaveStatusInit:
        break;
    case host::kSaveStatusVisible: {
        state = kRunning;
        int answer = host::hostSavedataUpdate(1);
        if (answer != 0 && gFramework)
            gFramework->DebugPrintf("sceUtilitySavedataUpdate failed - %d\n", answer);
        break;
    }
    case host::kSaveStatusQuit: {
        int answer = host::hostSavedataShutdownStart();
        if (answer != 0 && gFramework)
            gFramework->DebugPrintf("sceUtilitySavedataShutdownStart failed - %d\n", answer);
        state = kFinishing;
        HandleResult();
        if (gFramework)
            gFramework->SetWantsVolatileMemory(false);
        host::hostPowerUnlock();
        if (autosavingLayer)
            autosavingLayer->visible = 0;
        break;
    }
    case host::kSaveStatusFinished:
        state = kFinished;
        break;
    default:
        if (gFramework)
            gFramework->DebugPrintf("Unhandled return value: %x from sceUtilitySavedataGetStatus \n", status);
        break;
    }
}

void cPSPMemoryCardManager::HandleResult() {
    int result = params.result;
    if (gFramework) {
        gFramework->DebugPrintf("save data result %d, mode %d, data %u of %u bytes, %s/%s\n", result,
                                params.mode, params.dataSize, params.bufferSize, params.gameName,
                                params.fileName);
        gFramework->utilityDialog = 0;
        gFramework->Unpause();
    }
    if (result < 0) {
        ReportFailure(result);
        return;
    }
    // A cancelled dialog changes nothing and shows nothing.
    if (result == host::kSaveResultCancelled)
        return;
    bool load = params.mode == host::kSaveModeAutoLoad || params.mode == host::kSaveModeLoad;
    if (!load || !gFramework || !gFramework->GetData())
        return;
    // A save file is outside data: only a file of the size this system writes, whose saved part carries
    // the saved-size word every module writes and a data version, replaces the block.
    const uint8_t *file = transfer.get();
    // Both words are read at fixed offsets in the file. A version of 0 or above kDataVersion, a
    // wrong saved-size word, or a file length other than kFileSize is refused and reported as a
    // damaged file.
    uint32_t savedSize = pd::ReadU32(file + pd::kSavedSizeOffset);
    uint32_t version = pd::ReadU32(file + pd::kDataVersionOffset);
    if (params.dataSize != uint32_t(kFileSize) || savedSize != uint32_t(pd::kSavedSize) || version == 0 ||
        version > pd::kDataVersion) {
        host::hostLog("QVLPSP: save file refused: %u bytes, saved-size word %u, version %u\n",
                      params.dataSize, savedSize, version);
        std::memset(transfer.get(), 0, size_t(kTransferBufferSize));
        ReportFailure(host::kSaveErrBroken); // told as the utility tells of a damaged file
        return;
    }
    // Only the saved part is copied, and the block is sanitized before kEventSaveDataLoaded tells
    // listeners of the new values.
    std::memcpy(gFramework->GetData(), file, pd::kSavedSize);
    gFramework->SanitizeBlock(true);
    debug("%s", "save data loaded\n");
    fwPostEvent(kEventSaveDataLoaded);
}

void cPSPMemoryCardManager::ReportFailure(int result) {
    if (const char *message = FailureMessage(params.mode, result))
        fwShowMessage(message);
    // A damaged file ends an asked-for load as a completed one does: the screen that asked hears of it and
    // shows the block's values, which are unchanged. The automatic load stays quiet there, as the main
    // menu's notice would announce a load that did not happen.
    if (params.mode == host::kSaveModeLoad && result == host::kSaveErrBroken)
        fwPostEvent(kEventSaveDataLoaded);
}

const char *cPSPMemoryCardManager::FailureMessage(int mode, int result) {
    // At boot a missing save is the first start and a missing card has been told already.
    if (mode == host::kSaveModeAutoLoad && (result == host::kSaveErrNoData || result == host::kSaveErrNoCard))
        return nullptr;
    // This system's own words where it has them, the utility's otherwise.
    if (result == host::kSaveErrNoCard)
        return kNoCardMessage;
    if (result == host::kSaveErrNoSpace)
        return kNoSpaceMessage;
    return host::hostSavedataResultText(result);
}

// The callback id is left as it is, so a later Initialize would not register a new callback.
void cPSPMemoryCardManager::Shutdown() {
    if (callbackId >= 0)
        host::hostMsUnregisterCallback(callbackId);
}
