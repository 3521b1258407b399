// The lobby screen's seam on the real wireless session: the network manager, its lobby and the host's
// WLAN switch.
#include "LobbyNetwork.h"

#include <cstring>

#include "host/Adhoc.h"
#include "wireless/NetworkManager.h"

namespace {

// Forwards each call to the network manager; while it has no lobby, the free mask is 0, the
// assigned mask is 0xf, removal and options are ignored and the record stays zeroed.
class cSessionLobbyNetwork : public cLobbyNetwork {
public:
    void Initialize() override { Manager().Prepare(); }
    int QueueTask(int task, const int *argument) override { return Manager().QueueTask(task, argument); }
    bool IsWlanReady() const override { return Manager().IsWlanReady(); }
    bool WlanSwitchOn() const override { return host::hostWlanSwitchOn(); }
    int CountFreePlayerSlots() const override { return Manager().CountFreePlayerSlots(); }
    int GroupCount() const override {
        const sScanList &list = Manager().scanList;
        const int kept = list.kept;
        const int held = int(list.records.size());
        // Clamps the kept count into 0 to the number of records held, so GroupName never indexes
        // past them; kept 5 with 3 records gives 3, and kept -1 gives 0.
        return kept < 0 ? 0 : kept > held ? held : kept;
    }
    void GroupName(int index, char out[kGroupNameSize]) const override {
        std::memset(out, 0, kGroupNameSize);
        if (index < 0 || index >= GroupCount())
            return;
        // Names come from other consoles: at most 7 characters, whatever the record holds.
        const char *name = Manager().scanList.records[size_t(index)].groupName;
        // Copies up to the first NUL or 7 bytes, and the memset above leaves the rest zero, so out
        // is always terminated.
        std::memcpy(out, name, strnlen(name, kGroupNameSize - 1));
    }
    void ClearSlotAcknowledged() override { Manager().slotAcknowledged = 0; }
    uint32_t FreeSlotMask() const override { return Lobby() ? Lobby()->GetFreeSlotMask() : 0; }
    uint32_t AssignedPeerMask() const override { return Lobby() ? Lobby()->GetAssignedPeerMask() : 0xf; }
    void RemovePeer(int peer) override {
        if (Lobby())
            Lobby()->RemovePeer(peer);
    }
    void SetGameOptions(const uint8_t options[kGameOptionsSize]) override {
        if (Lobby())
            Lobby()->SetGameOptions(options);
    }
    void SessionRecord(uint8_t out[kSessionRecordSize]) const override {
        std::memset(out, 0, kSessionRecordSize);
        if (Lobby())
            std::memcpy(out, Lobby()->startSnapshot.bytes, kSessionRecordSize);
    }

private:
    // Goes through CreateInstance on every call rather than keeping a pointer to the manager.
    static cNetworkManager &Manager() { return *cNetworkManager::CreateInstance(); }
    static LobbyAPI *Lobby() { return Manager().lobby; }
};

cSessionLobbyNetwork gSessionNetwork;
cLobbyNetwork *gTestNetwork = nullptr;

} // namespace

cLobbyNetwork &LobbyNetwork() {
    return gTestNetwork ? *gTestNetwork : gSessionNetwork;
}

void SetLobbyNetworkForTest(cLobbyNetwork *network) {
    gTestNetwork = network;
}
