// The demo cartridge's program on the first game's board: the title and the square as fill blits every
// frame, the square moved by the pad and held on screen, sound calls on new presses only.
#include "tools/KelvishDemoProgram.h"
#include "KelvishBoardFixture.h"

namespace {

constexpr uint32_t kRight = 0x8, kLeft = 0x4, kCross = 0x10000000, kCircle = 0x20000000, kStart = 0x40000;

class KelvishDemoProgram : public KelvishBoardFixture {
protected:
    void SetUp() override {
        KelvishBoardFixture::SetUp();
        const std::vector<testkit::SrEntrySpec> archive = {{"sg1.rom", makeKelvishDemoProgram()},
                                                           {"sg1eerom.rom", makeKelvishCmosImage()}};
        Boot(0, &archive);
    }
    // One frame with the given player-1 bits held; the frame's blits.
    std::vector<sTmsBlit> Frame(uint32_t held) {
        tmsWriteInputs(~held, 0xFFFF);
        record.blits.clear();
        EXPECT_TRUE(tmsRunFrame());
        return record.blits;
    }
};

} // namespace

TEST_F(KelvishDemoProgram, DrawsTheTitleAndTheSquareEveryFrame) {
    Frame(0);
    for (int f = 0; f < 3; ++f) {
        const auto blits = Frame(0);
        ASSERT_EQ(blits.size(), size_t(kKelvishDemoTitleCells + 3)) << "frame " << f;
        EXPECT_EQ(blits.front().x, 88);
        EXPECT_EQ(blits.front().y, 40);
        EXPECT_EQ(blits.front().width, 6);
        const sTmsBlit &square = blits[kKelvishDemoTitleCells];
        EXPECT_EQ(square.width, 16);
        EXPECT_EQ(square.height, 16);
        EXPECT_EQ(square.x, 192);
        EXPECT_EQ(square.y, 160);
        EXPECT_EQ(square.control & 0x3F, 12) << "a constant-colour fill";
        // The arrow image from the start of the image ROM, then mirrored.
        for (int i = 1; i <= 2; ++i) {
            const sTmsBlit &arrow = blits[size_t(kKelvishDemoTitleCells + i)];
            EXPECT_EQ(arrow.source, 0x02000000u);
            EXPECT_EQ(arrow.width, kKelvishDemoArrowSize);
            EXPECT_EQ(arrow.firstColumn, kKelvishDemoArrowSize) << "the row stride";
            EXPECT_EQ(arrow.control & 0x3F, i == 1 ? 1 : 18);
        }
    }
}

TEST_F(KelvishDemoProgram, PadMovesTheSquareInsideTheScreen) {
    Frame(0);
    struct Case {
        uint32_t held;
        int frames, x;
    };
    const Case cases[] = {
        {kRight, 10, 212}, {0, 5, 212}, {kLeft, 4, 204}, {kRight, 200, 384}, {kLeft, 300, 0}};
    for (const Case &c : cases) {
        std::vector<sTmsBlit> blits;
        for (int f = 0; f < c.frames; ++f)
            blits = Frame(c.held);
        ASSERT_FALSE(blits.empty());
        ASSERT_GT(blits.size(), size_t(kKelvishDemoTitleCells));
        EXPECT_EQ(blits[kKelvishDemoTitleCells].x, c.x) << "held " << c.held << " for " << c.frames;
    }
}

TEST_F(KelvishDemoProgram, SoundCallsOnNewPressesOnly) {
    Frame(0);
    Frame(kCross);
    Frame(kCross);
    Frame(kCross | kCircle);
    Frame(0);
    Frame(kStart);
    Frame(kCross);
    EXPECT_EQ(record.sounds, (std::vector<int>{kKelvishDemoCrossCall, kKelvishDemoCircleCall,
                                               kKelvishDemoStartCall, kKelvishDemoCrossCall}));
}
