// One headless frame of the framework's test scene: the Game renders its layers, DrawLayers sends them
// through the software graphics engine, the list is finished and the buffers swapped.
#include <benchmark/benchmark.h>

#include "tests/framework/testmodule/TestSceneGame.h"
#include "framework/flow/PSPFramework.h"
#include "host/GraphicsEngine.h"

static void BM_HeadlessSceneFrame(benchmark::State &state) {
    auto *framework = new PSPFramework;
    gFramework = framework;
    gDisplayRect = gDisplayRectMax = gDisplayRectMin = LayerRect(0, 0, 480, 272);
    framework->InitVideo();
    CreateGame(nullptr);
    gGame->Init();
    for (auto _ : state) {
        gGame->Update();
        gGame->RenderToLayers();
        framework->OpenDisplayList();
        framework->ClearList();
        framework->DrawLayers();
        host::geFinishList();
        host::geSwapBuffers();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessSceneFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
