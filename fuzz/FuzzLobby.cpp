// Lobby datagrams, as host and as client: each datagram is taken by the lobby's rules, then the message
// slot, the peer table and the sequence bookkeeping are used as the lobby's service does. Scanned group
// names are looked up in the game table. Input: role, window, then datagrams {sender, length, bytes}.
#include <cstring>

#include "FuzzSupport.h"
#include "wireless/LobbyAPI.h"
#include "wireless/LobbyLink.h"
#include "wireless/WirelessEvents.h"

namespace {

// Five station addresses. Senders are picked by index mod 5, and index 4 is the own address of the
// role-1 client, which has no slot.
const uint8_t kMacs[5][6] = {
    {2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 3}, {2, 0, 0, 0, 0, 4}, {2, 0, 0, 0, 0, 9}};

// Lobby events are dropped so that feeding datagrams has no outside effect.
void ignoreEvent(uint32_t, int32_t, const char *) {}

// Builds one full-size lobby packet with the given sequence and type. It fills the first `peers`
// slots with kMacs[p] and slot byte p.
FuzzBytes statePacket(uint32_t sequence, uint8_t type, int peers) {
    sLobbyState s;
    s.SetSequence(sequence);
    s.SetType(type);
    for (int p = 0; p < peers; ++p) {
        std::memcpy(s.Mac(p), kMacs[p], 6);
        s.SetSlotByte(p, uint8_t(p));
    }
    return FuzzBytes(s.bytes, s.bytes + kLobbyPacketSize);
}

} // namespace

// Seeds for roles 0, 1 and 2 with window 30, each with five datagrams from fixed senders.
// Sequences are 5 plus the seed's length so far, so they rise from one datagram to the next.
std::vector<FuzzBytes> qvlFuzzSeeds() {
    std::vector<FuzzBytes> seeds;
    for (uint8_t role : {0, 1, 2}) {
        FuzzBytes seed{role, 30};
        for (auto [sender, type] : {std::pair{1, kLobbyTypeJoin},
                                    {0, kLobbyTypeState},
                                    {2, kLobbyTypeSlotRequest},
                                    {0, kLobbyTypeStart},
                                    {1, kLobbyTypeLaunch}}) {
            seed.push_back(uint8_t(sender));
            fuzz::appendChunk(seed, statePacket(uint32_t(5 + seed.size()), type, 3));
        }
        seeds.push_back(seed);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    wlSetEventSinkForTest(ignoreEvent);
    fuzz::Input input(data, size);
    // Role 0 is host at slot 0. Role 1 is a client with no slot (kNoPeer) using kMacs[4]. Roles 2
    // to 4 are clients at slot role-1 using kMacs[role-1]. The second Reset value is 1 to 64.
    const int role = input.byte() % 5;
    LobbyLink link;
    link.Reset(role == 0 ? 0 : role == 1 ? kNoPeer : role - 1, 1 + input.byte() % 64);
    std::memcpy(link.ownMac, kMacs[role == 0 ? 0 : role == 1 ? 4 : role - 1], 6);
    // The host writes its own address into slot 0 and starts with kMacs[1] as a peer; a client
    // sees the host's kMacs[0] in slot 0.
    if (role == 0) {
        std::memcpy(link.state.Mac(0), link.ownMac, 6);
        link.AddPeer(kMacs[1]);
    } else {
        std::memcpy(link.state.Mac(0), kMacs[0], 6);
    }
    while (!input.empty()) {
        const uint8_t sender = input.byte();
        const FuzzBytes datagram = input.chunk();
        // The sender byte picks the source address mod 5. For example, 0x85 (133) picks kMacs[3],
        // and its top bit also removes peer 133 % 6 = 1 below.
        link.TakeDatagram(datagram.data(), datagram.size(), kMacs[sender % 5]);
        uint8_t type = 0, from[6] = {};
        if (link.TakeMessage(&type, from)) {
            // The host adds a joining address only if FindPeer does not already know it, so a
            // repeated join does not take a second slot.
            if (role == 0 && type == kLobbyTypeJoin && link.FindPeer(from) == kNoPeer)
                link.AddPeer(from);
            link.ConsumeMessage();
        }
        const int occupied = link.OccupiedCount();
        FUZZ_CHECK(occupied >= 0 && occupied <= kLobbyPeers);
        link.FindOwnIndex();
        FUZZ_CHECK(link.ownIndex == kNoPeer || (link.ownIndex >= 0 && link.ownIndex < kLobbyPeers));
        if (sender & 0x80)
            link.RemovePeer(sender % 6);
        // Only the host advances the sequence and drops stale peers, once per datagram.
        if (role == 0) {
            link.AdvanceSequence();
            link.DropStalePeers();
        }
        uint8_t options[16];
        link.GetGameOptions(options);
        // A scanned group's name is outside data too.
        if (datagram.size() >= 8) {
            char name[8], title[50] = {};
            std::memcpy(name, datagram.data(), 8);
            int players = 0;
            const int game = LobbyAPI::LookupGame(name, title, &players);
            FUZZ_CHECK(game >= -1 && game < kWirelessGames);
        }
    }
    wlSetEventSinkForTest(nullptr);
    return 0;
}
