// Datagrams of the host's ad-hoc medium: a datagram is taken only whole, and what is taken frames back to
// the same bytes.
#include <cstring>

#include "FuzzSupport.h"
#include "host/AdhocDatagram.h"

std::vector<FuzzBytes> qvlFuzzSeeds() {
    const uint8_t mac[6] = {2, 0, 0, 0, 0x10, 1};
    const char group[8] = {'Q', 'V', 'L', 'G', 'A', '2', 0, 0};
    uint8_t announce[host::kAdhocAnnounceSize] = {'p', 'l', 'a', 'y', 'e', 'r'};
    announce[128] = 1;
    const uint8_t data[14] = {1, 1, 0, 3};
    return {host::adhocFrameDatagram(host::kAdhocKindAnnounce, mac, group, announce, sizeof announce),
            host::adhocFrameDatagram(host::kAdhocKindData, mac, group, data, sizeof data),
            host::adhocFrameDatagram(host::kAdhocKindData, mac, group, nullptr, 0)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    host::AdhocDatagram d;
    if (!host::adhocParseDatagram(data, size, &d))
        return 0;
    FUZZ_CHECK(d.length <= host::kAdhocMaxPayload && d.payload + d.length == data + size);
    const auto again = host::adhocFrameDatagram(d.kind, d.source, d.group, d.payload, d.length);
    FUZZ_CHECK(again.size() == size && std::memcmp(again.data(), data, size) == 0);
    return 0;
}
