// The datagrams of the host's ad-hoc medium (UDP on either transport): magic "QVLA", version, kind,
// source MAC, group name, little-endian payload length, payload. Announcements carry the nickname (128
// bytes) and the in-group flag; data datagrams carry what the console sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

constexpr uint8_t kAdhocKindAnnounce = 1;
constexpr uint8_t kAdhocKindData = 2;
constexpr size_t kAdhocHeaderSize = 22;
constexpr size_t kAdhocMaxPayload = 2048;
constexpr size_t kAdhocAnnounceSize = 129;

struct AdhocDatagram {
    uint8_t kind = 0;
    uint8_t source[6] = {};
    char group[8] = {};
    const uint8_t *payload = nullptr; // inside the parsed bytes
    size_t length = 0;
};

// The datagram bytes.
std::vector<uint8_t> adhocFrameDatagram(uint8_t kind, const uint8_t source[6], const char group[8],
                                        const void *payload, size_t length);
// False unless the bytes are one whole datagram of this medium: magic, version, a length field equal to
// what follows the header and at most kAdhocMaxPayload. The kind is not checked here.
bool adhocParseDatagram(const uint8_t *bytes, size_t size, AdhocDatagram *out);

} // namespace host
