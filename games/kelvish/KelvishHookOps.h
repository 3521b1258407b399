// What the hook files share: register cells, the ways a hook hands control back, game-memory access, and
// the native routines one hook file calls in another.
#pragma once

#include <cstdint>

#include "cpu/tms34010/Tms34010Exec.h"
#include "games/kelvish/KelvishHooks.h"
#include "games/kelvish/TmsBoard.h"

namespace khook {

inline uint32_t &A(int n) {
    return em_regs[kRegA0 + uint32_t(n)];
}
inline uint32_t &B(int n) {
    return em_regs[kRegB0 + uint32_t(n)];
}
inline TmsHookState &state() {
    return gTmsBoard.hooks;
}
inline KelvishHackState &hack() {
    return *gKelvishHooks.hack;
}
inline const KelvishHookLinks &links() {
    return gKelvishHooks.links;
}
inline int romSet() {
    return gTmsBoard.config.romSet;
}
// The bit address of a game variable of the address table (0 without a table).
inline uint32_t var(int entry) {
    const TmsGameAddressTable *t = gTmsBoard.hooks.addresses;
    return t ? t->entry[entry] : 0;
}

// Hand-overs: the run loop has already moved em_slot past the hook's word.
inline void to(uint32_t addr) {
    em_jump_to(addr);
}
inline void skip(int n) {
    em_slot += n;
}
inline void back(int n) {
    em_jump_to(em_get_pc() - 16u * uint32_t(n));
}
inline void rets() {
    em_op_rets(0, 0);
}
inline void endSlice() {
    em_cycles = 0;
}

// Game memory: reads through the page table (a field crossing a page end continues in the next page);
// direct writes go through the write view, so ROM and unmapped pages are never changed.
inline uint32_t read16(uint32_t addr) {
    return tmsReadBits(addr, 16);
}
inline uint32_t read32(uint32_t addr) {
    return tmsReadBits(addr, 32);
}
inline void direct32(uint32_t addr, uint32_t value) {
    tmsWriteBits(gTmsBoard.writePages.data(), addr, 32, value);
}
inline void direct16(uint32_t addr, uint32_t value) {
    tmsWriteBits(gTmsBoard.writePages.data(), addr, 16, value);
}
inline void field0(uint32_t addr, uint32_t value) {
    emFieldWrite<0>(addr, value);
}

// Per-half arithmetic of XY values.
inline uint32_t xy(uint32_t x, uint32_t y) {
    return (x & 0xFFFF) | (y << 16);
}
inline uint32_t addXY(uint32_t a, uint32_t b) {
    return xy(a + b, (a >> 16) + (b >> 16));
}
inline uint32_t subXY(uint32_t a, uint32_t b) {
    return xy(a - b, (a >> 16) - (b >> 16));
}

void hookLog(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Hooks the three games share (their tables bind them by address).
void idleWaitA(uint32_t, uint32_t);
void frameHook(uint32_t, uint32_t);
void trackPlayer(uint32_t object);
void trackA8(uint32_t, uint32_t); // A4 from the object, both tracked objects, skip 1
void fadeTriggerA2(uint32_t, uint32_t);
void fadeToA2(uint32_t, uint32_t);
void fadeFromRegister(uint32_t, uint32_t);
void bankSetStart(uint32_t, uint32_t);
void forcedPaletteStart(uint32_t, uint32_t);
void wirelessCheck(uint32_t target);
void imageHoleReload(uint32_t a0, int last);
void captureNextAddress(); // A7 from the list at A12, skip 1
void trackA2Rets(uint32_t, uint32_t);
void retsHook(uint32_t, uint32_t);
void doNothing(uint32_t, uint32_t);
void bankList(int list);

// Native object drawing and list routines.
void objectStep(uint32_t, uint32_t);
void nextPart(uint32_t, uint32_t);
void clipAndQueue(uint32_t, uint32_t);
void skipObject(uint32_t, uint32_t);
void nextObject(uint32_t, uint32_t);
void dmaDone(uint32_t, uint32_t);
void listSort(uint32_t, uint32_t);
void firstObjectSetup(uint32_t, uint32_t);
void firstRegisterStore(uint32_t, uint32_t);
void firstNextObject(uint32_t, uint32_t);
void animationListReader(uint32_t, uint32_t);
void animationListStep(uint32_t, uint32_t);
void animationFramePusher(uint32_t, uint32_t);
void tableScan(uint32_t, uint32_t);

// Palette, fade, capture and bank-loading routines.
void paletteLoad(uint32_t, uint32_t);
void fadeLoop(uint32_t, uint32_t);
void capturePaletteLoad(uint32_t, uint32_t);
void capturePosition(uint32_t, uint32_t);
void matchStartLoad(uint32_t, uint32_t);
void alternatingLoader(uint32_t, uint32_t);
void runFade();
void capture8Bit();
void captureDirectColour();
void requestSubList();

} // namespace khook
