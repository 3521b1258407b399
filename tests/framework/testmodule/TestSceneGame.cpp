/*
 * Reads its test hooks from environment variables when constructed, builds four layers in Init and
 * redraws their pixels from the update count on each render. Update counts updates, calls
 * WirelessStandInUpdate, charges host time, appends timing lines to a stats file, and at set
 * update numbers asks to exit or launches another module. Init must run before RenderToLayers,
 * because the fill routines write into the layers Init creates. CreateGame installs a new instance
 * as gGame.
 */
#include "TestSceneGame.h"

#include "WirelessStandIn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/flow/PSPFramework.h"
#include "host/Clock.h"
#include "host/Launch.h"
#include "host/Power.h"

namespace {

// An unset variable reads as empty, so every numeric hook parsed from it comes out 0 and stays
// off.
std::string env(const char *name) {
    const char *v = std::getenv(name);
    return v ? v : "";
}

} // namespace

TestSceneGame::TestSceneGame() {
    width = 480;
    height = 272;
    refreshRate = 60;
    padCount = 1;
    // strtoull gives 0 for empty or non-numeric text, so no time is charged; "2500" charges 2500
    // on each update.
    chargePerUpdate = std::strtoull(env("QVL_TEST_CHARGE_US").c_str(), nullptr, 10);
    renderCharge = std::strtoull(env("QVL_TEST_RENDER_CHARGE_US").c_str(), nullptr, 10);
    // A value of 0 means never, because Update tests exitAt and launchAt for nonzero before
    // comparing them.
    exitAt = uint32_t(std::strtoul(env("QVL_TEST_EXIT_AT").c_str(), nullptr, 10));
    launchAt = uint32_t(std::strtoul(env("QVL_TEST_LAUNCH_AT").c_str(), nullptr, 10));
    launchModule = env("QVL_TEST_LAUNCH_MODULE");
    launchKey = env("QVL_TEST_LAUNCH_KEY");
    statsPath = env("QVL_TEST_STATS");
    activePlayers = uint32_t(std::strtoul(env("QVL_TEST_ACTIVE_PLAYERS").c_str(), nullptr, 10));
    // Any non-empty value, "0" included, turns the still scene on.
    staticScene = !env("QVL_TEST_STATIC").empty();
}

void TestSceneGame::Init() {
    // The argument area is written only while a hand-over is pending, so a test can compare what a
    // launch sent with what the launched module received.
    std::string areaOut = env("QVL_TEST_AREA_OUT");
    if (!areaOut.empty() && gFramework->IsHandOverPending()) {
        std::size_t length = 0;
        const uint8_t *area = host::hostArgumentArea(&length);
        if (FILE *f = std::fopen(areaOut.c_str(), "wb")) {
            std::fwrite(area, 1, length, f);
            std::fclose(f);
        }
    }
    indexed = gFramework->CreateLayer(5, LayerRect(0, 0, 256, 224), 10, 0);
    indexed->name = "indexed";
    indexed->display = LayerRect(0, 0, 240, 136);
    indexed->virtualRect = LayerRect(0, 0, 480, 272);
    for (int i = 0; i < 256; ++i)
        indexed->palette[i] = PaletteEntry{uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) & 255), 255};
    direct = gFramework->CreateLayer(2, LayerRect(0, 0, 128, 64), 20, 0);
    direct->name = "direct";
    direct->display = LayerRect(260, 10, 388, 74);
    direct->virtualRect = LayerRect(0, 0, 480, 272);
    rotated = gFramework->CreateLayer(5, LayerRect(0, 0, 96, 64), 30, 0);
    rotated->name = "rotated";
    rotated->rotated = 1;
    rotated->display = LayerRect(260, 100, 324, 196);
    rotated->virtualRect = LayerRect(0, 0, 480, 272);
    for (int i = 0; i < 256; ++i)
        rotated->palette[i] = PaletteEntry{uint8_t(255 - i), uint8_t(i), uint8_t(128), uint8_t(i < 16 ? 0 : 255)};
    strips = gFramework->CreateLayer(1, LayerRect(0, 0, 336, 48), 5, 0);
    strips->name = "strips";
    strips->stripDrawing = 1;
    strips->display = LayerRect(0, 200, 336, 248);
    strips->virtualRect = LayerRect(0, 0, 480, 272);
    for (int i = 0; i < 256; ++i)
        strips->palette[i] = PaletteEntry{uint8_t(i), uint8_t(i / 2), uint8_t(200), 255};
}

void TestSceneGame::FillIndexed(Layer *layer, int phase) {
    // Rows are addressed by the format's bytesPerRow, not by the width, so any bytes past the
    // width in each row are left as they are.
    auto *p = static_cast<PSPLayer *>(layer);
    uint8_t *pixels = layer->GetPixelsForWrite();
    for (int y = 0; y < layer->source.Height(); ++y)
        for (int x = 0; x < layer->source.Width(); ++x)
            pixels[y * p->format.bytesPerRow + x] = uint8_t((x + y + phase) ^ (y >> 3));
}

void TestSceneGame::Fill16(Layer *layer, int phase) {
    auto *p = static_cast<PSPLayer *>(layer);
    uint8_t *pixels = layer->GetPixelsForWrite();
    for (int y = 0; y < layer->source.Height(); ++y)
        for (int x = 0; x < layer->source.Width(); ++x) {
            // 5-5-5-1 with red lowest: a moving gradient, opaque.
            uint16_t r = uint16_t((x + phase) & 31), g = uint16_t(y & 31), b = uint16_t((x ^ y) & 31);
            // For x 1, y 2 and phase 0: r 1, g 2, b 3 give 1 | 64 | 3072 | 0x8000 = 0x8C41; the
            // top bit keeps every pixel opaque.
            uint16_t v = uint16_t(r | g << 5 | b << 10 | 0x8000);
            // memcpy stores the two bytes in host order without a 16-bit write to a possibly
            // unaligned address.
            std::memcpy(pixels + y * p->format.bytesPerRow + 2 * x, &v, 2);
        }
}

void TestSceneGame::Update() {
    // The count goes up first, so the first update sees 1 and QVL_TEST_EXIT_AT=1 exits on it.
    ++updates;
    WirelessStandInUpdate(updates);
    if (chargePerUpdate)
        host::hostChargeTime(chargePerUpdate);
    if (!statsPath.empty()) {
        if (FILE *f = std::fopen(statsPath.c_str(), "a")) {
            std::fprintf(f, "update %u t=%llu\n", updates, (unsigned long long)host::hostTimeUs());
            std::fclose(f);
        }
    }
    if (exitAt && updates == exitAt)
        gFramework->exitRequested = 1;
    // Only a module started by hand launches, so a chain stops after one hand-over.
    if (launchAt && updates == launchAt && !launchModule.empty() && !gFramework->IsHandOverPending()) {
        // With a key, "-game KEY" goes before "-clb", the same order withGameKey builds.
        gFramework->BeginGameLaunch();
        if (launchKey.empty())
            gFramework->Run(launchModule.c_str(), {"-clb"});
        else
            gFramework->Run(launchModule.c_str(), {"-game", launchKey.c_str(), "-clb"});
        host::hostPowerUnlock(); // the launch failed: this module keeps running
    }
}

int TestSceneGame::IdleFrame() { return 0; }

void TestSceneGame::RenderToLayers() {
    ++renders;
    if (renderCharge)
        host::hostChargeTime(renderCharge);
    if (!statsPath.empty()) {
        if (FILE *f = std::fopen(statsPath.c_str(), "a")) {
            std::fprintf(f, "render %u t=%llu\n", renders, (unsigned long long)host::hostTimeUs());
            std::fclose(f);
        }
    }
    // A still scene (the same picture every frame) lets a windowed run be compared with a headless one.
    int phase = staticScene ? 0 : int(updates);
    FillIndexed(indexed, phase);
    Fill16(direct, phase);
    // Different multipliers move the layers at different speeds: at update 4 the rotated layer
    // uses phase 12 and the strips 8.
    FillIndexed(rotated, phase * 3);
    FillIndexed(strips, phase * 2);
}

void CreateGame(const char *) { gGame = new TestSceneGame; }
