/*
 * Hooks the board's CPU emulation for the two titles and turns the programs' sound commands into
 * sound calls. ulthaneInstallOverrides swaps two opcode handlers for title-specific wrappers. Each
 * wrapper runs the stock instruction and then acts only at chosen program counters: it either ends
 * the CPU slice or passes the byte just read into D7 to ulthaneSoundCommand. ulthaneFillSoundCodes
 * resets gUlthaneSoundState and builds the 256-entry command table that ulthaneSoundCommand
 * indexes. For Ulthane, calls in group A or B loop, and starting one first stops the group's
 * previous call through its stop entry at call + 256.
 */
#include "UlthaneHooks.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "UlthaneBoard.h"

// Shared state: ulthaneFillSoundCodes resets and refills it per title, and ulthaneSoundCommand
// reads its codes and updates its two group slots.
UlthaneSoundState gUlthaneSoundState;
UlthaneLogHook gUlthaneLog = nullptr;

namespace {

// Ulthane's group A looping calls; ulthaneSoundCommand keeps at most one of them in its slot, and
// a silent command also stops it.
constexpr int kGroupA[] = {1,   30,  38,  46,  48,  50,  54,  55,  58,  103, 115,
                           116, 117, 118, 119, 126, 144, 162, 164, 165, 167};
constexpr int kGroupB[] = {176, 177, 178, 179, 229};

// An inclusive span of command bytes, so {61, 83} covers 23 bytes.
struct Range {
    int first, last;
};
// Command bytes that map to kUlthaneSilent for Ulthane; every byte outside these spans plays the
// call with its own number.
constexpr Range kUlthaneSilentCodes[] = {{7, 7},     {13, 13},   {15, 16},   {20, 20},   {33, 33},
                                         {49, 49},   {61, 83},   {129, 129}, {152, 161}, {163, 163},
                                         {171, 175}, {180, 228}, {230, 254}};
constexpr Range kDravenhallSilentCodes[] = {{9, 46},    {53, 61},   {96, 126}, {132, 133},
                                            {142, 142}, {145, 145}, {151, 255}};

// Forwards to gUlthaneSound when one is set; with none set, the call is dropped.
void play(int call) {
    if (gUlthaneSound)
        gUlthaneSound(call);
}

// The wait loops end the slice after their BCLR so the board moves on to its timers and interrupts.
template <uint32_t Pc1, uint32_t Pc2> void sliceEndBclr() {
    // The stock handler runs first, so the test sees cpu68.pc as it stands after the instruction;
    // at either given address the remaining clocks are set to -1 to end the slice.
    UlthaneCpu::OpBitMemory<2, true>();
    if (cpu68.pc == Pc1 || cpu68.pc == Pc2)
        cpu68.clocks = -1;
}

template <uint32_t Pc> void soundCommandRead() {
    // Every use of the opcode runs the stock handler; only at the given pc is the low byte of D7
    // also handed on as a sound command.
    UlthaneCpu::OpMoveToDn<1>();
    if (cpu68.pc == Pc)
        ulthaneSoundCommand(uint8_t(D(7)));
}

// An empty slot (0) plays nothing. Example: a slot holding 46 plays call 302 and is then cleared.
void stopGroup(int &slot) {
    if (slot != 0)
        play(slot + 256); // its stop entry
    slot = 0;
}

} // namespace

bool ulthaneInGroupA(int call) {
    return std::find(std::begin(kGroupA), std::end(kGroupA), call) != std::end(kGroupA);
}
bool ulthaneInGroupB(int call) {
    return std::find(std::begin(kGroupB), std::end(kGroupB), call) != std::end(kGroupB);
}

// Both opcodes, 0x08B9 and 0x1E39, are replaced for every title; only the program counters the
// wrappers react to differ, and any title other than Dravenhall gets Ulthane's addresses.
void ulthaneInstallOverrides(int title) {
    if (title == kDravenhallTitle) {
        UlthaneCpu::SetOpcode<&sliceEndBclr<0x00C10A, 0x003520>>(0x08B9);
        UlthaneCpu::SetOpcode<&soundCommandRead<0x00BB7A>>(0x1E39);
    } else {
        UlthaneCpu::SetOpcode<&sliceEndBclr<0x00C79A, 0x00C808>>(0x08B9);
        UlthaneCpu::SetOpcode<&soundCommandRead<0x00A534>>(0x1E39);
    }
}

// Each byte first maps to the call of the same number, then the title's spans are silenced.
// Example: for Ulthane, byte 62 lies in {61, 83} and becomes kUlthaneSilent, while byte 60 stays
// call 60. The reset also returns both group slots to 0.
void ulthaneFillSoundCodes(int title) {
    UlthaneSoundState &s = gUlthaneSoundState;
    s = UlthaneSoundState{};
    for (int b = 0; b < 256; ++b)
        s.codes[b] = uint16_t(b);
    auto silence = [&](const Range &r) {
        for (int b = r.first; b <= r.last; ++b)
            s.codes[b] = kUlthaneSilent;
    };
    if (title == kDravenhallTitle)
        std::for_each(std::begin(kDravenhallSilentCodes), std::end(kDravenhallSilentCodes), silence);
    else
        std::for_each(std::begin(kUlthaneSilentCodes), std::end(kUlthaneSilentCodes), silence);
}

void ulthaneSoundCommand(uint8_t b) {
    UlthaneSoundState &s = gUlthaneSoundState;
    const int call = s.codes[b];
    // Dravenhall has no groups: any non-silent call plays and silent bytes are ignored.
    if (gUlthaneBoard.title == kDravenhallTitle) {
        if (call != kUlthaneSilent)
            play(call);
        return;
    }
    // The old call's stop entry plays before the slot takes the new call and it starts. Example:
    // with group A holding 30, command 38 plays 286 and then 38. A silent byte stops only group A,
    // so a group B call keeps sounding until another group B call replaces it.
    if (call == kUlthaneSilent) {
        stopGroup(s.groupA);
    } else if (ulthaneInGroupA(call)) {
        stopGroup(s.groupA);
        s.groupA = call;
        play(call);
    } else if (ulthaneInGroupB(call)) {
        stopGroup(s.groupB);
        s.groupB = call;
        play(call);
    } else {
        // Any other call plays once and leaves both slots alone.
        play(call);
    }
}

// Clears sprite entries straight in the image, loads D7, D6 and A6 and continues at 0x001F20;
// ulthaneInstallSpeedHacks puts it in the handler slot for 0x001F04.
void ulthaneSpeedHackA() {
    uint8_t *m = gUlthaneImage;
    // 140 sprite entries hidden: Y, flags and code 0, X 240.
    for (uint32_t i = 0, a = 0x080219; i < 70; ++i, a += 16) {
        for (uint32_t o : {0u, 2u, 4u, 8u, 10u, 12u})
            m[a + o] = 0;
        m[a + 6] = 240;
        m[a + 14] = 240;
    }
    D(7) = 0xF0000000;
    D(6) = 0xFFFFFFFF;
    A(6) = 0x080669;
    UlthaneCpu::SetPC(0x001F20);
}

void ulthaneSpeedHackB() {
    uint8_t *m = gUlthaneImage;
    // 48 entries moved off screen (Y 248) with flags and code cleared; X stays.
    for (uint32_t entry = 0, a = 0x080038; entry < 48; ++entry, a += 8) {
        // Offset 1 gets 248 and is not among the offsets the next loop clears, so Y keeps 248.
        m[a + 1] = 248;
        for (uint32_t o : {0u, 2u, 3u, 4u, 5u})
            m[a + o] = 0;
    }
    A(6) = 0x080198;
    D(6) = 0xFFFFFFFF;
    UlthaneCpu::SetPC(0x0193E4);
}

// Table slots are indexed by address / 2, so each handler replaces what runs at that even program
// address. The two slots at 0x0193F0 and 0x0193F2 take the chained handler for opcode 0x4E71.
void ulthaneInstallSpeedHacks(OpcodeHandler *table) {
    if (gUlthaneLog)
        gUlthaneLog("Hacking Dravenhall...");
    table[0x001F04 >> 1] = &ulthaneSpeedHackA;
    table[0x0193C6 >> 1] = &ulthaneSpeedHackB;
    table[0x0193F0 >> 1] = UlthaneCpu::ChainedTable()[0x4E71];
    table[0x0193F2 >> 1] = UlthaneCpu::ChainedTable()[0x4E71];
    if (gUlthaneLog)
        gUlthaneLog("done.\n");
}
