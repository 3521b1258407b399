// The frame-numbered, redundant input transport of wireless games played without "-qz": a ring of the
// next frames' inputs of all players; each console stores its own input up to 8 frames ahead, broadcasts
// every own input the others have not acknowledged, and runs a frame once every player's input is there.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kTransportPacketSize = 620;
constexpr int kTransportHeaderSize = 12;
constexpr int kTransportRecordSize = 19;
constexpr int kTransportMaxRecords = 32;
constexpr int kTransportRing = 32;
constexpr int kTransportLead = 8;

struct sTransportRecord {
    uint8_t present = 0;
    int32_t length = 0;
    uint8_t value = 0;
    uint8_t payload[10] = {};
};

struct sTransportFrame {
    int32_t flags = 0; // bit 0: consumed
    int32_t frame = 0; // 0: entry free
    sTransportRecord players[4];
};

// Where packets go and come from; the real one is the ad-hoc layer.
class TransportIo {
public:
    virtual ~TransportIo() = default;
    virtual bool Broadcast(const uint8_t *data, size_t length, uint32_t *result) = 0;
    // One datagram without waiting; false with *result = the mapped code (0x10000004: nothing waiting).
    virtual bool Receive(uint8_t *data, size_t *length, uint8_t sender[6], uint32_t *result) = 0;
    virtual void OnReceivePass() {}           // the session manager's last receive time
    virtual void OnReceiveTime(int slot) = 0; // the session manager's receive time of a slot
};

class cPacketQueue {
public:
    cPacketQueue();
    void BasicInit(int slotCount);
    void ActivateSlot(int slot, bool inPlay, const uint8_t mac[6]);
    void SetLocalSlot(int slot);
    int Send(int slot, const uint8_t *payload, int length, uint8_t value);
    int ReceiveAll();
    int ParsePacket(int slot, const uint8_t *data, size_t length);
    bool IsFrameComplete() const;
    const uint8_t *GetSlotInput(int slot, int *length) const;
    int AdvanceFrame();
    void Flush() {}
    int StoreRecord(int frame, int slot, const uint8_t *payload, int length, uint8_t value);
    int BuildPacket(uint8_t out[kTransportPacketSize]) const;

    void SetIo(TransportIo *transportIo) { io = transportIo; }

    int32_t sendFrame = 1;
    int32_t currentFrame = 1;
    int32_t slotCount = 4;
    uint8_t initialised = 0;
    int32_t localSlot = 0;
    int32_t nextFrame = 1;
    int32_t acknowledged[4] = {};
    uint8_t inPlay[4] = {};
    uint8_t ownerMac[4][6] = {};
    sTransportFrame ring[kTransportRing];

private:
    void ReleaseOld();
    sTransportFrame *Find(int frame);
    const sTransportFrame *Find(int frame) const;
    TransportIo *io = nullptr;
};

extern cPacketQueue *gPacketQueue;
