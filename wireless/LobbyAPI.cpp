/*
 * Runs a lobby over AdhocLayer for a single LobbyAPI instance. It scans for, joins or creates
 * groups whose names carry a game letter and a player count, then exchanges lobby packets through
 * link. The host (own index 0, mRole 0) admits joiners and grants player slots. The host moves
 * mMode from 0 (lobby) through 1 (start signalled) and 2 (launch signalled) to 4, once every
 * client has acknowledged each step in its slot byte. Clients follow the host's start message and
 * the acks they see. ServiceNetwork must be called repeatedly: it receives and dispatches by role,
 * sends, refreshes the group record from the link state, then runs RoleService. Failures leave
 * through LaunchErrorEvent as wireless events.
 */
#include "LobbyAPI.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "AdhocLayer.h"
#include "WirelessEvents.h"
#include "framework/flow/GameLaunchTable.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "host/Scheduler.h"

namespace {

constexpr char kNameAlphabet[] = "1qaz2wsx3edc4rfv5tgb6yhn7ujm8ik9ol0pQAZWSXEDCRFVTGBYHNUJMIKOLP";

std::mt19937 &nameRandom() {
    // Seeded once from the clock on first use, so group names differ between runs.
    static std::mt19937 generator{uint32_t(host::hostTimeUs())};
    return generator;
}

// Seeded by ServiceNetwork on its first call; until then it holds the library's default seed.
std::mt19937 gServiceRandom;

// A slot nibble from a packet indexes tables of four player slots: anything above 4 means none.
uint8_t slotOf(uint8_t slotByte) {
    uint8_t s = slotByte & 0x0f;
    return s > kSlotNone ? uint8_t(kSlotNone) : s;
}

} // namespace

char wlGameLetter(int gameIndex) {
    // Both lookups fall back to a zero letter or an empty title when the index has no table entry.
    const sGameLaunchEntry *entry = GetGameLaunchEntry(gameIndex);
    return entry ? char(entry->letter) : 0;
}

const char *wlGameTitle(int gameIndex) {
    const sGameLaunchEntry *entry = GetGameLaunchEntry(gameIndex);
    return entry ? entry->title : "";
}

LobbyAPI *LobbyAPI::GetInstance() {
    static std::unique_ptr<LobbyAPI> instance;
    if (!instance) {
        instance = std::make_unique<LobbyAPI>();
        instance->StateInit();
    }
    return instance.get();
}

int LobbyAPI::InitNetwork() {
    mMode = 0;
    uint32_t result = 0;
    if (!adhocInit(&result)) {
        host::hostLog("Error %x occured during creation of network initialization. Aborting.\n", result);
        mCachedErrorCode = result;
        return 0;
    }
    host::hostLog("Networking successfully initialised.\n");
    // With the switch off the call fails without caching an error code, even though adhocInit has
    // already succeeded.
    if (!adhocWlanSwitchOn())
        return 0;
    operationState = 2;
    return 1;
}

int LobbyAPI::ScanGroups(sScanList *list, int scanMode) {
    host::hostLog("Scanning for groups...\n");
    const char *names = nullptr;
    int stride = 0, count = 0;
    uint32_t result = 0;
    // ScanGroups is called repeatedly. It returns 0 with operationState 1 while the scan runs. It
    // returns 1 when the scan ends: operationState is 0 on success or when no groups are found,
    // and -1 after an error event.
    if (!adhocScanGroups(&names, &stride, &count, &result)) {
        if (result == kAdhocScanning) {
            operationState = 1;
            return 0;
        }
        if (result == kAdhocNoGroups) {
            list->kept = 0;
            operationState = 0;
            return 1;
        }
        LaunchErrorEvent(result);
        operationState = -1;
        return 1;
    }
    host::hostLog("\nGroup scan completed.\n");
    // records holds one default entry per scanned group, and kept counts the filled entries from
    // the front. A rejected group leaves its record to be overwritten by the next one.
    list->records.assign(size_t(count), sLobbyGroup{});
    list->kept = 0;
    host::hostLog("All %d available groups scanned. \n", count);
    host::hostLog("Groups found were:\n");
    for (int i = 0; i < count; ++i) {
        const char *name = names + size_t(i) * size_t(stride);
        char first = name[0];
        // Mode 0 accepts only names that start with a lower-case letter; other modes accept upper
        // case too. For example, 'b3xxxxx' passes in both modes and 'B3xxxxx' only in the second.
        bool pass = scanMode == 0 ? (first >= 'a' && first <= 'z')
                                  : ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'));
        if (!pass)
            continue;
        sLobbyGroup &record = list->records[size_t(list->kept)];
        char title[50] = {};
        int players = 0;
        int game = LookupGame(name, title, &players);
        // A group of no game of the table (or with a player count no game has) cannot be played.
        if (game < 0 || players < 1 || players > 4)
            continue;
        // scanPosition keeps the group's index in the layer's scan list, which is the value
        // JoinGroup must be given.
        record.scanPosition = i;
        std::memcpy(record.groupName, name, 7);
        record.groupName[7] = 0;
        record.gameIndex = game;
        std::memcpy(record.title, title, sizeof title);
        ++list->kept;
    }
    host::hostLog("Of those, the %d lobby groups found were:\n", list->kept);
    for (int i = 0; i < list->kept; ++i)
        host::hostLog("%s (net group name: %s) \n", list->records[size_t(i)].title,
                      list->records[size_t(i)].groupName);
    operationState = 0;
    return 1;
}

int LobbyAPI::JoinGroup(int scanPosition) {
    uint32_t result = 0;
    if (adhocJoinGroup(scanPosition, &result)) {
        host::hostLog("Join successful. Apparently.\n");
        // This peer's own index is unknown until the host places it, so the link starts at
        // kNoPeer.
        link.Reset(kNoPeer, 30);
        link.ignoreForeign = inGameSession;
        operationState = 0;
        return 1;
    }
    if (result == kAdhocInProgress) {
        operationState = 1;
        return 0;
    }
    // Unlike CreateGroup, an error here returns 0.
    host::hostLog("Error %d occured during join of group, id %d. Aborting.\n", int(result), scanPosition);
    LaunchErrorEvent(result);
    operationState = -1;
    return 0;
}

int LobbyAPI::CreateGroup(int playerCount, const char name[8]) {
    char shown[9] = {};
    std::memcpy(shown, name, 8);
    host::hostLog("Creating Group %s\n", shown);
    uint32_t result = 0;
    if (adhocCreateGroup(name, &result)) {
        // The creator is peer 0 with no player slot, so UpdateRole makes it the host. The peer
        // limit is clamped to 1..kLobbyPeers; for example, 7 gives kLobbyPeers.
        link.Reset(0, 30);
        link.ignoreForeign = inGameSession;
        link.state.SetSlotByte(0, kSlotNone);
        UpdateRole();
        link.peerLimit = playerCount < 1 ? 1 : playerCount > kLobbyPeers ? kLobbyPeers : playerCount;
        host::hostLog("Group %s Created Successfully\n", shown);
        operationState = 0;
        return 1;
    }
    if (result == kAdhocInProgress) {
        host::hostLog("Waiting for Connection. No error generated.\n");
        operationState = 1;
        return 0;
    }
    host::hostLog("Error 0x%x occured during creation of group '%s'. Aborting.\n", result, shown);
    LaunchErrorEvent(result);
    operationState = -1;
    return 1;
}

int LobbyAPI::Terminate() {
    uint32_t result = 0;
    return adhocTerm(&result);
}

void LobbyAPI::StateInit() {
    for (sLobbySlot &slot : group.slots) {
        slot.inUse = 0;
        slot.slotState = kSlotNone;
        std::snprintf(slot.nickname, sizeof slot.nickname, "noname");
    }
    group.flag = 0;
    group.scanPosition = 0;
    // Role 2 and kNoPeer mean no role and no slot until UpdateRole sees an own index.
    mRole = 2;
    mSlotNum = kNoPeer;
    mMode = 0;
    joined = 0;
    mCachedErrorCode = 0;
    host::hostLog("StateInit'd\n");
}

int LobbyAPI::CheckJoinedLobby() {
    link.Dump();
    // Until the host places this peer, the pending type stays a join request. Once
    // MaxLocallyAllowed peers are occupied, the error event is raised.
    if (link.ownIndex == kNoPeer) {
        link.SetPendingType(kLobbyTypeJoin);
        int full = link.OccupiedCount();
        if (full >= MaxLocallyAllowed) {
            host::hostLog("MaxLocallyAllowed:%d numFull:%d\n", MaxLocallyAllowed, full);
            LaunchErrorEvent(0x8000000);
        }
        return 0;
    }
    link.SetPendingType(0);
    return 1;
}

void LobbyAPI::DumpState() const {
    host::hostLog("0x%8.8x (mCachedErrorCode)\n", mCachedErrorCode);
    host::hostLog("0x%8.8x (mMode)\n", uint32_t(mMode));
    host::hostLog("0x%8.8x (mRole)\n", uint32_t(mRole));
    host::hostLog("0x%8.8x (mSlotNum)\n", uint32_t(mSlotNum));
    link.Dump();
}

void LobbyAPI::SignalStart() {
    if (mMode != 0)
        return;
    host::hostLog("LobbyAPI.cpp: Start Signaled.\n");
    DumpState();
    // The slot bytes at start are kept so that later acks are ORed into this snapshot rather than
    // into the live bytes. Only mode 0 can start, and onStartSignalled runs before the mode
    // changes.
    startSnapshot = link.state;
    if (onStartSignalled)
        onStartSignalled();
    mMode = 1;
    link.SetPendingType(kLobbyTypeStart);
}

void LobbyAPI::SignalLaunch() {
    // Launch can only follow start: in any mode but 1 nothing happens.
    if (mMode != 1)
        return;
    host::hostLog("LobbyAPI.cpp: Launch Signaled.\n");
    DumpState();
    mMode = 2;
    link.SetPendingType(kLobbyTypeLaunch);
}

void LobbyAPI::OverrideStateInGame(const uint8_t state[kLobbyPacketSize]) {
    // Rebuilds the lobby from a state packet received in game. Foreign traffic is ignored, four
    // peers are allowed, and SignalStart takes the lobby straight to mode 1.
    StateInit();
    link.Reset(kNoPeer, 30);
    link.ignoreForeign = true;
    link.peerLimit = 4;
    link.LoadState(state);
    RefreshGroupRecord();
    UpdateRole();
    SignalStart();
    host::hostLog("==================================\nOverrideStateInGame Resultant State\n");
    DumpState();
}

void LobbyAPI::UpdateRole() {
    int own = link.ownIndex;
    // Own index 0 is the host (role 0), kNoPeer means no role (2), and any other index is a client
    // (1). From mode 2 on, mSlotNum is frozen.
    mRole = own == 0 ? 0 : own == kNoPeer ? 2 : 1;
    if (mMode < 2)
        mSlotNum = own;
}

void LobbyAPI::RefreshGroupRecord() {
    for (int i = 0; i < kLobbyPeers; ++i) {
        sLobbySlot &slot = group.slots[i];
        if (!link.state.PeerEmpty(i)) {
            slot.inUse = 1;
            slot.slotState = link.state.SlotByte(i);
            link.LookupNickname(link.state.Mac(i), slot.nickname);
        } else {
            slot.inUse = 0;
        }
    }
    uint8_t pending = link.PendingType();
    // A pending slot request is dropped once the host's state shows it was granted, that is, when
    // request bits 0-2 match the low nibble of this peer's slot byte. The state type is excluded.
    if ((pending & kLobbyTypeSlotRequest) && pending != kLobbyTypeState && mSlotNum >= 0 &&
        mSlotNum < kLobbyPeers && (group.slots[mSlotNum].slotState & 0x0f) == (pending & 7))
        link.SetPendingType(0);
}

bool LobbyAPI::AllPeersHave(uint8_t bit, bool includeHost) const {
    // Empty peers are skipped, and so is peer 0 unless includeHost is set. At least one occupied
    // peer other than this one must exist, so a host alone never counts as acknowledged by all.
    bool anyOther = false;
    for (int i = 0; i < kLobbyPeers; ++i) {
        if (link.state.PeerEmpty(i) || (i == 0 && !includeHost))
            continue;
        if (i != link.ownIndex)
            anyOther = true;
        if (!(link.state.SlotByte(i) & bit))
            return false;
    }
    return anyOther;
}

void LobbyAPI::RoleService() {
    // In mode 1, once every client has acked start, the host marks its own start ack and signals
    // launch. In mode 2, once every client has acked launch, the host raises hostLaunchEvent and
    // moves to mode 4.
    if (mRole == 0) {
        if (mMode == 1 && AllPeersHave(kSlotStartAck, false)) {
            link.state.SetSlotByte(0, startSnapshot.SlotByte(0) | kSlotStartAck);
            DumpState();
            SignalLaunch();
        } else if (mMode == 2 && AllPeersHave(kSlotLaunchAck, false)) {
            link.state.SetSlotByte(0, startSnapshot.SlotByte(0) | kSlotLaunchAck);
            LaunchErrorEvent(hostLaunchEvent);
            mMode = 4;
        }
    } else if (mRole == 1) {
        // A client waits until every peer, the host included, shows the start ack, and then the
        // launch ack.
        if (mMode == 1 && AllPeersHave(kSlotStartAck, true)) {
            SignalLaunch();
        } else if (mMode == 2 && AllPeersHave(kSlotLaunchAck, true)) {
            LaunchErrorEvent(clientLaunchEvent);
            mMode = 4;
        }
    }
}

void LobbyAPI::ServiceNetwork() {
    ++serviceCalls;
    // A peer with a slot number is serviced only on every fourth call, which staggers the peers.
    // For example, slot 2 runs on calls 2, 6 and 10, while kNoPeer runs on every call.
    if (mSlotNum != kNoPeer && uint32_t(mSlotNum) != serviceCalls % 4)
        return;
    if (!randomSeeded) {
        uint32_t seed = uint32_t(host::hostTimeUs());
        host::hostLog("\n\nInitializing random context for LobbyAPI::ServiceNetwork to %08x.\n\n", seed);
        gServiceRandom.seed(seed);
        randomSeeded = true;
    }
    // The pause, 1000 to 1999 units of hostDelay, is taken both before and after the exchange.
    uint64_t pause = gServiceRandom() % 1000u + 1000u;
    host::hostDelay(pause);
    UpdateRole();
    bool tookAny = false;
    // A flood must not keep the main thread inside one frame: the rest waits for the next service.
    for (int taken = 0; taken < 64; ++taken) {
        int got = link.Receive();
        if (got == 1) {
            tookAny = true;
            UpdateRole();
            if (mRole == 0)
                HandleIncomingMessageAsHost();
            else
                HandleIncomingMessageAsClient();
            continue;
        }
        // A result of 0 is a receive failure and raises the error event. Any value other than 0 or
        // 1 just ends the loop.
        if (got == 0)
            LaunchErrorEvent(link.lastError);
        break;
    }
    // If a client still in the lobby takes nothing for more than 160 serviced calls in a row,
    // event 0x400000 is raised and the count starts again.
    if (mRole == 1 && mMode == 0 && !tookAny) {
        if (++quietCount > 160) {
            LaunchErrorEvent(0x400000);
            quietCount = 0;
        }
    } else {
        quietCount = 0;
    }
    // Only the host advances the sequence, which SelectSlot uses to limit grants to one per value.
    // The host also drops stale peers while in the lobby.
    if (mRole == 0) {
        link.AdvanceSequence();
        if (mMode == 0)
            link.DropStalePeers();
    }
    if (link.Send() == 0)
        LaunchErrorEvent(link.lastError);
    RefreshGroupRecord();
    RoleService();
    host::hostDelay(pause);
}

void LobbyAPI::HandleIncomingMessageAsHost() {
    uint8_t type = 0;
    uint8_t sender[6];
    if (!link.TakeMessage(&type, sender))
        return;
    // The message is consumed before it is acted on, so an ignored message is not seen again.
    link.ConsumeMessage();
    int peer = link.FindPeer(sender);
    switch (mMode) {
    case 0:
        if ((type & 0x0f) == kLobbyTypeJoin) {
            int index = link.AddPeer(sender);
            // AddPeer sets bit 0x20 for a peer that is already listed, with its slot in the low
            // two bits. It returns kNoPeer when the lobby is full. A newly added peer starts with
            // no slot.
            if (index & 0x20) {
                host::hostLog("Received join request. Joiner already exists at slot %d.\n", index & 3);
            } else if (index == kNoPeer) {
                host::hostLog("Received join request. Lobby is full. Request DENIED.\n");
            } else {
                host::hostLog(
                    "Received Join Request from %02x:%02x:%02x:%02x:%02x:%02x. Joiner placed at slot %d.\n",
                    sender[0], sender[1], sender[2], sender[3], sender[4], sender[5], index);
                link.state.SetSlotByte(index, kSlotNone);
            }
        } else if ((type & kLobbyTypeSlotRequest) && type != kLobbyTypeState && peer != kNoPeer) {
            // The low three bits of a slot request from a listed peer give the slot it wants.
            SelectSlot(peer, type & 7);
        }
        break;
    case 1:
        if ((type & 0x0f) == kLobbyTypeStart) {
            // In modes 1 and 2, the echo of start or launch marks the sender's ack on its snapshot
            // byte.
            if (peer != kNoPeer)
                link.state.SetSlotByte(peer, startSnapshot.SlotByte(peer) | kSlotStartAck);
            else
                host::hostLog("Error: got start packet echoed from Ghost\n");
        }
        break;
    case 2:
        if ((type & 0x0f) == kLobbyTypeLaunch && peer != kNoPeer)
            link.state.SetSlotByte(peer, startSnapshot.SlotByte(peer) | kSlotLaunchAck);
        break;
    default:
        break;
    }
}

void LobbyAPI::HandleIncomingMessageAsClient() {
    uint8_t type = 0;
    uint8_t sender[6];
    if (!link.TakeMessage(&type, sender))
        return;
    // Only a start message matters to a client, and SignalStart ignores it outside mode 0.
    if ((type & 0x0f) == kLobbyTypeStart && type != kLobbyTypeState)
        SignalStart();
    link.ConsumeMessage();
}

void LobbyAPI::LaunchErrorEvent(uint32_t code) {
    mCachedErrorCode = code;
    uint32_t raw = adhocGetLastRawError();
    // One raw platform code is turned into an event of its own. Otherwise the event carries the
    // given code, with the raw code passed alongside.
    uint32_t event = raw == 0x80410b05 ? 0x800000 : code;
    host::hostLog("LaunchErrorEvent called ErrorCode = 0x%x Event.mErrorCode(plat) = 0x%x\n", code, raw);
    wlRaiseEvent(event, int32_t(raw));
}

int LobbyAPI::SelectSlot(int peerIndex, int slot) {
    if (mRole != 0) {
        // A client only records a request for the host to send: the slot in bits 0-2 and its own
        // slot number in bits 4-5. For example, slot 1 requested by peer 2 gives
        // kLobbyTypeSlotRequest | 0x21.
        link.SetPendingType(uint8_t(kLobbyTypeSlotRequest | (slot & 7) | ((mSlotNum << 4) & 0x30)));
        return 0;
    }
    if (peerIndex < 0 || peerIndex >= kLobbyPeers || link.state.PeerEmpty(peerIndex))
        return 0;
    // Releasing a slot (kSlotNone) is always allowed. A real slot must be free and below
    // peerLimit, and only one grant is made per sequence value, so a second request waits for
    // AdvanceSequence.
    if (slot != kSlotNone) {
        // Only the player slots of the game exist: a request for any other number is refused.
        if (slot < 0 || slot >= link.peerLimit || slot > 3)
            return 0;
        if (!(GetFreeSlotMask() & (1u << slot)) || link.state.Sequence() == lastGrantSequence)
            return 0;
        lastGrantSequence = link.state.Sequence();
    }
    link.state.SetSlotByte(peerIndex, uint8_t(slot));
    return 1;
}

uint32_t LobbyAPI::GetFreeSlotMask() const {
    uint32_t held = 0;
    for (int i = 0; i < kLobbyPeers; ++i)
        if (!link.state.PeerEmpty(i) && slotOf(link.state.SlotByte(i)) < kSlotNone)
            held |= 1u << slotOf(link.state.SlotByte(i));
    // Set bits are free slots, and bits above 3 are always set. For example, peers holding slots 0
    // and 2 give 0xFFFFFFFA.
    return ~held;
}

uint32_t LobbyAPI::GetAssignedPeerMask() const {
    uint32_t mask = 0;
    for (int i = 0; i < kLobbyPeers; ++i)
        if (!group.slots[i].inUse || slotOf(group.slots[i].slotState) != kSlotNone)
            mask |= 1u << i;
    return mask;
}

void LobbyAPI::MakeGroupName(char letter, int playerCount, char out[8]) {
    out[0] = letter;
    // The player count becomes one digit clamped to 0-9, followed by five random characters. For
    // example, letter 'c' with 2 players gives 'c2' and five more characters.
    out[1] = char('0' + (playerCount < 0 ? 0 : playerCount > 9 ? 9 : playerCount));
    for (int i = 2; i < 7; ++i)
        out[i] = kNameAlphabet[nameRandom()() % 62u];
    out[7] = 0;
}

int LobbyAPI::LookupGame(const char name[8], char title[50], int *playerCount) {
    *playerCount = name[1] - '0';
    char letter = name[0];
    if (letter >= 'A' && letter <= 'Z')
        letter = char(letter - 'A' + 'a');
    for (int i = 0; i < kWirelessGames; ++i) {
        if (gGameLaunchTable[i].letter == uint32_t(letter)) {
            // Titles are cut to 49 characters plus the terminator.
            std::snprintf(title, 50, "%s", gGameLaunchTable[i].title);
            return i;
        }
    }
    return -1;
}
