// Archive open plus 1,000 entry lookups, and the text layer work for 1,000 characters (print and draw).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "framework/flow/PSPFramework.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/Services.h"
#include "host/GraphicsEngine.h"
#include "host/Options.h"
#include "testkit/common/ArchiveWriter.h"

namespace {

// An archive of 200 ROM-like entries in a temporary disc root.
struct DiscFixture {
    DiscFixture() {
        // The random suffix keeps concurrent runs from sharing, or deleting, each other's
        // directory.
        root = std::filesystem::temp_directory_path() / ("qvl-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "classic");
        // Points the host's disc root at the temporary tree.
        host::hostOptionsForTest().discRoot = root.string();
        std::vector<testkit::SrEntrySpec> entries;
        for (int i = 0; i < 200; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "rom%03d.bin", i);
            names.push_back(name);
            // Entry i is named romNNN.bin and holds 256+i bytes of value i, so every entry is
            // longer than the 64-byte read.
            entries.push_back({name, std::vector<uint8_t>(256 + i, uint8_t(i))});
        }
        testkit::writeSrArchive((root / "classic" / "BENCH.SR").string(), entries);
    }
    // Removes the whole tree, the archive included.
    ~DiscFixture() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
    std::vector<std::string> names;
};

void BM_ArchiveOpenAnd1000Lookups(benchmark::State &state) {
    DiscFixture disc;
    uint8_t buffer[64];
    for (auto _ : state) {
        // Closing first makes every iteration pay for a full open; 200 is the expected entry
        // count.
        srCloseArchive();
        if (srOpenArchive("BENCH.SR") != 200)
            state.SkipWithError("archive did not open");
        for (int i = 0; i < 1000; ++i) {
            // 37 and 200 share no factor, so i*37 mod 200 visits all 200 names, five times each
            // over 1000 lookups, in scattered order. For example, i=1 gives rom037, and i=6 gives
            // 222 mod 200, which is rom022.
            const int h = srOpen(disc.names[size_t(i * 37) % disc.names.size()].c_str());
            benchmark::DoNotOptimize(srRead(h, buffer, sizeof buffer));
            srClose(h);
        }
    }
    srCloseArchive();
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
BENCHMARK(BM_ArchiveOpenAnd1000Lookups)->Unit(benchmark::kMicrosecond);

void BM_TextPrintAndDraw1000Characters(benchmark::State &state) {
    auto framework = std::make_unique<PSPFramework>();
    gFramework = framework.get();
    // The display rectangles are set to the full 480 x 272 screen before InitVideo.
    gDisplayRect = gDisplayRectMax = gDisplayRectMin = LayerRect(0, 0, 480, 272);
    host::geReset();
    framework->InitVideo();
    fwAttachFont();
    Layer *layer = framework->CreateLayer(7, LayerRect(0, 0, 480, 272), 100, 0);
    layer->AllocTextItems(1024);
    // Skips the benchmark if the 1024-item text ring was not allocated.
    if (layer->textCapacity != 1024)
        state.SkipWithError("no text ring");
    for (auto _ : state) {
        layer->ClearText();
        for (int i = 0; i < 100; ++i) {
            // Every third line uses colour 7; the rest use colour 4.
            layer->SetTextColour(uint16_t(i % 3 == 0 ? 7 : 4));
            layer->PrintText("QVLqvl\x80\x82:9 "); // ten drawn characters and a space
        }
        framework->DrawLayers();
        host::geFinishList();
        // Opens the next list, so the following iteration draws into a fresh one.
        framework->OpenDisplayList();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
    // Clears the global before the framework object is destroyed at the end of the scope.
    gFramework = nullptr;
}
BENCHMARK(BM_TextPrintAndDraw1000Characters)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
