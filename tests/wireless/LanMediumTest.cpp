// The local network medium in this process, its console end in a network namespace the test makes and
// forged traffic sent from raw UDP sockets in a second one: every datagram that is not a group member's
// own is dropped and counted, and the member's next datagram still arrives. Also the settings and
// interfaces the medium refuses to start on, and the peer table's binding of a MAC to its address.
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
#include "host/AdhocPeerTable.h"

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

std::vector<uint8_t> announcement(const uint8_t mac[6], const char group[8]) {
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
    ASSERT_TRUE(network_->Enter(0));
    ASSERT_EQ(host::hostAdhocOpen(), 0);
    network_->Enter(-1);
    ASSERT_EQ(host::hostAdhocCreate(kGroup), 0);
    const int peer = ForeignSocket(TestNetwork::Address(1), kPort);
    const int otherPort = ForeignSocket(TestNetwork::Address(1), kPort + 1);
    const int newAddress = ForeignSocket("10.213.0.102", kPort);
    SendToConsole(peer, announcement(kPeer, kGroup));
    char name[128];
    ASSERT_TRUE(eventually([&] { return host::hostAdhocNameByMac(kPeer, name) == 0; }));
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

TEST_F(LanMedium, DoesNotStartOnAnInterfaceOrPortItCannotUse) {
    // In the console's namespace: a veth pair left down, and one up without an address.
    ASSERT_TRUE(network_->IpIn(0, "link add down0 type veth peer name down1"));
    ASSERT_TRUE(network_->IpIn(0, "link add bare0 type veth peer name bare1"));
    ASSERT_TRUE(network_->IpIn(0, "link set bare1 up"));
    ASSERT_TRUE(network_->IpIn(0, "link set bare0 up"));
    ASSERT_TRUE(network_->Enter(0));
    const int taken = boundSocket("0.0.0.0", kPort + 2);
    ASSERT_GE(taken, 0);
    struct Case {
        const char *interfaceName;
        const char *port;
    };
    const Case cases[] = {
        {"qvlnone0", "37210"}, // no such interface
        {"down0", "37210"},    // down
        {"bare0", "37210"},    // no IPv4 address
        {"eth0", "37212"},     // the port is taken
        {"eth0", "0"},         // not a port
        {"eth0", "65536"},     {"eth0", "372x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.interfaceName) + " " + c.port);
        setenv("QVL_ADHOC_INTERFACE", c.interfaceName, 1);
        setenv("QVL_ADHOC_PORT", c.port, 1);
        EXPECT_NE(host::hostAdhocOpen(), 0);
        EXPECT_FALSE(host::hostAdhocIsOpen());
        host::hostAdhocClose();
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

} // namespace
