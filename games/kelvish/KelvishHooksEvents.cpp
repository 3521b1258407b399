// Hooks the games share: the cycle counter, waiting loops, the frame hook with the floor and the fighters,
// player tracking, fade triggers and the hooks that tell the loader and the renderer what the game does.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "games/kelvish/KelvishBankSets.h"
#include "games/kelvish/KelvishHookOps.h"
#include "games/kelvish/SgLoader.h"

namespace khook {

// Longer text is cut to fit the 256-byte buffer, and with no log link the text is dropped.
void hookLog(const char *format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (links().log)
        links().log(text);
}

void idleWaitA(uint32_t, uint32_t) {
    endSlice();
    if ((A(0) & 0xFFFF) == 0)
        back(4);
}

// Zero, or an object matching neither fighter pointer, changes nothing; a match stores the 16-bit
// word at object + 0x160 for that player.
void trackPlayer(uint32_t object) {
    if (object == 0)
        return;
    TmsHookState &s = state();
    if (object == read32(var(kAddrFighter1)))
        s.players[0].objectAttribute = uint16_t(read16(object + 0x160));
    else if (object == read32(var(kAddrFighter2)))
        s.players[1].objectAttribute = uint16_t(read16(object + 0x160));
}

void frameHook(uint32_t, uint32_t) {
    TmsHookState &s = state();
    // Both are set on every call, before the floor check, so frames with the floor off still get
    // them.
    s.clearColourRequest = 1;
    s.blackClear = 0;
    if (read16(var(kAddrFloorSwitch)) != 0) {
        if (links().setFloorScale)
            links().setFloorScale(int32_t(read32(var(kAddrFloorScroll))));
        runFade();
        // A floor blit is recorded only while floorRecord is set (sequenceStart sets it) and a
        // blitRecord link exists.
        if (s.floorRecord && gTmsBoard.links.blitRecord) {
            sTmsBlit floor;
            floor.source = read32(var(kAddrFloorSource));
            floor.x = int32_t(read32(var(kAddrFloorX)));
            // Addresses step in bits, as hooksRead32 shows, so +16 reads the upper half of the
            // floor Y variable; the cast keeps its sign.
            floor.y = int16_t(read16(var(kAddrFloorY) + 16));
            floor.palette = hack().fadedPalette;
            floor.floor = 1;
            gTmsBoard.links.blitRecord(floor);
        }
    }
    // Cleared before the tracking check, so the count is zero whenever tracking is off.
    s.trackedCount = 0;
    if (!s.fighterTracking)
        return;
    const int pointers[2] = {kAddrFighter1, kAddrFighter2};
    const int images[2] = {kAddrImageRecord1, kAddrImageRecord2};
    for (int p = 0; p < 2; ++p) {
        if (read32(var(pointers[p])) == 0)
            continue;
        const uint32_t record = read32(var(images[p]));
        sPlayerRecord &r = s.players[p];
        r.source = read32(record);
        r.imageFlags = uint16_t(read16(record + 0x40));
        r.taken = 0;
        ++s.trackedCount;
    }
}

void trackA8(uint32_t, uint32_t) {
    A(4) = read16(A(8) + 0x90);
    trackPlayer(A(8));
    trackPlayer(read32(A(13) + 0x140));
    skip(1);
}

void trackA2Rets(uint32_t, uint32_t) {
    rets();
    trackPlayer(A(2));
}

// Set 3 works on a 0x10000 scale and the others on 128: A(2) = 128 gives 128 * 512 = 0x10000 in
// set 3, the same as its no-request value.
void fadeTriggerA2(uint32_t, uint32_t) {
    TmsHookState &s = state();
    A(0) = A(13);
    if (romSet() == 3)
        s.fadeFactor = s.fadeRequest ? int32_t(A(2) * 512) : 0x10000;
    else
        s.fadeFactor = s.fadeRequest ? int32_t(A(2)) : 128;
    runFade();
}

void fadeToA2(uint32_t, uint32_t) {
    state().fadeFactor = int32_t(A(2));
    A(9) = A(4);
    runFade();
}

// The factor is clamped to 0..0x10000, then anything below full becomes two fifths, truncated:
// 0x8000 (32768) gives 13107, and a negative value gives 0.
void fadeFromRegister(uint32_t, uint32_t) {
    field0(0x0105D070, A(0) & 0xFFFF);
    int64_t f = int32_t(A(8));
    f = f < 0 ? 0 : f > 0x10000 ? 0x10000 : f;
    if (f < 0x10000)
        f = f * 2 / 5; // 0.4 of the register, truncated
    state().fadeFactor = int32_t(f);
}

void bankList(int list) {
    bankSets().LoadBankList(list);
}

void imageHoleReload(uint32_t a0, int last) {
    A(0) = a0;
    bankSets().ReloadImageHoles(last);
}

void bankSetStart(uint32_t, uint32_t) {
    direct16(var(kAddrBlitEnable), 1);
    tmsRequestScreenErase();
    skip(2);
    state().drawAll = 1;
    state().forcedPaletteFlag = 0;
}

// Only a zero flag becomes 1; bankSetStart clears it back to zero.
void forcedPaletteStart(uint32_t, uint32_t) {
    if (state().forcedPaletteFlag == 0)
        state().forcedPaletteFlag = 1;
    A(5) <<= 16;
}

// A(0) is 1 either way. With wireless play the flags are left alone, and a missing link counts as
// not wireless.
void wirelessCheck(uint32_t target) {
    A(0) = 1;
    if (links().wirelessPlay && links().wirelessPlay()) {
        to(target);
        return;
    }
    state().keepList = 1;
    state().drawAll = 1;
}

void captureNextAddress() {
    A(7) = read32(A(12));
    A(12) += 32;
    skip(1);
}

void retsHook(uint32_t, uint32_t) {
    rets();
}

void doNothing(uint32_t, uint32_t) {}

} // namespace khook

using namespace khook;

// The slot advance and emCharge(2) happen on both paths; if the installer found no register in the
// slot's word, nothing else changes.
void hookCycleCounter(uint32_t rd, uint32_t) {
    em_slot += 2;
    emCharge(2);
    if (!gKelvishHooks.cycleCounterValid)
        return; // the word under the slot does not name a register
    // em_cycles = 5 gives 0xFFFFFFFB, so N = 1 and Z = 0; V is always cleared.
    const uint32_t value = uint32_t(-em_cycles);
    Reg(rd) = value;
    em_n = uint8_t(value >> 31);
    em_z = value == 0;
    em_v = 0;
}

// Installed over each callaSitesA entry for ROM sets 3 and 4. It turns fighter tracking off, while
// hookCallaSiteB turns it on, and both zero the same word.
void hookCallaSiteA(uint32_t, uint32_t) {
    state().fighterTracking = 0;
    direct16(var(kAddrCallaCleared), 0);
}

void hookCallaSiteB(uint32_t, uint32_t) {
    state().fighterTracking = 1;
    direct16(var(kAddrCallaCleared), 0);
}

uint32_t hooksRead16(uint32_t bitAddress) {
    return read16(bitAddress);
}

uint32_t hooksRead32(uint32_t bitAddress) {
    return read16(bitAddress) | (read16(bitAddress + 16) << 16);
}

// Only player 2 reads the second fighter number; any other value reads the first.
uint32_t hooksPlayerFighter(int player) {
    return read16(var(player == 2 ? kAddrFighterNumber2 : kAddrFighterNumber1));
}

int32_t hooksLevelId() {
    return state().levelId;
}

uint32_t hooksGameState() {
    return read16(var(kAddrGameState));
}

uint8_t *hooksVideoMemory() {
    return gTmsBoard.pageTable[0];
}
