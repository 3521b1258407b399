// Byte layouts of the lobby, lock-step and transport packets, and tables of malformed packets that must
// change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "wireless/AdhocLayer.h"
#include "wireless/LobbyAPI.h"
#include "wireless/LobbyLink.h"
#include "wireless/LockstepExchange.h"
#include "wireless/LockstepMessages.h"
#include "wireless/PacketQueue.h"
#include "wireless/WirelessEvents.h"

namespace {

// The codes of the wireless events raised while an EventSink is alive, in the order they were
// raised.
std::vector<uint32_t> gEvents;
void recordEvent(uint32_t code, int32_t, const char *) {
    gEvents.push_back(code);
}

// Construct one at the top of a test. It empties `gEvents` and routes events into it, and its
// destructor unhooks the sink so that later tests record nothing.
struct EventSink {
    EventSink() {
        gEvents.clear();
        wlSetEventSinkForTest(recordEvent);
    }
    ~EventSink() { wlSetEventSinkForTest(nullptr); }
};

const uint8_t kClientMac[6] = {0x02, 0, 0, 0, 0x10, 0x01};
const uint8_t kOtherMac[6] = {0x02, 0, 0, 0, 0x10, 0x02};

// A full-size lobby packet with the given sequence and type, naming `host` as peer 0. Each test
// then trims the packet or overwrites other fields.
std::vector<uint8_t> lobbyPacket(uint32_t sequence, uint8_t type, const uint8_t host[6]) {
    sLobbyState s;
    s.SetSequence(sequence);
    s.SetType(type);
    std::memcpy(s.Mac(0), host, 6);
    return std::vector<uint8_t>(s.bytes, s.bytes + kLobbyPacketSize);
}

} // namespace

// Peer i's slot byte is at 4 + 7·i and its MAC follows it, so peer 2 starts at 18. The type is at
// 32 and the options start at 33, so option 15 is byte 48. The sequence is little-endian in bytes
// 0–3.
TEST(LobbyPacket, LayoutOfTheStatePacket) {
    sLobbyState s;
    s.SetSequence(0x01020304);
    s.SetSlotByte(2, 0x43);
    std::memcpy(s.Mac(2), kClientMac, 6);
    s.SetType(0x80);
    s.Options()[15] = 0xAA;
    EXPECT_EQ(sizeof s.bytes, 52u);
    EXPECT_EQ(s.bytes[0], 0x04);
    EXPECT_EQ(s.bytes[3], 0x01);
    EXPECT_EQ(s.bytes[4 + 14], 0x43);
    EXPECT_EQ(0, std::memcmp(&s.bytes[5 + 14], kClientMac, 6));
    EXPECT_EQ(s.bytes[32], 0x80);
    EXPECT_EQ(s.bytes[48], 0xAA);
    EXPECT_EQ(s.bytes[49] | s.bytes[50] | s.bytes[51], 0);
}

TEST(LobbyPacket, HostTakesOnlyWellFormedPacketsFromOthers) {
    EventSink sink;
    struct Case {
        const char *what;
        size_t length;
        uint32_t sequence;
        bool fromSelf;
        bool taken;
    };
    // Only the first case is taken. Anything but exactly 52 bytes, sequence 0, or the link's own
    // MAC as sender is refused.
    const Case cases[] = {
        {"join request", 52, 5, false, true},
        {"short", 51, 5, false, false},
        {"long", 53, 5, false, false},
        {"sequence 0", 52, 0, false, false},
        {"sequence older than the window", 52, 60, false, false},
        {"own echo", 52, 5, true, false},
    };
    for (const Case &c : cases) {
        LobbyLink link;
        link.Reset(0, 30);
        // With `lastSent` at 100, sequence 60 falls behind the window the link accepts.
        if (c.sequence == 60)
            link.lastSent = 100;
        std::vector<uint8_t> packet = lobbyPacket(c.sequence, kLobbyTypeJoin, link.ownMac);
        packet.resize(c.length);
        // Each case gets a fresh link, so no earlier case's sequence can affect this one.
        link.TakeDatagram(packet.data(), packet.size(), c.fromSelf ? link.ownMac : kClientMac);
        uint8_t type = 0, sender[6];
        // TakeMessage returns 1 only when a datagram was queued as a message.
        EXPECT_EQ(link.TakeMessage(&type, sender) == 1, c.taken) << c.what;
    }
}

TEST(LobbyPacket, ClientTakesTheHostStateAndCountsForeignPackets) {
    EventSink sink;
    LobbyLink link;
    // Reset(kNoPeer, …) leaves the client without a peer index until a host's state packet lists
    // its MAC.
    link.Reset(kNoPeer, 30);
    std::vector<uint8_t> packet = lobbyPacket(7, kLobbyTypeState, kOtherMac);
    // Peer 1's MAC sits at 5 + 7, so this lists this console as peer 1.
    std::memcpy(packet.data() + 5 + 7, link.ownMac, 6); // this console at peer index 1
    link.TakeDatagram(packet.data(), 40, kOtherMac);    // short: ignored
    EXPECT_EQ(link.ownIndex, kNoPeer);
    link.TakeDatagram(packet.data(), packet.size(), kOtherMac);
    EXPECT_EQ(link.ownIndex, 1);
    // Packets of anyone but the known host count as foreign; the 182nd in a row raises the event.
    std::vector<uint8_t> foreign = lobbyPacket(7, kLobbyTypeState, kClientMac);
    // These packets come from the known host's MAC but name kClientMac as peer 0. The event is
    // raised on the 182nd of them and not before.
    for (int i = 0; i < 181; ++i)
        link.TakeDatagram(foreign.data(), foreign.size(), kOtherMac);
    EXPECT_TRUE(gEvents.empty());
    link.TakeDatagram(foreign.data(), foreign.size(), kOtherMac);
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(gEvents[0], 0x2000001u);
}

TEST(LobbyPacket, SlotRequestsOutsideTheGameOrFromStrangersAreRefused) {
    EventSink sink;
    LobbyAPI lobby;
    lobby.StateInit();
    lobby.link.Reset(0, 30);
    // With a limit of 3, slots 0–2 are the only player slots, so slot 3 is refused below.
    lobby.link.peerLimit = 3;
    lobby.link.state.SetSlotByte(0, kSlotNone);
    lobby.UpdateRole();
    ASSERT_EQ(lobby.mRole, 0);
    EXPECT_EQ(lobby.link.AddPeer(kClientMac), 1);
    lobby.link.state.SetSlotByte(1, kSlotNone);
    struct Case {
        int peer, slot;
        int granted;
    };
    // Peer 16 is out of range and peer 2 was never added. After peer 1 is granted slot 2, its next
    // request with the same sequence is refused.
    const Case cases[] = {{1, 5, 0}, {1, 7, 0}, {1, 3, 0} /* beyond the 3 players */, {16, 0, 0}, {2, 0, 0},
                          {1, 2, 1}, {1, 1, 0} /* one grant per sequence number */};
    for (const Case &c : cases)
        EXPECT_EQ(lobby.SelectSlot(c.peer, c.slot), c.granted) << c.peer << " " << c.slot;
    EXPECT_EQ(lobby.link.state.SlotByte(1), 2);
    // A slot nibble from the wire above 4 never counts as a held player slot.
    lobby.link.state.SetSlotByte(1, 0x0f);
    // All four low bits stay set, so slots 0–3 all count as free even though peer 1 held slot 2 a
    // moment earlier.
    EXPECT_EQ(lobby.GetFreeSlotMask() & 0xf, 0xfu);
}

TEST(LockstepMessage, LayoutsAndMalformedDatagrams) {
    sInputMessage in;
    in.slot = 2;
    in.successor = -2;
    in.echo = 9;
    in.frame = 0x01020304;
    in.pad = sPadRecord{0x40000000, 1, 255};
    uint8_t bytes[kInputMessageSize];
    EncodeInputMessage(in, bytes);
    // Byte 0 is the type (1 for input), then slot, successor as a signed byte (−2 is 0xFE), and
    // echo. Next come the frame and the pad's 32-bit word, both little-endian, and the two pad
    // bytes.
    const uint8_t expectIn[14] = {1, 2, 0xFE, 9, 4, 3, 2, 1, 0, 0, 0, 0x40, 1, 255};
    EXPECT_EQ(0, std::memcmp(bytes, expectIn, 14));

    sFrameMessage fm;
    fm.frame = 7;
    fm.sendCounter = 3;
    int8_t chain[4] = {2, -1, 0, -2};
    std::memcpy(fm.chain, chain, 4);
    fm.pads[3] = sPadRecord{0x10, 128, 128};
    uint8_t frameBytes[kFrameMessageSize];
    EncodeFrameMessage(fm, frameBytes);
    // A frame message has type 0, then the frame at 1–4, the send counter at 5, and the chain at
    // 6–9. Four 6-byte pad records follow from 10, which makes 34 bytes, so pad 3 starts at 28.
    EXPECT_EQ(frameBytes[0], 0);
    EXPECT_EQ(frameBytes[1], 7);
    EXPECT_EQ(frameBytes[5], 3);
    EXPECT_EQ(frameBytes[6], 2);
    EXPECT_EQ(frameBytes[7], 0xFF);
    EXPECT_EQ(frameBytes[9], 0xFE);
    EXPECT_EQ(frameBytes[10 + 18], 0x10);

    struct Case {
        std::vector<uint8_t> data;
        int type;
    };
    std::vector<uint8_t> longer(bytes, bytes + 14);
    longer.resize(40, 0xCC);
    // One byte short of either layout, an unknown type byte 2, and an empty buffer all parse to
    // type −1.
    const Case cases[] = {
        {std::vector<uint8_t>(bytes, bytes + 14), 1},
        {std::vector<uint8_t>(bytes, bytes + 13), -1},
        {std::vector<uint8_t>(frameBytes, frameBytes + 34), 0},
        {std::vector<uint8_t>(frameBytes, frameBytes + 33), -1},
        {std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
        {{}, -1},
        {longer, 1}, // longer datagrams are read by their first bytes
    };
    for (const Case &c : cases) {
        sLockstepMessage m;
        // The cases check only the type left in `m`, so a refused datagram must set it to −1.
        ParseLockstepMessage(c.data.data(), c.data.size(), &m);
        EXPECT_EQ(m.type, c.type) << c.data.size();
    }
    sLockstepMessage back;
    ASSERT_TRUE(ParseLockstepMessage(bytes, 14, &back));
    EXPECT_EQ(back.input.frame, in.frame);
    EXPECT_EQ(back.input.successor, -2);
    EXPECT_TRUE(back.input.pad == in.pad);
}

namespace {

// A scripted medium for one console: the test queues datagrams, the exchange takes them.
class ScriptIo : public LockstepIo {
public:
    // Messages are handed out first in, first out, and `sent` and `handed` record what the
    // exchange broadcast and passed on by frame.
    std::vector<sLockstepMessage> inbox;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<int32_t> handed;
    bool Receive(sLockstepMessage *m, bool) override {
        if (inbox.empty())
            return false;
        *m = inbox.front();
        inbox.erase(inbox.begin());
        return true;
    }
    void Broadcast(const uint8_t *d, size_t n) override { sent.emplace_back(d, d + n); }
    // No local pad sample is offered, so a pass can only act on what arrives in `inbox`.
    bool SampleLocal(sPadRecord *) override { return false; }
    bool HandOver(int32_t frame, const sPadRecord *) override {
        handed.push_back(frame);
        return true;
    }
    void RetryPause() override {}
    bool WlanOn() override { return true; }
    void Log(const char *) override {}
};

// Index i is the MAC of peer or slot i in every test below.
const uint8_t kMacs[4][6] = {{2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 3}, {2, 0, 0, 0, 0, 4}};

sLockstepMessage inputFrom(int slot, const uint8_t mac[6], int32_t frame) {
    sLockstepMessage m;
    m.type = 1;
    m.input.slot = int8_t(slot);
    m.input.successor = 0;
    m.input.frame = frame;
    m.input.pad = sPadRecord{0x10, 128, 128};
    std::memcpy(m.sender, mac, 6);
    return m;
}

} // namespace

// The host sits at slot 0 with slots 0 and 1 in play. Frame 0 completes, moving Frame() to 1, only
// on slot 1's input for frame 0 from kMacs[1].
TEST(LockstepMessage, HostIgnoresBadSlotsFramesAndSenders) {
    struct Case {
        const char *what;
        sLockstepMessage message;
        bool completes;
    };
    const Case cases[] = {
        {"client 1 for frame 0", inputFrom(1, kMacs[1], 0), true},
        {"slot 0 (the host's own)", inputFrom(0, kMacs[0], 0), false},
        {"slot 7", inputFrom(7, kMacs[1], 0), false},
        {"slot -1", inputFrom(-1, kMacs[1], 0), false},
        {"far-future frame", inputFrom(1, kMacs[1], 1000000), false},
        {"unknown sender", inputFrom(1, kMacs[3], 0), false},
    };
    for (const Case &c : cases) {
        ScriptIo io;
        LockstepConfig config;
        config.networkSlot = 0;
        config.inPlayMask = 0x3;
        std::memcpy(config.macs, kMacs, sizeof kMacs);
        uint32_t word = 0;
        // A fresh exchange for each case, so one accepted message cannot complete a later case's
        // frame.
        LockstepExchange host(io, config, &word);
        io.inbox.push_back(c.message);
        host.Pass();
        EXPECT_EQ(host.Frame() == 1, c.completes) << c.what;
    }
}

// The client sits at slot 1. Only the host's frame message for frame 0 makes it both broadcast a
// reply and hand over the frame.
TEST(LockstepMessage, ClientIgnoresFramesFromStrangersAndFarAhead) {
    struct Case {
        const char *what;
        int32_t frame;
        int senderPeer;
        bool answers;
    };
    const Case cases[] = {{"frame 0 from the host", 0, 0, true},
                          {"frame 0 from a client", 0, 2, false},
                          {"far-future frame", 0x7fffffff, 0, false}};
    for (const Case &c : cases) {
        ScriptIo io;
        LockstepConfig config;
        config.networkSlot = 1;
        config.inPlayMask = 0x3;
        std::memcpy(config.macs, kMacs, sizeof kMacs);
        uint32_t word = 0;
        LockstepExchange client(io, config, &word);
        sLockstepMessage m;
        m.type = 0;
        m.frame.frame = c.frame;
        m.frame.sendCounter = 1;
        int8_t chain[4] = {1, 0, -2, -2};
        std::memcpy(m.frame.chain, chain, 4);
        std::memcpy(m.sender, kMacs[c.senderPeer], 6);
        io.inbox.push_back(m);
        client.Pass();
        EXPECT_EQ(!io.sent.empty(), c.answers) << c.what;
        EXPECT_EQ(!io.handed.empty(), c.answers) << c.what;
    }
}

namespace {

// Fields are little-endian 32-bit. The header is used length, slot and acknowledgement, and each
// 19-byte record holds a record length, frame, value 1 and payload byte 0x20 + slot. 32 records
// fill 12 + 19·32 = 620 bytes, matching the 619- and 621-byte cases below.
std::vector<uint8_t> transportPacket(int slot, int32_t ack, const std::vector<int32_t> &frames,
                                     int32_t recordLength = 10) {
    std::vector<uint8_t> p(kTransportPacketSize, 0);
    auto put = [&p](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put(0, uint32_t(12 + 19 * frames.size()));
    put(4, uint32_t(slot));
    put(8, uint32_t(ack));
    for (size_t i = 0; i < frames.size() && i < 32; ++i) {
        size_t at = 12 + 19 * i;
        put(at, uint32_t(recordLength));
        put(at + 4, uint32_t(frames[i]));
        p[at + 8] = 1;
        p[at + 9] = uint8_t(0x20 + slot);
    }
    return p;
}

class QueueIo : public TransportIo {
public:
    std::vector<std::pair<std::vector<uint8_t>, int>> inbox; // datagram, sender peer
    bool Broadcast(const uint8_t *, size_t, uint32_t *) override { return true; }
    // Copies at most `*length` bytes, and names the queued peer's kMacs entry as sender. An empty
    // inbox reports kAdhocNothingWaiting.
    bool Receive(uint8_t *data, size_t *length, uint8_t sender[6], uint32_t *result) override {
        if (inbox.empty()) {
            *result = kAdhocNothingWaiting;
            return false;
        }
        auto [bytes, peer] = inbox.front();
        inbox.erase(inbox.begin());
        size_t n = std::min(*length, bytes.size());
        std::memcpy(data, bytes.data(), n);
        *length = n;
        std::memcpy(sender, kMacs[peer], 6);
        return true;
    }
    void OnReceiveTime(int) override {}
};

} // namespace

TEST(TransportPacket, LayoutOfBuiltPackets) {
    cPacketQueue q;
    q.BasicInit(4);
    q.ActivateSlot(0, true, kMacs[0]);
    q.ActivateSlot(1, true, kMacs[1]);
    q.SetLocalSlot(1);
    uint8_t payload[10] = {0x10, 0, 0, 0, 128, 128};
    QueueIo io;
    q.SetIo(&io);
    // The two sends are numbered as frames 1 and 2, which the records below show.
    q.Send(1, payload, 10, 1);
    q.Send(1, payload, 10, 1);
    uint8_t packet[kTransportPacketSize];
    EXPECT_EQ(q.BuildPacket(packet), 2);
    // 12 header bytes plus two 19-byte records. The first record starts at 12 and the second at
    // 31.
    EXPECT_EQ(packet[0], 12 + 38);
    EXPECT_EQ(packet[4], 1);
    EXPECT_EQ(packet[12], 10);    // record length
    EXPECT_EQ(packet[16], 1);     // frame 1
    EXPECT_EQ(packet[20], 1);     // value
    EXPECT_EQ(packet[21], 0x10);  // payload
    EXPECT_EQ(packet[31 + 4], 2); // second record: frame 2
}

TEST(TransportPacket, MalformedPacketsStoreNothing) {
    struct Case {
        const char *what;
        std::vector<uint8_t> data;
        int sender;
        bool stored;
    };
    std::vector<uint8_t> good = transportPacket(1, 0, {1});
    std::vector<uint8_t> shortOne = good;
    shortOne.resize(619);
    std::vector<uint8_t> longOne = good;
    longOne.resize(621);
    std::vector<uint8_t> usedTooLong = good;
    // 0x026d is 621 bytes, one past the packet. Below, 11 is less than the 12-byte header, and 34
    // is not 12 plus a whole number of 19-byte records.
    usedTooLong[0] = 0x6d; // 621
    usedTooLong[1] = 0x02;
    std::vector<uint8_t> usedTooShort = good;
    usedTooShort[0] = 11;
    std::vector<uint8_t> usedOdd = good;
    usedOdd[0] = 12 + 19 + 3;
    // Slots 4 and 200 are outside BasicInit(4). Record lengths other than 10, a huge
    // acknowledgement, and kMacs[3] sending for slot 1 (bound to kMacs[1]) are all refused.
    const Case cases[] = {
        {"well formed", good, 1, true},
        {"short", shortOne, 1, false},
        {"long", longOne, 1, false},
        {"used length past the packet", usedTooLong, 1, false},
        {"used length below the header", usedTooShort, 1, false},
        {"used length between records", usedOdd, 1, false},
        {"claimed slot 4", transportPacket(4, 0, {1}), 1, false},
        {"claimed slot 200", transportPacket(200, 0, {1}), 1, false},
        {"far-future frame", transportPacket(1, 0, {1000}), 1, false},
        {"record length 11", transportPacket(1, 0, {1}, 11), 1, false},
        {"record length 3", transportPacket(1, 0, {1}, 3), 1, false},
        {"huge acknowledgement", transportPacket(1, 0x7fffffff, {1}), 1, false},
        {"unknown sender for a bound slot", good, 3, false},
    };
    for (const Case &c : cases) {
        cPacketQueue q;
        q.BasicInit(4);
        q.ActivateSlot(0, true, kMacs[0]);
        q.ActivateSlot(1, true, kMacs[1]);
        QueueIo io;
        q.SetIo(&io);
        io.inbox.emplace_back(c.data, c.sender);
        q.ReceiveAll();
        int length = 0;
        uint8_t local[10] = {};
        // The local record is stored beside the received one, so IsFrameComplete holds only when
        // the well-formed packet's record for slot 1 was kept.
        q.StoreRecord(1, 0, local, 10, 1);
        EXPECT_EQ(q.IsFrameComplete(), c.stored) << c.what;
        if (c.stored) {
            ASSERT_NE(q.GetSlotInput(1, &length), nullptr);
            // 0x21 is the payload byte transportPacket writes for slot 1.
            EXPECT_EQ(q.GetSlotInput(1, &length)[0], 0x21);
        }
        // Slot 2 was never activated, so it must never have input, whatever arrived.
        EXPECT_EQ(q.GetSlotInput(2, &length), nullptr) << c.what;
    }
}
