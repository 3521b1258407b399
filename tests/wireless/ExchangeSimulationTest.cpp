// A host and three clients in one process over a simulated medium that loses and reorders datagrams by a
// seeded script: every console must apply the same input set to every frame, in both exchange schemes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "wireless/AdhocLayer.h"
#include "wireless/LockstepExchange.h"
#include "wireless/PacketQueue.h"

namespace {

// Console c's MAC is kMacs[c]: SimIo and SimTransportIo stamp each received datagram's sender from
// this table by its from index, and every config copies all four rows.
const uint8_t kMacs[4][6] = {{2, 0, 0, 0, 1, 1}, {2, 0, 0, 0, 1, 2}, {2, 0, 0, 0, 1, 3}, {2, 0, 0, 0, 1, 4}};

// One datagram waiting in an inbox: the index of the console that broadcast it and its own copy of
// the bytes.
struct Datagram {
    int from;
    std::vector<uint8_t> bytes;
};

// The medium: one inbox per console; a broadcast reaches every other console unless the script drops it,
// and may land before datagrams already waiting.
struct Medium {
    // down marks consoles cut off both ways: Broadcast sends nothing from them and puts nothing in
    // their inboxes.
    std::deque<Datagram> inbox[4];
    std::mt19937 random;
    unsigned lossPercent, reorderPercent;
    bool down[4] = {};
    Medium(unsigned seed, unsigned loss, unsigned reorder)
        : random(seed), lossPercent(loss), reorderPercent(reorder) {}

    // Each recipient gets its own loss draw and, if the datagram survives, its own reorder draw. A
    // reordered datagram goes k + 1 places before the end, with k drawn below min(size, 3). For
    // example, with five waiting and k = 1 it lands in front of the last two. This needs a
    // non-empty queue.
    void Broadcast(int from, const uint8_t *data, size_t length) {
        if (down[from])
            return;
        for (int to = 0; to < 4; ++to) {
            // The short-circuit draws a loss number only for live recipients other than the
            // sender. So which consoles are down changes the rest of the seeded sequence.
            if (to == from || down[to] || random() % 100 < lossPercent)
                continue;
            Datagram d{from, std::vector<uint8_t>(data, data + length)};
            std::deque<Datagram> &q = inbox[to];
            if (!q.empty() && random() % 100 < reorderPercent)
                q.insert(q.end() - 1 - long(random() % std::min<size_t>(q.size(), 3)), std::move(d));
            else
                q.push_back(std::move(d));
        }
    }
    // Hands out the oldest waiting datagram; false when the inbox is empty.
    bool Take(int to, Datagram *out) {
        if (inbox[to].empty())
            return false;
        *out = std::move(inbox[to].front());
        inbox[to].pop_front();
        return true;
    }
};

// Each console's pads are a function of the console and a counter, so the sets differ frame by frame.
sPadRecord padOf(int console, int sample) {
    // For console 1, sample 9: buttons 0x80 | 0x10 = 0x90, x = 42, y = 198. The buttons repeat
    // every 8 samples, x every 7 and y every 11, so neighbouring frames differ.
    return sPadRecord{uint32_t(0x40u << (sample % 8)) | uint32_t(console << 4),
                      uint8_t(console * 40 + sample % 7), uint8_t(200 - sample % 11)};
}

class SimIo : public LockstepIo {
public:
    SimIo(Medium &m, int c) : medium(m), console(c) {}
    // Datagrams that ParseLockstepMessage rejects are thrown away and the loop goes on. The sender
    // is always overwritten with the MAC of the console the medium says sent it.
    bool Receive(sLockstepMessage *message, bool) override {
        Datagram d;
        while (medium.Take(console, &d)) {
            if (ParseLockstepMessage(d.bytes.data(), d.bytes.size(), message)) {
                std::memcpy(message->sender, kMacs[d.from], 6);
                return true;
            }
        }
        return false; // a wait would time out: nothing else happens meanwhile in this simulation
    }
    void Broadcast(const uint8_t *data, size_t length) override { medium.Broadcast(console, data, length); }
    bool SampleLocal(sPadRecord *pad) override {
        *pad = padOf(console, samples++);
        return true;
    }
    // Records the four pads of each handed-over frame. A second hand-over of the same frame
    // replaces the first record.
    bool HandOver(int32_t frame, const sPadRecord pads[4]) override {
        applied[frame] = std::vector<sPadRecord>(pads, pads + 4);
        return true;
    }
    void RetryPause() override {}
    bool WlanOn() override { return true; }
    void Log(const char *) override {}

    Medium &medium;
    int console;
    int samples = 0;
    // Frame number to the four pads handed over for it; the tests compare these maps across
    // consoles.
    std::map<int32_t, std::vector<sPadRecord>> applied;
};

struct LockstepRun {
    unsigned seed, loss, reorder;
};

} // namespace

TEST(ExchangeSimulation, LockstepConsolesApplyIdenticalSets) {
    // Each run is seed, loss percent and reorder percent. The first run is lossless and in order.
    const LockstepRun runs[] = {{1, 0, 0}, {2, 10, 0}, {3, 0, 30}, {4, 15, 25}, {5, 30, 30}};
    for (const LockstepRun &run : runs) {
        Medium medium(run.seed, run.loss, run.reorder);
        std::vector<std::unique_ptr<SimIo>> ios;
        std::vector<std::unique_ptr<LockstepExchange>> consoles;
        // Each console's exchange writes a status word here. The tests read bit 0x80 as not
        // responding and 0x4 as dropped, and expect bits 0x1f clear after a clean run.
        uint32_t words[4] = {};
        for (int c = 0; c < 4; ++c) {
            ios.push_back(std::make_unique<SimIo>(medium, c));
            LockstepConfig config;
            config.networkSlot = c;
            config.inPlayMask = 0xf;
            std::memcpy(config.macs, kMacs, sizeof kMacs);
            consoles.push_back(std::make_unique<LockstepExchange>(*ios[c], config, &words[c]));
        }
        // Consoles take turns in an order the seed varies, as their threads would.
        std::mt19937 order(run.seed * 7);
        // The 20000-pass bound turns a stall into a failed EXPECT_GE below instead of a hang. The
        // loop ends as soon as console 0 reaches frame 300.
        for (int pass = 0; pass < 20000 && consoles[0]->Frame() < 300; ++pass) {
            // The turn order rotates from a seeded start. For example, start 2 gives 2, 3, 0, 1.
            int start = int(order() % 4);
            for (int k = 0; k < 4; ++k)
                consoles[size_t((start + k) % 4)]->Pass();
        }
        SCOPED_TRACE(testing::Message()
                     << "seed " << run.seed << " loss " << run.loss << " reorder " << run.reorder);
        EXPECT_GE(consoles[0]->Frame(), 300);
        for (int c = 0; c < 4; ++c) {
            EXPECT_FALSE(consoles[size_t(c)]->Solo()) << c;
            EXPECT_EQ(words[c] & 0x1f, 0u) << c;
        }
        // Checking stops ten frames short of console 0's 300. This leaves room for consoles a few
        // frames behind, which must still hold every checked frame.
        for (int32_t frame = 0; frame < 290; ++frame) {
            const auto &reference = ios[0]->applied;
            ASSERT_TRUE(reference.count(frame)) << frame;
            for (int c = 1; c < 4; ++c) {
                ASSERT_TRUE(ios[size_t(c)]->applied.count(frame)) << "console " << c << " frame " << frame;
                EXPECT_TRUE(ios[size_t(c)]->applied.at(frame) == reference.at(frame)) << c << " " << frame;
            }
        }
        // Frame n runs on the set completed for frame n - 1: the host's pad of frame 1 is its second sample.
        EXPECT_TRUE(ios[0]->applied.at(0)[1] == kNeutralPad);
    }
}

TEST(ExchangeSimulation, LockstepSilentClientIsReportedThenDropped) {
    // Seed 9 with no loss and no reordering, so the only disturbance is the silenced console.
    Medium medium(9, 0, 0);
    std::vector<std::unique_ptr<SimIo>> ios;
    std::vector<std::unique_ptr<LockstepExchange>> consoles;
    uint32_t words[4] = {};
    for (int c = 0; c < 4; ++c) {
        ios.push_back(std::make_unique<SimIo>(medium, c));
        LockstepConfig config;
        config.networkSlot = c;
        config.inPlayMask = 0xf;
        std::memcpy(config.macs, kMacs, sizeof kMacs);
        consoles.push_back(std::make_unique<LockstepExchange>(*ios[c], config, &words[c]));
    }
    // Warm-up in a fixed order, so play is under way before console 2 goes silent.
    for (int pass = 0; pass < 200; ++pass)
        for (auto &console : consoles)
            console->Pass();
    int32_t before = consoles[0]->Frame();
    medium.down[2] = true; // console 2 goes silent
    bool reported = false;
    for (int pass = 0; pass < 700; ++pass) {
        for (int c = 0; c < 4; ++c)
            if (c != 2)
                consoles[size_t(c)]->Pass();
        // The report is latched because bit 0x80 is expected to be clear again once the drop is
        // set.
        reported = reported || (words[0] & 0x80);
    }
    EXPECT_TRUE(reported);       // not responding after 61 passes
    EXPECT_TRUE(words[0] & 0x4); // dropped after 601
    EXPECT_FALSE(words[0] & 0x80);
    EXPECT_TRUE(words[1] & 0x4); // the other clients learn it from the chain
    for (int pass = 0; pass < 100; ++pass)
        for (int c = 0; c < 4; ++c)
            if (c != 2)
                consoles[size_t(c)]->Pass();
    EXPECT_GT(consoles[0]->Frame(), before + 20);
    // Two frames behind console 0's current frame after the extra passes. There, slot 2 must carry
    // kNoInputPad's buttons, and console 1 must have applied the same set.
    int32_t last = consoles[0]->Frame() - 2;
    EXPECT_EQ(ios[0]->applied.at(last)[2].buttons, kNoInputPad.buttons);
    EXPECT_TRUE(ios[1]->applied.at(last) == ios[0]->applied.at(last));
}

namespace {

// Adapts the medium to cPacketQueue's transport. Broadcast always reports success.
class SimTransportIo : public TransportIo {
public:
    SimTransportIo(Medium &m, int c) : medium(m), console(c) {}
    bool Broadcast(const uint8_t *data, size_t length, uint32_t *) override {
        medium.Broadcast(console, data, length);
        return true;
    }
    // An empty inbox yields false with kAdhocNothingWaiting. Otherwise the datagram is cut to the
    // caller's buffer, so a 10-byte datagram into an 8-byte buffer returns 8 bytes and length 8.
    bool Receive(uint8_t *data, size_t *length, uint8_t sender[6], uint32_t *result) override {
        Datagram d;
        if (!medium.Take(console, &d)) {
            *result = kAdhocNothingWaiting;
            return false;
        }
        size_t n = std::min(*length, d.bytes.size());
        std::memcpy(data, d.bytes.data(), n);
        *length = n;
        std::memcpy(sender, kMacs[d.from], 6);
        return true;
    }
    void OnReceiveTime(int) override {}
    Medium &medium;
    int console;
};

} // namespace

TEST(ExchangeSimulation, TransportConsolesRunIdenticalInputs) {
    // Up to 40% loss, more than any lockstep run.
    const LockstepRun runs[] = {{11, 0, 0}, {12, 20, 20}, {13, 40, 30}};
    for (const LockstepRun &run : runs) {
        Medium medium(run.seed, run.loss, run.reorder);
        std::vector<std::unique_ptr<SimTransportIo>> ios;
        std::vector<std::unique_ptr<cPacketQueue>> queues;
        // Per console: frame number to the four slots' inputs, concatenated in slot order.
        std::vector<std::map<int, std::vector<uint8_t>>> ran(4);
        for (int c = 0; c < 4; ++c) {
            ios.push_back(std::make_unique<SimTransportIo>(medium, c));
            auto q = std::make_unique<cPacketQueue>();
            // Every queue has the same four active slots and MACs; only the local slot differs.
            q->BasicInit(4);
            for (int s = 0; s < 4; ++s)
                q->ActivateSlot(s, true, kMacs[s]);
            q->SetLocalSlot(c);
            q->SetIo(ios.back().get());
            queues.push_back(std::move(q));
        }
        std::mt19937 order(run.seed);
        int sample[4] = {};
        // Each step picks a seeded console. It sends its current pad, drains its inbox, and
        // records and advances one frame if that frame is complete.
        for (int step = 0; step < 5000; ++step) {
            int c = int(order() % 4);
            cPacketQueue &q = *queues[size_t(c)];
            sPadRecord pad = padOf(c, sample[c]);
            // Ten bytes: the buttons in host byte order, then x and y, then four zero bytes.
            uint8_t payload[10] = {};
            std::memcpy(payload, &pad.buttons, 4);
            payload[4] = pad.x;
            payload[5] = pad.y;
            // The sample counter moves on only when Send accepts. A refused send offers the same
            // pad again on that console's next turn.
            if (q.Send(c, payload, 10, 1))
                ++sample[c];
            q.ReceiveAll();
            if (!q.IsFrameComplete())
                continue;
            std::vector<uint8_t> all;
            for (int s = 0; s < 4; ++s) {
                int length = 0;
                const uint8_t *input = q.GetSlotInput(s, &length);
                ASSERT_NE(input, nullptr);
                all.insert(all.end(), input, input + length);
            }
            // The frame is recorded under currentFrame before AdvanceFrame moves past it.
            ran[size_t(c)][q.currentFrame] = all;
            q.AdvanceFrame();
        }
        SCOPED_TRACE(testing::Message() << "seed " << run.seed);
        for (int c = 0; c < 4; ++c) {
            EXPECT_GT(ran[size_t(c)].size(), 100u) << c;
        }
        // Console 0's frames are the reference. Only frames another console also completed are
        // compared, so a lagging console is not failed for frames it never reached.
        for (const auto &[frame, inputs] : ran[0]) {
            for (int c = 1; c < 4; ++c) {
                if (ran[size_t(c)].count(frame)) {
                    EXPECT_EQ(ran[size_t(c)].at(frame), inputs) << c << " " << frame;
                }
            }
        }
    }
}
