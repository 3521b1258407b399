#include "tools/KelvishShapeProgram.h"

#include "testkit/cpu/tms34010/TmsAssembler.h"
#include "testkit/cpu/tms34010/TmsRomImage.h"

using namespace tms;

namespace {

constexpr uint32_t kIo = 0xC0000000;
constexpr int kVTOTAL = 7, kDPYINT = 10, kINTENB = 17, kINTPEND = 18;
constexpr int kDisplayInterrupt = 10, kDmaInterrupt = 1;
constexpr uint32_t kCounter = 0x01000000, kLast = 0x01000010;
constexpr uint32_t kObjects = 0x01080000, kObjectStride = 0x400;
constexpr uint32_t kStack = 0x010F0000, kQueue = 0x010F8000;
constexpr uint32_t kMain = 0xFF900000; // clear of both games' hooks
constexpr uint32_t kObjectWalk = 0xFF804000, kFrameHook = 0xFF800190, kDmaDone = 0xFF8045D0;

// The game variables and board addresses each program uses.
struct Game {
    uint32_t blitEnable, gameState, floorSwitch, floorScroll, floorSource, floorX, floorY, offsetVariable;
    uint32_t dmaEnd, dmaBits; // B11 and B12 of the DMA queue
    uint32_t soundLatch;
    bool latchPrefix; // second game: each byte written as 0xFF00 + byte
    uint32_t cycleCounter, handler;
    uint32_t paletteStart;
    uint32_t bankSetStart; // the hook sets the blit-enable word, asks for a screen erase and skips 2 words
    std::vector<uint32_t> callaSites;
};

// clang-format off
const Game kSecond = {
    0x0105D0B0, 0x010601D0, 0x0105EBD0, 0x0105EBE0, 0x0105EC90, 0x0105D340, 0x0105D120, 0x0105D050,
    0x01A800C0, 0, 0x01D01030, true, 0xFF80EA60, 0xFF800540, 0x01800000, 0xFFA26150,
    {0xFF824670, 0xFF82BC20, 0xFF8CE010, 0xFF8EADA0, 0xFF838330}};
const Game kThird = {
    0x0105D820, 0x01060960, 0x0105F360, 0x0105F370, 0x0105F420, 0x0105DAD0, 0x0105D890, 0x0105D7C0,
    0x01A000C0, 0x00080000, 0x01680000, false, 0xFF927700, 0xFF8004F0, 0x01880000, 0xFFAB4A00,
    {0xFF810EB0, 0xFF955710, 0xFF9BA4D0, 0xFF959370}};
// clang-format on

constexpr uint16_t kObjectColours[kKelvishShapeObjects] = {0x0008, 0x7C00, 0x03E0,
                                                           0x001F}; // dark blue, red, green, blue

uint32_t XY(int x, int y) {
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}

void Store(TmsAssembler &a, uint32_t addr, uint32_t value, int field) {
    a.Movi(value, A0);
    a.MoveRsAbs(A0, addr, field);
}

// One object: link, velocity, position, blit word 0, source, size, palette, flags, scales, parts.
void Object(TmsAssembler &a, int i, int x, int y, int vx, uint32_t word0, uint32_t flags,
            uint32_t scales = XY(0x100, 0x100)) {
    const uint32_t o = kObjects + uint32_t(i) * kObjectStride;
    Store(a, o, i + 1 < kKelvishShapeObjects ? o + kObjectStride : 0, 1);
    Store(a, o + 0x40, uint32_t(vx) << 15, 1); // half pixels a frame
    Store(a, o + 0x60, 0, 1);
    Store(a, o + 0x80, uint32_t(x) << 16, 1);
    Store(a, o + 0xA0, uint32_t(y) << 16, 1);
    Store(a, o + 0xE0, word0, 1);
    Store(a, o + 0x100, kelvishShapeImageSource(i), 1);
    Store(a, o + 0x120, XY(32, 32), 1);
    Store(a, o + 0x140, XY(i, 0), 1);
    Store(a, o + 0x160, flags, 1);
    Store(a, o + 0x180, scales, 1);
    Store(a, o + 0x1A0, 0, 1);
}

void SoundRoutine(TmsAssembler &a, const Game &g) {
    a.Label("sound"); // A0 = call
    a.Move(A0, A1);
    a.Srl(8, A1);
    if (g.latchPrefix)
        a.Ori(0xFF00, A1);
    a.MoveRsAbs(A1, g.soundLatch, 0);
    a.Move(A0, A1);
    a.Andi(0xFF, A1);
    if (g.latchPrefix)
        a.Ori(0xFF00, A1);
    a.MoveRsAbs(A1, g.soundLatch, 0);
    a.Rets();
}

} // namespace

std::vector<uint8_t> makeKelvishShapeIndex() {
    std::vector<uint8_t> out;
    const auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    for (int i = 0; i < kKelvishShapeObjects; ++i) {
        put32(kelvishShapeImageSource(i) - 0x02000000);
        put32(uint32_t(i) * kKelvishShapeImageSize * kKelvishShapeImageSize);
    }
    return out;
}

std::vector<uint8_t> makeKelvishShapeImages() {
    constexpr int n = kKelvishShapeImageSize;
    std::vector<uint8_t> out;
    for (int i = 0; i < kKelvishShapeObjects; ++i)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const bool edge = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
                const bool notch = x >= n - 10 && y >= 10 && y < 22;
                out.push_back(i == 0 ? 2 : notch ? 0 : edge ? 1 : 2);
            }
    return out;
}

std::vector<uint8_t> makeKelvishShapeProgram(int game) {
    const Game &g = game == 3 ? kThird : kSecond;
    TmsRomImage rom;

    TmsAssembler a(kMain);
    a.Movi(kStack, SP);
    Store(a, kIo + 0x10 * kVTOTAL, 290, 0);
    Store(a, kIo + 0x10 * kDPYINT, 250, 0);
    Store(a, g.blitEnable, 1, 0);
    Store(a, g.floorSwitch, 1, 0);
    Store(a, g.floorScroll, 0x10000, 1);
    Store(a, g.floorSource, 0x02100000, 1);
    Store(a, g.floorX, 120, 1);
    Store(a, g.floorY + 16, 200, 0);
    // A plain object moving right, a mirrored one, and one the walk skips.
    // A background covering the picture (its image scaled up: a texel 12.8 x 8 pixels), a plain object
    // moving right, a mirrored one, and one the walk skips.
    Object(a, 0, 0, 256, 0, 0x80000000, 0, XY(20, 32));
    Object(a, 1, 40, 256 + 60, 1, 0x80000000, 0);
    Object(a, 2, 200, 256 + 120, 0, 0x80100000, 0);
    Object(a, 3, 300, 256 + 40, 0, 0x80000000, 0x22);
    Store(a, g.offsetVariable, 0, 1);
    // Object i draws with palette i: a frame colour and a fill colour of its own.
    for (uint32_t i = 0; i < kKelvishShapeObjects; ++i) {
        Store(a, g.paletteStart + 16 * (256 * i + 1), 0x7FFF, 0);
        Store(a, g.paletteStart + 16 * (256 * i + 2), kObjectColours[i], 0);
    }
    a.Calla(g.bankSetStart); // blits enabled, the screen erased once
    Store(a, kIo + 0x10 * kINTENB, 1u << kDisplayInterrupt, 0);
    a.Eint();

    a.Label("frame");
    a.MoveAbsRd(kCounter, A2, 0);
    a.MoveAbsRd(kLast, A3, 0);
    a.Cmp(A3, A2);
    a.Jr(EQ, "frame");
    a.MoveRsAbs(A2, kLast, 0);
    a.Move(A2, A0);
    a.Srl(7, A0); // a new game state every 128 frames
    a.MoveRsAbs(A0, g.gameState, 0);
    // The DMA queue and window the object walk works with.
    a.Movi(kQueue, A1);
    a.Movi(kQueue, B14);
    a.Movi(g.dmaEnd, B11);
    a.Movi(g.dmaBits, B12);
    a.Xor(B13, B13);
    a.Xor(B0, B0);
    // The picture is drawn in the lower half of video memory: the window's rows 256 to 511.
    a.Movi(XY(400, 512), A13);
    a.Movi(XY(0, 256), A14);
    a.Xor(A4, A4);
    a.Xor(A5, A5);
    a.Movi(kObjects, A0);
    a.Calla(kObjectWalk);
    a.MoveAbsRd(kLast, A2, 0);
    a.Cmpi(kKelvishShapeReportFrame, A2);
    a.Jr(NE, "frame");
    // Report: the queued frames (192 bits each), then whether the cycle counter answered.
    a.Movi(kQueue, A0);
    a.Sub(A1, A0);
    a.Srl(6, A0);
    a.Calla("sound");
    a.Calla(g.cycleCounter);
    a.Move(A6, A6);
    a.Jr(NN, "frame");
    a.Movi(kKelvishShapeCounterCall, A0);
    a.Calla("sound");
    a.Jr(UC, "frame");
    SoundRoutine(a, g);
    a.Finish();
    rom.Place(a);

    // The display interrupt enters the frame hook; the program's own handler follows its NOP range.
    TmsAssembler h(g.handler);
    h.Mmtm(SP, {A1});
    h.MoveAbsRd(kCounter, A1, 0);
    h.Addk(1, A1);
    h.MoveRsAbs(A1, kCounter, 0);
    h.Xor(A1, A1);
    h.MoveRsAbs(A1, kIo + 0x10 * kINTPEND, 0);
    h.Mmfm(SP, {A1});
    h.Reti();
    h.Finish();
    rom.Place(h);

    // The bank-set start hook returns past two words.
    TmsAssembler b(g.bankSetStart + 48);
    b.Rets();
    b.Finish();
    rom.Place(b);

    // Under the cycle counter: a three-word MOVI the hook replaces with the cycles left in the slice.
    TmsAssembler c(g.cycleCounter);
    c.MoviL(0, A6);
    c.Rets();
    c.Finish();
    rom.Place(c);

    // The words the hooks stand on: CALLAs at the CALLA sites, the CALLR under the third game's hook.
    for (uint32_t site : g.callaSites) {
        TmsAssembler s(site);
        s.Calla(kMain);
        rom.Place(s);
    }
    if (game == 3) {
        TmsAssembler r(0xFFA29F30);
        r.Word(0x0D3F);
        r.Word(1837);
        rom.Place(r);
    }

    rom.SetVector(0, kMain);
    rom.SetVector(kDisplayInterrupt, kFrameHook);
    rom.SetVector(kDmaInterrupt, kDmaDone);
    return rom.Bytes();
}
