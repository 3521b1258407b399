// Processor state of the fighting-game board's TMS34010: one processor per module, held in module-global
// variables so that the executors reach it without an object pointer.
#pragma once

#include <cstdint>
#include <memory>

// An executor runs one pre-decoded instruction with the two operand words its pre-decoder prepared.
using EmExecutor = void (*)(uint32_t op1, uint32_t op2);

// One slot per 16-bit program word. Host pointers do not fit a 32-bit operand word, so register
// operands are register-file indices (0..31) rather than cell pointers; an index is also safe to mask.
struct EmSlot {
    EmExecutor exec;
    uint32_t op1;
    uint32_t op2;
};

// A pre-decoder writes the operand words of one slot: ops[0] is operand word 1, ops[1] operand word 2.
using EmDecoder = void (*)(uint32_t word, uint32_t* ops);

// Board memory handlers: bit address in, field value in or out.
using TmsWriteFn = void (*)(uint32_t addr, uint32_t value);
using TmsReadFn = uint32_t (*)(uint32_t addr);

constexpr int kTmsPageCount = 8193;  // one per 64 KB of byte space, plus one spare
constexpr uint32_t kTmsPageBytes = 0x10000;

// Field descriptor of field 0 or field 1, rebuilt whenever FS/FE of that field change.
struct TmsFieldDescriptor {
    uint32_t mask;           // low `size` bits (all ones for 32)
    uint32_t signBit;        // top bit of the field, 0 for 32
    uint32_t signExtendMask; // ~mask when FE is set, else 0
    uint32_t size;           // 1..32
    uint32_t sizeComplement; // 32 - size
    uint32_t extractMask;    // -1 when sign-extended, else mask
    const TmsWriteFn* writeTable; // per-page write handlers for this size
    TmsReadFn read;               // zero- or sign-extending reader for this size
};

// Register file layout: A0-A14, SP, B0-B14, spare. A15 and B15 both resolve to SP.
constexpr uint32_t kRegA0 = 0;
constexpr uint32_t kRegSP = 15;
constexpr uint32_t kRegB0 = 16;
constexpr uint32_t kRegSpare = 31;

// ST bits that live in ST itself; N C Z V are kept in the flag bytes.
constexpr uint32_t kStIE = 1u << 21;
constexpr uint32_t kStResetValue = 0x00000010;

// What the board configures before the pre-decode.
struct EmConfig {
    uint32_t programStart = 0;     // bit address of the first program word
    uint32_t programEnd = 0;       // 0 stands for the top of the address space
    uint32_t programTop = 0;       // last word to pre-decode, 0 for none
    int32_t cyclesPerScanline = 0; // the per-slice budget
};

// Derived display values the board keeps current from its I/O register writes.
struct TmsPixelState {
    uint32_t psizeShift = 4;      // log2 of the pixel size
    uint32_t psizeMask = 0xFFFF;  // low PSIZE bits
    uint32_t convspShift = 0;     // source pitch shift for XY addresses
    uint32_t convdpShift = 0;     // destination pitch shift for XY addresses
    uint8_t shiftRegisterTransfer = 0; // DPYCTL bit 11
};

inline uint32_t em_regs[32];
inline uint8_t em_n, em_c, em_z, em_v;
inline uint32_t em_st;
inline TmsFieldDescriptor em_field[2];

inline EmSlot* em_slot;    // next slot to run; one past the running executor's own slot
inline int64_t em_cycles;  // budget left in the slice; 64 bits so no charge can wrap it
inline uint8_t em_frame_complete;

inline std::unique_ptr<EmSlot[]> em_slots; // extent + guard slots
inline uint32_t em_slot_count;             // the pre-decoded extent in words
inline uint32_t em_fetch;                  // pre-decode only: bit address of the next extension word

inline EmConfig em_config;
inline TmsPixelState tms_pixel;

// Number of guard slots after the extent: more than the longest instruction (5 words) can step over.
constexpr uint32_t kEmGuardSlots = 8;

// A frame ends after at most this many slices even when the board never reports it complete:
// a frame of a working program never needs more than the 512 lines VCOUNT can count.
constexpr uint32_t kEmMaxSlicesPerRun = 1024;

// One PIXBLT B,XY or FILL XY writes at most this many pixels (four times the 512 x 512 screen): sizes come
// from the program's registers and reach 65,535 x 65,535, which would stall the frame for minutes.
constexpr uint64_t kEmMaxBlockPixels = uint64_t(1) << 20;
