/*
 * Builds and services the main Z80 of Corvadine and Thuldra. z80MachineInit fills gZ80Desc with
 * the game's addresses, copies the program into MachineMemory and points gZ80Graphics into the
 * image. It also sets up Corvadine's sound board and synthesizer, then resets the CPU with hooks
 * that send IN, OUT and palette stores back here. During frames the port handlers use port images
 * in MachineMemory at inBase and outBase, feed the OUT 0x1C queue, and turn certain OUTs into
 * Thuldra sound plays, Corvadine music commands and lamp states.
 */
#include "Z80Board.h"

#include <cstring>

#include "ClassicInput.h"
#include "ClassicSound.h"
#include "ClassicState.h"
#include "MusicSynth.h"
#include "SoundBoard.h"
#include "ThuldraSamples.h"
#include "Z80Render.h"
#include "cpu/z80/Z80Core.h"

Z80MachineDesc gZ80Desc;
Z80State gZ80Main;
Z80Graphics gZ80Graphics;
uint8_t Z80ColourTable[512][3];
uint8_t gCorvadineLamps[5];
uint8_t gThuldraSwitches = 0xFF;

namespace {

uint8_t *const M = MachineMemory;

// Frame list A of both games: 159,923 T-states, interrupts through the vector words at 8, 0xA and 0xE.
Z80Slice gFrameListA[] = {{5973, 0x0008},  {14005, 0x000A}, {39989, 0x000A}, {39989, 0x000A},
                          {39989, 0x000A}, {19829, 0x000E}, {149, 0},        {0, 0}};

// The renderers' work buffer after the 64 KB address space.
constexpr uint32_t kWorkBuffer = 0x10000;
constexpr uint32_t kWorkBufferSize = 0x40000;
// Corvadine's panel picture (a Windows bitmap) in its image.
constexpr uint32_t kPanelBitmap = 0x38000;
// This is 26,624 bytes, the span that the header's offset must leave inside the loaded image.
constexpr uint32_t kPanelBytes = 416 * 64;

constexpr uint16_t kThuldraSampleCode = 0xE61D;
constexpr uint16_t kThuldraSampleOut = 0x05BB; // after the OUT (0x06),A at 0x05B9

uint8_t portInHook(uint8_t port, uint16_t) {
    return z80MachinePortIn(port);
}
void portOutHook(uint8_t port, uint8_t value, uint16_t) {
    z80MachinePortOut(port, value);
}

// Appends a byte to the OUT 0x1C queue: stored after the count, then counted, so bytes lie at +1..+255.
void queueByte(uint8_t value) {
    // At 255 the queue is full and further bytes are dropped.
    uint8_t &count = M[gZ80Desc.queueBase];
    if (count == 255)
        return;
    M[gZ80Desc.queueBase + count + 1] = value;
    ++count;
}

void setPalette(int entry, const uint8_t *rgb) {
    PaletteRed[entry] = rgb[0];
    PaletteGreen[entry] = rgb[1];
    PaletteBlue[entry] = rgb[2];
}

} // namespace

void z80MachineDescribe(int gameId) {
    Z80MachineDesc d;
    d.gameId = gameId;
    d.romTop = 0xE000;
    d.frameList = gFrameListA;
    if (gameId == kClassicCorvadine) {
        d.paletteBase = 0xFA00, d.paletteMask = 0xFF00;
        d.tileRamBase = 0xE000;
        d.spriteListStart = 0xF804, d.spriteListEnd = 0xFA00;
        d.inBase = 0xFC00, d.outBase = 0xFD00, d.queueBase = 0xFE00;
        d.startClearByte = 0xF42F;
        d.callHookA = 0x07B8, d.callHookB = 0x0173;
    } else {
        d.paletteBase = 0xEC00, d.paletteMask = 0xFC00;
        d.tileRamBase = 0xF000;
        d.spriteListStart = 0xE804, d.spriteListEnd = 0xEA00;
        d.inBase = 0xFA00, d.outBase = 0xFB00, d.queueBase = 0xFC00;
        d.startClearByte = 0xE635;
        d.callHookA = 0x0121;
        d.tileColourXor = 0x70;
    }
    gZ80Desc = d;
}

void z80MachineBuildColourTable() {
    // A 3-bit level v gives 0 for 0 and otherwise 63 + 192·v/7, so 1 gives 90 and 7 gives 255.
    // Bits 6-8 are red, bits 0-2 green and bits 3-5 blue.
    auto level = [](int v) { return uint8_t(v == 0 ? 0 : 63 + 192 * v / 7); };
    for (int w = 0; w < 512; ++w) {
        Z80ColourTable[w][0] = level((w >> 6) & 7);
        Z80ColourTable[w][1] = level(w & 7);
        Z80ColourTable[w][2] = level((w >> 3) & 7);
    }
}

void z80MachineInit(int gameId, const uint8_t *datImage, const uint8_t *sndImage) {
    z80MachineDescribe(gameId);
    z80MachineBuildColourTable();
    gCmosSize = 1024;
    std::memset(M + kWorkBuffer, 0, kWorkBufferSize);
    // Only the image below romTop is copied; the memset after z80ResetVideo then clears
    // 0xE000-0xFFFF.
    std::memcpy(M, datImage, gZ80Desc.romTop);
    z80ResetVideo(gameId);
    std::memset(M + 0xE000, 0, 0x2000);
    const int32_t in = gZ80Desc.inBase;
    if (gameId == kClassicCorvadine) {
        gCorvadineDisplayStarted = 0;
        SoundBoardLoadProgram(sndImage);
        SoundBoardReset();
        gSoundBoard.memory[0x801F] = 0;
        // The synthesizer's 32 KB table follows the 8 KB sound program in the same image.
        MusicSynthLoadTable(sndImage + 0x2000, 0x8000);
        MusicSynthReset();
        MusicSynthCommand(3);
        gZ80Graphics = Z80Graphics{};
        gZ80Graphics.sprites = datImage + 0xE000;
        gZ80Graphics.background = datImage + 0x2E000;
        gZ80Graphics.characters = datImage + 0x36000;
        gZ80Graphics.panelColours = datImage + kPanelBitmap + 54;
        // The pixel offset comes from the bitmap's header: the panel's 416 rows must lie inside the member.
        const uint32_t offset =
            uint32_t(datImage[kPanelBitmap + 10] | datImage[kPanelBitmap + 11] << 8 |
                     datImage[kPanelBitmap + 12] << 16 | uint32_t(datImage[kPanelBitmap + 13]) << 24);
        if (uint64_t(kPanelBitmap) + offset + kPanelBytes <= uint64_t(gMainImageLoaded))
            gZ80Graphics.panelPixels = datImage + kPanelBitmap + offset;
        gCmosBase = M + 0xF43A;
        gCmosSize = 492;
        std::memset(M + in, 0xFF, 4);
        std::memcpy(M + 0xF42B, M + 0x13BC, 0x1422 - 0x13BC + 1);
        std::memset(gCorvadineLamps, 0, sizeof gCorvadineLamps);
    } else {
        M[in + 4] = 0xFF;
        M[in + 3] = gThuldraSwitches;
        M[in + 0] = M[in + 1] = M[in + 2] = 0xFF;
        gZ80Graphics = Z80Graphics{};
        gZ80Graphics.sprites = datImage + 0xE000;
        gZ80Graphics.tiles = datImage + 0x4E000;
        // The 28 ROM bytes copied here are exactly the settings area named next, so that area
        // starts from the ROM's values.
        std::memcpy(M + 0xE631, M + 0x0662, 0x067D - 0x0662 + 1);
        gCmosBase = M + 0xE631;
        gCmosSize = 28;
    }
    gZ80Main = Z80State{};
    gZ80Main.mem = M;
    gZ80Main.romTop = gZ80Desc.romTop;
    gZ80Main.paletteBase = gZ80Desc.paletteBase;
    gZ80Main.paletteMask = gZ80Desc.paletteMask;
    gZ80Main.paletteWrite = z80MachinePaletteWrite;
    gZ80Main.portIn = portInHook;
    gZ80Main.portOut = portOutHook;
    gZ80Main.callHookA = gZ80Desc.callHookA;
    gZ80Main.callHookB = gZ80Desc.callHookB;
    gZ80Main.sliceList = gZ80Desc.frameList;
    z80Reset<Z80MainBuild>(gZ80Main);
    if (gameId == kClassicCorvadine) {
        M[in + 0x11] = 0x2D; // pedal at rest
        M[in + 0x10] = 0x80;
        M[gZ80Desc.startClearByte] = 0;
        // Corvadine runs its first frame here, with the start byte cleared.
        z80MachineRunFrame();
    } else {
        M[gZ80Desc.startClearByte] = 0;
        gThuldraPlayerLatch = 0;
    }
}

void z80MachineRunFrame() {
    z80RunFrame<Z80MainBuild>(gZ80Main);
}

uint8_t z80MachinePortIn(uint8_t port) {
    uint8_t *in = M + gZ80Desc.inBase;
    // Corvadine's port 2 shows the steering or the pedal value, as bit 7 of OUT 4 chooses.
    if (gZ80Desc.gameId == kClassicCorvadine)
        in[2] = (M[gZ80Desc.outBase + 4] & 0x80) ? uint8_t(in[0x10] + 0x74) : in[0x11];
    const uint8_t value = in[port];
    // Port 7 holds the value last written to OUT 0x1C and is cleared once read.
    if (port == 7)
        in[7] = 0;
    return value;
}

void z80MachinePortOut(uint8_t port, uint8_t value) {
    const bool corvadine = gZ80Desc.gameId == kClassicCorvadine;
    // This OUT 6 plays the code stored at kThuldraSampleCode and skips the port store.
    if (!corvadine && port == 6 && gZ80Main.outAddress == kThuldraSampleOut) {
        PlayThuldraSound(M[kThuldraSampleCode]);
        return;
    }
    uint8_t *out = M + gZ80Desc.outBase;
    out[port] = value;
    // OUT 0x1C queues the bytes already stored at ports 0x1D, 0x1E and 0x1F, in that order. For
    // Corvadine, a 1 or 2 at 0x1D also clears or sets every bit of gSoundBoardMixMask.
    if (port == 0x1C) {
        if (corvadine) {
            if (out[0x1D] == 1)
                gSoundBoardMixMask = 0;
            else if (out[0x1D] == 2)
                gSoundBoardMixMask = -1;
        }
        M[gZ80Desc.inBase + 7] = value;
        queueByte(out[0x1D]);
        queueByte(out[0x1E]);
        queueByte(out[0x1F]);
    }
    if (corvadine && port == 4) {
        if (!(value & 0x10)) {
            // The music command keeps bit 4 set, so it is never zero: 0x03 sends 0x13.
            gMusicCommand = uint8_t((value & 0x0F) | 0x10);
        } else if (!(value & 0x20) && (value & 7) < 5) {
            // Lamp n is stored at byte 4 - n, and bit 3 turns it off: 0x12 lights byte 2.
            gCorvadineLamps[4 - (value & 7)] = (value & 0x08) ? 0x00 : 0x20;
        }
    }
}

void z80MachinePaletteWrite(uint16_t address, uint8_t value) {
    // A store of 0x45 at an odd address gives colour word 0x145.
    const int w = (address & 1) << 8 | value;
    const uint8_t *rgb = Z80ColourTable[w];
    if (gZ80Desc.gameId == kClassicCorvadine) {
        // The XOR swaps Corvadine's two 16-entry halves, so address 0xFA00 feeds entry 16, and
        // each entry is written at e and at e + 128. Thuldra's 64 entries go to 64-127.
        const int e = ((address >> 1) ^ 0x10) & 0x1F;
        setPalette(e, rgb);
        setPalette(e + 128, rgb);
    } else {
        setPalette(64 + ((address >> 1) & 0x3F), rgb);
    }
}
