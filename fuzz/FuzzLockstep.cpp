// The lock-step exchange ("-qz" games) as host or client, fed datagrams through the message parser:
// every pass takes what has arrived, as the exchange thread does. Input: this console's slot, the peers
// in play, then datagrams {sender, length, bytes}.
#include <cstring>

#include "FuzzSupport.h"
#include "wireless/LockstepExchange.h"
#include "wireless/LockstepMessages.h"

namespace {

const uint8_t kMacs[5][6] = {
    {2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 3}, {2, 0, 0, 0, 0, 4}, {2, 0, 0, 0, 0, 9}};

// Serves the exchange's traffic from the fuzz input: received datagrams, local pad samples and
// hand-overs that sometimes fail.
class InputIo : public LockstepIo {
public:
    explicit InputIo(fuzz::Input &in) : input(in) {}
    // Skips datagrams that fail to parse and returns the first that parses, stamped with the
    // sender's address. `taken` counts across the whole run, so at most 4095 datagrams are ever
    // read.
    bool Receive(sLockstepMessage *message, bool) override {
        while (!input.empty() && ++taken < 4096) {
            const uint8_t sender = input.byte();
            const FuzzBytes datagram = input.chunk();
            if (ParseLockstepMessage(datagram.data(), datagram.size(), message)) {
                FUZZ_CHECK(message->type == 0 || message->type == 1);
                std::memcpy(message->sender, kMacs[sender % 5], 6);
                return true;
            }
        }
        return false;
    }
    // Everything the exchange broadcasts must parse back as a valid message.
    void Broadcast(const uint8_t *data, size_t length) override {
        sLockstepMessage back;
        FUZZ_CHECK(ParseLockstepMessage(data, length, &back));
    }
    bool SampleLocal(sPadRecord *pad) override {
        *pad = sPadRecord{0x10u << (taken % 8), uint8_t(taken), 128};
        return true;
    }
    // Every third hand-over (the 3rd, 6th and so on) reports failure; the others succeed.
    bool HandOver(int32_t, const sPadRecord *) override { return (++handOvers % 3) != 0; }
    void RetryPause() override {}
    bool WlanOn() override { return true; }
    void Log(const char *) override {}

private:
    fuzz::Input &input;
    int taken = 0;
    int handOvers = 0;
};

} // namespace

// Seeds for slots 0 and 1 with peer byte 3. Four frames each carry a frame message from sender 0
// and an input message for slot 1 from sender 1.
std::vector<FuzzBytes> qvlFuzzSeeds() {
    std::vector<FuzzBytes> seeds;
    for (uint8_t slot : {0, 1}) {
        FuzzBytes seed{slot, 0x3};
        for (int32_t frame = 0; frame < 4; ++frame) {
            sFrameMessage f;
            f.frame = frame;
            f.sendCounter = uint8_t(frame + 1);
            f.chain[0] = 1;
            f.chain[1] = 0;
            uint8_t frameBytes[kFrameMessageSize];
            EncodeFrameMessage(f, frameBytes);
            seed.push_back(0);
            fuzz::appendChunk(seed, FuzzBytes(frameBytes, frameBytes + sizeof frameBytes));
            sInputMessage m;
            m.slot = 1;
            m.frame = frame;
            m.echo = uint8_t(frame + 1);
            m.pad = sPadRecord{0x20, 100, 200};
            uint8_t inputBytes[kInputMessageSize];
            EncodeInputMessage(m, inputBytes);
            seed.push_back(1);
            fuzz::appendChunk(seed, FuzzBytes(inputBytes, inputBytes + sizeof inputBytes));
        }
        seeds.push_back(seed);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Input input(data, size);
    LockstepConfig config;
    config.networkSlot = input.byte() % 4;
    // The low four bits of the byte, plus this console's slot and slot 0 always. For example, slot
    // 2 with byte 0x08 gives 0x08 | 0x04 | 0x01 = 0x0D.
    config.inPlayMask = (input.byte() & 0xF) | (1u << config.networkSlot) | 1u;
    std::memcpy(config.macs, kMacs, sizeof config.macs);
    InputIo io(input);
    uint32_t word = 0;
    LockstepExchange exchange(io, config, &word);
    // Up to 64 passes while input lasts, then one pass more in which Receive finds nothing.
    for (int pass = 0; pass < 64 && !input.empty(); ++pass)
        exchange.Pass();
    exchange.Pass();
    return 0;
}
