// The blit renderer: a full frame of 544 blits of 64 x 64 recorded into a call list (packed 4-bit images as
// far as the draw space holds them, about 37, the rest read in place), unpacked anew (cold) or reused
// (warm); and one headless frame of the demo cartridge: board frame, records, call list and rasterising.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "framework/files/ResourceArchive.h"
#include "framework/flow/PSPFramework.h"
#include "games/kelvish/BlitRenderer.h"
#include "games/kelvish/SgLoader.h"
#include "games/kelvish/TmsBoard.h"
#include "host/GraphicsEngine.h"
#include "host/Options.h"
#include "testkit/common/ArchiveWriter.h"
#include "tools/KelvishDemoProgram.h"

using namespace host;

namespace {

// The blit source base: kRom reads the packed image and kRom + kUnpackedStart reads the unpacked
// one, through the index set up in SetUpBlits.
constexpr uint32_t kRom = 0x2000000;
constexpr int kSize = 64;
// The packed image takes 64 * 64 / 2 = 2048 bytes of bank 0, so the unpacked one at offset 0x1000
// (4096) does not overlap it.
constexpr uint32_t kUnpackedStart = 0x100000, kUnpackedOffset = 0x1000;

int PackedBlits() {
    // How many 64 x 64 images, each with its header, fit in the draw space: kBytes / (kHeaderBytes
    // + 4096).
    return int(BlitDrawSpace::kBytes / (BlitDrawSpace::kHeaderBytes + size_t(kSize) * kSize));
}

// The second game's renderer over bank 0: a packed 4-bit image and an unpacked one.
void SetUpBlits(std::vector<uint16_t> &palette) {
    blitRenderer().Setup(2);
    cSG_Loader &loader = sgLoader();
    loader.Setup(19);
    loader.general[0].bank = 0;
    loader.general[0].state = 2;
    uint8_t *bank = loader.SlotMemory(0);
    // Bytes run 0x21 to 0x27, so both 4-bit pixels in every byte are nonzero.
    for (int i = 0; i < kSize * kSize / 2; ++i)
        bank[i] = uint8_t(0x21 + i % 7);
    // Unpacked pixels run 0 to 4, so some of them are 0.
    for (int i = 0; i < kSize * kSize; ++i)
        bank[kUnpackedOffset + uint32_t(i)] = uint8_t(i % 5);
    // The second entry pairs kUnpackedStart with kUnpackedOffset, the offset where the unpacked
    // pixels were written.
    loader.index = {{0, 1u << 24}, {kUnpackedStart, kUnpackedOffset}, {0x4000000, 0}};
    palette.assign(256, 0);
    // Entry 0 stays 0. The rest set bit 15, and i * 97 reaches only 0x609F at 255, so it never
    // spills into that bit.
    for (int i = 1; i < 256; ++i)
        palette[size_t(i)] = uint16_t(0x8000 | i * 97);
    geReset();
}

void RecordFrame(const std::vector<uint16_t> &palette, std::vector<uint8_t> &list) {
    geBeginCallList(list.data(), list.size());
    blitBeginFrame();
    const int packed = PackedBlits();
    // The first PackedBlits() records use the packed image with flag 0x4000 and the rest use the
    // unpacked one. x runs from 40 to 419 and y from 266 to 455.
    for (int i = 0; i < kBlitMaxRecords; ++i)
        blitRecord(i < packed ? kRom : kRom + kUnpackedStart, 0, kSize, kSize, 40 + (i * 13) % 380,
                   256 + 10 + (i * 7) % 190, uint16_t(i < packed ? 0x4000 : 0), 1, palette.data(), 256, 256,
                   false);
    blitEndFrame();
}

void BM_FullFrameOfBlits(benchmark::State &state) {
    const bool warm = state.range(0) != 0;
    std::vector<uint16_t> palette;
    SetUpBlits(palette);
    std::vector<uint8_t> list(kBlitCallListBytes);
    BlitRenderer &r = blitRenderer();
    // One untimed recording comes first, so a warm run starts with the draw space already filled.
    RecordFrame(palette, list);
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            r.drawSpace = BlitDrawSpace(); // nothing left from the frame before
            state.ResumeTiming();
        }
        RecordFrame(palette, list);
        benchmark::DoNotOptimize(r.lastCallListBytes);
    }
    state.counters["sprites"] = double(r.spritesThisFrame);
    state.counters["list_bytes"] = double(r.lastCallListBytes);
    state.counters["packed"] = double(PackedBlits());
    sgLoader().Setup(0);
}
BENCHMARK(BM_FullFrameOfBlits)->Arg(0)->Arg(1)->ArgNames({"warm"})->Unit(benchmark::kMillisecond);

// The demo disc's "SG1.SR" in a temporary disc root.
struct DemoDisc {
    // Four entries (program, CMOS image, image index and image data) go under classic in a
    // temporary root; the destructor closes the archive before removing that root.
    DemoDisc() {
        root = std::filesystem::temp_directory_path() / "qvl-kelvish-render-bench";
        std::filesystem::create_directories(root / "classic");
        host::hostOptionsForTest().discRoot = root.string();
        host::hostOptionsForTest().hostRoot = root.string();
        testkit::writeSrArchive((root / "classic" / "SG1.SR").string(),
                                {{"sg1.rom", makeKelvishDemoProgram()},
                                 {"sg1eerom.rom", makeKelvishCmosImage()},
                                 {"SG1IMAGEDATA.IDX", makeKelvishImageIndex()},
                                 {"SG1IMAGEDATA.GFX", makeKelvishImageData()}});
        srOpenArchive("sg1.sr");
    }
    ~DemoDisc() {
        srCloseArchive();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

void BM_HeadlessFrameOfTheDemoCartridge(benchmark::State &state) {
    DemoDisc disc;
    PSPFramework fw;
    gFramework = &fw;
    tmsMachineShutdown();
    tmsResetBoardState();
    blitBindBoard();
    // Only the image-index loader link is set here; no installProgramHooks link is set.
    gTmsBoard.links.loadImageIndex = blitLoadImageIndex;
    tmsConfigureBoard(1);
    tmsSelectRomSet(2);
    tmsMachineInit();
    const int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
    tmsBuildColourTable(shifts, widths);
    geReset();
    geDrawBuffer(kGeFormat5551, 0, 512);
    geDisplayBuffer(kScreenWidth, kScreenHeight, 0, 512);
    geEnable(kGeBlend);
    geBlendSourceAlpha();
    geEnable(kGeAlphaTest);
    geAlphaTestGreater(0);
    // The warm-up frames skip blitBeginFrame and blitEndFrame.
    for (int i = 0; i < 30; ++i) // past the program's start
        tmsRunFrame();
    BlitRenderer &r = blitRenderer();
    for (auto _ : state) {
        blitBeginFrame();
        tmsRunFrame();
        blitEndFrame();
        geClear(kGeClearColour);
        // Replays the recorded list into the 512-wide 5551 buffer, so rasterising is part of the
        // timed frame.
        geCallList(fw.callLists[fw.callListIndex[0] & 1].get(), size_t(fw.callListSize));
    }
    state.counters["sprites"] = double(r.spritesThisFrame);
    state.counters["list_bytes"] = double(r.lastCallListBytes);
    tmsMachineShutdown();
    sgLoader().Setup(0);
    gFramework = nullptr;
}
BENCHMARK(BM_HeadlessFrameOfTheDemoCartridge)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
