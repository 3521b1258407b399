/*
 * Holds a fixed-size data area behind an 8-byte header of size word and checksum, in one
 * 16-byte-aligned buffer padded to a multiple of 256 bytes. Callers fill GetData and then refresh
 * the header with UpdateHeader, or with WriteTo, which calls it. ReadFrom copies in a received
 * buffer and accepts it only when the size word matches this block's data size and IsValid agrees
 * with a recomputed checksum.
 */
#include "CrossLaunchBlock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PersistentData.h"

cCrossLaunchBlock::cCrossLaunchBlock(int32_t size) { Allocate(size); }

cCrossLaunchBlock::~cCrossLaunchBlock() { std::free(buffer); }

void cCrossLaunchBlock::Allocate(int32_t size) {
    std::free(buffer);
    buffer = nullptr;
    if (size < 0)
        size = 0;
    // BufferSizeFor adds the header and rounds up to 256, so a size of 248 gives 256 bytes and 249
    // gives 512. The result is also a multiple of the 16-byte alignment that aligned_alloc
    // requires.
    bufferSize = BufferSizeFor(size);
    buffer = static_cast<uint8_t *>(std::aligned_alloc(16, bufferSize));
    dataSize = size;
    // Clears the filler too, so WriteTo copies out no leftover bytes.
    std::memset(buffer, 0, bufferSize);
    ZeroAllData();
}

void cCrossLaunchBlock::ZeroAllData() {
    std::memset(GetData(), 0, size_t(dataSize));
    UpdateHeader();
}

void cCrossLaunchBlock::UpdateHeader() {
    pd::WriteU32(buffer, uint32_t(dataSize));
    pd::WriteU32(buffer + 4, Checksum());
}

uint32_t cCrossLaunchBlock::Checksum() const {
    if (dataSize <= 0)
        return 0xFFFFFFFFu;
    uint32_t sum = 0;
    const uint8_t *data = buffer + kHeaderBytes;
    for (int32_t i = 0; i < dataSize; ++i)
        sum += data[i];
    // The sum wraps modulo 2^32 and is then inverted, so all-zero data of any positive size yields
    // 0xFFFFFFFF.
    return ~sum;
}

bool cCrossLaunchBlock::IsValid() const {
    return pd::ReadU32(buffer) == uint32_t(dataSize) && pd::ReadU32(buffer + 4) == Checksum();
}

int32_t cCrossLaunchBlock::WriteTo(uint8_t *destination) {
    UpdateHeader();
    std::memcpy(destination, buffer, bufferSize);
    return int32_t(bufferSize);
}

bool cCrossLaunchBlock::ReadFrom(const uint8_t *source, std::size_t available, std::string *reason) {
    // Every module is built with the same data size, so any other size word is a damaged block; and a
    // block may not be read past the end of the area it came in.
    const uint32_t expected = uint32_t(dataSize);
    char why[120] = {};
    if (available < std::size_t(kHeaderBytes))
        std::snprintf(why, sizeof why, "%zu bytes are shorter than its header", available);
    else if (pd::ReadU32(source) != expected)
        std::snprintf(why, sizeof why, "size word %u, not %u", pd::ReadU32(source), expected);
    else if (available < bufferSize)
        std::snprintf(why, sizeof why, "%zu bytes hold less than its %u", available, bufferSize);
    if (why[0]) {
        std::memset(buffer, 0, bufferSize); // header size 0 never matches: the block reads as invalid
        if (reason)
            *reason = why;
        return false;
    }
    std::memcpy(buffer, source, bufferSize);
    if (IsValid())
        return true;
    if (reason) {
        std::snprintf(why, sizeof why, "checksum 0x%08X, the data sum to 0x%08X", pd::ReadU32(buffer + 4),
                      Checksum());
        *reason = why;
    }
    return false;
}
