// How the ad-hoc medium reaches other consoles: one UDP socket, a way to announce this console to every
// console that may hear it, unicast to a member by its address (MAC), and the rule that says whether a
// datagram claiming a MAC may come from the socket address it came from. The medium (AdhocMedium.cpp)
// keeps the groups, the members and the queue above it, the same on every transport.
#pragma once

#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <vector>

namespace host {

using AdhocMac = uint64_t;
constexpr AdhocMac kAdhocBroadcastMac = 0xffffffffffffull;
// A console silent this long is forgotten: what it announced, and the address it was reached at. Longer
// than a member stays fresh for the medium, so that a member is dropped from the group first.
constexpr uint64_t kAdhocForgetSilentUs = 6000000;
// How often silent consoles are looked for: often enough to keep the tables small, rarely enough that a
// flood of datagrams does not walk them each time.
constexpr uint64_t kAdhocForgetEveryUs = 250000;

inline AdhocMac adhocMacKey(const uint8_t mac[6]) {
    AdhocMac k = 0;
    for (int i = 0; i < 6; ++i)
        k = k << 8 | mac[i];
    return k;
}

inline void adhocMacBytes(AdhocMac k, uint8_t out[6]) {
    for (int i = 5; i >= 0; --i, k >>= 8)
        out[i] = uint8_t(k);
}

class AdhocTransport {
public:
    virtual ~AdhocTransport() = default;
    virtual int Socket() const = 0;
    // One announcement to every console that may hear it.
    virtual void Announce(const std::vector<uint8_t> &bytes) = 0;
    // One datagram to a console; nothing when its socket address is not known.
    virtual void SendTo(AdhocMac mac, const std::vector<uint8_t> &bytes) = 0;
    // Whether a datagram claiming `mac` may come from `from`. Only an announcement introduces a console.
    virtual bool AcceptSource(AdhocMac mac, const sockaddr_in &from, bool announcement, uint64_t nowUs) = 0;
    // The medium no longer keeps this console: it is not reached until it announces itself again.
    virtual void Forget(AdhocMac mac) = 0;
    // Periodic work: registrations re-read, silent consoles forgotten.
    virtual void Tick(uint64_t nowUs) = 0;
    // How many consoles the transport can reach now.
    virtual size_t PeerCount() const = 0;
    // The user turned this console's WLAN switch off from outside the process.
    virtual bool WlanOffRequested() { return false; }
};

// The medium between processes of one machine: 127.0.0.1, registrations in a rendezvous directory.
// Null, with the reason in *error, when it cannot start.
std::unique_ptr<AdhocTransport> adhocOpenLoopback(AdhocMac self, std::string *error);

// The medium over a local network: broadcast announcements and unicast data on one named interface.
struct AdhocLanSettings {
    std::string interfaceName;
    uint16_t port = 0;
};
std::unique_ptr<AdhocTransport> adhocOpenLan(const AdhocLanSettings &settings, std::string *error);
// A network interface as the system shows it now.
struct AdhocInterface {
    bool found = false;
    bool up = false;      // administratively up
    bool carrier = false; // up with a link (a cable, a peer, a radio)
    bool hasIpv4 = false;
    in_addr address{};
    bool hasBroadcast = false;
    in_addr broadcast{};
};
AdhocInterface adhocLookUpInterface(const std::string &name);

} // namespace host
