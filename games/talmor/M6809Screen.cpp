/*
 * Turns each game's emulated display into the main layer. Vexaris and Talmor are drawn from live
 * video RAM and Morvane from its snapshot, each after refreshing the palette and before the 50 Hz
 * catch-up. The Z80 games latch their sound commands and draw only on frames where z80Toggle is
 * clear.
 */
#include "M6809Screen.h"

#include "ClassicInput.h"
#include "ClassicState.h"
#include "M6809Board.h"
#include "SoundBoard.h"
#include "Z80Board.h"
#include "Z80Render.h"
#include "cpu/cpu8/M6809State.h"

void m6809RefreshPalette() {
    for (int i = 0; i < 16; ++i)
        m6809SetPaletteEntry(i, MachineMemory[kPaletteRam + i]);
}

void m6809RenderLive(int, uint8_t *pixels, int rowLength, int height) {
    // The row length doubles as the video RAM's column length, which is 256.
    if (!pixels || rowLength != kM6809LayerWidth)
        return;
    m6809RefreshPalette();
    // A height of 304 gives 152 columns, the whole 0x9800-byte video RAM.
    const int columns = (height < kM6809LayerHeight ? height : kM6809LayerHeight) / 2;
    for (int i = 0; i < columns; ++i) {
        const uint8_t *column = MachineMemory + i * 256;
        uint8_t *left = pixels + 2 * i * rowLength;
        uint8_t *right = left + rowLength;
        for (int j = 0; j < 256; ++j) {
            // Line order is reversed: byte 255 of a column lands at pixel 0.
            const uint8_t b = column[255 - j];
            left[j] = b >> 4;
            right[j] = b & 0x0F;
        }
    }
}

void m6809RenderSnapshot(int, uint8_t *pixels, int rowLength, int height) {
    if (!pixels || rowLength < kM6809LayerWidth || height < kM6809LayerHeight)
        return;
    m6809RefreshPalette();
    // Columns are read from 0x97 down to 0, lines are not reversed, and the low nibble goes to the
    // even row.
    for (int k = 0; k < 152; ++k) {
        const uint8_t *column = m6809VideoSnapshot + (0x97 - k) * 256;
        uint8_t *even = pixels + 2 * k * rowLength;
        uint8_t *odd = even + rowLength;
        for (int y = 0; y < 256; ++y) {
            even[y] = column[y] & 0x0F;
            odd[y] = column[y] >> 4;
        }
    }
}

void m6809PalCatchUp() {
    // A frame that raised an input event is not caught up, so the event's frame is not run ahead.
    if (gPalRate == 0 || gInputEventThisFrame)
        return;
    // n = 0-3 runs n + 1 extra frames, and n = 4 resets the counter and runs none. A frame with an
    // input event returns before the counter moves.
    const int n = gPalFrameCounter++;
    if (n > 3) {
        gPalFrameCounter = 0;
        return;
    }
    for (int i = 0; i <= n; ++i)
        m6809Run();
}

void RenderMachineFrame(int gameId, uint8_t *pixels, int rowLength, int height) {
    switch (gameId) {
    case kClassicVexaris:
    case kClassicTalmor:
        m6809RenderLive(gameId, pixels, rowLength, height);
        m6809PalCatchUp();
        break;
    case kClassicMorvane:
        m6809RenderSnapshot(gameId, pixels, rowLength, height);
        m6809PalCatchUp();
        break;
    case kClassicCorvadine:
    case kClassicThuldra:
        // The Z80 games are drawn on the frames that did not emulate.
        if (gClassicGlue.z80Toggle)
            break;
        // Commands are latched from the output ports at outBase + 0x1C before drawing.
        SoundBoardLatchCommands(MachineMemory + gZ80Desc.outBase + 0x1C);
        if (gameId == kClassicCorvadine)
            z80RenderCorvadine(pixels, rowLength, height);
        else
            z80RenderThuldra(pixels, rowLength, height);
        break;
    default:
        break;
    }
}
