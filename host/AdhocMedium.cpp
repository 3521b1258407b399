/*
 * Runs one process-wide medium: hostAdhocOpen builds it with an identity, a transport and a reader
 * thread, and later calls work on it under its mutex. The reader polls the socket, checks each
 * datagram in takeDatagram and then runs tick, which forgets silent consoles, announces this one
 * and turns pending create, join and scan requests into handler events. Announcements fill the
 * neighbour table behind scans, joins and sends; data from fresh members of this console's group
 * waits in a bounded queue that hostAdhocReceive drains. With the global WLAN switch off,
 * datagrams are discarded and the group calls are refused.
 */
#include "Adhoc.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "AdhocDatagram.h"
#include "AdhocFaults.h"
#include "AdhocNeighbours.h"
#include "AdhocTransport.h"
#include "Clock.h"
#include "Log.h"
#include "Scheduler.h"

namespace host {
namespace {

constexpr uint8_t kKindAnnounce = kAdhocKindAnnounce;
constexpr uint8_t kKindData = kAdhocKindData;
constexpr size_t kHeaderSize = kAdhocHeaderSize;
constexpr size_t kMaxPayload = kAdhocMaxPayload;
constexpr size_t kAnnounceSize = kAdhocAnnounceSize; // nickname (128) and the in-group flag
constexpr size_t kMaxQueued = 256; // datagrams waiting for the console; more are dropped like a full buffer
// In a group this console announces every 100 ms; outside one, only every fifth period, which is
// 500 ms (see tick).
constexpr uint64_t kAnnounceEveryUs = 100000;
// A scan completes this long after hostAdhocScan. Its results are every group announced within
// kGroupSeenUs of that moment, including what was heard before the scan began.
constexpr uint64_t kScanUs = 300000;
// A group counts as open only while an in-group console has announced it within the last two
// seconds; scans list it and joins accept it only then.
constexpr uint64_t kGroupSeenUs = 2000000;
// A neighbour counts as a member only while it has been heard within three seconds: sends skip
// older ones, and their data is dropped on arrival.
constexpr uint64_t kMemberFreshUs = 3000000;

using Mac = AdhocMac;
constexpr Mac kBroadcast = kAdhocBroadcastMac;

Mac macKey(const uint8_t mac[6]) {
    return adhocMacKey(mac);
}

void macBytes(Mac k, uint8_t out[6]) {
    adhocMacBytes(k, out);
}

// A steady clock, so the unsigned differences the timers take never go negative.
uint64_t nowUs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

struct Datagram {
    Mac source = 0;
    std::vector<uint8_t> bytes;
    // The earliest moment hostAdhocReceive may hand the datagram over: arrival plus the injected
    // delay.
    uint64_t visibleAt = 0;
};

// Every field is guarded by mutex except stop, which is atomic so that the reader loop can test it
// without the lock.
struct Medium {
    std::mutex mutex;
    std::condition_variable arrived;
    std::unique_ptr<AdhocTransport> transport;
    Mac mac = 0;
    std::string nickname;
    AdhocNeighbours neighbours;
    uint64_t lastForget = 0;
    char group[8] = {};
    bool inGroup = false;
    uint64_t connectDue = 0; // create/join completes at the next tick
    // 0 when no scan is pending; otherwise the moment tick completes the scan.
    uint64_t scanDue = 0;
    std::vector<AdhocGroupInfo> scanResults;
    // Handler events as (event, error) pairs, handed out oldest first by hostAdhocNextEvent.
    std::deque<std::pair<int, int>> events;
    std::deque<Datagram> queue;
    std::atomic<bool> stop{false};
    std::thread reader;
    uint64_t lastAnnounce = 0;
    // Makes the WLAN-off error be raised once per group; create, join and turning the switch on
    // re-arm it.
    bool wlanReported = false;
    AdhocFaultInjector faults;
    AdhocDropCounts dropped;
};

// Kept outside Medium so that the switch survives close and reopen and can be read while no medium
// is open.
std::atomic<bool> gWlanOn{true};
std::atomic<bool> gWlanEnvRead{false};
// Created by hostAdhocOpen and deleted by hostAdhocClose, each under gOpenMutex.
Medium *gMedium = nullptr;
std::mutex gOpenMutex;

std::string envOr(const char *name, const std::string &fallback) {
    const char *v = std::getenv(name);
    return v && *v ? v : fallback;
}

// The LAN medium's settings when QVL_ADHOC_INTERFACE names an interface; false for the loopback medium.
bool lanSettings(AdhocLanSettings *settings, std::string *error) {
    // A bad QVL_ADHOC_PORT still returns true, with the error set, so hostAdhocOpen knows a LAN
    // was wanted, opens no transport and logs the port.
    settings->interfaceName = envOr("QVL_ADHOC_INTERFACE", "");
    if (settings->interfaceName.empty())
        return false;
    const std::string port = envOr("QVL_ADHOC_PORT", std::to_string(kAdhocDefaultLanPort));
    char *end = nullptr;
    const unsigned long value = std::strtoul(port.c_str(), &end, 10);
    // end points past the digits, so text after them, as in "80x", fails the check. An empty value
    // never gets here, because envOr substitutes the default.
    if (*end != 0 || value == 0 || value > 65535)
        *error = "QVL_ADHOC_PORT \"" + port + "\" is not a UDP port (1-65535)";
    settings->port = uint16_t(value);
    return true;
}

// Returns the console's MAC as a 48-bit key: QVL_ADHOC_MAC when it parses as six hex bytes and is
// neither zero nor broadcast, otherwise a derived address.
Mac identity() {
    if (const char *text = std::getenv("QVL_ADHOC_MAC"); text && *text) {
        unsigned v[6];
        if (std::sscanf(text, "%x:%x:%x:%x:%x:%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6) {
            uint8_t b[6];
            for (int i = 0; i < 6; ++i)
                b[i] = uint8_t(v[i]);
            Mac m = macKey(b);
            if (m != 0 && m != kBroadcast)
                return m;
        }
        hostLog("host: ad-hoc: QVL_ADHOC_MAC \"%s\" is not an address; using the process id\n", text);
    }
    // Locally administered, never all-zero or broadcast; exec keeps the pid and the environment. Between
    // machines process ids may be equal, their addresses on the one network are not.
    Mac m = 0x020000000000ull | uint32_t(getpid());
    AdhocLanSettings lan;
    std::string ignored;
    if (lanSettings(&lan, &ignored))
        if (const AdhocInterface i = adhocLookUpInterface(lan.interfaceName); i.hasIpv4)
            m = 0x020000000000ull | ntohl(i.address.s_addr);
    uint8_t b[6];
    macBytes(m, b);
    char text[32];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
    setenv("QVL_ADHOC_MAC", text, 1);
    return m;
}

void readWlanEnv() {
    // exchange makes sure the variable is read once per process, on the first open, query or set
    // of the switch, so a later hostWlanSetSwitch is never overridden by it.
    if (!gWlanEnvRead.exchange(true) && envOr("QVL_WLAN", "1") == "0")
        gWlanOn = false;
}

std::vector<uint8_t> frame(Medium &m, uint8_t kind, const void *payload, size_t length) {
    uint8_t mac[6];
    macBytes(m.mac, mac);
    return adhocFrameDatagram(kind, mac, m.group, payload, length);
}

// Announces this console to every console the transport reaches. Called with the lock.
void announce(Medium &m) {
    // The nickname is cut to 127 characters plus a terminator within the first 128 bytes, and byte
    // 128 holds the in-group flag; zero-initialising the array zero-fills the rest of the name.
    uint8_t payload[kAnnounceSize] = {};
    std::snprintf(reinterpret_cast<char *>(payload), 128, "%s", m.nickname.c_str());
    payload[128] = m.inGroup ? 1 : 0;
    m.transport->Announce(frame(m, kKindAnnounce, payload, sizeof payload));
    m.lastAnnounce = nowUs();
}

bool isMember(const Medium &m, Mac mac, uint64_t now) {
    // Nobody is a member while this console is outside a group; otherwise the neighbour table
    // decides, with the three-second freshness limit.
    return m.inGroup && m.neighbours.IsMember(mac, now, kMemberFreshUs);
}

// This console joins or leaves a group; the neighbours' sides follow. Called with the lock.
void setGroup(Medium &m, const char *group) {
    // Cleared first, so leaving a group leaves no old name in the group field of later datagrams.
    std::memset(m.group, 0, 8);
    if (group)
        std::memcpy(m.group, group, 8);
    m.inGroup = group != nullptr;
    m.neighbours.SetGroup(group);
}

void wake(Medium &m) {
    // Wakes a receiver blocked on the condition variable; a receiver waiting through the scheduler
    // is reached by the posted empty task instead.
    m.arrived.notify_all();
    if (hostSchedulerRunning())
        hostPost([] {}); // the waiting thread's predicate is evaluated at the next switch
}

// One datagram from the socket: every field is checked before it is used, and what fails is counted.
// Called with the lock.
void takeDatagram(Medium &m, const uint8_t *bytes, size_t size, const sockaddr_in &from) {
    AdhocDatagram d;
    // The parser checks only the framing, so unknown kinds, and announcements whose payload is not
    // exactly 129 bytes, are refused here.
    if (!adhocParseDatagram(bytes, size, &d) || (d.kind != kKindAnnounce && d.kind != kKindData) ||
        (d.kind == kKindAnnounce && d.length != kAnnounceSize)) {
        ++m.dropped.malformed;
        return;
    }
    const size_t length = d.length;
    Mac source = macKey(d.source);
    if (source == m.mac) // our own announcement, broadcast back to us
        return;
    uint64_t now = nowUs();
    // Zero and broadcast are never a console's address, so a datagram claiming either is counted
    // as foreign.
    if (source == 0 || source == kBroadcast) {
        ++m.dropped.foreignSource;
        return;
    }
    const uint8_t *payload = d.payload;
    AdhocAnnouncement a;
    if (d.kind == kKindAnnounce) {
        std::memcpy(a.group, d.group, 8);
        // Only 127 bytes are taken and the last is forced to zero, so an unterminated name from a
        // sender still gives a string.
        std::memcpy(a.nickname, payload, 127);
        a.nickname[127] = 0;
        a.inGroup = payload[128] != 0;
        a.seenUs = now;
        // A new console is refused before the transport binds its MAC, so that a console not kept is not
        // reachable either.
        if (!m.neighbours.Find(source) && !m.neighbours.Admits(source, a.group, a.inGroup)) {
            ++m.dropped.tooManyConsoles;
            return;
        }
    }
    // The transport checks the claimed MAC against the sending address; on a LAN, a first
    // announcement binds that address.
    if (!m.transport->AcceptSource(source, from, d.kind == kKindAnnounce, now)) {
        ++m.dropped.foreignSource;
        return;
    }
    if (d.kind == kKindAnnounce) {
        if (!m.neighbours.Hear(source, a)) { // it changed sides and found no room
            ++m.dropped.tooManyConsoles;
            m.transport->Forget(source);
        }
        return;
    }
    // Data is taken only from a fresh member whose datagram names this console's group, so all
    // data is dropped while this console is outside a group.
    if (!isMember(m, source, now) || std::memcmp(d.group, m.group, 8) != 0) {
        ++m.dropped.notInGroup;
        return;
    }
    if (m.queue.size() >= kMaxQueued) {
        ++m.dropped.queueFull;
        return;
    }
    // The payload is copied out of the reader's buffer, because the next recvfrom overwrites that
    // buffer.
    m.queue.push_back(
        Datagram{source, std::vector<uint8_t>(payload, payload + length), now + m.faults.DelayUs()});
    wake(m);
}

// Runs on the reader thread under the lock after every poll, so at least every 20 ms plus the time
// of a batch.
void tick(Medium &m) {
    uint64_t now = nowUs();
    m.transport->Tick(now);
    if (now - m.lastForget >= kAdhocForgetEveryUs) {
        m.lastForget = now;
        m.neighbours.ForgetSilent(now, kAdhocForgetSilentUs);
    }
    // A wlan_off request only ever turns the switch off; nothing in tick turns it back on.
    if (m.transport->WlanOffRequested())
        gWlanOn = false;
    bool wlan = gWlanOn.load();
    if (!wlan && m.inGroup && !m.wlanReported) {
        m.wlanReported = true;
        m.events.emplace_back(kAdhocEventError, int(kAdhocWlanOff));
        wake(m);
    }
    // For example, 250 ms after the last announcement a console in a group announces again, while
    // one outside a group waits until 500 ms.
    if (wlan && (m.inGroup || now - m.lastAnnounce >= kAnnounceEveryUs * 5) &&
        now - m.lastAnnounce >= kAnnounceEveryUs)
        announce(m);
    // Create and join set this to now plus 1 µs, so the connected event arrives from the reader's
    // next tick and not inside the call.
    if (m.connectDue && now >= m.connectDue) {
        m.connectDue = 0;
        m.events.emplace_back(kAdhocEventConnected, 0);
        wake(m);
    }
    if (m.scanDue && now >= m.scanDue) {
        m.scanDue = 0;
        m.scanResults.clear();
        // One entry per group name, and the first announcer met in the table's walk supplies its
        // MAC. Groups are left out when their name is empty, their announcement is stale or the
        // announcing console is not in a group.
        m.neighbours.ForEach([&](Mac mac, const AdhocAnnouncement &a) {
            if (!a.inGroup || now - a.seenUs > kGroupSeenUs || a.group[0] == 0)
                return;
            bool known = false;
            for (const AdhocGroupInfo &g : m.scanResults)
                known = known || std::memcmp(g.name, a.group, 8) == 0;
            if (known)
                return;
            AdhocGroupInfo g;
            std::memcpy(g.name, a.group, 8);
            macBytes(mac, g.mac);
            m.scanResults.push_back(g);
        });
        m.events.emplace_back(kAdhocEventScanComplete, 0);
        wake(m);
    }
}

void readerMain(Medium *m) {
    // One byte larger than the largest valid datagram, so an oversized datagram arrives at 2071
    // bytes, declares more than 2048 and is rejected, rather than being cut to a size that would
    // pass.
    std::vector<uint8_t> buffer(kHeaderSize + kMaxPayload + 1);
    while (!m->stop.load()) {
        pollfd p{m->transport->Socket(), POLLIN, 0};
        int ready = poll(&p, 1, 20);
        // The lock is taken only after poll returns, so waiting on the socket never holds up the
        // API calls.
        std::lock_guard<std::mutex> lock(m->mutex);
        if (ready > 0) {
            // A bounded batch per wake-up, so that the medium's own timers keep running under a flood.
            for (int i = 0; i < 256; ++i) {
                sockaddr_in from{};
                socklen_t fromLength = sizeof from;
                ssize_t got = recvfrom(m->transport->Socket(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr *>(&from), &fromLength);
                if (got < 0)
                    break;
                // With the switch off, datagrams are still read, so the socket buffer drains, but
                // they are discarded without being counted.
                if (gWlanOn.load())
                    takeDatagram(*m, buffer.data(), size_t(got), from);
            }
        }
        tick(*m);
    }
}

} // namespace

// Calling this again while a medium is open returns 0 and keeps that medium. readWlanEnv runs
// first, so the switch follows QVL_WLAN even when opening fails.
int hostAdhocOpen() {
    std::lock_guard<std::mutex> open(gOpenMutex);
    readWlanEnv();
    if (gMedium)
        return 0;
    auto m = std::make_unique<Medium>();
    m->mac = identity();
    m->nickname = envOr("QVL_ADHOC_NICKNAME", "QVL-" + std::to_string(getpid()));
    m->faults.ReadEnvironment();
    std::string error;
    AdhocLanSettings lan;
    const bool overLan = lanSettings(&lan, &error);
    // A port error from lanSettings skips opening any transport, so the log line below names the
    // bad port.
    if (error.empty())
        m->transport = overLan ? adhocOpenLan(lan, &error) : adhocOpenLoopback(m->mac, &error);
    if (!m->transport) {
        hostLog("host: ad-hoc: the wireless medium cannot start: %s\n", error.c_str());
        return int(kAdhocNotConnected);
    }
    if (overLan)
        hostLog("host: ad-hoc medium on network interface %s, UDP port %u\n", lan.interfaceName.c_str(),
                unsigned(lan.port));
    // Wireless play runs against other processes in real time; a virtual clock would race ahead of them.
    if (hostClockIsVirtual()) {
        hostLog("host: ad-hoc medium open: the clock follows real time from now on\n");
        hostClockSetVirtual(false);
    }
    m->reader = std::thread(readerMain, m.get());
    // Published only once the transport and the reader are running.
    gMedium = m.release();
    return 0;
}

void hostAdhocClose() {
    std::lock_guard<std::mutex> open(gOpenMutex);
    Medium *m = gMedium;
    if (!m)
        return;
    {
        std::lock_guard<std::mutex> lock(m->mutex);
        // The final announcement carries the in-group flag cleared, so members stop counting this
        // console before it goes silent.
        m->inGroup = false;
        announce(*m);
    }
    m->stop = true;
    // The reader holds a raw pointer to the medium, so it must end before the delete.
    m->reader.join();
    const AdhocDropCounts &d = m->dropped;
    if (d.malformed || d.foreignSource || d.notInGroup || d.queueFull || d.tooManyConsoles)
        hostLog("host: ad-hoc: datagrams dropped: %llu malformed, %llu from a wrong address, %llu not for "
                "our group, %llu over a full queue, %llu announcements of consoles beyond those kept\n",
                (unsigned long long)d.malformed, (unsigned long long)d.foreignSource,
                (unsigned long long)d.notInGroup, (unsigned long long)d.queueFull,
                (unsigned long long)d.tooManyConsoles);
    gMedium = nullptr;
    delete m;
}

bool hostAdhocIsOpen() {
    return gMedium != nullptr;
}

void hostAdhocLocalMac(uint8_t mac[6]) {
    if (gMedium)
        macBytes(gMedium->mac, mac);
    else
        macBytes(identity(), mac);
}

const char *hostAdhocNickname() {
    return gMedium ? gMedium->nickname.c_str() : "";
}

int hostAdhocCreate(const char name[8]) {
    Medium *m = gMedium;
    if (!m)
        return int(kAdhocNotConnected);
    if (!gWlanOn)
        return int(kAdhocWlanOff);
    std::lock_guard<std::mutex> lock(m->mutex);
    setGroup(*m, name);
    m->wlanReported = false;
    announce(*m);
    // The group takes effect at once; the connected event follows at the next tick.
    m->connectDue = nowUs() + 1;
    return 0;
}

int hostAdhocScan() {
    Medium *m = gMedium;
    if (!m)
        return int(kAdhocNotConnected);
    if (!gWlanOn)
        return int(kAdhocWlanOff);
    std::lock_guard<std::mutex> lock(m->mutex);
    // Only schedules. A second scan before completion pushes the due time later, so one completion
    // event covers both.
    m->scanDue = nowUs() + kScanUs;
    return 0;
}

std::vector<AdhocGroupInfo> hostAdhocScanResults() {
    Medium *m = gMedium;
    if (!m)
        return {};
    std::lock_guard<std::mutex> lock(m->mutex);
    // The results of the last completed scan stay until the next scan completes.
    return m->scanResults;
}

int hostAdhocJoin(const AdhocGroupInfo &group) {
    Medium *m = gMedium;
    if (!m)
        return int(kAdhocNotConnected);
    if (!gWlanOn)
        return int(kAdhocWlanOff);
    std::lock_guard<std::mutex> lock(m->mutex);
    uint64_t now = nowUs();
    bool seen = false;
    // The group must have been announced by some in-group console within kGroupSeenUs; the MAC in
    // group is not looked at.
    m->neighbours.ForEach([&](Mac, const AdhocAnnouncement &a) {
        seen =
            seen || (a.inGroup && std::memcmp(a.group, group.name, 8) == 0 && now - a.seenUs <= kGroupSeenUs);
    });
    // An unseen group still returns 0; the failure arrives as an error event instead.
    if (!seen) {
        m->events.emplace_back(kAdhocEventError, int(kAdhocNotConnected));
        return 0;
    }
    setGroup(*m, group.name);
    m->wlanReported = false;
    announce(*m);
    m->connectDue = now + 1;
    return 0;
}

int hostAdhocDisconnect() {
    Medium *m = gMedium;
    if (!m)
        return 0;
    std::lock_guard<std::mutex> lock(m->mutex);
    // inGroup is cleared before announcing, so the farewell carries flag 0 with the old group
    // name, and setGroup clears the name only afterwards. Queued data and any pending connected
    // event are dropped.
    m->inGroup = false;
    m->connectDue = 0;
    m->queue.clear();
    if (gWlanOn)
        announce(*m);
    setGroup(*m, nullptr);
    return 0;
}

bool hostAdhocNextEvent(int *event, int *error) {
    Medium *m = gMedium;
    if (!m)
        return false;
    std::lock_guard<std::mutex> lock(m->mutex);
    if (m->events.empty())
        return false;
    *event = m->events.front().first;
    *error = m->events.front().second;
    m->events.pop_front();
    return true;
}

int hostAdhocSend(const uint8_t destination[6], const void *data, size_t length) {
    Medium *m = gMedium;
    // A payload over kMaxPayload is refused with the same code as a closed medium.
    if (!m || length > kMaxPayload)
        return int(kAdhocNotConnected);
    if (!gWlanOn)
        return int(kAdhocWlanOff);
    std::lock_guard<std::mutex> lock(m->mutex);
    if (!m->inGroup)
        return int(kAdhocNotConnected);
    Mac to = macKey(destination);
    std::vector<uint8_t> bytes = frame(*m, kKindData, data, length);
    uint64_t now = nowUs();
    // Only the group's members are walked: however many strangers were heard, a send costs the same.
    for (const auto &[mac, announcement] : m->neighbours.Members()) {
        // Broadcast reaches every fresh member. A destination that is not a fresh member receives
        // nothing, and the call still returns 0.
        if ((to != kBroadcast && mac != to) || !isMember(*m, mac, now))
            continue;
        // Loss and duplication are rolled for each member, so one broadcast may reach some members
        // and not others.
        if (m->faults.Lose())
            continue;
        m->transport->SendTo(mac, bytes);
        if (m->faults.Duplicate())
            m->transport->SendTo(mac, bytes);
    }
    return 0;
}

int hostAdhocReceive(void *data, size_t *length, uint8_t source[6], uint64_t timeoutUs) {
    Medium *m = gMedium;
    if (!m)
        return int(kAdhocNotConnected);
    // Ready only once the front datagram's delay has passed; a delayed front also holds back every
    // datagram behind it.
    auto ready = [m] {
        std::lock_guard<std::mutex> lock(m->mutex);
        return !m->queue.empty() && m->queue.front().visibleAt <= nowUs();
    };
    if (timeoutUs && gWlanOn && !ready()) {
        // Scheduler threads wait through the scheduler, woken by the task wake posts; other
        // threads wait on the condition variable.
        if (hostSchedulerRunning() && hostThreadSelf() != kNoThread) {
            hostWaitFor(ready, timeoutUs);
        } else {
            std::unique_lock<std::mutex> lock(m->mutex);
            m->arrived.wait_for(lock, std::chrono::microseconds(timeoutUs),
                                [m] { return !m->queue.empty() && m->queue.front().visibleAt <= nowUs(); });
        }
    }
    // Checked again after the wait, so turning the switch off during a wait gives kAdhocWlanOff.
    if (!gWlanOn)
        return int(kAdhocWlanOff);
    std::lock_guard<std::mutex> lock(m->mutex);
    if (m->queue.empty() || m->queue.front().visibleAt > nowUs())
        return int(kAdhocWouldBlock);
    Datagram d = std::move(m->queue.front());
    m->queue.pop_front();
    // A buffer shorter than the datagram gets its first *length bytes, and the rest is discarded
    // along with the datagram.
    size_t n = std::min(*length, d.bytes.size());
    if (n)
        std::memcpy(data, d.bytes.data(), n);
    *length = n;
    macBytes(d.source, source);
    return 0;
}

int hostAdhocNameByMac(const uint8_t mac[6], char name[128]) {
    Medium *m = gMedium;
    if (!m)
        return int(kAdhocNoEntry);
    std::lock_guard<std::mutex> lock(m->mutex);
    // Any console in the neighbour table is found, whether or not it is a member.
    const AdhocAnnouncement *a = m->neighbours.Find(macKey(mac));
    if (!a)
        return int(kAdhocNoEntry);
    std::memcpy(name, a->nickname, 128);
    name[127] = 0;
    return 0;
}

bool hostWlanSwitchOn() {
    readWlanEnv();
    return gWlanOn.load();
}

void hostWlanSetSwitch(bool on) {
    readWlanEnv();
    gWlanOn = on;
    if (Medium *m = gMedium) {
        std::lock_guard<std::mutex> lock(m->mutex);
        // Turning the switch on re-arms the one-time WLAN-off error; turning it off leaves tick to
        // raise that error while in a group.
        if (on)
            m->wlanReported = false;
    }
}

void hostAdhocSetFaults(const AdhocFaults &faults) {
    // With no medium open, the settings are discarded; the next open reads them from the
    // environment again.
    if (Medium *m = gMedium) {
        std::lock_guard<std::mutex> lock(m->mutex);
        m->faults.Set(faults);
    }
}

AdhocDropCounts hostAdhocDropCounts() {
    Medium *m = gMedium;
    if (!m)
        return {};
    std::lock_guard<std::mutex> lock(m->mutex);
    return m->dropped;
}

AdhocTableSizes hostAdhocTableSizes() {
    Medium *m = gMedium;
    if (!m)
        return {};
    std::lock_guard<std::mutex> lock(m->mutex);
    // Counts the neighbour table's announcements and the transport's reachable peers; on loopback
    // the peers include this process's own registration.
    return AdhocTableSizes{m->neighbours.Size(), m->transport->PeerCount()};
}

} // namespace host
