/*
 * Maps each MAC to the socket address it was bound with and the time it was last heard. Bind
 * creates or overwrites an entry, Heard only refreshes an existing one, and Matches compares both
 * address and port with the bound entry.
 */
#include "AdhocPeerTable.h"

namespace host {

const sockaddr_in *AdhocPeerTable::Find(AdhocMac mac) const {
    auto it = peers_.find(mac);
    return it == peers_.end() ? nullptr : &it->second.address;
}

bool AdhocPeerTable::Matches(AdhocMac mac, const sockaddr_in &from) const {
    const sockaddr_in *bound = Find(mac);
    return bound && bound->sin_addr.s_addr == from.sin_addr.s_addr && bound->sin_port == from.sin_port;
}

void AdhocPeerTable::Bind(AdhocMac mac, const sockaddr_in &address, uint64_t nowUs) {
    Peer &peer = peers_[mac];
    peer.address = address;
    peer.lastHeardUs = nowUs;
}

void AdhocPeerTable::Heard(AdhocMac mac, uint64_t nowUs) {
    auto it = peers_.find(mac);
    if (it != peers_.end())
        it->second.lastHeardUs = nowUs;
}

void AdhocPeerTable::ForgetSilent(uint64_t nowUs, uint64_t silenceUs) {
    for (auto it = peers_.begin(); it != peers_.end();)
        it = nowUs - it->second.lastHeardUs > silenceUs ? peers_.erase(it) : std::next(it);
}

} // namespace host
