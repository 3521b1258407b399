// Palette, fade, screen-capture and bank-loading routines of the hooks: the floor's palette and its fades,
// the still pictures the games compose in video memory (captured and handed to the renderer whole), and
// the third game's streaming of image banks around a match start.
#include <algorithm>

#include "games/kelvish/KelvishBankSets.h"
#include "games/kelvish/KelvishHookOps.h"

namespace khook {

namespace {

constexpr int kFadeColourCap = 65536; // the fade loop's colour count comes from the game
constexpr int kEnd = -1;

// Third game: seven sub-lists of banks, each ended by -1, then six empty ones.
constexpr int kSubLists[] = {1,  37, 2,  38,   39, 0,    kEnd, 4,    7,    5,    8,    6,    kEnd, 33,
                             19, 34, 20, kEnd, 15, 47,   16,   48,   kEnd, 23,   51,   24,   52,   kEnd,
                             11, 28, 12, 29,   10, kEnd, 58,   kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd};

// Game colour (red in bits 10-14) to the graphics engine's order (red in bits 0-4), opaque.
uint16_t convertColour(uint32_t c) {
    return uint16_t(((c & 0x1F) << 10) | (c & 0x3E0) | ((c >> 10) & 0x1F) | 0x8000);
}

int32_t fullBrightness() {
    return romSet() == 3 ? 0x10000 : 128;
}

// A faded component, held within 0..31 (a negative factor gives 0 rather than borrowing from the
// neighbouring field).
uint32_t fadeComponent(uint32_t component, int32_t factor) {
    const int64_t product = int64_t(component) * factor;
    const int64_t v = romSet() == 3 ? (product >> 16) : product / 128;
    return uint32_t(std::clamp<int64_t>(v, 0, 31));
}

BankSetLoader *loader() {
    return bankSets().loader;
}

} // namespace

void runFade() {
    TmsHookState &s = state();
    if (s.fadeFactor == s.appliedFadeFactor)
        return;
    s.appliedFadeFactor = s.fadeFactor;
    const int32_t f = s.fadeFactor;
    KelvishHackState &h = hack();
    for (int i = 0; i < h.colourCount; ++i) {
        const uint32_t p = h.palette[i];
        const uint32_t r = fadeComponent((p >> 10) & 31, f), g = fadeComponent((p >> 5) & 31, f),
                       b = fadeComponent(p & 31, f);
        h.fadedPalette[i] = uint16_t((r << 10) | (g << 5) | b | 0x8000);
    }
}

void paletteLoad(uint32_t, uint32_t) {
    KelvishHackState &h = hack();
    const uint32_t source = read32(A(0));
    const uint32_t list = read32(A(0) + 32);
    // The count comes from game memory: the palette holds 256 colours.
    h.colourCount = uint16_t(std::min<uint32_t>(read16(list), 256));
    for (uint32_t i = 0; i < h.colourCount; ++i)
        h.palette[i] = h.fadedPalette[i] = convertColour(read16(list + 16 + 16 * i));
    state().appliedFadeFactor = -1;
    state().fadeFactor = fullBrightness();
    A(1) = source + 0x2000000;
    A(0) += 32;
}

void fadeLoop(uint32_t, uint32_t) {
    for (int n = 0;; ++n) {
        if (n >= kFadeColourCap) {
            hookLog("fade loop: stopped after %d colours\n", kFadeColourCap);
            break;
        }
        const uint32_t c = read16(A(1));
        A(1) += 16;
        A(3) = (c & A(4)) * A(2);
        A(7) = (c & A(8)) * A(2);
        A(5) = (c & A(6)) * A(2);
        A(3) = std::min(A(3), A(9));
        A(5) = std::min(A(5), A(10));
        A(7) = std::min(A(7), A(11));
        A(5) &= A(10);
        A(3) = ((A(3) & A(9)) | A(5) | A(7)) >> 7;
        field0(A(0), A(3) & 0xFFFF);
        A(0) += 16;
        A(14) -= 1;
        if (A(14) == 0)
            break;
    }
    to(0xFF810360);
}

void captureDirectColour() {
    KelvishHackState &h = hack();
    const TmsBoard &b = gTmsBoard;
    for (uint32_t i = 0; i < 4096; ++i)
        h.directColour[i] =
            b.colourTable ? uint16_t(b.colourTable[read16(b.config.paletteStart + 16 * i)] | 0x8000) : 0;
    h.directColour[0] = 0;
    const uint8_t *video = hooksVideoMemory();
    uint16_t *out = reinterpret_cast<uint16_t *>(h.capture);
    for (uint32_t i = 0; i < 512u * 256u; ++i)
        out[i] = h.directColour[(video[2 * i] | (video[2 * i + 1] << 8)) & 0xFFF];
    if (links().pushScreenImage)
        links().pushScreenImage(h.capture, 512, 256, 0, 0);
}

void capture8Bit() {
    KelvishHackState &h = hack();
    const uint8_t *video = hooksVideoMemory();
    for (uint32_t i = 0; i < 512u * 256u; ++i)
        h.capture[i] = video[2 * i];
    if (links().pushScreenImage)
        links().pushScreenImage(h.capture, h.captureWidth, h.captureHeight, h.captureX, h.captureY);
}

void capturePaletteLoad(uint32_t, uint32_t) {
    KelvishHackState &h = hack();
    A(14) = A(8);
    h.captureWidth = uint16_t(read16(A(8)));
    h.captureHeight = uint16_t(read16(A(8) + 16));
    const int n = links().pendingScreenImages ? links().pendingScreenImages() : 0;
    if (n != 0 && n != 1)
        return;
    if (links().setScreenImageColour)
        for (uint32_t i = 0; i < 256; ++i)
            links().setScreenImageColour(256 * n + int(i), convertColour(read16(A(8) + 64 + 16 * i)));
}

void capturePosition(uint32_t, uint32_t) {
    KelvishHackState &h = hack();
    A(10) += 0x1C0;
    h.captureX = uint16_t((A(10) >> 3) & 0x1FF);
    h.captureY = uint16_t((A(10) >> 12) & 0xFF);
    skip(1);
}

void requestSubList() {
    int32_t &pos = gKelvishHooks.subListPosition;
    constexpr int32_t kCount = int32_t(std::size(kSubLists));
    if (pos < 0 || pos >= kCount) {
        hookLog("bank sub-list position %d past the table\n", int(pos));
        return;
    }
    if (kSubLists[pos] == kEnd) {
        ++pos;
        return;
    }
    for (; pos < kCount && kSubLists[pos] != kEnd; ++pos)
        if (loader())
            loader()->RequestBank(kSubLists[pos], false);
    ++pos; // past the -1
}

void matchStartLoad(uint32_t, uint32_t) {
    A(11) = 3;
    gKelvishHooks.loaderToggle = 0;
    gKelvishHooks.subListPosition = 0;
    if (BankSetLoader *l = loader()) {
        l->ClearImageBanks();
        const int character[4] = {63, 97, 61, 86};
        for (int slot = 0; slot < 4; ++slot)
            l->LoadCharacterBank(character[slot], slot, true);
        l->LoadLevelBank("floor_1", 1, true);
        l->RequestBank(62, true);
    }
    requestSubList();
}

void alternatingLoader(uint32_t, uint32_t) {
    if (gKelvishHooks.loaderToggle == 0) {
        A(0) = 0x40;
        em_regs[kRegSP] -= 32;
        direct32(em_regs[kRegSP], 0xFF944C30); // the game's routine returns onto this hook
        to(0xFF926960);
        requestSubList();
    } else {
        A(0) = read16(A(11));
        A(11) += 16;
    }
    gKelvishHooks.loaderToggle ^= 1;
}

} // namespace khook
