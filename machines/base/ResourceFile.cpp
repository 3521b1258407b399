/*
 * Two readers over srOpen, srSize, srRead and srClose, each closing every handle it opened: one
 * fills a caller's buffer, the other a new vector.
 */
#include "machines/base/ResourceFile.h"

#include <algorithm>

#include "framework/files/ResourceArchive.h"
#include "host/Log.h"

bool ReadResourceFile(const char *name, void *buffer, int32_t length, size_t capacity) {
    const int handle = srOpen(name);
    if (handle < 0)
        return false;
    const int32_t size = srSize(handle);
    const int64_t wanted = length > 0 ? length : size;
    const int64_t fits = std::min<int64_t>(wanted, int64_t(capacity));
    // A 5,000-byte entry into a 4,096-byte buffer reads 4,096 bytes, which differ from wanted, so
    // the call returns false.
    if (fits < wanted)
        host::hostLog("ReadResourceFile: %s: %lld bytes do not fit the %zu-byte buffer\n", name,
                      static_cast<long long>(wanted), capacity);
    const int got = fits > 0 && buffer ? srRead(handle, buffer, int(fits)) : 0;
    srClose(handle);
    return got == wanted;
}

std::vector<uint8_t> ReadResourceEntry(const char *name, size_t maxBytes) {
    std::vector<uint8_t> bytes;
    const int handle = srOpen(name);
    if (handle < 0)
        return bytes;
    const int32_t size = srSize(handle);
    // A size of 0 or less falls through to the empty vector without a log line.
    if (size > 0 && size_t(size) <= maxBytes) {
        bytes.resize(size_t(size));
        if (srRead(handle, bytes.data(), size) != size)
            bytes.clear();
    } else if (size > 0) {
        host::hostLog("ReadResourceEntry: %s: %d bytes are more than the %zu allowed\n", name, int(size),
                      maxBytes);
    }
    srClose(handle);
    return bytes;
}
