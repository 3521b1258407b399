// The network half of the lobby: the 52-byte lobby state packet every console broadcasts, the table of
// the four peers, the host's sequence bookkeeping by which silent clients are noticed, and a one-entry
// slot for the last message taken from a packet.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kLobbyPacketSize = 52;
constexpr int kLobbyPeers = 4;
constexpr int kNoPeer = 16;

enum : uint8_t {
    kLobbyTypeState = 0x80,
    kLobbyTypeJoin = 2,
    kLobbyTypeStart = 3,
    kLobbyTypeLaunch = 4,
    kLobbyTypeSlotRequest = 8,
};
enum : uint8_t { kSlotNone = 4, kSlotStartAck = 0x40, kSlotLaunchAck = 0x80 };

// The lobby state packet, identical in memory and on the wire (little-endian).
struct sLobbyState {
    uint8_t bytes[kLobbyPacketSize] = {};

    uint32_t Sequence() const;
    void SetSequence(uint32_t value);
    uint8_t SlotByte(int peer) const { return bytes[4 + 7 * peer]; }
    void SetSlotByte(int peer, uint8_t value) { bytes[4 + 7 * peer] = value; }
    const uint8_t *Mac(int peer) const { return &bytes[5 + 7 * peer]; }
    uint8_t *Mac(int peer) { return &bytes[5 + 7 * peer]; }
    bool PeerEmpty(int peer) const;
    uint8_t Type() const { return bytes[32]; }
    void SetType(uint8_t type) { bytes[32] = type; }
    uint8_t *Options() { return &bytes[33]; }
    const uint8_t *Options() const { return &bytes[33]; }
};

bool MacIsZero(const uint8_t mac[6]);
bool MacEqual(const uint8_t a[6], const uint8_t b[6]);

class LobbyLink {
public:
    void Reset(int ownIndex, int window);
    int Receive(); // 1 taken, 2 nothing waiting, 0 error
    int TakeDatagram(const uint8_t *data, size_t length,
                     const uint8_t sender[6]); // the rules of one datagram
    int Send();                                // 1 sent, 2 nothing to send, 0 error
    void AdvanceSequence();
    void DropStalePeers();
    int AddPeer(const uint8_t mac[6]);
    int RemovePeer(int index);
    int FindPeer(const uint8_t mac[6]) const;
    int TakeMessage(uint8_t *type, uint8_t sender[6]) const;
    void ConsumeMessage() { messageEmpty = 1; }
    void SetPendingType(uint8_t type) { pendingType = type; }
    uint8_t PendingType() const { return pendingType; }
    void SetGameOptions(const uint8_t options[16]);
    void GetGameOptions(uint8_t options[16]) const;
    void Dump() const;
    void LookupNickname(const uint8_t mac[6], char name[128]);
    int OccupiedCount() const;
    void FindOwnIndex();
    void LoadState(const uint8_t state[kLobbyPacketSize]);

    sLobbyState state;
    int ownIndex = kNoPeer;
    int lastSent = -1;
    int lastHeard[kLobbyPeers] = {-1, -1, -1, -1};
    int peerCapacity = 4, peerCount = 4;
    uint32_t lastError = 0;
    int window = 30;
    uint8_t pendingType = 0;
    uint8_t messageType = 0;
    uint8_t messageSender[6] = {};
    uint8_t messageEmpty = 1;
    uint8_t ownMac[6] = {};
    int peerLimit = 4;
    int foreignCount = -1;
    bool ignoreForeign = false; // the session was started from a game module's start-up
};
