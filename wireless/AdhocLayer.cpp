/*
 * Wraps the host's ad-hoc calls around one module-wide record, gAdhoc, which every function reads
 * and writes. Create, scan, join and disconnect are polled. The first call starts the host
 * operation and reports an in-progress code. Later calls drain host events through pumpEvents into
 * handlerFlags and handlerCode until the matching event bit appears. Every failure goes through
 * adhocReportResult, which records the raw code and translates some raw values. The stage field
 * records how far start-up got (0 to 3, then 5 once a group is created or joined) and tells
 * adhocTerm how much to undo. adhocInit must run first, because events are drained only from stage
 * 3 on.
 */
#include "AdhocLayer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "host/Adhoc.h"
#include "host/Log.h"

namespace {

constexpr char kTitleId[] = "ZQPA90417";

struct AdhocState {
    int stage = 0;
    uint8_t initialised = 0;
    // Each of these is 1 while its operation waits for its event, and 0 otherwise.
    int createState = 0, scanState = 0, joinState = 0;
    int disconnectPending = 0;
    // Bit 0 marks an error event, whose code is kept in handlerCode. Bits 1 to 3 mark events 1 to
    // 3.
    int handlerFlags = 0;
    int handlerCode = 0;
    std::vector<host::AdhocGroupInfo> scanList; // the system's scan list, owned by the layer
    std::vector<uint8_t> scanNames;             // 28-byte entries, name first, as callers walk them
    bool hasScanList = false;
    uint32_t receiveTimeout = 0;
    // Receives start out non-blocking: adhocReceive passes a zero timeout until
    // adhocSetReceiveTimeout is called.
    int receiveNonBlocking = 1;
    char nickname[129] = {};
    uint32_t lastRaw = 0, lastResult = 0;
    bool modulesLoaded = false;
    int failStage = 0;
};

AdhocState gAdhoc;

struct MapRow {
    uint32_t code, raw;
};
// Raw host codes that have a layer code of their own; for example, 0x80410709 becomes 0x10000004.
// The whole table is walked and the last matching row wins. A code no row lists, including a layer
// code passed back in, is reported unchanged.
constexpr MapRow kMap[6] = {{0x10000001, 0},          {0x10000002, 0},          {0x10000003, 0},
                            {0x10000004, 0x80410709}, {0x10000005, 0x80410715}, {0x10000006, 0x80410b03}};

void adhocReportResult(uint32_t raw, uint32_t *result) {
    uint32_t mapped = raw;
    for (const MapRow &row : kMap)
        if (row.raw == raw)
            mapped = row.code;
    gAdhoc.lastRaw = raw;
    gAdhoc.lastResult = mapped;
    if (result)
        *result = mapped;
}

void handler(int event, int error) {
    // Event 0 is an error and keeps its code. Events 1 to 3 set their own bit and clear the code.
    // Any other event only clears the code.
    if (event == 0) {
        gAdhoc.handlerFlags |= 1;
        gAdhoc.handlerCode = error;
    } else if (event >= 1 && event <= 3) {
        gAdhoc.handlerFlags |= 1 << event;
        gAdhoc.handlerCode = 0;
    } else {
        gAdhoc.handlerCode = 0;
    }
}

// The system calls the handler on its own thread; here its events are taken whenever the layer looks.
void pumpEvents() {
    if (gAdhoc.stage < 3)
        return;
    int event = 0, error = 0;
    while (host::hostAdhocNextEvent(&event, &error))
        handler(event, error);
}

bool pendingHandlerError(uint32_t *result) {
    pumpEvents();
    // The code is read and cleared in one step, so an error is reported once. A non-negative code
    // is dropped.
    int code = gAdhoc.handlerCode;
    gAdhoc.handlerCode = 0;
    if (code < 0) {
        adhocReportResult(uint32_t(code), result);
        return true;
    }
    return false;
}

// 0 once the event bit was set, 1 while pending, the handler code on an error event.
int waitFor(int bit) {
    pumpEvents();
    // Bit 2 is the disconnect wait, which ignores the error flag. For every other bit, a pending
    // error wins over the event bit and is returned.
    if (bit != 2 && (gAdhoc.handlerFlags & 1)) {
        gAdhoc.handlerFlags &= ~1;
        return gAdhoc.handlerCode;
    }
    if (gAdhoc.handlerFlags & (1 << bit)) {
        gAdhoc.handlerFlags &= ~(1 << bit);
        return 0;
    }
    return 1;
}

int loadModules() {
    // Modules are loaded once per process, so later calls return 0 at once. Only the stage-1 test
    // hook makes loading fail.
    if (gAdhoc.modulesLoaded)
        return 0;
    host::hostLog("Loading Networking Modules!\n");
    // The networking services are part of the host; nothing is loaded from the disc.
    if (gAdhoc.failStage == 1)
        return -1;
    gAdhoc.modulesLoaded = true;
    return 0;
}

// The medium's socket is the console's PDP socket on port 1; it exists once the address is known.
int createSocket() {
    uint8_t mac[6];
    // Only the local address is fetched here. Stage 5 tells adhocTerm that a group is held, and
    // the 1 returned is the success value that create and join hand back.
    host::hostAdhocLocalMac(mac);
    gAdhoc.stage = 5;
    return 1;
}

void releaseScanList() {
    gAdhoc.scanList.clear();
    gAdhoc.scanNames.clear();
    gAdhoc.hasScanList = false;
}

} // namespace

int adhocInit(uint32_t *result) {
    host::hostLog("ADhocID: %s\n", kTitleId);
    if (pendingHandlerError(result))
        return 0;
    if (loadModules() != 0) {
        adhocReportResult(1, result);
        return 0;
    }
    // The failing stage is recorded so that adhocTerm undoes only what was opened. A failing open
    // leaves stage 2; failStage 5 leaves stage 3, after the open.
    auto fail = [result](int stage) {
        gAdhoc.stage = stage;
        adhocReportResult(host::kAdhocNotConnected, result);
        return 0;
    };
    if (gAdhoc.failStage == 2)
        return fail(0);
    if (gAdhoc.failStage == 3)
        return fail(1);
    if (gAdhoc.failStage == 4 || host::hostAdhocOpen() != 0)
        return fail(2);
    // Events left over from an earlier session are discarded once the host is open.
    gAdhoc.handlerFlags = 0;
    gAdhoc.handlerCode = 0;
    if (gAdhoc.failStage == 5)
        return fail(3);
    gAdhoc.stage = 3;
    std::snprintf(gAdhoc.nickname, sizeof gAdhoc.nickname, "%s", host::hostAdhocNickname());
    gAdhoc.nickname[128] = 0;
    gAdhoc.initialised = 1;
    return 1;
}

int adhocCreateGroup(const char name[8], uint32_t *result) {
    if (pendingHandlerError(result))
        return 0;
    // Every call sets stage 3 until the group exists; createSocket then moves it to 5. The 8-byte
    // name is passed inside a zero-filled 16-byte block.
    gAdhoc.stage = 3;
    if (gAdhoc.createState == 0) {
        char block[16] = {};
        std::memcpy(block, name, 8);
        int raw = host::hostAdhocCreate(block);
        if (raw != 0) {
            adhocReportResult(uint32_t(raw), result);
            return 0;
        }
        gAdhoc.createState = 1;
        adhocReportResult(kAdhocInProgress, result);
        return 0;
    }
    // Create completes on event 1. A positive wait value means the operation is still pending.
    int wait = waitFor(1);
    if (wait < 0) {
        // A failed create starts over, so that a retry asks the system again instead of waiting for ever.
        gAdhoc.createState = 0;
        adhocReportResult(uint32_t(wait), result);
        return 0;
    }
    if (wait != 0) {
        adhocReportResult(kAdhocInProgress, result);
        return 0;
    }
    gAdhoc.createState = 0;
    return createSocket();
}

int adhocScanGroups(const char **list, int *stride, int *count, uint32_t *result) {
    if (pendingHandlerError(result))
        return 0;
    if (gAdhoc.scanState == 0) {
        int raw = host::hostAdhocScan();
        if (raw != 0) {
            adhocReportResult(uint32_t(raw), result);
            return 0;
        }
        gAdhoc.scanState = 1;
        adhocReportResult(kAdhocScanning, result);
        return 0;
    }
    int wait = waitFor(3);
    if (wait < 0) {
        gAdhoc.scanState = 0;
        adhocReportResult(uint32_t(wait), result);
        return 0;
    }
    if (wait != 0) {
        adhocReportResult(kAdhocScanning, result);
        return 0;
    }
    gAdhoc.scanState = 0;
    releaseScanList();
    // The previous list is released before the new results replace it, so pointers handed out by
    // an earlier scan no longer point into the layer's names.
    gAdhoc.scanList = host::hostAdhocScanResults();
    if (gAdhoc.scanList.empty()) {
        adhocReportResult(kAdhocNoGroups, result);
        return 0;
    }
    // Each entry is 28 zero bytes with the 8-byte group name at its start. The pointer returned in
    // list stays valid until the next scan, join or adhocTerm releases the list.
    gAdhoc.scanNames.assign(gAdhoc.scanList.size() * kAdhocScanStride, 0);
    for (size_t i = 0; i < gAdhoc.scanList.size(); ++i)
        std::memcpy(&gAdhoc.scanNames[i * kAdhocScanStride], gAdhoc.scanList[i].name, 8);
    gAdhoc.hasScanList = true;
    *list = reinterpret_cast<const char *>(gAdhoc.scanNames.data());
    *stride = kAdhocScanStride;
    *count = int(gAdhoc.scanList.size());
    return 1;
}

int adhocJoinGroup(int index, uint32_t *result) {
    if (pendingHandlerError(result))
        return 0;
    if (gAdhoc.joinState == 0) {
        // The index comes from a caller's list: it must name an entry of the list the layer still holds.
        if (!gAdhoc.hasScanList || index < 0 || size_t(index) >= gAdhoc.scanList.size()) {
            adhocReportResult(host::kAdhocNotConnected, result);
            return 0;
        }
        int raw = host::hostAdhocJoin(gAdhoc.scanList[size_t(index)]);
        if (raw != 0) {
            releaseScanList();
            adhocReportResult(uint32_t(raw), result);
            return 0;
        }
        gAdhoc.joinState = 1;
    }
    // Join waits on event 1, as create does. Every outcome other than pending releases the scan
    // list, so a new scan is needed before another join.
    int wait = waitFor(1);
    if (wait < 0) {
        gAdhoc.joinState = 0;
        releaseScanList();
        adhocReportResult(uint32_t(wait), result);
        return 0;
    }
    if (wait != 0) {
        adhocReportResult(kAdhocInProgress, result);
        return 0;
    }
    gAdhoc.joinState = 0;
    releaseScanList();
    return createSocket();
}

int adhocTerm(uint32_t *result) {
    // A disconnect that the host reported as pending is polled on event 2. Once it finishes, the
    // stage drops to 3, so only the close below remains.
    if (gAdhoc.disconnectPending) {
        int wait = waitFor(2);
        if (wait < 0) {
            adhocReportResult(uint32_t(wait), result);
            gAdhoc.stage = 3;
            return 0;
        }
        if (wait != 0) {
            adhocReportResult(kAdhocInProgress, result);
            return 0;
        }
        gAdhoc.disconnectPending = 0;
        gAdhoc.stage = 3;
    }
    int stage = gAdhoc.stage;
    // A stage out of range counts as nothing to undo and is reported as success without touching
    // the host.
    if (stage < 0 || stage > 5)
        return 1;
    if (stage >= 4) {
        // Stage 5: the socket goes with the group; stage 4: leave the group.
        int raw = host::hostAdhocDisconnect();
        if (raw < 0) {
            adhocReportResult(uint32_t(raw), result);
            gAdhoc.stage = 4;
            return 0;
        }
        // A positive result means the leave is still under way. The stage is set to 3 so that,
        // once event 2 arrives, a later call skips the disconnect and only closes.
        if (raw > 0) {
            gAdhoc.disconnectPending = 1;
            gAdhoc.stage = 3;
            adhocReportResult(kAdhocInProgress, result);
            return 0;
        }
    }
    // Stages 2 and above had the host open, so it is closed here. Stages 0 and 1 only reset the
    // layer's own state.
    if (stage >= 2)
        host::hostAdhocClose();
    releaseScanList();
    gAdhoc.createState = gAdhoc.scanState = gAdhoc.joinState = gAdhoc.disconnectPending = 0;
    gAdhoc.handlerFlags = gAdhoc.handlerCode = 0;
    gAdhoc.initialised = 0;
    gAdhoc.stage = 0;
    adhocReportResult(0, nullptr);
    return 1;
}

int adhocSend(const uint8_t destination[6], const void *data, size_t length, uint32_t *result) {
    if (pendingHandlerError(result))
        return 0;
    int raw = host::hostAdhocSend(destination, data, length);
    if (raw != 0) {
        adhocReportResult(uint32_t(raw), result);
        return 0;
    }
    return 1;
}

int adhocBroadcast(const void *data, size_t length, uint32_t *result) {
    // The all-ones address reaches every member of the group.
    static const uint8_t kAll[6] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    return adhocSend(kAll, data, length, result);
}

int adhocReceive(void *data, size_t *length, uint8_t source[6], uint32_t *result) {
    if (pendingHandlerError(result))
        return 0;
    uint64_t timeout = gAdhoc.receiveNonBlocking ? 0 : gAdhoc.receiveTimeout;
    int raw = host::hostAdhocReceive(data, length, source, timeout);
    // On failure the caller's length is set to zero, so no stale size is read.
    if (raw != 0) {
        *length = 0;
        adhocReportResult(uint32_t(raw), result);
        return 0;
    }
    return 1;
}

void adhocSetReceiveTimeout(uint32_t microseconds) {
    gAdhoc.receiveTimeout = microseconds;
    gAdhoc.receiveNonBlocking = 0;
}

void adhocSetReceiveNonBlocking() {
    gAdhoc.receiveTimeout = 0;
    gAdhoc.receiveNonBlocking = 1;
}

int adhocGetLocalMac(uint8_t mac[6], uint32_t *result) {
    (void)result;
    host::hostAdhocLocalMac(mac);
    return 1;
}

void adhocGetNickname(char out[128]) {
    // 128 bytes are copied and the last is forced to zero, so out is always terminated.
    std::memcpy(out, gAdhoc.nickname, 128);
    out[127] = 0;
}

uint32_t adhocGetLastRawError() {
    return gAdhoc.lastRaw;
}

void adhocNetTerm() {
    // Only an initialised session is closed. The scan list and operation states are left as they
    // are, unlike in adhocTerm.
    if (!gAdhoc.initialised)
        return;
    // The medium registration goes with the network library: the next module registers afresh.
    host::hostAdhocClose();
    gAdhoc.initialised = 0;
    gAdhoc.stage = 0;
}

uint32_t adhocGetNameByAddr(const uint8_t mac[6], char name[128]) {
    return uint32_t(host::hostAdhocNameByMac(mac, name));
}

bool adhocWlanSwitchOn() {
    return host::hostWlanSwitchOn();
}

int adhocGetStage() {
    return gAdhoc.stage;
}

void adhocFailAtStageForTest(int stage) {
    gAdhoc.failStage = stage;
}
