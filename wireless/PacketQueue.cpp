/*
 * Keeps a 32-entry ring of frames, each holding one input record per slot, and runs a lock-step
 * exchange over it. Send stores this console's input for sendFrame and broadcasts every own record
 * still in the ring. ReceiveAll drains datagrams, checks each sender against the MAC that claimed
 * its slot, and lets ParsePacket store the records and take the sender's acknowledged frame.
 * IsFrameComplete and GetSlotInput read the currentFrame entry, and AdvanceFrame marks it consumed
 * and moves on. BasicInit, ActivateSlot and SetLocalSlot must run first, since the other methods
 * index by localSlot and inPlay.
 */
#include "PacketQueue.h"

#include <cstring>

#include "host/Log.h"
#include "AdhocLayer.h"
#include "LobbyAPI.h"

// Starts null; the transport functions in WirelessServices test it before each use.
cPacketQueue *gPacketQueue = nullptr;

namespace {

// Writes v least significant byte first, so 0x01020304 becomes the bytes 04 03 02 01 on the wire.
void put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Reads the same byte order back as a signed value, so a field of 0xFFFFFFFF comes back as -1 and
// fails the range checks that follow.
int32_t get32(const uint8_t *p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// A slot whose stored MAC is all zero has not yet been claimed by any sender.
bool zeroMac(const uint8_t mac[6]) {
    for (int i = 0; i < 6; ++i)
        if (mac[i])
            return false;
    return true;
}

} // namespace

// Only initialised is set here; the other fields keep their member initialisers until BasicInit
// runs.
cPacketQueue::cPacketQueue() {
    initialised = 0;
}

// The argument is ignored and four slots are always used. The counters restart at 1 because frame
// 0 marks a free ring entry.
void cPacketQueue::BasicInit(int) {
    slotCount = 4;
    currentFrame = sendFrame = 1;
    localSlot = 0;
    host::hostLog("Local Slot num basic init to 0.\n");
    for (sTransportFrame &entry : ring)
        entry = sTransportFrame{};
    for (int s = 0; s < 4; ++s) {
        acknowledged[s] = 0;
        inPlay[s] = 0;
        std::memset(ownerMac[s], 0, 6);
    }
    nextFrame = 1;
    initialised = 1;
}

// Resetting the acknowledgement lets ParsePacket accept any acknowledgement from 0 upward for this
// slot.
void cPacketQueue::ActivateSlot(int slot, bool play, const uint8_t mac[6]) {
    if (slot < 0 || slot > 3)
        return;
    inPlay[slot] = play ? 1 : 0;
    acknowledged[slot] = 0;
    std::memcpy(ownerMac[slot], mac, 6);
}

void cPacketQueue::SetLocalSlot(int slot) {
    host::hostLog("LocalSlotNum set to %d\n", slot);
    // Every console claims its own slot in its packets: the slot must be kept, not only logged.
    if (slot >= 0 && slot <= 3)
        localSlot = slot;
}

// Linear search of the ring; frame 0 never matches because it marks a free entry.
sTransportFrame *cPacketQueue::Find(int frame) {
    for (sTransportFrame &entry : ring)
        if (entry.frame != 0 && entry.frame == frame)
            return &entry;
    return nullptr;
}

const sTransportFrame *cPacketQueue::Find(int frame) const {
    for (const sTransportFrame &entry : ring)
        if (entry.frame != 0 && entry.frame == frame)
            return &entry;
    return nullptr;
}

// Accepts payloads of 4 to 10 bytes for frames within the ring ahead of currentFrame; with
// currentFrame 5 that is frames 5 to 36. Returns 0 when the record is rejected or no free entry is
// left.
int cPacketQueue::StoreRecord(int frame, int slot, const uint8_t *payload, int length, uint8_t value) {
    if (length < 4 || length > 10 || slot < 0 || slot > 3 || frame < acknowledged[localSlot] ||
        frame < currentFrame)
        return 0;
    // Records far ahead would fill the ring with frames that are never run; nobody stores beyond the ring.
    if (frame >= currentFrame + kTransportRing)
        return 0;
    // A record for a frame already held overwrites that slot's earlier record.
    sTransportFrame *entry = Find(frame);
    if (!entry) {
        for (sTransportFrame &candidate : ring) {
            if (candidate.frame == 0) {
                entry = &candidate;
                break;
            }
        }
        if (!entry)
            return 0;
        entry->frame = frame;
        entry->flags = 0;
        for (int s = 0; s < 4; ++s)
            entry->players[s] = sTransportRecord{};
        // Slots not in play are marked present at once, so completeness checks wait only for
        // in-play slots.
        for (int s = 0; s < 4; ++s)
            entry->players[s].present = inPlay[s] ? 0 : 1;
    }
    entry->players[slot].present = 1;
    // Once every in-play slot has a record for nextFrame, the local acknowledgement moves up to
    // nextFrame.
    bool all = true;
    for (int s = 0; s < 4; ++s)
        all = all && (!inPlay[s] || entry->players[s].present);
    if (all && entry->frame == nextFrame)
        acknowledged[localSlot] = nextFrame;
    entry->players[slot].length = length;
    entry->players[slot].value = value;
    // Zero-filled first, so a shorter payload goes out with trailing zeros in the fixed 10-byte
    // field.
    std::memset(entry->players[slot].payload, 0, 10);
    std::memcpy(entry->players[slot].payload, payload, size_t(length));
    return 1;
}

void cPacketQueue::ReleaseOld() {
    // The lowest acknowledgement among in-play slots; with no slot in play it stays INT32_MAX and
    // every consumed entry is freed.
    int32_t smallest = INT32_MAX;
    for (int s = 0; s < 4; ++s)
        if (inPlay[s] && acknowledged[s] < smallest)
            smallest = acknowledged[s];
    for (sTransportFrame &entry : ring)
        if (entry.frame != 0 && (entry.flags & 1) && entry.frame < smallest)
            entry = sTransportFrame{};
}

// Packet layout: a 12-byte header (bytes used, local slot, local acknowledgement), then 19-byte
// records (length, frame, value, 10 payload bytes). Three records give 12 + 57 = 69 bytes used,
// and 32 records fill exactly 620.
int cPacketQueue::BuildPacket(uint8_t out[kTransportPacketSize]) const {
    std::memset(out, 0, kTransportPacketSize);
    int records = 0;
    uint8_t *p = out + kTransportHeaderSize;
    for (const sTransportFrame &entry : ring) {
        // Records follow ring order, not frame order, and include every own record not yet freed,
        // so a lost packet's inputs are resent.
        if (entry.frame == 0 || !entry.players[localSlot].present || records >= kTransportMaxRecords)
            continue;
        const sTransportRecord &r = entry.players[localSlot];
        put32(p, uint32_t(r.length));
        put32(p + 4, uint32_t(entry.frame));
        p[8] = r.value;
        std::memcpy(p + 9, r.payload, 10);
        p += kTransportRecordSize;
        ++records;
    }
    put32(out, uint32_t(kTransportHeaderSize + kTransportRecordSize * records));
    put32(out + 4, uint32_t(localSlot));
    put32(out + 8, uint32_t(acknowledged[localSlot]));
    return records;
}

// ReleaseOld runs first to free room. A record is stored only while sendFrame is at most 8 ahead
// of currentFrame; with currentFrame 10, frames up to 18 are stored. The packet is broadcast
// either way.
int cPacketQueue::Send(int slot, const uint8_t *payload, int length, uint8_t value) {
    ReleaseOld();
    int stored = 0;
    if (sendFrame <= currentFrame + kTransportLead) {
        stored = StoreRecord(sendFrame, slot, payload, length, value);
        acknowledged[localSlot] = nextFrame;
    }
    uint8_t packet[kTransportPacketSize];
    BuildPacket(packet);
    uint32_t result = 0;
    bool sent =
        io ? io->Broadcast(packet, sizeof packet, &result) : adhocBroadcast(packet, sizeof packet, &result);
    // A failed broadcast goes to the lobby as an error event, but the return value still reports
    // only whether the record was stored.
    if (!sent) {
        host::hostLog("Error %d on Send.\n", int(result));
        LobbyAPI::GetInstance()->LaunchErrorEvent(result);
    }
    // sendFrame advances only on a stored record, so a rejected frame is retried on the next call.
    if (stored)
        ++sendFrame;
    return stored;
}

int cPacketQueue::ParsePacket(int slot, const uint8_t *data, size_t length) {
    // Only full 620-byte packets are parsed. The used count must be the header plus a whole number
    // of records, and the acknowledgement may not go back and may run at most 40 frames past
    // currentFrame.
    if (length != size_t(kTransportPacketSize)) {
        host::hostLog("Ignoring mis-sized packet.\n");
        return 0;
    }
    if (slot < 0 || slot > 3)
        return 0;
    int32_t used = get32(data);
    int32_t ack = get32(data + 8);
    // The record count and the acknowledgement come from the wire: both must fit what a console can send.
    if (used < kTransportHeaderSize || used > kTransportPacketSize ||
        (used - kTransportHeaderSize) % kTransportRecordSize != 0)
        return 0;
    if (ack < acknowledged[slot] || ack > currentFrame + kTransportRing + kTransportLead)
        return 0;
    ReleaseOld();
    int count = (used - kTransportHeaderSize) / kTransportRecordSize;
    const uint8_t *p = data + kTransportHeaderSize;
    // Each record goes through StoreRecord, which drops records with a bad length or an
    // out-of-range frame one at a time.
    for (int i = 0; i < count; ++i, p += kTransportRecordSize)
        StoreRecord(get32(p + 4), slot, p + 9, get32(p), p[8]);
    // Set after the records, so a lower acknowledgement set by StoreRecord for localSlot does not
    // overwrite it.
    acknowledged[slot] = ack;
    return 1;
}

int cPacketQueue::ReceiveAll() {
    // Static so that the large buffer is not on the stack. At most 64 datagrams are taken per
    // call.
    static uint8_t buffer[0xfff3];
    bool any = false;
    uint32_t result = 0;
    if (io)
        io->OnReceivePass();
    // A flood is left for the next frame rather than holding this one.
    for (int taken = 0; taken < 64; ++taken) {
        size_t length = sizeof buffer;
        uint8_t sender[6] = {};
        bool got = io ? io->Receive(buffer, &length, sender, &result)
                      : adhocReceive(buffer, &length, sender, &result);
        if (!got)
            break;
        if ((10 + taken) % 100 == 0)
            host::hostLog("Ack! stuck in Recv Loop.\n");
        if (length != size_t(kTransportPacketSize))
            continue;
        any = true;
        // Byte 4 is the low byte of the header's slot field.
        int s = buffer[4];
        if (s > 3)
            continue;
        // The first sender seen for a slot claims it by MAC; later packets for that slot from
        // another MAC are dropped.
        if (zeroMac(ownerMac[s])) {
            std::memcpy(ownerMac[s], sender, 6);
            host::hostLog("Sender at MAC %hx:%hx:%hx:%hx:%hx:%hx claimed slot %d.\n", sender[0], sender[1],
                          sender[2], sender[3], sender[4], sender[5], s);
        } else if (std::memcmp(ownerMac[s], sender, 6) != 0) {
            // One stray sender must not starve everyone's input: its packet alone is skipped.
            host::hostLog("Ignoring Sender whose MAC does not match claimed slotId.\n");
            continue;
        }
        if (io)
            io->OnReceiveTime(s);
        ParsePacket(s, buffer, length);
    }
    // Returns 1 if any packet of the right size arrived. An error is raised only when none did and
    // the last result is neither 0 nor the nothing-waiting code.
    if (any)
        return 1;
    if (result != 0 && result != kAdhocNothingWaiting) {
        host::hostLog("####*****No data received due to error. Error code 0x%x\n", result);
        LobbyAPI::GetInstance()->LaunchErrorEvent(result);
    }
    return 0;
}

// False until the currentFrame entry exists and holds a record for every in-play slot.
bool cPacketQueue::IsFrameComplete() const {
    const sTransportFrame *entry = Find(currentFrame);
    if (!entry)
        return false;
    for (int s = 0; s < 4; ++s)
        if (inPlay[s] && !entry->players[s].present)
            return false;
    return true;
}

// Returns null for a slot not in play or a missing frame; length may be null.
const uint8_t *cPacketQueue::GetSlotInput(int slot, int *length) const {
    if (slot < 0 || slot > 3 || !inPlay[slot])
        return nullptr;
    const sTransportFrame *entry = Find(currentFrame);
    if (!entry)
        return nullptr;
    if (length)
        *length = entry->players[slot].length;
    return entry->players[slot].payload;
}

// Marks the frame consumed. It is freed at once only if every in-play slot has acknowledged past
// it; otherwise ReleaseOld frees it later.
int cPacketQueue::AdvanceFrame() {
    sTransportFrame *entry = Find(currentFrame);
    if (!entry)
        return 0;
    entry->flags |= 1;
    bool allAcknowledged = true;
    for (int s = 0; s < 4; ++s)
        if (inPlay[s] && acknowledged[s] <= currentFrame)
            allAcknowledged = false;
    if (allAcknowledged)
        *entry = sTransportFrame{};
    ++currentFrame;
    // Keeps nextFrame ahead of currentFrame, and the local acknowledgement moves with it.
    if (currentFrame >= nextFrame) {
        ++nextFrame;
        acknowledged[localSlot] = nextFrame;
    }
    return 1;
}
