#include "CrossLaunchBlock.h"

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
    bufferSize = BufferSizeFor(size);
    buffer = static_cast<uint8_t *>(std::aligned_alloc(16, bufferSize));
    dataSize = size;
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

bool cCrossLaunchBlock::ReadFrom(const uint8_t *source, std::size_t available) {
    // Every module is built with the same data size, so any other size word is a damaged block; and a
    // block may not be read past the end of the area it came in.
    uint32_t expected = uint32_t(dataSize);
    if (available < 4 || pd::ReadU32(source) != expected || available < bufferSize) {
        std::memset(buffer, 0, bufferSize); // header size 0 never matches: the block reads as invalid
        return false;
    }
    std::memcpy(buffer, source, bufferSize);
    return IsValid();
}
