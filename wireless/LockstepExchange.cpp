/*
 * Runs one console's share of the lock-step input exchange, one call of Pass at a time: as host
 * (slot 0), as a client (slots 1 to 3), or alone once solo. The host samples its pad, gathers each
 * in-play client's input for the current frame, and broadcasts a frame message. That message
 * carries the chain of slots still owing and the last complete pads. Clients follow the frame
 * message, answer when the chain reaches them, and hand over the pads it carries. Silence counters
 * on both sides set report bits in the shared network message and finally drop a player or switch
 * this console to solo.
 */
#include "LockstepExchange.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace {

bool macKnown(const uint8_t mac[6]) {
    for (int i = 0; i < 6; ++i)
        if (mac[i])
            return true;
    return false;
}

} // namespace

// For example, mask 0b1011 puts slots 0, 1 and 3 in play; slot 0 is set in play whatever the mask
// says.
LockstepExchange::LockstepExchange(LockstepIo &ioPort, const LockstepConfig &cfg, uint32_t *networkMessage)
    : io(ioPort), config(cfg), message(networkMessage), slot(cfg.networkSlot) {
    for (int i = 0; i < 4; ++i) {
        inPlay[i] = (config.inPlayMask >> i) & 1;
        collected[i] = kNeutralPad;
        lastComplete[i] = kNeutralPad;
        pads[i] = kNeutralPad;
    }
    inPlay[0] = true;
    local = kNeutralPad;
}

// Text longer than 159 characters is cut before it reaches the log.
void LockstepExchange::Logf(const char *format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    io.Log(text);
}

// A message counts only when it comes from the console that owns the slot it speaks for.
bool LockstepExchange::FromPeer(const sLockstepMessage &m, int peer) const {
    if (peer < 0 || peer > 3)
        return false;
    const uint8_t *mac = config.macs[peer];
    // A peer whose address is all zero accepts a message from any sender.
    return !macKnown(mac) || std::memcmp(mac, m.sender, 6) == 0;
}

// A slot above 3 makes the pass do nothing.
void LockstepExchange::Pass() {
    if (solo)
        SoloPass();
    else if (slot == 0)
        HostPass();
    else if (slot <= 3)
        ClientPass();
}

void LockstepExchange::HandOverRetrying(int32_t target, const sPadRecord set[4]) {
    // Blocks until the framework has released the previous set.
    while (!io.HandOver(target, set))
        io.RetryPause();
}

// From here on every pass hands over only this console's pad. The other slots carry kNoInputPad,
// and the frames count up from the given start.
void LockstepExchange::StartSolo(int32_t from) {
    solo = true;
    soloFrame = from;
    for (sPadRecord &p : soloPads)
        p = kNoInputPad;
}

void LockstepExchange::SoloPass() {
    sPadRecord sample;
    if (io.SampleLocal(&sample))
        local = sample;
    soloPads[slot & 3] = local;
    HandOverRetrying(soloFrame, soloPads);
    ++soloFrame;
}

bool LockstepExchange::HostAllDelivered() const {
    for (int s = 0; s < 4; ++s)
        if (inPlay[s] && !delivered[s])
            return false;
    return true;
}

// Setting complete makes the next HostPass broadcast the new set and hand over the previous one.
void LockstepExchange::HostComplete() {
    ++frame;
    sendCounter = 0;
    for (bool &d : delivered)
        d = false;
    collected[0] = local;
    complete = true;
}

bool LockstepExchange::HostTake(const sLockstepMessage &m) {
    int s = m.input.slot;
    // Only the clients in play answer; the host's own slot and foreign numbers never index the tables.
    if (s < 1 || s > 3 || !inPlay[s] || !FromPeer(m, s))
        return false;
    // Any answer proves the client alive, even one for a different frame.
    silence[s] = 0;
    if (m.input.frame != frame)
        return false;
    collected[s] = m.input.pad;
    delivered[s] = true;
    *message &= ~(0x40u << (s - 1));
    return HostAllDelivered();
}

void LockstepExchange::HostPass() {
    sPadRecord sample;
    if (io.SampleLocal(&sample))
        local = sample;
    // Each pass counts silence only for the first in-play client still owing. It is reported from
    // pass 61 and dropped at 601. The drop bit 0x2 << (s-1) (0x8 for slot 3) is set only if
    // another client remains.
    for (int s = 1; s < 4; ++s) {
        if (!inPlay[s] || delivered[s])
            continue;
        if (++silence[s] >= kDropPasses) {
            Logf("Killing %d at frame %d\n", s, int(frame));
            inPlay[s] = false;
            collected[s] = kNoInputPad;
            bool othersLeft = false;
            for (int o = 1; o < 4; ++o)
                othersLeft = othersLeft || inPlay[o];
            if (othersLeft) {
                *message |= 0x2u << (s - 1);
                *message &= ~(0x40u << (s - 1));
            }
        } else if (silence[s] >= kReportPasses) {
            *message |= 0x40u << (s - 1);
        }
        break;
    }
    // The host's own input always counts as delivered.
    delivered[0] = true;

    // Step 4: the messages already waiting.
    bool skipFrameMessage = false;
    // Only the first waiting message for the current frame is acted on. If it does not complete
    // the frame, this pass skips the broadcast.
    for (int i = 0; i < kMaxMessagesPerWait; ++i) {
        sLockstepMessage m;
        if (!io.Receive(&m, false))
            break;
        if (m.type != 1 || m.input.frame != frame)
            continue;
        if (HostTake(m)) {
            HostComplete();
            return;
        }
        skipFrameMessage = true;
        break;
    }
    // A dropped player may have been the last one owing: the others' inputs complete the frame.
    bool anyClient = false;
    // With no client left, HostAllDelivered would be trivially true; the guard sends that case on
    // to the chain check below, which switches to solo.
    for (int s = 1; s < 4; ++s)
        anyClient = anyClient || inPlay[s];
    if (anyClient && HostAllDelivered()) {
        HostComplete();
        return;
    }

    if (!skipFrameMessage) {
        // Step 5: the frame message with the chain of the slots still owing.
        sFrameMessage fm;
        // Each in-play slot points to the next in-play slot cyclically, and slots out of play get
        // -2. With slots 0, 1 and 3 in play the chain is {1, 3, -2, 0}.
        for (int s = 0; s < 4; ++s) {
            if (!inPlay[s]) {
                fm.chain[s] = -2;
                continue;
            }
            int next = s;
            for (int k = 1; k <= 4; ++k) {
                int candidate = (s + k) & 3;
                if (inPlay[candidate]) {
                    next = candidate;
                    break;
                }
            }
            fm.chain[s] = int8_t(next);
        }
        // A host whose chain leads back to itself has no client left.
        if (fm.chain[0] == 0) {
            Logf("It's frame %d and they're all dead!\n", int(frame));
            *message = 0x10;
            StartSolo(frame);
            return;
        }
        // Clients that have already delivered are unlinked and marked -1. From {1, 3, -2, 0} with
        // slot 1 delivered, the chain becomes {3, -1, -2, 0}.
        int previous = 0;
        int current = fm.chain[0];
        for (int guard = 0; current > 0 && current < 4 && guard < 4; ++guard) {
            int next = fm.chain[current];
            if (delivered[current]) {
                fm.chain[previous] = int8_t(next);
                fm.chain[current] = -1;
            } else {
                previous = current;
            }
            current = next;
        }
        for (int s = 0; s < 4; ++s)
            fm.pads[s] = complete ? collected[s] : lastComplete[s];
        fm.frame = frame;
        // The counter restarts after each completion, and clients echo it back.
        fm.sendCounter = ++sendCounter;
        uint8_t bytes[kFrameMessageSize];
        EncodeFrameMessage(fm, bytes);
        io.Broadcast(bytes, sizeof bytes);
        // Hand-over N holds the inputs collected for frame N-1. After frame 0 completes, the pass
        // broadcasting frame 1 hands over the older set as 0 and keeps the new one for the next
        // hand-over. Clients hand over the frame-0 inputs under number 1, which matches the host.
        if (complete) {
            HandOverRetrying(frame - 1, lastComplete);
            std::copy(collected, collected + 4, lastComplete);
            complete = false;
        }
    }

    // Step 6: wait for answers.
    for (int i = 0; i < kMaxMessagesPerWait; ++i) {
        sLockstepMessage m;
        if (!io.Receive(&m, true)) {
            // With WLAN off, every silence counter is set to the drop level, so the following
            // passes drop the clients still owing.
            if (!io.WlanOn())
                for (int &s : silence)
                    s = kDropPasses;
            return;
        }
        // HostTake rejects inputs for other frames itself.
        if (m.type != 1)
            continue;
        if (HostTake(m)) {
            HostComplete();
            return;
        }
    }
}

void LockstepExchange::ClientSend(int8_t successor, uint8_t echoValue) {
    sInputMessage im;
    im.slot = int8_t(slot);
    im.successor = successor;
    im.echo = echoValue;
    im.frame = current;
    im.pad = local;
    uint8_t bytes[kInputMessageSize];
    EncodeInputMessage(im, bytes);
    io.Broadcast(bytes, sizeof bytes);
}

// Each frame's pads go to the framework once. The value of handed also limits which frame messages
// ClientPass accepts.
void LockstepExchange::ClientHandOver() {
    if (current != handed) {
        HandOverRetrying(current, pads);
        handed = current;
    }
}

void LockstepExchange::ClientPass() {
    sPadRecord sample;
    if (io.SampleLocal(&sample))
        local = sample;
    // After 601 silent passes, solo starts after the current frame and the message is replaced by
    // 0x1.
    if (quiet >= kDropPasses) {
        Logf("Oh, dear, I haven't heard anything in a while.\n");
        Logf("Oh dear, I'm %d and I'm dead at frame %d.\n", slot, int(current));
        *message = 0x1;
        StartSolo(current + 1);
        return;
    }
    if (++quiet >= kReportPasses)
        *message |= 0x20;

    sLockstepMessage m;
    // A message stashed by the previous pass is used before waiting for a new one.
    if (haveStash) {
        m = stash;
        haveStash = false;
    } else if (!io.Receive(&m, true)) {
        if (!io.WlanOn())
            quiet = kDropPasses;
        return;
    }

    if (m.type == 0) {
        if (!FromPeer(m, 0))
            return;
        const sFrameMessage &fm = m.frame;
        int8_t head = fm.chain[0];
        // After more than 60 identical frame and head pairs, the head client is reported: bits
        // 0x1E0 are cleared and 0x40 << (head-1) is set, so head 2 gives 0x80.
        repeats = (fm.frame == lastSeen && head == lastHead) ? repeats + 1 : 0;
        *message &= ~0x20u;
        lastSeen = fm.frame;
        lastHead = head;
        if (repeats > kRepeatLimit && head >= 1 && head <= 3)
            *message = (*message & ~0x1E0u) | (0x40u << (head - 1));
        quiet = 0;
        // -1 means the host already has this console's input for the frame.
        if (fm.chain[slot] == -1)
            return;
        if (repeats == 0)
            *message &= ~0x1E0u;
        if (fm.chain[slot] == -2 || !inPlay[slot]) {
            Logf("Oh dear, I'm %d and I'm dead at frame %d.\n", slot, int(current));
            *message = 0x1;
            StartSolo(current + 1);
            return;
        }
        // Waiting messages are drained: the newest host frame message wins, and an input naming
        // this console as successor is stashed for the next pass.
        sLockstepMessage latest = m;
        for (int i = 0; i < kMaxMessagesPerWait; ++i) {
            sLockstepMessage next;
            if (!io.Receive(&next, false))
                break;
            if (next.type == 0 && FromPeer(next, 0) && next.frame.frame >= latest.frame.frame) {
                latest = next;
            } else if (next.type == 1 && next.input.successor == slot && FromPeer(next, next.input.slot)) {
                stash = next;
                haveStash = true;
                break;
            }
        }
        const sFrameMessage &use = latest.frame;
        // The host never runs more than one frame ahead of a client still in play.
        if (use.frame < handed || use.frame > handed + 1)
            return;
        // A new frame takes its counter; a repeat of the same frame keeps the larger value.
        echo = use.frame > handed ? use.sendCounter : std::max(echo, use.sendCounter);
        // Slots that the host has just marked -2 get their drop bit, 0x2 << (s-1).
        for (int s = 1; s < 4; ++s)
            if (inPlay[s] && chain[s] != -2 && use.chain[s] == -2)
                *message |= 0x2u << (s - 1);
        std::copy(use.chain, use.chain + 4, chain);
        current = use.frame;
        std::copy(use.pads, use.pads + 4, pads);
        // At the head of the chain this console answers at once, naming its own successor.
        if (use.chain[0] == slot) {
            ClientSend(use.chain[slot], use.sendCounter);
            ClientHandOver();
        }
        return;
    }

    // An input message from the predecessor naming this console as the next to answer.
    if (m.type != 1 || m.input.successor != slot || !FromPeer(m, m.input.slot))
        return;
    // The newest predecessor input wins. A frame message interrupts the drain and is stashed, so
    // the next pass handles it first.
    sLockstepMessage predecessor = m;
    for (int i = 0; i < kMaxMessagesPerWait; ++i) {
        sLockstepMessage next;
        if (!io.Receive(&next, false))
            break;
        if (next.type == 1 && next.input.successor == slot && FromPeer(next, next.input.slot)) {
            predecessor = next;
        } else if (next.type == 0) {
            stash = next;
            haveStash = true;
            return;
        }
    }
    // Answers only for the current frame while this console is still linked in the chain.
    if (predecessor.input.frame == current && chain[slot] >= 0) {
        ClientSend(chain[slot], echo);
        ClientHandOver();
    }
}
