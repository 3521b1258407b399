// The fighting-game board: a TMS34010 with work RAM, CMOS, palette RAM, a DMA blitter and a sound latch.
// Addresses are TMS bit addresses. The board record holds everything a frame changes; the processor state
// lives in the core's module globals. The board reaches the rest of the module through TmsBoardLinks, so
// the board library links alone and tests record what it hands on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cpu/tms34010/Tms34010State.h"
#include "games/kelvish/TmsHookState.h"

// ---- Memory map (bit addresses) ----
constexpr uint32_t kTmsVideoRamEnd = 0x200000;    // 512 x 512 8-bit pixels, doubled in host memory
constexpr uint32_t kTmsVideoUpperView = 0x200000; // types 2 and 3: plain view of the upper half
constexpr uint32_t kTmsVideoHostBytes = 0x80000;  // pixel byte, colour byte per TMS byte
constexpr uint32_t kTmsCmosStart = 0x01400000;    // 4 KB window, then (type 1) four bank slots
constexpr uint32_t kTmsCmosBanks = 0x01420000;
constexpr uint32_t kTmsDmaMirrorBlock = 0x01A00000;  // the DMA family also answers here
constexpr uint32_t kTmsPaletteRegister = 0x01A80080; // DMA PALETTE: also loads the colour register
constexpr uint32_t kTmsIoStart = 0xC0000000;         // 32 registers of 16 bits
constexpr uint32_t kTmsIoEnd = 0xC00001F0;
constexpr uint32_t kTmsFillerAddress = 0x10000000;     // page 512: the 0xFF page every unmapped page shares
constexpr uint32_t kTmsCallDispatchAbove = 0x01407FFF; // CALL pushes above this go through the dispatcher
constexpr uint32_t kTmsResetVector = 0xFFFFFFE0;
constexpr uint32_t kTmsThirdGameFlag = 0x0187FFC8; // bit 3 of this byte is set at every reset (ROM set 4)
constexpr int kTmsImageBankPages = 128;            // 8 MB of image ROM per switchable bank
constexpr int kTmsMaxImageBanks = 4;
constexpr int kTmsCmosPage = 40;
constexpr uint32_t kTmsCmosBytes = 0x4000; // the CMOS file, and the copy kept for reloads
constexpr int kTmsFrameLineCap = 1024;     // a frame ends here when VTOTAL and DPYINT never meet

// TMS34010 I/O register numbers (one every 0x10 bits from kTmsIoStart).
enum TmsIoRegister {
    kHESYNC,
    kHEBLNK,
    kHSBLNK,
    kHTOTAL,
    kVESYNC,
    kVEBLNK,
    kVSBLNK,
    kVTOTAL,
    kDPYCTL,
    kDPYSTRT,
    kDPYINT,
    kCONTROL,
    kHSTDATA,
    kHSTADRL,
    kHSTADRH,
    kHSTCTLL,
    kHSTCTLH,
    kINTENB,
    kINTPEND,
    kCONVSP,
    kCONVDP,
    kPSIZE,
    kPMASK,
    kRESRVD0,
    kRESRVD1,
    kRESRVD2,
    kRESRVD3,
    kDPYTAP,
    kHCOUNT,
    kVCOUNT,
    kDPYADR,
    kREFCNT
};

// DMA registers (index of the 16-bit register from the DMA start), per board layout.
struct TmsDmaLayout {
    int control, offset;
};
constexpr TmsDmaLayout kDmaLayoutType1{0, 1};
constexpr TmsDmaLayout kDmaLayoutType23{1, 0};
enum TmsDmaRegister {
    kDmaSrcLow = 2,
    kDmaSrcHigh,
    kDmaDstX,
    kDmaDstY,
    kDmaWidth,
    kDmaHeight,
    kDmaPalette,
    kDmaColour,
    kDmaXScale,
    kDmaYScale,
    kDmaTopLeft,
    kDmaBotRight
};
constexpr uint32_t kDmaStartBit = 0x8000;

// Interrupts the board raises.
constexpr int kTmsIntDma = 1; // external 1: blit handed over
constexpr int kTmsIntDisplay = 10;

// The board configuration a game chooses (tmsConfigureBoard, tmsSelectRomSet).
struct sTmsBoardConfig {
    int32_t boardType = 4; // 1, 2, 3 for the three games; 4 until configured
    int32_t romSet = 6;    // 2, 3, 4; 6 until configured
    uint32_t programStart = 0, programEnd = 0, programTop = 0;
    uint32_t ramStart = 0, ramEnd = 0;
    uint32_t paletteStart = 0, paletteEnd = 0;
    uint32_t dmaStart = 0, dmaEnd = 0, dmaControl = 0;
    uint32_t dmaMirrorMask = 0, dmaMirrorBit = 0;
    uint32_t inputPort = 0, inputEnd = 0, dipPort = 0;
    uint32_t latch[5] = {}; // sound latch, board latch, three the board ignores; ~0u for none
    uint32_t imageRomStart = 0, imageRomEnd = 0;
    int32_t imageBankCount = 0;
    int32_t screenWidth = 0, screenHeight = 0;
    uint16_t dmaAddressMask = 0;
    int32_t cyclesPerScanline = 0;
    uint32_t cycleCounterSlot = 0; // program address of the cycle-counter hook
    const char *programFile = nullptr;
    const char *cmosFile = nullptr;
    int32_t imageIndex = 0; // the image index the loader is set up for
};

// What one blit hands to the renderer.
struct sTmsBlit {
    uint32_t source = 0;
    int32_t offset = 0;
    int32_t width = 0, height = 0;
    int32_t firstColumn = 0, lastColumn = 0; // first game: the rounded column window
    int32_t x = 0, y = 0;
    uint16_t control = 0, colour = 0;
    const uint16_t *palette = nullptr; // inside the converted-palette table
    uint32_t paletteIndex = 0;         // the same as an entry number
    uint16_t xScale = 0, yScale = 0;
    int32_t floor = 0;
};

// The rest of the module, as the board sees it. Every link may be null.
struct TmsBoardLinks {
    void (*soundCall)(int call) = nullptr;
    void (*blitRecordType1)(const sTmsBlit &blit) = nullptr; // first game
    void (*blitRecord)(const sTmsBlit &blit) = nullptr;      // second and third game
    void (*blitSetup)(int index) = nullptr;                  // renderer and loader set-up
    // Image ROM: the loader reads its index, then points the image-ROM pages at its holes.
    void (*loadImageIndex)() = nullptr;
    void (*loadImageHoles)(uint8_t **pageTable, uint32_t start, uint32_t end) = nullptr;
    void (*installProgramHooks)() = nullptr; // the cycle-counter slot and the game hooks
    void (*loadSoundTable)() = nullptr;
    void (*setClearEachFrame)(bool on) = nullptr;
    void (*framePausePoint)() = nullptr;
    void (*log)(const char *text) = nullptr;
};

using TmsWriteTable = std::array<TmsWriteFn, kTmsPageCount>;
constexpr int kTmsFieldSizes = 8; // 1, 2, 4, 6, 7, 8, 16, 32 bits

struct TmsBoard {
    sTmsBoardConfig config;
    TmsBoardLinks links;

    // The read view every access goes through, and the view of direct writes, where the filler page and
    // the program ROM point at a discard page so that a stray stack write changes nothing other pages read.
    std::array<uint8_t *, kTmsPageCount> pageTable{};
    std::array<uint8_t *, kTmsPageCount> writePages{};
    std::array<TmsWriteTable, kTmsFieldSizes> writeTables{};
    std::array<std::array<uint8_t *, kTmsImageBankPages>, kTmsMaxImageBanks> imageBankPages{};

    std::unique_ptr<uint8_t[]> mainPool, videoPool, discardPool;
    size_t mainPoolBytes = 0, videoPoolBytes = 0;
    uint8_t *filler = nullptr;
    uint8_t *discard = nullptr;
    uint8_t *videoRam = nullptr; // page 0: the doubled video RAM, then the plain upper view
    uint8_t *ioPage = nullptr;

    uint32_t colourRegister = 0;
    uint8_t colourHold = 0;
    uint16_t latchValue = 0;
    int32_t cmosBank = -1;
    uint32_t displayStartRow = 0;
    uint8_t resetSeen = 0;
    uint8_t soundPrefix = 0; // first game: 0x7A seen
    int32_t soundState = 0;  // second and third game: 0 idle, 1 high byte held, negative: bytes to skip
    uint16_t soundHeld = 0;
    uint32_t capLogs = 0; // frames that reached the line cap
    uint8_t programLoaded = 0;
    std::string programFailure; // why the program was not loaded, naming archive and member
    std::array<uint8_t, 2048> shiftRegister{};

    // Colour tables of the machine class (kept for the module's life once made, zero-filled).
    std::unique_ptr<uint16_t[]> colourTable;
    std::unique_ptr<uint16_t[]> convertedPalette;
    std::array<uint16_t, 64> paletteBankIndex{};
    std::unique_ptr<uint8_t[]> cmosCopy;

    TmsHookState hooks;
};

inline TmsBoard gTmsBoard;

// ---- TmsBoardConfig.cpp ----
void tmsConfigureBoard(int type);
void tmsSelectRomSet(int set);
void tmsResetBoardState(); // module load: the record as constructed (configuration included)

// ---- TmsMemory.cpp: pools, page table, image-bank page sets ----
void tmsMapMemory();
void tmsReleaseMemory();
void tmsSetPage(uint32_t page, uint8_t *host); // read and direct-write views together
uint8_t *tmsHostByte(uint32_t addr);           // the host byte of a TMS byte address (plain view)
uint32_t tmsPageOf(uint32_t addr);

// ---- TmsAccess.cpp: write families, field readers, field selection, pixels, shift register ----
void tmsBuildWriteTables();
void tmsBindBus();                                               // points the core's bus at the board
uint32_t tmsRead(uint32_t addr, uint32_t size, bool signExtend); // through the selected reader
void tmsWrite(uint32_t addr, uint32_t size, uint32_t value);     // through the write tables
int tmsFieldSizeIndex(uint32_t size);                            // -1 for sizes without handlers

// ---- TmsPorts.cpp: write dispatcher, DMA, latches, inputs ----
bool tmsWriteIo(uint32_t *addr, uint32_t value);
void tmsWriteDmaWord(uint32_t addr, uint32_t size, uint32_t value); // the DMA family
void tmsWriteDmaControl(uint32_t value);
void tmsWriteLatch(uint32_t value);
void tmsWriteSoundLatch(uint32_t value);
void tmsWriteInputs(uint32_t wordA, uint16_t wordB);
void tmsWriteSwitches(uint16_t word);
uint16_t tmsDmaRegister(int reg);
void tmsStackWriteMmtm(uint32_t addr, uint32_t value);
void tmsStackWriteCall(uint32_t addr, uint32_t value);

// ---- TmsTiming.cpp: reset, scanline tick, frame ----
void tmsReset();
void tmsScanlineTick();
void tmsRequestScreenErase();
void tmsStop(const char *text);
bool tmsRunFrame(); // one frame of the processor; false when the line cap ended it

// ---- TmsPalette.cpp: colour table, per-frame palette conversion, CMOS ----
void tmsBuildColourTable(const int shifts[3], const int widths[3]);
void tmsConvertPalette(int firstLine, int lastLine);
void tmsLoadCmos();

// ---- TmsMachineInit.cpp ----
void tmsMachineInit(); // map, tables, pre-decode, hooks, reset
void tmsMachineShutdown();

void tmsLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
