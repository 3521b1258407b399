// Call lists: a recorded list, called later, draws exactly what the same commands draw immediately; lists
// that do not fit or are damaged are refused without harm; the display list's finish signal.
#include "GfxTestSupport.h"
#include "GfxTextures.h"

#include <gtest/gtest.h>

namespace gfxtest {
namespace {

using namespace host;

struct SceneData {
    TestTexture t8 = makeTexture(kGeFormatT8, kGeFormat5551);
    TestTexture t4 = makeTexture(kGeFormatT4, kGeFormat8888);
    TestTexture direct = makeTexture(kGeFormat5551);
    std::vector<uint8_t> t4Swizzled = swizzle(t4.texels, t4.pitch, kTexSize);
    std::vector<GeVertex> many;
    SceneData() {
        for (int i = 0; i < 40; ++i)
            many.push_back(vertex(0, 0, 10 * i, 200 + i % 7)),
                many.push_back(vertex(kTexSize, kTexSize, 10 * i + 24, 230));
    }
};

// Every kind of list command, in the order a frame might give them.
void drawScene(const SceneData &d) {
    geDrawBuffer(kGeFormat8888, 0, 512);
    geColor(0xFFFFFFFF);
    geClearColor(0xFF201008);
    geClear(kGeClearColour | kGeClearStencil | kGeClearFast);
    geScissor(0, 0, 470, 262);
    geEnable(kGeScissorTest);
    geEnable(kGeTexture2D);
    geEnable(kGeBlend);
    geEnable(kGeAlphaTest);
    geAlphaTestGreater(0);
    geTexFilter(kGeFilterLinear, kGeFilterNearest);
    geTexMode(kGeFormatT8, false);
    geClutMode(kGeFormat5551, 0, 0xFF);
    geClutLoad(32, d.t8.clut.data());
    geClutLoad(32, d.t8.clut.data()); // a repeated load of the same table
    geTexImage(kTexSize, kTexSize, kTexSize, d.t8.texels.data(), d.t8.texels.size());
    sprite(0, 0, 10, 10, kTexSize, kTexSize, 106, 106);
    sprite(0, 0, 120, 74, kTexSize, kTexSize, 184, 10);
    geTexMode(kGeFormatT4, true);
    geClutMode(kGeFormat8888, 0, 0xFF);
    geClutLoad(2, d.t4.clut.data());
    geTexImage(kTexSize, kTexSize, kTexSize, d.t4Swizzled.data(), d.t4Swizzled.size());
    geColor(0xC0FFC080);
    sprite(kTexSize, 0, 200, 10, 0, kTexSize, 219, 29);
    geColor(0xFFFFFFFF);
    geDrawSprites(d.many.data(), static_cast<int>(d.many.size()));
    geTexMode(kGeFormat5551, false);
    geTexImage(kTexSize, kTexSize, kTexSize, d.direct.texels.data(), d.direct.texels.size());
    geDisable(kGeAlphaTest);
    sprite(0, 0, 300, 20, 2 * kTexSize, kTexSize, 460, 120);
    geDisable(kGeTexture2D);
    geColor(0x60FF00FF);
    sprite(0, 0, 250, 150, 0, 0, 480, 272);
    geColor(0xFFFFFFFF);
}

TEST(GfxCallList, ReplayDrawsWhatImmediateDrawingDraws) {
    const SceneData data;
    resetScene();
    drawScene(data);
    const GeCounters immediateCounts = geCounters();
    const Picture immediate = present();

    resetScene();
    geResetCounters();
    std::vector<uint8_t> list(24576);
    geBeginCallList(list.data(), list.size());
    drawScene(data);
    const std::size_t size = geEndCallList();
    ASSERT_GT(size, 0u);
    EXPECT_LT(size, 2000u);
    EXPECT_EQ(geCounters().draws, 0u) << "recording must not draw";
    // The state the list sets must come from the list, not from what the engine had.
    geDisable(kGeBlend);
    geTexMode(kGeFormat8888, false);
    geColor(0xFF0000FF);
    geResetCounters();
    geCallList(list.data(), size);
    const GeCounters replayCounts = geCounters();
    EXPECT_EQ(replayCounts.draws, immediateCounts.draws);
    EXPECT_EQ(replayCounts.sprites, immediateCounts.sprites);
    EXPECT_EQ(replayCounts.calls, 1u);
    EXPECT_TRUE(samePicture(present(), immediate));

    // A list can be called again, and from inside another list.
    resetScene();
    std::vector<uint8_t> outer(64);
    geBeginCallList(outer.data(), outer.size());
    geCallList(list.data(), size);
    const std::size_t outerSize = geEndCallList();
    ASSERT_GT(outerSize, 0u);
    geCallList(outer.data(), outerSize);
    EXPECT_TRUE(samePicture(present(), immediate));
}

TEST(GfxCallList, RefusesWhatDoesNotFitOrIsDamaged) {
    const SceneData data;
    resetScene();
    std::vector<uint8_t> small(100);
    geBeginCallList(small.data(), small.size());
    drawScene(data);
    EXPECT_EQ(geEndCallList(), 0u);
    EXPECT_EQ(geCounters().draws, 0u);
    EXPECT_EQ(geEndCallList(), 0u) << "no list is being recorded";

    // Damaged lists: an unknown command, a command cut short, an odd vertex count. Each stops the replay
    // where it becomes invalid, after the commands before it ran.
    std::vector<uint8_t> list(256);
    geBeginCallList(list.data(), list.size());
    geDisable(kGeTexture2D);
    sprite(0, 0, 0, 0, 0, 0, 8, 8);
    const std::size_t size = geEndCallList();
    ASSERT_GT(size, 0u);
    struct Damage {
        std::size_t at;
        uint8_t value;
        std::size_t length;
    };
    const Damage damages[] = {
        {0, 0xEE, size}, {0, 0x00, size}, {4, 0xFF, size}, {5, 3, size}, {0, 0x06, size - 3}};
    for (const Damage &d : damages) {
        std::vector<uint8_t> bad(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(size));
        if (d.at < bad.size())
            bad[d.at] = d.value;
        geCallList(bad.data(), d.length);
    }
    const uint8_t garbage[37] = {0x14, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    geCallList(garbage, sizeof garbage);
}

TEST(GfxCallList, DisplayListFinishAndCapacity) {
    static int finished = 0;
    finished = 0;
    resetScene();
    geSetFinishCallback([](int) { ++finished; });
    std::vector<uint8_t> buffer(64);
    geStartList(buffer.data(), buffer.size());
    EXPECT_TRUE(geListOpen());
    geDisable(kGeTexture2D);
    for (int i = 0; i < 10; ++i) // 20 bytes each: three fit after the 4-byte disable
        sprite(0, 0, 10 * i, 0, 0, 0, 10 * i + 5, 5);
    EXPECT_EQ(geFinishList(), 64);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(geListOpen());
    EXPECT_EQ(geCounters().draws, 3u);
    EXPECT_EQ(geFinishList(), 0) << "no list open";
    EXPECT_EQ(finished, 1);
    geTerminate();
    geStartList(buffer.data(), buffer.size());
    geFinishList();
    EXPECT_EQ(finished, 1) << "terminate drops the finish callback";
}

} // namespace
} // namespace gfxtest
