// The socket address each console of the medium is reached at, by its MAC, and when it was last heard.
// A MAC keeps the address it is bound to: a datagram claiming it from another address is not its own.
#pragma once

#include <cstdint>
#include <map>
#include <netinet/in.h>

#include "AdhocTransport.h"

namespace host {

class AdhocPeerTable {
public:
    struct Peer {
        sockaddr_in address{};
        uint64_t lastHeardUs = 0;
    };

    const sockaddr_in *Find(AdhocMac mac) const;
    // True when `mac` is bound to exactly this address and port.
    bool Matches(AdhocMac mac, const sockaddr_in &from) const;
    void Bind(AdhocMac mac, const sockaddr_in &address, uint64_t nowUs);
    void Heard(AdhocMac mac, uint64_t nowUs);
    // Unbinds every console not heard for `silenceUs`, so that one that comes back elsewhere is taken.
    void ForgetSilent(uint64_t nowUs, uint64_t silenceUs);
    void Unbind(AdhocMac mac) { peers_.erase(mac); }
    void Clear() { peers_.clear(); }
    const std::map<AdhocMac, Peer> &Peers() const { return peers_; }

private:
    std::map<AdhocMac, Peer> peers_;
};

} // namespace host
