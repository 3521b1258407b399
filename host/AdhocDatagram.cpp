/*
 * Builds and checks the medium's datagrams: a fixed 22-byte header followed by the payload, framed
 * into a fresh vector and parsed in place without copying the payload.
 */
#include "AdhocDatagram.h"

#include <cstring>

namespace host {
namespace {

constexpr uint8_t kMagic[4] = {'Q', 'V', 'L', 'A'};
constexpr uint8_t kVersion = 1;

} // namespace

std::vector<uint8_t> adhocFrameDatagram(uint8_t kind, const uint8_t source[6], const char group[8],
                                        const void *payload, size_t length) {
    std::vector<uint8_t> out(kAdhocHeaderSize + length);
    std::memcpy(out.data(), kMagic, 4);
    out[4] = kVersion;
    out[5] = kind;
    std::memcpy(&out[6], source, 6);
    std::memcpy(&out[12], group, 8);
    // The length goes little-endian into bytes 20 and 21, so a 300-byte payload writes 0x2c and
    // then 0x01.
    out[20] = uint8_t(length);
    out[21] = uint8_t(length >> 8);
    if (length)
        std::memcpy(&out[kAdhocHeaderSize], payload, length);
    return out;
}

bool adhocParseDatagram(const uint8_t *bytes, size_t size, AdhocDatagram *out) {
    if (!bytes || size < kAdhocHeaderSize || std::memcmp(bytes, kMagic, 4) != 0 || bytes[4] != kVersion)
        return false;
    const size_t length = size_t(bytes[20]) | size_t(bytes[21]) << 8;
    if (length > kAdhocMaxPayload || kAdhocHeaderSize + length != size)
        return false;
    out->kind = bytes[5];
    std::memcpy(out->source, &bytes[6], 6);
    std::memcpy(out->group, &bytes[12], 8);
    // This points into the caller's bytes, so they must outlive any use of the parsed datagram.
    out->payload = bytes + kAdhocHeaderSize;
    out->length = length;
    return true;
}

} // namespace host
