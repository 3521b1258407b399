// The local network medium in this process, its console end in a network namespace the test makes and
// forged traffic sent from raw UDP sockets in a second one: every datagram that is not a group member's
// own is dropped and counted, and the member's next datagram still arrives. Also the settings and
// interfaces the medium refuses to start on, the peer table's binding of a MAC to its address, and a
// flood of made-up consoles that neither slows the members nor leaves memory behind.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "TestNetwork.h"
#include "host/Adhoc.h"
#include "host/AdhocDatagram.h"
#include "host/AdhocNeighbours.h"
#include "host/AdhocPeerTable.h"
#include "host/AdhocTransport.h"

namespace {

using host::kAdhocAnnounceSize;
using host::kAdhocHeaderSize;
using host::kAdhocKindAnnounce;
using host::kAdhocKindData;
using host::kAdhocMaxPayload;

constexpr uint16_t kPort = 37210;
const char kGroup[8] = {'l', 'a', 'n', 't', 'e', 's', 't', 0};
const char kOtherGroup[8] = {'o', 't', 'h', 'e', 'r', 0, 0, 0};
const uint8_t kConsole[6] = {2, 0, 0, 0, 0, 1};
const uint8_t kPeer[6] = {2, 0, 0, 0, 0, 2};
const uint8_t kStranger[6] = {2, 0, 0, 0, 0, 9};

sockaddr_in address(const std::string &ip, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
    return a;
}

int boundSocket(const std::string &ip, uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = address(ip, port);
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::vector<uint8_t> announcement(const uint8_t mac[6], const char group[8] = kGroup) {
    uint8_t payload[kAdhocAnnounceSize] = {'p', 'e', 'e', 'r'};
    payload[128] = 1; // in the group
    return host::adhocFrameDatagram(kAdhocKindAnnounce, mac, group, payload, sizeof payload);
}

std::vector<uint8_t> data(const uint8_t mac[6], const char group[8], const std::string &text) {
    return host::adhocFrameDatagram(kAdhocKindData, mac, group, text.data(), text.size());
}

bool eventually(const std::function<bool()> &done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

class LanMedium : public testing::Test {
protected:
    void SetUp() override {
        network_ = std::make_unique<TestNetwork>(2);
        if (!network_->Error().empty())
            GTEST_SKIP() << "no network of the test's own: " << network_->Error();
        ASSERT_TRUE(network_->IpIn(1, "addr add 10.213.0.102/24 dev eth0"));
        setenv("QVL_ADHOC_INTERFACE", "eth0", 1);
        setenv("QVL_ADHOC_PORT", std::to_string(kPort).c_str(), 1);
        setenv("QVL_ADHOC_MAC", "02:00:00:00:00:01", 1);
    }

    void TearDown() override {
        host::hostAdhocClose();
        for (int fd : sockets_)
            close(fd);
        if (network_)
            network_->Enter(-1);
        for (const char *name : {"QVL_ADHOC_INTERFACE", "QVL_ADHOC_PORT", "QVL_ADHOC_MAC"})
            unsetenv(name);
    }

    // The console's medium open in the group, with the member kPeer announced from `peer`.
    void OpenInGroupWithPeer(int peer) {
        ASSERT_TRUE(network_->Enter(0));
        ASSERT_EQ(host::hostAdhocOpen(), 0);
        network_->Enter(-1);
        ASSERT_EQ(host::hostAdhocCreate(kGroup), 0);
        SendToConsole(peer, announcement(kPeer, kGroup));
        char name[128];
        ASSERT_TRUE(eventually([&] { return host::hostAdhocNameByMac(kPeer, name) == 0; }));
    }

    // A socket of the second console's namespace.
    int ForeignSocket(const std::string &ip, uint16_t port) {
        EXPECT_TRUE(network_->Enter(1));
        const int fd = boundSocket(ip, port);
        network_->Enter(-1);
        EXPECT_GE(fd, 0) << ip << ":" << port;
        sockets_.push_back(fd);
        return fd;
    }

    static void SendToConsole(int fd, const std::vector<uint8_t> &bytes) {
        const sockaddr_in to = address(TestNetwork::Address(0), kPort);
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    }

    std::unique_ptr<TestNetwork> network_;
    std::vector<int> sockets_;
};

// What a console sees of a datagram: its payload as text, empty when nothing came within the time-out.
std::string receive(uint8_t source[6]) {
    char buffer[kAdhocMaxPayload];
    size_t length = sizeof buffer;
    if (host::hostAdhocReceive(buffer, &length, source, 2000000) != 0)
        return "";
    return std::string(buffer, length);
}

TEST_F(LanMedium, DropsAndCountsEveryDatagramThatIsNotAMembersOwn) {
    const int peer = ForeignSocket(TestNetwork::Address(1), kPort);
    const int otherPort = ForeignSocket(TestNetwork::Address(1), kPort + 1);
    const int newAddress = ForeignSocket("10.213.0.102", kPort);
    ASSERT_NO_FATAL_FAILURE(OpenInGroupWithPeer(peer));
    char name[128];
    ASSERT_EQ(host::hostAdhocNameByMac(kPeer, name), 0);
    EXPECT_STREQ(name, "peer");

    std::vector<uint8_t> overLong = data(kPeer, kGroup, "x");
    overLong.push_back(0);
    std::vector<uint8_t> tooBig(kAdhocHeaderSize + kAdhocMaxPayload + 1);
    std::copy_n(data(kPeer, kGroup, "").begin(), kAdhocHeaderSize, tooBig.begin());
    tooBig[20] = uint8_t((kAdhocMaxPayload + 1) & 0xff);
    tooBig[21] = uint8_t((kAdhocMaxPayload + 1) >> 8);
    std::vector<uint8_t> unknownKind = data(kPeer, kGroup, "x");
    unknownKind[5] = 7;
    std::vector<uint8_t> badMagic = data(kPeer, kGroup, "x");
    badMagic[0] = 'X';

    using Counter = uint64_t host::AdhocDropCounts::*;
    struct Case {
        const char *what;
        int from;
        std::vector<uint8_t> bytes;
        Counter counter;
    };
    const std::vector<Case> cases = {
        {"shorter than its length field", peer,
         [&] {
             auto b = data(kPeer, kGroup, "xyz");
             b.pop_back();
             return b;
         }(),
         &host::AdhocDropCounts::malformed},
        {"longer than its length field", peer, overLong, &host::AdhocDropCounts::malformed},
        {"only part of a header", peer, std::vector<uint8_t>(10, 'Q'), &host::AdhocDropCounts::malformed},
        {"a payload over the largest", peer, tooBig, &host::AdhocDropCounts::malformed},
        {"an unknown kind", peer, unknownKind, &host::AdhocDropCounts::malformed},
        {"not the medium's magic", peer, badMagic, &host::AdhocDropCounts::malformed},
        {"an announcement of the wrong size", peer,
         host::adhocFrameDatagram(kAdhocKindAnnounce, kPeer, kGroup, "abc", 3),
         &host::AdhocDropCounts::malformed},
        {"the member's MAC from a new address", newAddress, data(kPeer, kGroup, "forged"),
         &host::AdhocDropCounts::foreignSource},
        {"the member's MAC from another port", otherPort, data(kPeer, kGroup, "forged"),
         &host::AdhocDropCounts::foreignSource},
        {"an announcement taking the member's MAC from a new address", newAddress,
         announcement(kPeer, kGroup), &host::AdhocDropCounts::foreignSource},
        {"data from a MAC never announced", newAddress, data(kStranger, kGroup, "stranger"),
         &host::AdhocDropCounts::foreignSource},
        {"the broadcast MAC as a source", newAddress,
         announcement(std::vector<uint8_t>(6, 0xff).data(), kGroup), &host::AdhocDropCounts::foreignSource},
        {"another group's data", peer, data(kPeer, kOtherGroup, "elsewhere"),
         &host::AdhocDropCounts::notInGroup},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.what);
        const host::AdhocDropCounts before = host::hostAdhocDropCounts();
        SendToConsole(c.from, c.bytes);
        EXPECT_TRUE(
            eventually([&] { return host::hostAdhocDropCounts().*c.counter == before.*c.counter + 1; }));
        // The member's next datagram is the next one the console takes.
        const std::string good = "good " + std::to_string(i);
        SendToConsole(peer, data(kPeer, kGroup, good));
        uint8_t source[6] = {};
        EXPECT_EQ(receive(source), good);
        EXPECT_EQ(std::memcmp(source, kPeer, 6), 0);
        const host::AdhocDropCounts after = host::hostAdhocDropCounts();
        EXPECT_EQ(after.malformed + after.foreignSource + after.notInGroup + after.queueFull,
                  before.malformed + before.foreignSource + before.notInGroup + before.queueFull + 1);
    }

    // A flood of garbage from a stranger does not keep the member's datagrams out.
    for (int i = 0; i < 2000; ++i)
        SendToConsole(newAddress, std::vector<uint8_t>(40, uint8_t(i)));
    std::string got;
    uint8_t source[6] = {};
    for (int tries = 0; tries < 20 && got != "after the flood"; ++tries) {
        SendToConsole(peer, data(kPeer, kGroup, "after the flood"));
        got = receive(source);
    }
    EXPECT_EQ(got, "after the flood");
    EXPECT_GT(host::hostAdhocDropCounts().malformed, 7u);
}

// 200,000 announcements, each from a new made-up console, while one member plays: the member's datagrams
// keep arriving in order, the medium keeps no more consoles than its rooms hold, a second member still
// finds room, and once the flood has been silent long enough the tables are back to the members alone.
TEST_F(LanMedium, AFloodOfMadeUpConsolesLeavesTheMembersAndTheTablesAsTheyWere) {
    const int peer = ForeignSocket(TestNetwork::Address(1), kPort);
    const int flooder = ForeignSocket(TestNetwork::Address(1), kPort + 5);
    const int latecomer = ForeignSocket("10.213.0.102", kPort);
    ASSERT_NO_FATAL_FAILURE(OpenInGroupWithPeer(peer));
    char name[128];
    const host::AdhocTableSizes before = host::hostAdhocTableSizes();
    EXPECT_EQ(before.announcements, 1u);
    EXPECT_EQ(before.peers, 1u);

    constexpr int kFlood = 200000;
    constexpr int kBurst = 100; // within the socket's buffer, so that the kernel drops none of it
    const size_t bound = 1 + host::AdhocNeighbours::kMaxStrangers;
    size_t mostAnnouncements = 0, mostPeers = 0;
    for (int sent = 0, round = 0; sent < kFlood; ++round) {
        for (int i = 0; i < kBurst; ++i, ++sent) {
            const uint8_t madeUp[6] = {
                0x02, 0xaa, uint8_t(sent >> 24), uint8_t(sent >> 16), uint8_t(sent >> 8), uint8_t(sent)};
            const char group[8] = {'f', 'l', 'o', 'o', 'd', char('a' + sent % 26), 0, 0};
            SendToConsole(flooder, announcement(madeUp, group));
        }
        if (round % 20 == 0)
            SendToConsole(peer, announcement(kPeer)); // the member stays fresh
        const std::string sequence = std::to_string(round);
        SendToConsole(peer, data(kPeer, kGroup, sequence));
        uint8_t source[6] = {};
        ASSERT_EQ(receive(source), sequence) << "after " << sent << " announcements";
        const host::AdhocTableSizes sizes = host::hostAdhocTableSizes();
        mostAnnouncements = std::max(mostAnnouncements, sizes.announcements);
        mostPeers = std::max(mostPeers, sizes.peers);
    }
    EXPECT_LE(mostAnnouncements, bound);
    EXPECT_LE(mostPeers, bound);
    EXPECT_GE(host::hostAdhocDropCounts().tooManyConsoles, uint64_t(kFlood) - bound);

    // A member of the group is kept while the strangers' room is full.
    const uint8_t kSecondPeer[6] = {2, 0, 0, 0, 0, 3};
    SendToConsole(latecomer, announcement(kSecondPeer));
    EXPECT_TRUE(eventually([&] { return host::hostAdhocNameByMac(kSecondPeer, name) == 0; }));
    SendToConsole(latecomer, data(kSecondPeer, kGroup, "second"));
    uint8_t source[6] = {};
    EXPECT_EQ(receive(source), "second");

    // The flood falls silent; the members keep announcing.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    host::AdhocTableSizes after = host::hostAdhocTableSizes();
    while ((after.announcements != 2 || after.peers != 2) && std::chrono::steady_clock::now() < end) {
        SendToConsole(peer, announcement(kPeer));
        SendToConsole(latecomer, announcement(kSecondPeer));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        after = host::hostAdhocTableSizes();
    }
    EXPECT_EQ(after.announcements, 2u);
    EXPECT_EQ(after.peers, 2u);
    SendToConsole(peer, data(kPeer, kGroup, "still here"));
    EXPECT_EQ(receive(source), "still here");
}

TEST_F(LanMedium, DoesNotStartOnAnInterfaceOrPortItCannotUse) {
    // In the console's namespace: a veth pair left down, one up without an address, and one up whose
    // other end is down (no carrier).
    ASSERT_TRUE(network_->IpIn(0, "link add down0 type veth peer name down1"));
    ASSERT_TRUE(network_->IpIn(0, "link add bare0 type veth peer name bare1"));
    ASSERT_TRUE(network_->IpIn(0, "link set bare1 up"));
    ASSERT_TRUE(network_->IpIn(0, "link set bare0 up"));
    ASSERT_TRUE(network_->IpIn(0, "link add nolink0 type veth peer name nolink1"));
    ASSERT_TRUE(network_->IpIn(0, "addr add 10.214.0.1/24 dev nolink0"));
    ASSERT_TRUE(network_->IpIn(0, "link set nolink0 up"));
    ASSERT_TRUE(network_->Enter(0));
    const int taken = boundSocket("0.0.0.0", kPort + 2);
    ASSERT_GE(taken, 0);
    struct Case {
        const char *interfaceName;
        const char *port;
        const char *reason; // what the transport says (empty: refused before it is asked)
    };
    const Case cases[] = {
        {"qvlnone0", "37210", "no network interface \"qvlnone0\""},
        {"down0", "37210", "network interface \"down0\" is down"},
        {"nolink0", "37210", "network interface \"nolink0\" has no link"},
        {"bare0", "37210", "network interface \"bare0\" has no IPv4 address"},
        {"eth0", "37212", "cannot take the port"},
        {"eth0", "0", ""}, // not a port
        {"eth0", "65536", ""},
        {"eth0", "372x", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.interfaceName) + " " + c.port);
        setenv("QVL_ADHOC_INTERFACE", c.interfaceName, 1);
        setenv("QVL_ADHOC_PORT", c.port, 1);
        EXPECT_NE(host::hostAdhocOpen(), 0);
        EXPECT_FALSE(host::hostAdhocIsOpen());
        host::hostAdhocClose();
        if (*c.reason) {
            std::string error;
            EXPECT_EQ(host::adhocOpenLan({c.interfaceName, uint16_t(std::atoi(c.port))}, &error), nullptr);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    // The same interface with a free port starts.
    setenv("QVL_ADHOC_INTERFACE", "eth0", 1);
    setenv("QVL_ADHOC_PORT", "37210", 1);
    EXPECT_EQ(host::hostAdhocOpen(), 0);
    close(taken);
}

sockaddr_in at(const char *ip, uint16_t port) {
    return address(ip, port);
}

bool same(const sockaddr_in *a, const sockaddr_in &b) {
    return a && a->sin_addr.s_addr == b.sin_addr.s_addr && a->sin_port == b.sin_port;
}

// A MAC stays with the address it was bound to until it has been silent longer than the limit.
TEST(AdhocPeerTable, KeepsAMacOnItsAddressUntilItFallsSilent) {
    host::AdhocPeerTable table;
    table.Bind(2, at("10.0.0.2", 100), 1000);
    table.Bind(3, at("10.0.0.3", 100), 1000);
    EXPECT_TRUE(table.Matches(2, at("10.0.0.2", 100)));
    EXPECT_FALSE(table.Matches(2, at("10.0.0.2", 101)));
    EXPECT_FALSE(table.Matches(2, at("10.0.0.9", 100)));
    EXPECT_FALSE(table.Matches(4, at("10.0.0.2", 100)));
    table.Heard(2, 5000);
    table.ForgetSilent(5500, 4000); // 3 last heard 4500 us ago
    EXPECT_TRUE(same(table.Find(2), at("10.0.0.2", 100)));
    EXPECT_EQ(table.Find(3), nullptr);
    table.ForgetSilent(9001, 4000);
    EXPECT_EQ(table.Find(2), nullptr);
}

// Members of this console's group and everyone else have rooms of their own: strangers beyond theirs are
// refused, members always find room, a console changes side when the group changes, and silent consoles go.
TEST(AdhocNeighbours, KeepsMembersApartAndStrangersWithinTheirRoom) {
    using host::AdhocNeighbours;
    const char ours[8] = {'o', 'u', 'r', 's', 0, 0, 0, 0};
    const char theirs[8] = {'t', 'h', 'e', 'i', 'r', 's', 0, 0};
    auto heard = [](const char group[8], uint64_t seenUs) {
        host::AdhocAnnouncement a;
        std::memcpy(a.group, group, 8);
        a.inGroup = true;
        a.seenUs = seenUs;
        return a;
    };
    AdhocNeighbours n;
    n.SetGroup(ours);
    for (host::AdhocMac mac = 100; mac < 100 + AdhocNeighbours::kMaxStrangers; ++mac)
        EXPECT_TRUE(n.Hear(mac, heard(theirs, mac)));
    EXPECT_FALSE(n.Admits(1, theirs, true));
    EXPECT_FALSE(n.Hear(1, heard(theirs, 1000)));
    EXPECT_EQ(n.Find(1), nullptr);
    EXPECT_TRUE(n.Hear(100, heard(theirs, 1000))); // a stranger already kept is heard again
    EXPECT_TRUE(n.Hear(2, heard(ours, 1000)));     // a member finds room
    EXPECT_TRUE(n.IsMember(2, 1500, 1000));
    EXPECT_FALSE(n.IsMember(2, 2001, 1000)); // no longer fresh
    EXPECT_FALSE(n.IsMember(100, 1500, 1000));
    EXPECT_EQ(n.Size(), AdhocNeighbours::kMaxStrangers + 1);

    // Members are bounded too.
    for (host::AdhocMac mac = 3; mac < 2 + AdhocNeighbours::kMaxMembers; ++mac)
        EXPECT_TRUE(n.Hear(mac, heard(ours, 1000)));
    EXPECT_FALSE(n.Hear(99, heard(ours, 1000)));
    EXPECT_EQ(n.Members().size(), AdhocNeighbours::kMaxMembers);
    // A member that moves to the full side is forgotten, not left a member.
    EXPECT_FALSE(n.Hear(3, heard(theirs, 1000)));
    EXPECT_EQ(n.Find(3), nullptr);

    // Leaving the group makes everyone a stranger; the side keeps those heard last.
    n.SetGroup(nullptr);
    EXPECT_TRUE(n.Members().empty());
    EXPECT_EQ(n.Strangers().size(), AdhocNeighbours::kMaxStrangers);
    EXPECT_NE(n.Find(2), nullptr);   // heard at 1000
    EXPECT_EQ(n.Find(101), nullptr); // heard at 101, among the oldest
    // Joining theirs makes its consoles members.
    n.SetGroup(theirs);
    EXPECT_EQ(n.Members().size(), AdhocNeighbours::kMaxMembers);
    EXPECT_TRUE(n.IsMember(100, 1000, 10));

    n.ForgetSilent(1500, 600); // everyone heard before 900 goes
    for (const auto *side : {&n.Members(), &n.Strangers()})
        for (const auto &[mac, a] : *side)
            EXPECT_GE(a.seenUs, 900u) << mac;
    EXPECT_NE(n.Find(100), nullptr);
    n.ForgetSilent(5000, 600);
    EXPECT_EQ(n.Size(), 0u);
}

} // namespace
