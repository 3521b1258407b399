// The lobby of a wireless session: network start-up, the list of groups in range, creating or joining a
// group, the session's player table (four peers, each with a player slot), the start and launch
// handshakes between host and clients, and every outcome raised as a framework event.
#pragma once

#include <cstdint>
#include <vector>

#include "LobbyLink.h"

struct sLobbySlot {
    char nickname[128] = {};
    uint8_t slotState = kSlotNone;
    uint8_t inUse = 0;
};

struct sLobbyGroup {
    int32_t gameIndex = -1;
    int32_t scanPosition = 0;
    char title[50] = {};
    char groupName[8] = {};
    uint8_t flag = 0;
    sLobbySlot slots[4];
    int32_t slotCapacity = 4, slotCount = 4;
};

struct sScanList {
    std::vector<sLobbyGroup> records; // capacity = records.size()
    int32_t kept = 0;
};

// The game letters and titles of the front end's game table, by framework game index.
constexpr int kWirelessGames = 21;
char wlGameLetter(int gameIndex);
const char *wlGameTitle(int gameIndex);

class LobbyAPI {
public:
    static LobbyAPI *GetInstance();

    int InitNetwork();
    int ScanGroups(sScanList *list, int scanMode);
    int JoinGroup(int scanPosition);
    int CreateGroup(int playerCount, const char name[8]);
    int Terminate();
    void StateInit();
    int CheckJoinedLobby();
    void SignalStart();
    void SignalLaunch();
    void OverrideStateInGame(const uint8_t state[kLobbyPacketSize]);
    void ServiceNetwork();
    void LaunchErrorEvent(uint32_t code);
    int SelectSlot(int peerIndex, int slot);
    uint32_t GetFreeSlotMask() const;
    uint32_t GetAssignedPeerMask() const;
    void RemovePeer(int peerIndex) { link.RemovePeer(peerIndex); }
    void SetGameOptions(const uint8_t options[16]) { link.SetGameOptions(options); }
    void GetGameOptions(uint8_t options[16]) const { link.GetGameOptions(options); }
    static void MakeGroupName(char letter, int playerCount, char out[8]);
    static int LookupGame(const char name[8], char title[50], int *playerCount);
    void UpdateRole();
    void RefreshGroupRecord();
    void DumpState() const;

    sLobbyGroup group;
    sLobbyState startSnapshot;
    int32_t joined = 0;
    uint32_t mCachedErrorCode = 0;
    uint32_t clientLaunchEvent = 2048;
    uint32_t hostLaunchEvent = 4096;
    LobbyLink link;
    int32_t mRole = 2;
    int32_t mSlotNum = kNoPeer;
    int32_t mMode = 0;
    int32_t quietCount = 0;
    int32_t MaxLocallyAllowed = 4;
    int32_t operationState = 0;
    // Set by the session manager when a game module started the session.
    bool inGameSession = false;
    void (*onStartSignalled)() = nullptr;

private:
    void HandleIncomingMessageAsHost();
    void HandleIncomingMessageAsClient();
    void RoleService();
    bool AllPeersHave(uint8_t bit, bool includeHost) const;

    uint32_t lastGrantSequence = 0xffffffffu;
    uint32_t serviceCalls = 0;
    bool randomSeeded = false;
};
