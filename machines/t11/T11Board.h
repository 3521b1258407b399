// The T-11 board shared by Brisko, ALD and DELVIK: work RAM with the I/O window, four video RAM banks,
// paged and fixed program ROM, the seven-slice frame with its sprite captures, playfield latch and two
// interrupts, the input word and the reset line of the sound board.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cpu/t11/T11Core.h"
#include "machines/t11/T11SoundBoard.h"

// Work RAM words with a fixed role (addresses in page 0).
constexpr uint16_t kT11InputMuxByte = 0x1400;   // the selected input-multiplexer byte (low byte)
constexpr uint16_t kT11BankSelect2 = 0x1400;    // write: paged-ROM bank of page 2
constexpr uint16_t kT11BankSelect3 = 0x1402;    // write: paged-ROM bank of page 3
constexpr uint16_t kT11InputMuxSelect = 0x1480; // write 0x1480, 0x1482 or 0x1484: select entry 0-2
constexpr uint16_t kT11SoundReset = 0x15A0;     // write: the sound board's reset line
constexpr uint16_t kT11SliceGate = 0x15C0;      // low byte non-zero: no slice interrupt
constexpr uint16_t kT11FrameGate = 0x15E0;      // low byte non-zero: no frame interrupt
constexpr uint16_t kT11ControlWord = 0x1600;    // bit 2 slice interrupt, bit 3 frame interrupt
constexpr uint16_t kT11SoundCommand = 0x1680;   // write: a command byte to the sound board
constexpr uint16_t kT11PlayfieldX = 0x1700;
constexpr uint16_t kT11PlayfieldY = 0x1780;
constexpr uint16_t kT11InputWord = 0x1800; // active low; bit 15 the machine switch
constexpr uint16_t kT11SoundReply = 0x1C00;

constexpr uint16_t kT11SliceInterruptEnable = 0x0004;
constexpr uint16_t kT11FrameInterruptEnable = 0x0008;
// Bits 0-1 of the control word choose the video RAM bank that page 1 shows (0 after reset).
constexpr uint16_t kT11VideoBankMask = 0x0003;

constexpr uint32_t kT11VideoBankSize = 0x2000;
constexpr uint32_t kT11VideoRamSize = 4 * kT11VideoBankSize;
constexpr uint32_t kT11FixedRomSize = 0x8000;
constexpr uint32_t kT11SpriteRamOffset = 0x1800; // in video bank 0
constexpr uint32_t kT11SpriteRamSize = 0x800;
constexpr uint32_t kT11PlayfieldOffset = 2 * kT11VideoBankSize; // banks 2 and 3
constexpr int kT11SlicesPerFrame = 7;
constexpr int kT11SpriteCaptures = 6;

// How each build forms the two tile-bank offsets of the playfield latch.
enum class T11TileBanks {
    Nibble,        // (word & 15) << 10
    NibbleFlipped, // ((word & 15) ^ 8) << 10
    YBit1,         // only the Y word's: 0x800 when its bit 1 is set, else 0x400
};

// What differs between the three builds of the board.
struct T11BoardConfig {
    T11BuildConfig build;
    int32_t budgetReload;
    uint32_t pagedBanks; // 8 KB banks of the paged image
    int bankShift;       // bank number = value >> bankShift
    T11TileBanks tileBanks;
};

inline constexpr T11BoardConfig t11BoardBrisko{t11BuildBrisko, 1200, 48, 10, T11TileBanks::Nibble};
inline constexpr T11BoardConfig t11BoardAld{t11BuildAld, 1200, 64, 10, T11TileBanks::NibbleFlipped};
inline constexpr T11BoardConfig t11BoardDelvik{t11BuildDelvik, 1120, 16, 12, T11TileBanks::YBit1};

struct T11PlayfieldLatch {
    uint16_t scrollX = 0;
    uint16_t scrollY = 0;
    uint16_t bankOffset0 = 0; // tiles of cells with bit 10 clear
    uint16_t bankOffset1 = 0; // tiles of cells with bit 10 set
};

class T11Board : public T11BoardPort {
public:
    explicit T11Board(const T11BoardConfig &config);
    T11Board(const T11Board &) = delete;
    T11Board &operator=(const T11Board &) = delete;

    const T11BoardConfig &Config() const { return config_; }

    // The loaded program images, kept so that a machine reset can undo the program's writes into them.
    // Sizes other than the build's are cut or padded with 0xFF.
    void SetProgramImages(const std::vector<uint8_t> &fixed, const std::vector<uint8_t> &paged);
    void RestoreProgramImages();

    void RunFrame() { t11RunFrame(cpu); }
    void RunFraction(int fifths) { t11RunFraction(cpu, fifths); }

    // Processor reset: pages, control word, registers, PSW, budget, machine switch off. RAM, video RAM,
    // images, slice and capture counters are kept.
    void Reset();
    // Program images restored, processor reset, the sound board's samples loaded.
    void MachineReset();
    void MachineStop();

    void SetInputBits(uint16_t value, uint16_t mask);
    void SetInputMuxByte(int entry, uint8_t byte);
    void SetMachineSwitch(int on);
    int GetMachineSwitch() const;

    // T11BoardPort
    int BoardWriteIo(uint16_t address, uint16_t value) override;
    uint8_t ReadReply() override;
    int EndSlice() override;

    uint16_t RamWord(uint16_t address) const;
    void SetRamWord(uint16_t address, uint16_t value);
    const uint8_t *VideoBank(int bank) const { return videoRam.data() + bank * kT11VideoBankSize; }
    int Page1Bank() const { return page1Bank_; }

    T11State cpu;
    machine6502T11 *soundBoard = nullptr; // the module's substitute; null: a board without one
    uint16_t controlWord = 0;
    int sliceIndex = 0;
    int captureIndex = 0;
    std::array<std::array<uint8_t, kT11SpriteRamSize>, kT11SpriteCaptures> spriteCapture{};
    std::array<uint8_t, 3> inputMux{};
    int inputMuxIndex = 0;
    T11PlayfieldLatch latch;

    std::array<uint8_t, 0x2000> workRam{};
    std::array<uint8_t, kT11VideoRamSize> videoRam{};
    std::vector<uint8_t> pagedRom;
    std::vector<uint8_t> fixedRom;

private:
    void SelectBank(int page, uint16_t value);
    void SelectVideoBank(uint16_t value);
    void SliceWork();
    void FrameEndWork();
    void LatchPlayfieldWords();
    void SoundResetLine();

    T11BoardConfig config_;
    int page1Bank_ = 0;
    std::vector<uint8_t> fixedImage_, pagedImage_;
    // Shown by pages 2 and 3 for bank numbers beyond the paged image: reads 0xFF; a write the program
    // makes into it lasts at most until the slice ends.
    std::array<uint8_t, t11PageSize> blankBank_{};
    bool blankMapped_ = false;
};
