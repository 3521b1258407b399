// The ad-hoc medium over a local network. The socket is bound to one interface (SO_BINDTODEVICE) and to
// the medium's UDP port on every address of it, so that it hears the interface's broadcasts and nothing
// from any other interface. Announcements go to the interface's broadcast address; a console is reached
// by unicast at the socket address its first announcement came from, and forgotten once it has been
// silent long enough, so that it may come back from another address. Every console uses the same port.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include "AdhocPeerTable.h"
#include "AdhocTransport.h"

namespace host {
namespace {

class LanTransport : public AdhocTransport {
public:
    LanTransport(int fd, in_addr self, in_addr broadcast, uint16_t port) : fd_(fd), self_(self) {
        broadcast_.sin_family = AF_INET;
        broadcast_.sin_addr = broadcast;
        broadcast_.sin_port = htons(port);
    }
    ~LanTransport() override { close(fd_); }

    int Socket() const override { return fd_; }

    void Announce(const std::vector<uint8_t> &bytes) override { Send(broadcast_, bytes); }

    void SendTo(AdhocMac mac, const std::vector<uint8_t> &bytes) override {
        if (const sockaddr_in *to = peers_.Find(mac))
            Send(*to, bytes);
    }

    bool AcceptSource(AdhocMac mac, const sockaddr_in &from, bool announcement, uint64_t nowUs) override {
        // Our own broadcasts come back to us; nobody else may use our address.
        if (from.sin_addr.s_addr == self_.s_addr)
            return false;
        if (peers_.Matches(mac, from)) {
            peers_.Heard(mac, nowUs);
            return true;
        }
        if (!announcement || peers_.Find(mac))
            return false;
        peers_.Bind(mac, from, nowUs);
        return true;
    }

    void Forget(AdhocMac mac) override { peers_.Unbind(mac); }

    void Tick(uint64_t nowUs) override {
        if (nowUs - lastForget_ < kAdhocForgetEveryUs)
            return;
        lastForget_ = nowUs;
        peers_.ForgetSilent(nowUs, kAdhocForgetSilentUs);
    }

    size_t PeerCount() const override { return peers_.Peers().size(); }

private:
    void Send(const sockaddr_in &to, const std::vector<uint8_t> &bytes) {
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    }

    int fd_;
    in_addr self_;
    sockaddr_in broadcast_{};
    AdhocPeerTable peers_;
    uint64_t lastForget_ = 0;
};

} // namespace

AdhocInterface adhocLookUpInterface(const std::string &name) {
    AdhocInterface result;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs *a = list; a; a = a->ifa_next) {
        if (!a->ifa_name || name != a->ifa_name)
            continue;
        result.found = true;
        result.up = result.up || (a->ifa_flags & IFF_UP);
        result.carrier = result.carrier || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || result.hasIpv4)
            continue;
        result.hasIpv4 = true;
        result.address = reinterpret_cast<const sockaddr_in *>(a->ifa_addr)->sin_addr;
        if ((a->ifa_flags & IFF_BROADCAST) && a->ifa_broadaddr) {
            result.hasBroadcast = true;
            result.broadcast = reinterpret_cast<const sockaddr_in *>(a->ifa_broadaddr)->sin_addr;
        }
    }
    freeifaddrs(list);
    return result;
}

std::unique_ptr<AdhocTransport> adhocOpenLan(const AdhocLanSettings &settings, std::string *error) {
    const std::string &name = settings.interfaceName;
    const AdhocInterface i = adhocLookUpInterface(name);
    if (!i.found || name.size() >= IFNAMSIZ) {
        *error = "no network interface \"" + name + "\"";
        return nullptr;
    }
    if (!i.up) {
        *error = "network interface \"" + name + "\" is down";
        return nullptr;
    }
    if (!i.carrier) {
        *error = "network interface \"" + name + "\" has no link";
        return nullptr;
    }
    if (!i.hasIpv4 || !i.hasBroadcast) {
        *error = "network interface \"" + name + "\" has no IPv4 address with a broadcast address";
        return nullptr;
    }
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("no UDP socket: ") + std::strerror(errno);
        return nullptr;
    }
    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(settings.port);
    const char *step = nullptr;
    if (setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, name.c_str(), socklen_t(name.size())) != 0)
        step = "cannot keep the socket to the interface";
    else if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        step = "cannot broadcast";
    else if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        step = "cannot take the port";
    if (step) {
        *error = "network interface \"" + name + "\", UDP port " + std::to_string(settings.port) + ": " +
                 step + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    return std::make_unique<LanTransport>(fd, i.address, i.broadcast, settings.port);
}

} // namespace host
