// The ad-hoc medium between processes of one machine: each process binds an ephemeral port on 127.0.0.1
// and registers it as "<mac>.peer" ("port pid") in the rendezvous directory (QVL_ADHOC_DIR; default
// $XDG_RUNTIME_DIR/qvl-adhoc, else /tmp/qvl-adhoc-UID). Registrations of ended processes are skipped; a
// file "<mac>.wlan_off" there turns this console's WLAN switch off.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AdhocPeerTable.h"
#include "AdhocTransport.h"

namespace host {
namespace {

// Tick rereads the directory and checks the switch file at most this often; a datagram from an
// unrecognised port also forces a reread in AcceptSource.
constexpr uint64_t kDirectoryEveryUs = 250000;

std::string rendezvousDir() {
    if (const char *d = std::getenv("QVL_ADHOC_DIR"); d && *d)
        return d;
    if (const char *x = std::getenv("XDG_RUNTIME_DIR"); x && *x)
        return std::string(x) + "/qvl-adhoc";
    return "/tmp/qvl-adhoc-" + std::to_string(getuid());
}

std::string macHex(AdhocMac m) {
    char text[16];
    // Twelve lower-case hex digits, zero-padded, which is the 12-character prefix ReadDirectory
    // parses back: the key 0x020000001234 gives the file 020000001234.peer.
    std::snprintf(text, sizeof text, "%012llx", (unsigned long long)m);
    return text;
}

sockaddr_in loopbackAddress(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

class LoopbackTransport : public AdhocTransport {
public:
    LoopbackTransport(int fd, AdhocMac self, std::string dir) : fd_(fd), self_(self), dir_(std::move(dir)) {}
    ~LoopbackTransport() override {
        if (!registration_.empty())
            unlink(registration_.c_str());
        close(fd_);
    }

    // The port and pid go to a temporary file that is then renamed, so a reader never sees a
    // half-written registration; the directory read at the end makes peers known before the first
    // tick.
    void Register(uint16_t port) {
        registration_ = dir_ + "/" + macHex(self_) + ".peer";
        const std::string temporary = registration_ + ".tmp";
        if (FILE *f = std::fopen(temporary.c_str(), "w")) {
            std::fprintf(f, "%u %ld\n", unsigned(port), long(getpid()));
            std::fclose(f);
            rename(temporary.c_str(), registration_.c_str());
        }
        ReadDirectory(0);
    }

    int Socket() const override { return fd_; }

    // There is no broadcast here: each registered port gets its own copy, and this process's own
    // registration, which is also in the table, is skipped.
    void Announce(const std::vector<uint8_t> &bytes) override {
        for (const auto &[mac, peer] : peers_.Peers())
            if (mac != self_)
                Send(peer.address, bytes);
    }

    void SendTo(AdhocMac mac, const std::vector<uint8_t> &bytes) override {
        if (const sockaddr_in *to = peers_.Find(mac))
            Send(*to, bytes);
    }

    // The claimed address must be the one registered for the sending port.
    bool AcceptSource(AdhocMac mac, const sockaddr_in &from, bool, uint64_t nowUs) override {
        if (from.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
            return false;
        if (peers_.Matches(mac, from))
            return true;
        // A sender whose port is not in the table may have registered since the last read, so the
        // directory is read once more before the sender is refused.
        ReadDirectory(nowUs);
        return peers_.Matches(mac, from);
    }

    // A registered process stays reachable: the rendezvous directory, not announcements, binds it.
    void Forget(AdhocMac) override {}

    // Register's read stored 0, so the first tick rereads at once.
    void Tick(uint64_t nowUs) override {
        if (nowUs - lastDirectory_ < kDirectoryEveryUs)
            return;
        ReadDirectory(nowUs);
        struct stat st {};
        // Only the file's existence counts. Removing it clears wlanOff_, but the medium's tick
        // uses this flag only to turn the switch off.
        wlanOff_ = stat((dir_ + "/" + macHex(self_) + ".wlan_off").c_str(), &st) == 0;
    }

    bool WlanOffRequested() override { return wlanOff_; }

    size_t PeerCount() const override { return peers_.Peers().size(); }

private:
    void Send(const sockaddr_in &to, const std::vector<uint8_t> &bytes) {
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    }

    void ReadDirectory(uint64_t nowUs) {
        lastDirectory_ = nowUs;
        // The table is rebuilt from scratch, so removed or ended registrations drop out and a
        // peer's address follows its latest file.
        peers_.Clear();
        DIR *d = opendir(dir_.c_str());
        if (!d)
            return;
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            // Only twelve characters followed by .peer count; the longer .tmp names written by
            // Register are skipped as well.
            if (name.size() != 17 || name.compare(12, 5, ".peer") != 0)
                continue;
            // strtoull stops at the first character that is not a hex digit.
            AdhocMac mac = std::strtoull(name.substr(0, 12).c_str(), nullptr, 16);
            FILE *f = std::fopen((dir_ + "/" + name).c_str(), "r");
            if (!f)
                continue;
            unsigned port = 0;
            long pid = 0;
            int got = std::fscanf(f, "%u %ld", &port, &pid);
            std::fclose(f);
            // Unreadable or out-of-range contents are skipped but left in place.
            if (got != 2 || port == 0 || port > 65535 || pid <= 0)
                continue;
            // Signal 0 only tests whether the process exists. ESRCH means it has ended; other
            // failures, such as a missing permission, still count it as alive.
            if (kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                continue;
            peers_.Bind(mac, loopbackAddress(uint16_t(port)), nowUs);
        }
        closedir(d);
    }

    int fd_;
    AdhocMac self_;
    std::string dir_;
    std::string registration_;
    AdhocPeerTable peers_;
    uint64_t lastDirectory_ = 0;
    bool wlanOff_ = false;
};

} // namespace

std::unique_ptr<AdhocTransport> adhocOpenLoopback(AdhocMac self, std::string *error) {
    // With its interface down, 127.0.0.1 can still be bound but reaches nobody.
    if (const AdhocInterface lo = adhocLookUpInterface("lo"); lo.found && !lo.carrier) {
        *error = "the loopback interface (lo) is down";
        return nullptr;
    }
    const std::string dir = rendezvousDir();
    // mkdir's failure is ignored: the directory usually exists already, and if it is missing,
    // Register simply writes nothing.
    mkdir(dir.c_str(), 0700);
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose an ephemeral port; getsockname then reads back which one, for
    // the registration.
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        *error = std::string("no loopback socket on 127.0.0.1: ") + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    auto transport = std::make_unique<LoopbackTransport>(fd, self, dir);
    // The file holds the port in host order; other processes turn it back with loopbackAddress.
    transport->Register(ntohs(address.sin_port));
    return transport;
}

} // namespace host
