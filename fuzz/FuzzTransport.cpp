// The frame-numbered input transport of wireless games played without "-qz": packets from the peers are
// taken between this console's own sends, and the frames they complete are read and released. Input:
// this console's slot, the peers in play, then datagrams {sender, length (two bytes), bytes}.
#include <cstring>

#include "FuzzSupport.h"
#include "wireless/AdhocLayer.h"
#include "wireless/PacketQueue.h"

namespace {

const uint8_t kMacs[5][6] = {
    {2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 3}, {2, 0, 0, 0, 0, 4}, {2, 0, 0, 0, 0, 9}};

// Up to three datagrams arrive before each of this console's frames.
class InputIo : public TransportIo {
public:
    explicit InputIo(fuzz::Input &in) : input(in) {}
    bool Broadcast(const uint8_t *, size_t length, uint32_t *) override {
        FUZZ_CHECK(length <= size_t(kTransportPacketSize));
        return true;
    }
    bool Receive(uint8_t *data, size_t *length, uint8_t sender[6], uint32_t *result) override {
        if (input.empty() || ++perPass > 3) {
            *result = kAdhocNothingWaiting;
            return false;
        }
        std::memcpy(sender, kMacs[input.byte() % 5], 6);
        size_t n = input.byte();
        n = std::min<size_t>(n << 8 | input.byte(), input.left());
        FuzzBytes bytes;
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(input.byte());
        n = std::min(n, *length);
        if (n)
            std::memcpy(data, bytes.data(), n);
        *length = n;
        return true;
    }
    void OnReceiveTime(int slot) override { FUZZ_CHECK(slot >= 0 && slot < 4); }
    int perPass = 0;

private:
    fuzz::Input &input;
};

} // namespace

std::vector<FuzzBytes> qvlFuzzSeeds() {
    // Packets built by a peer's own queue.
    fuzz::setUp();
    std::vector<FuzzBytes> seeds;
    for (int peers : {2, 4}) {
        cPacketQueue peer;
        peer.BasicInit(peers);
        for (int s = 0; s < peers; ++s)
            peer.ActivateSlot(s, true, kMacs[s]);
        peer.SetLocalSlot(1);
        FuzzBytes seed{0, uint8_t((1 << peers) - 1)};
        for (int frame = 0; frame < 4; ++frame) {
            uint8_t payload[10] = {uint8_t(0x10 + frame), 0, 0, 0, 128, 128};
            peer.StoreRecord(frame + 1, 1, payload, 10, 1);
            uint8_t packet[kTransportPacketSize];
            peer.BuildPacket(packet);
            seed.insert(seed.end(),
                        {1, uint8_t(kTransportPacketSize >> 8), uint8_t(kTransportPacketSize & 0xFF)});
            seed.insert(seed.end(), packet, packet + kTransportPacketSize);
        }
        seeds.push_back(seed);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::setUp(); // quiet log
    fuzz::Input input(data, size);
    const int local = input.byte() % 4;
    const uint8_t mask = input.byte() | uint8_t(1u << local);
    cPacketQueue queue;
    queue.BasicInit(4);
    for (int s = 0; s < 4; ++s)
        queue.ActivateSlot(s, (mask >> s) & 1, kMacs[s]);
    queue.SetLocalSlot(local);
    InputIo io(input);
    queue.SetIo(&io);
    for (int frame = 0; frame < 200 && !input.empty(); ++frame) {
        uint8_t payload[10] = {uint8_t(frame), 0, 0, 0, 128, 128};
        queue.Send(local, payload, 10, 1);
        io.perPass = 0;
        queue.ReceiveAll();
        if (queue.IsFrameComplete()) {
            for (int s = 0; s < 4; ++s) {
                int length = -1;
                queue.GetSlotInput(s, &length);
                FUZZ_CHECK(length >= -1 && length <= 10);
            }
            queue.AdvanceFrame();
        }
    }
    return 0;
}
