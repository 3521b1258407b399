/*
 * Floods one test network with framed announce datagrams from a UDP socket made inside one
 * console's namespace, all sent to the broadcast address on the default ad-hoc LAN port. Each
 * datagram gets its own MAC, and one of 26 group names chosen by the count, so no two look like
 * the same console. The loop sleeps after every thousand sends to hold the average near
 * `perSecond`.
 */
#include "MadeUpConsoles.h"

#include <arpa/inet.h>
#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TestNetwork.h"
#include "host/Adhoc.h"
#include "host/AdhocDatagram.h"

bool broadcastMadeUpConsoles(const TestNetwork &network, int console, int count, int perSecond) {
    if (!network.Enter(console))
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The thread leaves the namespace before `fd` is checked, so a failed socket call leaves it
    // outside too. The socket keeps the namespace it was created in.
    network.Enter(-1);
    if (fd < 0)
        return false;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(host::kAdhocDefaultLanPort);
    inet_pton(AF_INET, TestNetwork::BroadcastAddress().c_str(), &to.sin_addr);
    uint8_t payload[host::kAdhocAnnounceSize] = {'m', 'a', 'd', 'e', '-', 'u', 'p'};
    payload[128] = 1; // in a group, so that each could be listed by a scan
    const auto start = std::chrono::steady_clock::now();
    for (int sent = 0; sent < count; ++sent) {
        // The 0x02 first byte is a locally administered address. The last four bytes are `sent`,
        // big end first: sent 258 gives 02:aa:00:00:01:02.
        const uint8_t mac[6] = {0x02, 0xaa, uint8_t(sent >> 24), uint8_t(sent >> 16), uint8_t(sent >> 8),
                                uint8_t(sent)};
        const char group[8] = {'f', 'l', 'o', 'o', 'd', char('a' + sent % 26), 0, 0};
        const std::vector<uint8_t> bytes =
            host::adhocFrameDatagram(host::kAdhocKindAnnounce, mac, group, payload, sizeof payload);
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        // After sends 1000, 2000 and so on, this waits until that many sends are due. At 83000 per
        // second, the first wait ends 1000 × 1000000 / 83000 = 12048 µs after start.
        if (sent % 1000 == 999)
            std::this_thread::sleep_until(start +
                                          std::chrono::microseconds(int64_t(sent + 1) * 1000000 / perSecond));
    }
    close(fd);
    return true;
}
