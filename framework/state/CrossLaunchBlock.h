// The persistent-data block wrapped with a size-and-checksum header: what travels between modules.
//
// Buffer layout (little-endian): u32 data size, u32 checksum (NOT of the byte sum of the data), the data,
// filler up to the next multiple of 256 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class cCrossLaunchBlock {
public:
    static constexpr int32_t kHeaderBytes = 8;

    explicit cCrossLaunchBlock(int32_t dataSize);
    ~cCrossLaunchBlock();
    cCrossLaunchBlock(const cCrossLaunchBlock &) = delete;
    cCrossLaunchBlock &operator=(const cCrossLaunchBlock &) = delete;

    void Allocate(int32_t dataSize);
    void ZeroAllData();
    void UpdateHeader();
    uint32_t Checksum() const;
    bool IsValid() const;
    uint8_t *GetData() { return buffer + kHeaderBytes; }
    int32_t GetDataSize() const { return dataSize; }
    uint32_t GetBufferSize() const { return bufferSize; }
    // Writes header, data and filler; returns the buffer size.
    int32_t WriteTo(uint8_t *destination);
    // Reads a block written by WriteTo. `available` bounds the read: a size word other than the expected
    // data size, or a block running past `available`, is refused (false) and leaves a block that fails
    // IsValid, so that Init resets the persistent state. `reason` receives why a block was refused (short,
    // size word, checksum).
    bool ReadFrom(const uint8_t *source, std::size_t available, std::string *reason = nullptr);

    static uint32_t BufferSizeFor(int32_t dataSize) { return (uint32_t(dataSize) + 263u) & ~0xFFu; }

private:
    uint32_t bufferSize = 0;
    int32_t dataSize = 0;
    uint8_t *buffer = nullptr;
};
