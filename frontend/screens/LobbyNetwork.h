// What the wireless lobby screen asks of the wireless session: tasks, the scan results, the lobby's slot
// masks, the session record and the WLAN switch. The screen goes through this seam so that a test can
// stand in for the network and drive the screen with events alone.
#pragma once

#include <cstdint>

class cLobbyNetwork {
public:
    static constexpr int kGroupNameSize = 8;
    static constexpr int kSessionRecordSize = 52;
    static constexpr int kGameOptionsSize = 16;

    virtual ~cLobbyNetwork() = default;

    // Prepares the session manager; the screen calls it once, before its first task. The network itself
    // starts with the network-start task.
    virtual void Initialize() = 0;
    // Queues a task (1 scan, 4 leave, 6 start, 8 create for *argument's game, 9 join scan entry
    // *argument, 14 network start). The argument must stay valid until the task has run. 0 when refused.
    virtual int QueueTask(int task, const int *argument) = 0;
    virtual bool IsWlanReady() const = 0;
    // The WLAN switch as the host has it now.
    virtual bool WlanSwitchOn() const = 0;
    virtual int CountFreePlayerSlots() const = 0;
    // Groups of the last scan, and the name of one: at most 7 characters, always terminated, "" outside.
    virtual int GroupCount() const = 0;
    virtual void GroupName(int index, char out[kGroupNameSize]) const = 0;
    virtual void ClearSlotAcknowledged() = 0;
    virtual uint32_t FreeSlotMask() const = 0;
    virtual uint32_t AssignedPeerMask() const = 0;
    virtual void RemovePeer(int peer) = 0;
    virtual void SetGameOptions(const uint8_t options[kGameOptionsSize]) = 0;
    virtual void SessionRecord(uint8_t out[kSessionRecordSize]) const = 0;
};

// The wireless session's seam, or the one a test set.
cLobbyNetwork &LobbyNetwork();
// A test's stand-in (null: the wireless session again). The caller keeps it alive while it is set.
void SetLobbyNetworkForTest(cLobbyNetwork *network);
