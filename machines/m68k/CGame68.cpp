/*
 * Runs the 68000 machine's life cycle over a board reference and an optional sound player. Start
 * allocates and binds the zeroed address-space image once, then loads the cartridge, powers the
 * board on and loads its EEPROM. Stop undoes these steps and frees the image.
 */
#include "CGame68.h"

#include <new>

#include "framework/sound/SoundCall.h"
#include "framework/tools/Profiling.h"
#include "host/Log.h"

CGame68::~CGame68() {
    if (image)
        board.BindImage(nullptr);
}

void CGame68::ResumeSound() {
    if (sound)
        sound->ResumeAll();
}

void CGame68::PauseSound() {
    if (sound)
        sound->PauseAll();
}

void CGame68::Reset() {
    board.Reset();
    if (sound)
        sound->Reset();
    CGame::Reset();
}

void CGame68::Render(int32_t mask) {
    const int32_t budget = board.Budget();
    CGame::Render(mask);
    // Putting the saved value back undoes whatever the base Render charged to the CPU budget while
    // the planes read emulated memory.
    board.Budget() = budget;
}

void CGame68::AfterRender() {
    fwMark("afterrender");
}

void CGame68::Start() {
    if (!image) {
        // The block is zero-filled; with std::nothrow a failed allocation leaves image null, so
        // Start logs and returns before touching the board.
        image.reset(new (std::nothrow) uint8_t[imageBytes]());
        if (!image) {
            host::hostLog("CGame68::Start: no memory for the %zu-byte address space\n", imageBytes);
            return;
        }
        board.BindImage(image.get());
    }
    LoadCart();
    board.PowerOn();
    board.LoadEeprom();
}

void CGame68::Stop() {
    board.StopSound();
    UnloadCart();
    board.SaveEeprom();
    CGame::Stop();
    board.BindImage(nullptr);
    image.reset();
}

void ExpandGraphicsNibbles(uint8_t *destination, const uint8_t *source, int tiles, const uint8_t pens[16]) {
    // Each source byte holds two pixels: byte 0x3A gives pens[12] and then pens[5].
    for (int i = 0; i < tiles * 32; ++i) {
        destination[2 * i] = pens[15 - (source[i] >> 4)];
        destination[2 * i + 1] = pens[15 - (source[i] & 0x0F)];
    }
}
