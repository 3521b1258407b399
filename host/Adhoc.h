// The console's ad-hoc wireless medium, replaced by UDP datagrams. Two transports carry it:
// - loopback (the default): between processes of one machine on 127.0.0.1. Each process binds one
//   ephemeral port and registers it in a rendezvous directory (QVL_ADHOC_DIR; default
//   $XDG_RUNTIME_DIR/qvl-adhoc, else /tmp/qvl-adhoc-UID).
// - local network: QVL_ADHOC_INTERFACE names the one interface to use (e.g. eth0); every console binds
//   UDP port QVL_ADHOC_PORT (default kAdhocDefaultLanPort) on it, announces itself to the interface's
//   broadcast address and sends data by unicast to the address a member announced from. Nothing is sent
//   on any other interface.
// Members of a group announce themselves several times a second; scans collect the announcements, and
// create, scan, join and disconnect complete later as handler events, as the console's ad-hoc control
// reports them. A member silent for a few seconds is no longer one; any console silent a little longer is
// forgotten, and of the consoles outside this one's group only a bounded number is kept at a time.
//
// Identity: the console's address (MAC) comes from QVL_ADHOC_MAC or is derived from the process id (on a
// local network, from the interface's IPv4 address), and is written back to the environment so that a
// hand-over (exec) keeps it; the nickname from QVL_ADHOC_NICKNAME. The WLAN switch is a host setting
// (hostWlanSetSwitch; QVL_WLAN=0 starts it off; on loopback a file "<mac>.wlan_off" in the rendezvous
// directory turns it off while running). Tests can inject loss, duplication and delay on either transport
// (QVL_ADHOC_LOSS and QVL_ADHOC_DUP in percent, QVL_ADHOC_DELAY_US, QVL_ADHOC_SEED).
//
// Results are the console's raw values (0 success, the negative 0x8041xxxx codes on failure).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

constexpr uint32_t kAdhocWouldBlock = 0x80410709;
constexpr uint32_t kAdhocNotConnected = 0x80410715;
constexpr uint32_t kAdhocNoEntry = 0x80410716;
constexpr uint32_t kAdhocWlanOff = 0x80410b03;
constexpr uint32_t kAdhocBusy = 0x80410b05;

// Handler events of the ad-hoc control.
enum AdhocEvent : int {
    kAdhocEventError = 0,
    kAdhocEventConnected = 1,
    kAdhocEventDisconnected = 2,
    kAdhocEventScanComplete = 3
};

struct AdhocGroupInfo {
    char name[8] = {};   // group name, zero-filled
    uint8_t mac[6] = {}; // a member announcing it
};

constexpr uint16_t kAdhocDefaultLanPort = 37210;

// Datagrams the medium refused, by reason.
struct AdhocDropCounts {
    uint64_t malformed = 0;     // not a whole datagram of the medium, an unknown kind or a wrong size
    uint64_t foreignSource = 0; // a MAC claimed from an address it is not bound to
    uint64_t notInGroup = 0;    // data from outside this console's group
    uint64_t queueFull = 0;
    uint64_t tooManyConsoles = 0; // announcements of new consoles while the medium keeps as many as it may
};

// How many consoles the medium keeps: announcements heard, and consoles it can reach by their address.
struct AdhocTableSizes {
    size_t announcements = 0;
    size_t peers = 0;
};

struct AdhocFaults {
    uint32_t lossPercent = 0;
    uint32_t duplicatePercent = 0;
    uint32_t delayUs = 0;
    uint32_t seed = 1;
};

// Opens the medium (socket, registration, reader thread). Returns 0 or a raw error, after one log line
// saying why the medium cannot start.
int hostAdhocOpen();
void hostAdhocClose();
bool hostAdhocIsOpen();
void hostAdhocLocalMac(uint8_t mac[6]);
const char *hostAdhocNickname();

// Group operations; their completion arrives as events.
int hostAdhocCreate(const char name[8]);
int hostAdhocScan();
std::vector<AdhocGroupInfo> hostAdhocScanResults();
int hostAdhocJoin(const AdhocGroupInfo &group);
// Leaves the group; returns 0 when done at once.
int hostAdhocDisconnect();
// Takes the next handler event; false when none is pending.
bool hostAdhocNextEvent(int *event, int *error);

// One datagram to a member (MAC) or to every other member of the group (ff:ff:ff:ff:ff:ff).
int hostAdhocSend(const uint8_t destination[6], const void *data, size_t length);
// Takes one datagram of at most *length bytes (longer ones are cut); *length receives the size copied.
// timeoutUs 0 returns at once (kAdhocWouldBlock when nothing is waiting).
int hostAdhocReceive(void *data, size_t *length, uint8_t source[6], uint64_t timeoutUs);
// The nickname a member announced (128 bytes, terminated); kAdhocNoEntry for an unknown address.
int hostAdhocNameByMac(const uint8_t mac[6], char name[128]);

bool hostWlanSwitchOn();
void hostWlanSetSwitch(bool on);
void hostAdhocSetFaults(const AdhocFaults &faults);
AdhocDropCounts hostAdhocDropCounts();
AdhocTableSizes hostAdhocTableSizes();

} // namespace host
