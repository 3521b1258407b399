// 300 objects through the native object-list walk and the DMA hand-over of the second game, each object one
// blit record; and one board frame of the second game's demo cartridge with its hooks (361 cycles a line,
// the program sets VTOTAL 290) drawn and rasterised headless.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "cpu/tms34010/Tms34010.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/PSPFramework.h"
#include "games/kelvish/BlitRenderer.h"
#include "games/kelvish/KelvishHooks.h"
#include "games/kelvish/SgLoader.h"
#include "games/kelvish/TmsBoard.h"
#include "host/GraphicsEngine.h"
#include "host/Options.h"
#include "testkit/common/ArchiveWriter.h"
#include "tools/KelvishShapeProgram.h"

namespace {

// Objects lie 0x400 bits (128 bytes) apart, so 300 of them end at 0x010CB000, below the stack at
// 0x010E0000 and the queue at 0x010F0000.
constexpr uint32_t kObjects = 0x01080000, kStride = 0x200 * 2, kQueue = 0x010F0000, kStack = 0x010E0000;
constexpr int kCount = 300;
// Counted by the blitRecord link that Boot installs, so it tallies each blit record the walk hands
// over.
int gBlits = 0;

// x goes in the low 16 bits, masked, and y in the high 16: XY(64, 64) is 0x00400040.
uint32_t XY(int x, int y) {
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}

// A 32-bit field write at a bit address, made through the board's page table.
void Poke(uint32_t addr, uint32_t value) {
    tmsWriteBits(gTmsBoard.pageTable.data(), addr, 32, value);
}

void Boot() {
    tmsMachineShutdown();
    tmsResetBoardState();
    tmsConfigureBoard(2);
    tmsSelectRomSet(3);
    // The record link only counts and draws nothing, so the bench times the walk and the hand-over
    // alone.
    gTmsBoard.links.blitRecord = [](const sTmsBlit &) { ++gBlits; };
    gTmsBoard.links.installProgramHooks = installProgramHooks;
    tmsMachineInit();
    // The blit-enable word's address comes from the hook address table.
    Poke(gTmsBoard.hooks.addresses->entry[kAddrBlitEnable], 1);
    for (int i = 0; i < kCount; ++i) {
        const uint32_t o = kObjects + uint32_t(i) * kStride;
        // Each object links to the next and the last to 0, giving a chain of 300.
        Poke(o, i + 1 < kCount ? o + kStride : 0);
        // i % 300 is just i here, since i stays below 300; the y on the next line repeats after
        // 200 objects.
        Poke(o + 0x80, uint32_t(i % 300) << 16);
        Poke(o + 0xA0, uint32_t(i % 200) << 16);
        Poke(o + 0xE0, 0x80000000 | (i % 2 ? 0x00100000 : 0));
        // Each object gets its own image address, 0x1000 apart.
        Poke(o + 0x100, 0x02000000 + uint32_t(i) * 0x1000);
        Poke(o + 0x120, XY(64, 64));
        Poke(o + 0x140, XY(i % 8, 0));
        Poke(o + 0x160, 1);
        Poke(o + 0x180, XY(0x100, 0x100));
    }
}

void BM_NativeObjectChain300(benchmark::State &state) {
    Boot();
    gBlits = 0;
    // The predecoded slot at 0xFF804000. The registers are set anew in every iteration before the
    // walk runs from it.
    EmSlot *step = em_slot_of(0xFF804000);
    for (auto _ : state) {
        em_regs[kRegA0 + 0] = kObjects;
        em_regs[kRegA0 + 1] = kQueue;
        em_regs[kRegA0 + 13] = XY(400, 254);
        em_regs[kRegA0 + 14] = 0;
        em_regs[kRegB0 + 0] = 1;
        em_regs[kRegB0 + 11] = 0x01A800C0;
        em_regs[kRegB0 + 13] = 0;
        em_regs[kRegB0 + 14] = kQueue;
        // SP points at a return address of 0xFF900000, stored at kStack - 32.
        em_regs[kRegSP] = kStack - 32;
        tmsDirectWrite32(kStack - 32, 0xFF900000);
        // em_slot is set to the following slot, then the first slot's handler is called directly
        // with its two operands.
        em_slot = step + 1;
        step->exec(step->op1, step->op2);
    }
    // Blits per iteration: the total recorded divided by the iteration count.
    state.counters["blits"] = benchmark::Counter(double(gBlits) / double(state.iterations()));
    tmsMachineShutdown();
}
BENCHMARK(BM_NativeObjectChain300)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameOfTheSecondGameCartridge(benchmark::State &state) {
    const auto root = std::filesystem::temp_directory_path() / "qvl-kelvish-hooks-bench";
    std::filesystem::create_directories(root / "classic");
    host::hostOptionsForTest().discRoot = root.string();
    host::hostOptionsForTest().hostRoot = root.string();
    // The archive holds the shape program, its index and its images, under a temporary root that
    // is removed at the end.
    testkit::writeSrArchive((root / "classic" / "SG2.SR").string(), {{"sg2.rom", makeKelvishShapeProgram(2)},
                                                                     {"SG2.IDX", makeKelvishShapeIndex()},
                                                                     {"misc_0a", makeKelvishShapeImages()}});
    srOpenArchive("sg2.sr");
    PSPFramework fw;
    gFramework = &fw;
    tmsMachineShutdown();
    tmsResetBoardState();
    blitBindBoard();
    gTmsBoard.links.loadImageIndex = blitLoadImageIndex;
    gTmsBoard.links.installProgramHooks = installProgramHooks;
    tmsConfigureBoard(2);
    tmsSelectRomSet(3);
    tmsMachineInit();
    const int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
    tmsBuildColourTable(shifts, widths);
    host::geReset();
    host::geDrawBuffer(host::kGeFormat5551, 0, 512);
    host::geDisplayBuffer(host::kScreenWidth, host::kScreenHeight, 0, 512);
    // Blending uses source alpha, and the alpha test greater than 0 drops pixels whose alpha is 0.
    host::geEnable(host::kGeBlend);
    host::geBlendSourceAlpha();
    host::geEnable(host::kGeAlphaTest);
    host::geAlphaTestGreater(0);
    BlitRenderer &r = blitRenderer();
    for (int i = 0; i < 60; ++i) { // past the program's start and the image bank's load
        blitBeginFrame();
        tmsRunFrame();
        blitEndFrame();
    }
    for (auto _ : state) {
        blitBeginFrame();
        tmsRunFrame();
        blitEndFrame();
        host::geClear(host::kGeClearColour);
        // The call list chosen by the low bit of callListIndex[0] is replayed onto the cleared
        // buffer, so rasterising is part of the timed frame.
        host::geCallList(fw.callLists[fw.callListIndex[0] & 1].get(), size_t(fw.callListSize));
    }
    state.counters["sprites"] = double(r.spritesThisFrame);
    state.counters["lines"] = double(tmsIoRead(kVTOTAL));
    // Teardown runs from machine to loader to framework pointer, then closes the archive before
    // its directory is deleted.
    tmsMachineShutdown();
    sgLoader().Setup(0);
    gFramework = nullptr;
    srCloseArchive();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_HeadlessFrameOfTheSecondGameCartridge)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
