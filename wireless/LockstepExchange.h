// The lock-step input exchange: the host collects every console's input for an exchange frame, the
// clients answer in the chain order the host's frame message names, and every console hands the complete
// set to its framework. The loops are written as one pass at a time over an interface, so that the real
// thread ("qzWOCEP") and a deterministic simulation run the same code.
#pragma once

#include <cstdint>
#include <cstdio>

#include "LockstepMessages.h"

class LockstepIo {
public:
    virtual ~LockstepIo() = default;
    // One message: waits up to 20,000 microseconds when `wait`, else returns at once. Datagrams that
    // are not messages are skipped (the wait re-armed). False when none came.
    virtual bool Receive(sLockstepMessage *message, bool wait) = 0;
    virtual void Broadcast(const uint8_t *data, size_t length) = 0;
    // The local controller, sampled without waiting (GetInputToSend); false when there was no sample.
    virtual bool SampleLocal(sPadRecord *pad) = 0;
    // Hands a complete set to the framework (sLastFrameNum); false while the previous one is still held.
    virtual bool HandOver(int32_t frame, const sPadRecord pads[4]) = 0;
    virtual void RetryPause() = 0; // 1,000 microseconds between hand-over tries
    virtual bool WlanOn() = 0;
    virtual void Log(const char *text) = 0;
};

struct LockstepConfig {
    int networkSlot = 0;     // this console's peer index
    uint32_t inPlayMask = 1; // peer indices in use
    uint8_t macs[4][6] = {}; // the address of each peer index (all zero: not known)
};

class LockstepExchange {
public:
    static constexpr int kReportPasses = 61;
    static constexpr int kDropPasses = 601;
    static constexpr int kRepeatLimit = 60;
    static constexpr int kMaxMessagesPerWait = 64;

    LockstepExchange(LockstepIo &io, const LockstepConfig &config, uint32_t *networkMessage);
    void Pass();
    bool Solo() const { return solo; }
    int32_t Frame() const { return solo ? soloFrame : slot == 0 ? frame : current; }

private:
    void HostPass();
    void ClientPass();
    void SoloPass();
    void StartSolo(int32_t from);
    bool FromPeer(const sLockstepMessage &m, int slot) const;
    bool HostTake(const sLockstepMessage &m); // true when the frame became complete
    void HostComplete();
    bool HostAllDelivered() const;
    void ClientSend(int8_t successor, uint8_t echo);
    void ClientHandOver();
    void HandOverRetrying(int32_t target, const sPadRecord set[4]);
    void Logf(const char *format, ...) __attribute__((format(printf, 2, 3)));

    LockstepIo &io;
    LockstepConfig config;
    uint32_t *message;
    int slot;
    sPadRecord local;
    bool solo = false;
    int32_t soloFrame = 0;
    sPadRecord soloPads[4];

    // Host.
    bool inPlay[4] = {};
    bool delivered[4] = {};
    sPadRecord collected[4];
    sPadRecord lastComplete[4];
    int silence[4] = {};
    int32_t frame = 0;
    uint8_t sendCounter = 0;
    bool complete = false;

    // Client.
    int8_t chain[4] = {-2, -2, -2, -2};
    sPadRecord pads[4];
    int32_t handed = -1;  // D
    int32_t current = -2; // F
    uint8_t echo = 0;     // E
    int8_t lastHead = 0;  // H
    int32_t lastSeen = 0; // L
    int repeats = 0;      // R
    int quiet = 0;        // S
    bool haveStash = false;
    sLockstepMessage stash;
};
