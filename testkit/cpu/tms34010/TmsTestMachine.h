// A flat test board for the TMS34010 core: a 1 MB program image at 0xFF800000 with its vectors in the
// last 32 bytes, plain RAM, a video area and the I/O register page, every field size readable and
// writable exactly, and a scanline tick that ends a frame after a set number of lines. It binds the
// core's module-wide bus, so only one machine may exist at a time.
#pragma once

#include "TmsAssembler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TmsTestMachine {
public:
    static constexpr uint32_t kProgramStart = 0xFF800000;
    static constexpr uint32_t kImageBytes = 0x100000;
    static constexpr uint32_t kRamStart = 0x01000000; // 512 KB of RAM
    static constexpr uint32_t kRamBytes = 0x80000;
    static constexpr uint32_t kVideoBytes = 0x80000;  // bit addresses 0 - 0x3FFFFF
    static constexpr uint32_t kIoStart = 0xC0000000;

    TmsTestMachine();
    ~TmsTestMachine();
    TmsTestMachine(const TmsTestMachine&) = delete;
    TmsTestMachine& operator=(const TmsTestMachine&) = delete;

    // The program image; byte offset = (address - kProgramStart) / 8.
    std::vector<uint8_t>& Image() { return image_; }
    void Place(const tms::TmsAssembler& code);      // copies the words at their origin
    void SetVector(int trap, uint32_t addr);       // trap 0 is the reset vector

    // Copies the image into program memory, pre-decodes it and resets the processor. A programEnd other
    // than 0 shortens the pre-decoded range (the vectors then lie outside it).
    void Start(int32_t cyclesPerScanline = 361, uint32_t programTop = 0, uint32_t programEnd = 0);

    // One instruction outside the run loop; returns the cycles it costs, the loop's own included.
    int64_t Step();
    void StepUntil(uint32_t pc, int maxSteps = 100000);

    // Frames end after this many scanline ticks; the display interrupt is raised on line displayLine.
    int linesPerFrame = 16;
    int displayLine = -1;
    int ticks = 0;
    std::vector<std::string> stops;
    int eraseRequests = 0;
    std::vector<uint32_t> shiftRegisterToMemoryCalls, memoryToShiftRegisterCalls;

    uint32_t Read(uint32_t addr, uint32_t size) const;
    void Write(uint32_t addr, uint32_t size, uint32_t value);

private:
    std::vector<uint8_t> image_;
    std::vector<std::unique_ptr<uint8_t[]>> pages_;
    std::vector<uint8_t*> readPages_;
    std::vector<uint8_t*> writePages_;
};
