/*
 * Holds the lobby state packet and the four-peer table inside it, and moves that packet over the
 * ad hoc layer. Reset prepares a console: at index 0 it becomes the host and seeds the packet with
 * its own address and sequence 0. Receive pulls one datagram and passes it to TakeDatagram. On a
 * client, TakeDatagram adopts the host's packet whole; on the host, it only records when each peer
 * was last heard and keeps one pending message for TakeMessage. Send broadcasts the packet with
 * the pending type laid over it, and DropStalePeers removes peers not heard for more than 90
 * sequence steps.
 */
#include "LobbyLink.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host/Adhoc.h"
#include "host/Log.h"
#include "AdhocLayer.h"
#include "WirelessEvents.h"

// Bytes 0 to 3 are read low byte first, so bytes 01 02 00 00 give 0x0201 = 513 on any host byte
// order.
uint32_t sLobbyState::Sequence() const {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void sLobbyState::SetSequence(uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
}

bool MacIsZero(const uint8_t mac[6]) {
    for (int i = 0; i < 6; ++i)
        if (mac[i])
            return false;
    return true;
}

bool MacEqual(const uint8_t a[6], const uint8_t b[6]) {
    return std::memcmp(a, b, 6) == 0;
}

// Only the six address bytes decide emptiness; the slot byte before them is not consulted.
bool sLobbyState::PeerEmpty(int peer) const {
    return MacIsZero(Mac(peer));
}

// The packet and bookkeeping are cleared first. Only a console that reads its own address and has
// index 0 fills peer 0 and the state type. A client's packet therefore stays empty, and Send
// returns 2 until a host packet is loaded.
void LobbyLink::Reset(int index, int sequenceWindow) {
    ownIndex = index;
    window = sequenceWindow;
    peerLimit = 4;
    foreignCount = -1;
    pendingType = 0;
    lastSent = -1;
    state = sLobbyState{};
    uint32_t result = 0;
    bool haveMac = adhocGetLocalMac(ownMac, &result) != 0;
    if (haveMac && ownIndex == 0) {
        pendingType = kLobbyTypeState;
        state.SetType(kLobbyTypeState);
        state.SetSequence(0);
        std::memcpy(state.Mac(0), ownMac, 6);
    }
    // -1 marks peers never heard, which DropStalePeers treats as stale once the sequence reaches
    // 90.
    for (int &heard : lastHeard)
        heard = -1;
    messageEmpty = 1;
}

// Becomes kNoPeer (16) while this console's address is not in the table.
void LobbyLink::FindOwnIndex() {
    ownIndex = FindPeer(ownMac);
}

// The whole packet is replaced before the own index is searched again, so the index always follows
// the host's current table.
void LobbyLink::LoadState(const uint8_t bytes[kLobbyPacketSize]) {
    std::memcpy(state.bytes, bytes, kLobbyPacketSize);
    FindOwnIndex();
}

int LobbyLink::TakeDatagram(const uint8_t *data, size_t length, const uint8_t sender[6]) {
    // Every path needs a whole lobby state: a shorter datagram would be read from stale bytes.
    if (length != size_t(kLobbyPacketSize))
        return 1;
    sLobbyState packet;
    std::memcpy(packet.bytes, data, kLobbyPacketSize);
    // Client side: only packets whose sender is the peer 0 address inside that same packet count
    // as from a host.
    if (ownIndex != 0) {
        bool fromHost = MacEqual(sender, packet.Mac(0));
        // Before being admitted, any host's packet is adopted without storing a message;
        // FindOwnIndex then places this console once the host lists it.
        if (fromHost && ownIndex == kNoPeer) {
            LoadState(packet.bytes);
            return 1;
        }
        // Once admitted, only the host already stored as peer 0 may replace the state. Its packet
        // also becomes the pending message and restarts the foreign count.
        if (fromHost && ownIndex >= 1 && ownIndex <= 3 && MacEqual(sender, state.Mac(0))) {
            foreignCount = -1;
            LoadState(packet.bytes);
            messageType = packet.Type();
            std::memcpy(messageSender, sender, 6);
            messageEmpty = 0;
            return 1;
        }
        if (ignoreForeign)
            return 1;
        // The count saturates at 1000000. Starting from -1, the 182nd foreign datagram and each
        // one after it raise the event.
        if (foreignCount < 1000000)
            ++foreignCount;
        if (foreignCount >= 181)
            wlRaiseEvent(0x2000001);
        return 1;
    }
    // The host.
    int peer = FindPeer(sender);
    // Host side: echoes of its own broadcasts are ignored.
    if (peer == 0 || MacEqual(sender, ownMac))
        return 1;
    int64_t sequence = int64_t(packet.Sequence());
    // Sequence 0 is never taken. With lastSent 100 and window 30, sequence 69 is dropped and 70 is
    // kept. Senders outside the table still pass.
    if (sequence == 0 || sequence < int64_t(lastSent) - window)
        return 1;
    if (peer >= 1 && peer <= 3)
        lastHeard[peer] = int(sequence);
    // The first message is kept until ConsumeMessage. The only exception: a stored message from a
    // sender not in the table is replaced by one from a table peer.
    bool storedKnown = !messageEmpty && FindPeer(messageSender) != kNoPeer;
    if (messageEmpty || (!storedKnown && peer != kNoPeer)) {
        messageType = packet.Type();
        std::memcpy(messageSender, sender, 6);
        messageEmpty = 0;
    }
    return 1;
}

int LobbyLink::Receive() {
    static uint8_t buffer[0xfff3];
    size_t length = sizeof buffer;
    uint8_t sender[6] = {};
    uint32_t result = 0;
    adhocSetReceiveNonBlocking();
    if (!adhocReceive(buffer, &length, sender, &result)) {
        lastError = result;
        // A failure other than nothing waiting returns 0 and leaves the code in lastError.
        return result == kAdhocNothingWaiting ? 2 : 0;
    }
    return TakeDatagram(buffer, length, sender);
}

int LobbyLink::Send() {
    // A client that has not yet heard a host has no packet worth sending.
    if (ownIndex != 0 && state.PeerEmpty(0))
        return 2;
    sLobbyState out = state;
    if (pendingType)
        out.SetType(pendingType);
    uint32_t result = 0;
    if (!adhocBroadcast(out.bytes, kLobbyPacketSize, &result)) {
        lastError = result;
        return 0;
    }
    // The host's window check in TakeDatagram measures against this value.
    lastSent = int(state.Sequence());
    return 1;
}

void LobbyLink::AdvanceSequence() {
    state.SetSequence(state.Sequence() + 1);
    // Stamping its own entry keeps this console inside the 90-step limit of DropStalePeers.
    if (ownIndex >= 0 && ownIndex < kLobbyPeers)
        lastHeard[ownIndex] = int(state.Sequence());
}

void LobbyLink::DropStalePeers() {
    // Signed arithmetic: at sequence 200 the limit is 110, and peers last heard at 109 or earlier
    // are removed.
    int64_t limit = int64_t(state.Sequence()) - 90;
    for (int i = kLobbyPeers - 1; i >= 0; --i)
        if (!state.PeerEmpty(i) && lastHeard[i] < limit)
            RemovePeer(i);
}

// A known address returns its index with 0x20 set (peer 2 gives 0x22). A new one takes the lowest
// empty index below peerLimit (capped at 4) and counts as heard now. A full table gives kNoPeer.
int LobbyLink::AddPeer(const uint8_t mac[6]) {
    int known = FindPeer(mac);
    if (known != kNoPeer)
        return known | 0x20;
    int limit = peerLimit < kLobbyPeers ? peerLimit : kLobbyPeers;
    for (int i = 0; i < limit; ++i) {
        if (state.PeerEmpty(i)) {
            std::memcpy(state.Mac(i), mac, 6);
            lastHeard[i] = int(state.Sequence());
            return i;
        }
    }
    return kNoPeer;
}

int LobbyLink::RemovePeer(int index) {
    if (index < 0 || index >= kLobbyPeers || state.PeerEmpty(index))
        return 0;
    std::memset(state.Mac(index), 0, 6);
    state.SetSlotByte(index, kSlotNone);
    return 1;
}

// The search runs from index 3 down and returns kNoPeer (16) when the address is absent.
int LobbyLink::FindPeer(const uint8_t mac[6]) const {
    for (int i = kLobbyPeers - 1; i >= 0; --i)
        if (MacEqual(state.Mac(i), mac))
            return i;
    return kNoPeer;
}

// Reads the message without clearing it; ConsumeMessage clears it.
int LobbyLink::TakeMessage(uint8_t *type, uint8_t sender[6]) const {
    if (messageEmpty)
        return 0;
    *type = messageType;
    std::memcpy(sender, messageSender, 6);
    return 1;
}

void LobbyLink::SetGameOptions(const uint8_t options[16]) {
    std::memcpy(state.Options(), options, 16);
}
void LobbyLink::GetGameOptions(uint8_t options[16]) const {
    std::memcpy(options, state.Options(), 16);
}

// snprintf reports the untruncated length, so the loop stops once the line is full.
void LobbyLink::Dump() const {
    char line[256];
    int n = std::snprintf(line, sizeof line, "Packet: Type: %02x Seq: %08d ", state.Type(),
                          int(state.Sequence()));
    for (int i = 0; i < kLobbyPeers && n > 0 && n < int(sizeof line); ++i) {
        const uint8_t *m = state.Mac(i);
        n += std::snprintf(line + n, sizeof line - size_t(n), "[%02x:%02x:%02x:%02x:%02x:%02x|%02x]", m[0],
                           m[1], m[2], m[3], m[4], m[5], state.SlotByte(i));
    }
    host::hostLog("%s\n", line);
}

// An unknown address that matches this console's own gets the local nickname. If the own address
// cannot be read, the lookup code is raised as an event. Other failures leave name unchanged apart
// from its final byte, which is always zeroed.
void LobbyLink::LookupNickname(const uint8_t mac[6], char name[128]) {
    char found[128] = {};
    uint32_t raw = adhocGetNameByAddr(mac, found);
    if (raw == 0) {
        std::memcpy(name, found, 128);
    } else if (raw == host::kAdhocNoEntry) {
        uint8_t own[6];
        uint32_t result = 0;
        if (adhocGetLocalMac(own, &result)) {
            if (MacEqual(own, mac))
                adhocGetNickname(name);
        } else {
            wlRaiseEvent(raw);
        }
    }
    name[127] = 0;
}

int LobbyLink::OccupiedCount() const {
    int empty = 0;
    int limit = peerLimit < kLobbyPeers ? peerLimit : kLobbyPeers;
    for (int i = 0; i < limit; ++i)
        empty += state.PeerEmpty(i) ? 1 : 0;
    return 4 - empty;
}
