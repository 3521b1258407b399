/*
 * Tests the particle manager in three ways: how Init fills its three banks and how Add and Remove
 * respect each bank's capacity, how one Move step drifts a particle or respawns it, and how a
 * frame looks after seeded updates. The frame test uses global state. It sets gFramework,
 * gDisplayRect and gParticleManager, records a graphics list around fwDrawParticles, reads back
 * the display and hashes it. It then clears or restores those globals and resets the graphics
 * engine. ParticleSeedRandom seeds the randomness, so the respawn ranges and the golden hash are
 * reproducible.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "InputFixture.h"
#include "framework/tools/Particles.h"
#include "framework/flow/Services.h"
#include "host/GraphicsEngine.h"
#include "host/Presenter.h"

namespace {

TEST(Particles, InitFillsTheBanksAndAddStopsWhenFull) {
    cParticleManager manager;
    // Null bank images are accepted; Init still creates 60, 40 and 20 particles, and each
    // particle's kind is its bank index plus one.
    manager.Init(nullptr, nullptr, nullptr);
    const int expected[3] = {60, 40, 20};
    for (int b = 0; b < 3; ++b) {
        int count = 0;
        // A bank may hold null slots, so only non-null entries are counted.
        for (cParticle *p : manager.banks[b])
            if (p) {
                ++count;
                EXPECT_EQ(p->kind, b + 1);
            }
        EXPECT_EQ(count, expected[b]);
    }
    EXPECT_EQ(manager.enabled, 0);
    std::vector<std::unique_ptr<cParticle>> extra;
    // With the particles Init already put into bank 2, 55 more fit; the 56th add (i = 55) is
    // refused with -1.
    for (int i = 0; i < 56; ++i) {
        extra.push_back(std::make_unique<cParticle>(3));
        EXPECT_EQ(manager.Add(extra.back().get(), 2), i < 55 ? 0 : -1) << i;
    }
    // The first Remove finds extra[3] and returns 0; the second returns -1 because the slot no
    // longer holds it.
    EXPECT_EQ(manager.Remove(extra[3].get(), 2), 0);
    EXPECT_EQ(manager.Remove(extra[3].get(), 2), -1);
    EXPECT_EQ(manager.Remove(extra[55].get(), 2), -1); // never added
    // Removing extra[3] left one free slot, so extra[55] now fits and the bank is full again.
    EXPECT_EQ(manager.Add(extra[55].get(), 2), 0);     // takes the freed place
    // Bank index 3 is refused with -1.
    EXPECT_EQ(manager.Add(extra[0].get(), 3), -1);
    // After ClearBank the full bank 2 takes an add again.
    manager.ClearBank(2);
    EXPECT_EQ(manager.Add(extra[0].get(), 2), 0);
}

TEST(Particles, MovementAndRespawn) {
    // Each case sets one particle, calls Move once, and either expects a respawn or expects the
    // position moved by the velocity with life one less. Example: (100, 100) moved by (-2.5, 3.0)
    // gives 97.5, which is stored as 97, and 103. A y of 270 + 5 passes the 272-pixel bottom, and
    // an x of 479 + 4 passes 480. An x of 0 - 4 = -4 is not respawned, and a life of 0 respawns
    // even on screen.
    struct Case {
        const char *name;
        int x, y, life;
        float dx, dy;
        bool respawns;
        int movedX, movedY;
    } cases[] = {
        {"drifts", 100, 100, 200, -2.5f, 3.0f, false, 97, 103},
        {"falls past the bottom", 100, 270, 200, 0.0f, 5.0f, true, 0, 0},
        {"past the right edge", 479, 10, 200, 4.0f, 1.0f, true, 0, 0},
        {"left of the screen keeps falling", 0, 10, 200, -4.0f, 1.0f, false, -4, 11},
        {"life runs out on screen", 100, 100, 0, 0.0f, 0.0f, true, 0, 0},
    };
    // The respawn values are random, so the checks below only bound them: y 0, life 300, x in [0,
    // 480), dy in [1, 5], dx in [-4, 4].
    ParticleSeedRandom(7);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cParticle p(1);
        p.x = c.x;
        p.y = c.y;
        p.life = c.life;
        p.dx = c.dx;
        p.dy = c.dy;
        p.Move();
        if (c.respawns) {
            EXPECT_EQ(p.y, 0);
            EXPECT_EQ(p.life, 300);
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, 480);
            EXPECT_GE(p.dy, 1.0f);
            EXPECT_LE(p.dy, 5.0f);
            EXPECT_GE(p.dx, -4.0f);
            EXPECT_LE(p.dx, 4.0f);
        } else {
            EXPECT_EQ(p.x, c.movedX);
            EXPECT_EQ(p.y, c.movedY);
            EXPECT_EQ(p.life, c.life - 1);
        }
    }
}

// A 16 x 16 indexed bank image: a ring in colour 1 over transparency, each bank its own colour.
std::unique_ptr<PSPLayer> BankImage(uint8_t r, uint8_t g, uint8_t b, bool rotated) {
    auto layer = std::make_unique<PSPLayer>(5, LayerRect(0, 0, 16, 16), 0, 0);
    layer->palette[1] = {r, g, b, 255};
    layer->rotated = rotated ? 1 : 0;
    layer->virtualRect = LayerRect(0, 0, 480, 272); // screen pixels: a pixel scale of 1
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Doubling the coordinates and subtracting 15 centres the 16-pixel grid at 7.5 with
            // odd offsets from -15 to 15. Pixels with a squared distance between 81 and 225, that
            // is between 4.5 and 7.5 pixels from the centre, form the ring. Example: x = 1, y = 7
            // gives dx = -13, dy = -1, d = 170, a ring pixel. The 4 x 2 corner block makes the
            // image asymmetric, so a rotated draw changes the picture.
            int dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
            // Rows are addressed through bytesPerRow, not the width of 16.
            layer->pixels[y * layer->format.bytesPerRow + x] =
                (d < 225 && d > 81) || (x < 4 && y < 2) ? 1 : 0;
        }
    return layer;
}

// The front end's picture of the particles after some frames, from a seeded generator.
TEST(Particles, SeededFrameMatchesTheGolden) {
    // The graphics engine is reset before and after, so the recorded list starts from a known
    // state and leaves none behind.
    host::geReset();
    PSPFramework fw;
    // fwDrawParticles reads gFramework and gDisplayRect; the previous display rectangle is saved
    // here and restored at the end.
    gFramework = &fw;
    LayerRect savedDisplay = gDisplayRect;
    gDisplayRect = LayerRect(0, 0, 480, 272);
    auto red = BankImage(255, 64, 64, false);
    auto green = BankImage(64, 255, 64, false);
    auto blue = BankImage(64, 64, 255, true); // drawn a quarter turn
    // Seed 1 and 40 updates fix every particle position; changing the seed, the frame count or
    // Update changes the golden hash.
    ParticleSeedRandom(1);
    cParticleManager manager;
    manager.Init(red.get(), green.get(), blue.get());
    manager.enabled = 1;
    for (int frame = 0; frame < 40; ++frame)
        manager.Update();

    std::vector<uint8_t> list(65536);
    host::geStartList(list.data(), list.size());
    host::geDrawBuffer(host::kGeFormat8888, 0, 512);
    host::geDisplayBuffer(480, 272, 0x88000, 512);
    host::geScissor(0, 0, 480, 272);
    host::geEnable(host::kGeScissorTest);
    // Source-alpha blending, together with the alpha test dropping alpha 0, keeps the transparent
    // texels of the bank images from covering the clear colour.
    host::geEnable(host::kGeBlend);
    host::geBlendSourceAlpha();
    host::geEnable(host::kGeAlphaTest);
    host::geAlphaTestGreater(0);
    host::geEnable(host::kGeTexture2D);
    host::geTexFuncModulateRgba();
    host::geTexFilter(host::kGeFilterLinear, host::kGeFilterNearest);
    host::geTexWrapRepeat();
    host::geClutMode(host::kGeFormat8888, 0, 0xFF);
    host::geColor(0xFFFFFFFF);
    host::geClearColor(0xFF200000);
    host::geClear(host::kGeClearColour);
    // The manager lives on this test's stack, so the global pointer is set only around the draw
    // and cleared right after it.
    gParticleManager = &manager;
    EXPECT_TRUE(fwDrawParticles());
    gParticleManager = nullptr;
    host::geFinishList();
    host::geSwapBuffers();
    std::vector<uint32_t> picture(480 * 272);
    host::geReadDisplay(picture.data());
    uint64_t hash = host::hashPicture(picture.data(), picture.size());
    // To remake: QVL_GOLDEN_DIR=/tmp build/tests/test_framework_input --gtest_filter='Particles.Seeded*',
    // look at /tmp/particles.png, and put the printed hash here.
    if (const char *dir = std::getenv("QVL_GOLDEN_DIR")) {
        // The image and the hash are written only when QVL_GOLDEN_DIR is set, so a normal run
        // writes nothing.
        host::writePng(std::string(dir) + "/particles.png", picture.data(), 480, 272);
        std::printf("particles hash %016llx\n", static_cast<unsigned long long>(hash));
    }
    // Any change to particle movement, seeding or the draw state above changes this value.
    EXPECT_EQ(hash, 0xe308bc92024736c9ull);
    gFramework = nullptr;
    gDisplayRect = savedDisplay;
    host::geReset();
}

} // namespace
