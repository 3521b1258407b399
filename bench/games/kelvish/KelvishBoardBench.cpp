// One board frame of a memory-heavy program (the second game's 361 cycles a line; the program sets VTOTAL
// 290) and the per-frame palette conversion of each board.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "cpu/tms34010/Tms34010.h"
#include "framework/files/ResourceArchive.h"
#include "games/kelvish/TmsBoard.h"
#include "host/Options.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/cpu/tms34010/TmsRomImage.h"

using namespace tms;

namespace {

// Registers sit 0x10 apart from kTmsIoStart, so register 3 maps to kTmsIoStart + 0x30. TMS34010
// addresses count bits, which makes that one 16-bit word per register.
constexpr uint32_t Io(int reg) {
    return kTmsIoStart + 0x10 * uint32_t(reg);
}

// Copies 4 KB of RAM with 32-bit field moves, sums it with 16-bit reads and writes a byte pattern, forever.
TmsRomImage MemoryHeavy() {
    TmsAssembler a(TmsRomImage::kStart);
    a.Movi(0x010F0000, SP);
    // VTOTAL 290 and DPYINT 250 are stored once, before the loop; BM_BoardFrameMemoryHeavy later
    // reads VTOTAL back as its lines counter.
    for (auto [reg, value] : {std::pair{kVTOTAL, 290u}, {kDPYINT, 250u}}) {
        a.Movi(value, A0);
        a.MoveRsAbs(A0, Io(reg), 0);
    }
    a.Label("frame");
    a.Movi(0x01000000, A0);
    a.Movi(0x01100000, A1);
    // Dsj decrements A2 and loops while it is nonzero: 1024 moves of 32 bits from 0x01000000 to
    // 0x01100000 copy 32768 bits, the 4 KB.
    a.Movi(1024, A2);
    a.Label("copy");
    a.MovePostincPostinc(A0, A1, 1);
    a.Dsj(A2, "copy");
    a.Movi(0x01100000, A0);
    // 2048 reads of 16 bits walk the 4 KB just copied, summing into A3 after the Xor clears it.
    a.Movi(2048, A2);
    a.Xor(A3, A3);
    a.Label("sum");
    a.MovePostincRd(A0, A4, 0);
    a.Add(A4, A3);
    a.Dsj(A2, "sum");
    a.Movi(0x01200000, A0);
    // 1024 stores of the sum's low byte; Addk 8 moves A0 on by one byte because addresses are in
    // bits.
    a.Movi(1024, A2);
    a.Label("bytes");
    a.MovbRsInd(A3, A0);
    a.Addk(8, A0);
    a.Dsj(A2, "bytes");
    a.Jr(UC, "frame");
    a.Finish();
    TmsRomImage rom;
    rom.Place(a);
    rom.SetVector(0, TmsRomImage::kStart);
    return rom;
}

struct Disc {
    // The archive's only entry is this program as sg2.rom. The disc and host roots both point at
    // the temporary root before srOpenArchive runs.
    Disc() {
        root = std::filesystem::temp_directory_path() / "qvl-kelvish-bench";
        std::filesystem::create_directories(root / "classic");
        host::hostOptionsForTest().discRoot = root.string();
        host::hostOptionsForTest().hostRoot = root.string();
        testkit::writeSrArchive((root / "classic" / "SG2.SR").string(), {{"sg2.rom", MemoryHeavy().Bytes()}});
        srOpenArchive("sg2.sr");
    }
    // The archive is closed before its directory is removed.
    ~Disc() {
        srCloseArchive();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

void Boot(int type, int set) {
    tmsMachineShutdown();
    tmsResetBoardState();
    tmsConfigureBoard(type);
    tmsSelectRomSet(set);
    tmsMachineInit();
    // Three 5-bit fields at shifts 0, 5 and 10 make a 15-bit colour layout.
    const int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
    tmsBuildColourTable(shifts, widths);
}

void BM_BoardFrameMemoryHeavy(benchmark::State &state) {
    // The Disc lives for the whole run, so the archive stays open while frames run.
    Disc disc;
    Boot(2, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(tmsRunFrame());
    state.counters["lines"] = double(tmsIoRead(kVTOTAL));
    tmsMachineShutdown();
}
BENCHMARK(BM_BoardFrameMemoryHeavy)->Unit(benchmark::kMillisecond);

void BM_PaletteConversion(benchmark::State &state) {
    // Each Arg picks board type 1 to 3 with the ROM set one higher, so Arg(2) boots type 2 with
    // set 3.
    const int type = int(state.range(0));
    Boot(type, type + 1);
    for (auto _ : state) {
        tmsConvertPalette(0, 254);
        benchmark::DoNotOptimize(gTmsBoard.convertedPalette[1]);
    }
    tmsMachineShutdown();
}
BENCHMARK(BM_PaletteConversion)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
