// The framework's event hub: system happenings (suspend and resume, the disc, the WLAN switch, the exit
// request), save-data completion and the outcomes of wireless play are raised as event codes with a
// short message; the hub passes each code to the receivers registered for its bit, handles a few codes
// itself, and shows messages in the system's message dialog, one at a time from a small queue.
#pragma once

#include <cstdint>

#include "host/Dialog.h"

struct sEventMessage {
    char text[256] = {}; // at most 255 characters, always terminated
    int32_t code = 0;    // an error number or a small argument such as a player slot
};

void ClearEventMessage(sEventMessage *message);
void SetEventMessageText(sEventMessage *message, const char *text);

class cEventReceiver {
public:
    cEventReceiver();
    explicit cEventReceiver(const char *receiverName);
    virtual void OnEvent(uint32_t /*code*/, sEventMessage /*message*/) {}
    virtual ~cEventReceiver() = default;

    char name[64] = {};
};

// Event codes handled by the hub itself.
enum : uint32_t {
    kEventNoDisc = 0x1,
    kEventSaveDataLoaded = 0x10,
    kEventShowMessage = 0x20,
    kEventLobbyJoined = 0x100,
    kEventSlotRequest = 0x400,
    kEventNetworkErrorDialog = 0x40000,
    kEventWirelessFailure = 0x2000000,
    kEventSuspend = 0x4000000,
    kEventResume = 0x4000001,
    kEventWlanSwitchOff = 0x10000006,
};

class cEventHandler {
public:
    static constexpr int kQueueSize = 4;
    static constexpr int kMaxPending = 3;
    static constexpr int kBits = 32;
    static constexpr int kReceiversPerBit = 8;

    enum DialogState : int32_t {
        kNone = 0,
        kStarted = 1,
        kVisible = 2,
        kQuitting = 3,
        kFinished = 4,
        kClosed = 5
    };

    static cEventHandler *Create();
    void Init();
    virtual ~cEventHandler() = default;

    void PostEvent(uint32_t code, sEventMessage message);
    int RegisterReceiver(cEventReceiver *receiver, uint32_t code);
    void NotifyReceivers(uint32_t code);
    void NotifyReceiversWithMessage(uint32_t code, const sEventMessage &message);
    int EventIndex(uint32_t code);
    int ShowMessage(const sEventMessage &message) { return QueueMessage(message); }
    int QueueMessage(const sEventMessage &message);
    void FatalErrorDialog(uint32_t code, const sEventMessage &message);
    // Once per frame: follows the open dialog, then starts the next queued message.
    void Update();
    bool IsDialogActive() const { return dialogState >= kStarted && dialogState <= kFinished; }
    void UnregisterDiscCallback();

    // Message dialog (EventHandlerDialog.cpp).
    void StartNextMessage();
    void UpdateMessageDialog();

    uint8_t dialogOpen = 0;
    uint8_t networkError = 0;
    int32_t discCallbackId = -1;
    int32_t exitCallbackId = -1;
    int32_t dialogLanguage = 1;
    int32_t buttonSwap = 1;
    host::MsgDialogParams dialogParams;
    int32_t dialogState = kNone;
    sEventMessage queue[kQueueSize];
    int32_t readIndex = 0, writeIndex = 0, pending = 0;
    cEventReceiver *receivers[kBits][kReceiversPerBit] = {};
    int32_t receiverCount[kBits] = {};

    // Set by the save-data manager: while an operation runs, the next message waits.
    bool (*saveDataBusy)() = nullptr;
};

extern cEventHandler *gEventHandler;

// Kernel callbacks, run when the main thread checks callbacks.
int DiscCoverEventHandler(int count, int discStatus);
int ExitGameCallback(int count, int arg);
