// The machine base: the hold mask and the sound pause it drives, the order and masks of the render, the
// frame window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machines/base/CGame.h"

namespace {

// A shared log for planes and board overrides; each test clears it before the render it checks.
std::vector<std::string> gCalls;

// Draw logs the name with the origin seen at draw time and returns `result`; the tests expect a 0
// to stop later planes.
class RecordingPlane : public metaPlane {
public:
    RecordingPlane(std::string name, int result) : name(std::move(name)), result(result) {}
    int Draw() override {
        gCalls.push_back(name + "@" + std::to_string(originX) + "," + std::to_string(originY));
        return result;
    }
    std::string name;
    int result;
};

// Records LoadCart and PreRender calls in the log and counts sound pauses and resumes.
class RecordingBoard : public CGame {
public:
    int Suspend() override { return 1; }
    void LoadCart() override { gCalls.push_back("LoadCart"); }
    void PauseSound() override { ++pauses; }
    void ResumeSound() override { ++resumes; }
    void PreRender(int32_t mask) override { gCalls.push_back("PreRender " + std::to_string(mask)); }
    int pauses = 0, resumes = 0;
};

// A build with an after-render step of its own, as the 68000 and T-11 builds have.
class AfterRenderBoard : public RecordingBoard {
protected:
    void AfterRender() override { gCalls.push_back("afterrender"); }
};

RecordingPlane *AddPlane(std::unique_ptr<metaPlane> &slot, const std::string &name, int result = 1) {
    auto plane = std::make_unique<RecordingPlane>(name, result);
    // Nonzero origins show in the log which planes the render resets to 0, 0 before drawing.
    plane->originX = 7;
    plane->originY = 9;
    RecordingPlane *raw = plane.get();
    slot = std::move(plane);
    return raw;
}

} // namespace

TEST(CGameHold, FirstHoldPausesLastReleaseResumes) {
    struct Step {
        bool hold;
        uint32_t bits;
        uint32_t mask;
        int pauses, resumes;
    };
    // Each step gives the bits, the mask expected afterwards and the running pause and resume
    // counts. In the first case, holding 1 and then 2 pauses once; releasing both resumes once.
    // Releasing 8, which is not held, changes nothing.
    const std::vector<std::vector<Step>> cases = {
        {{true, 1, 1, 1, 0}, {true, 2, 3, 1, 0}, {false, 1, 2, 1, 0}, {false, 2, 0, 1, 1}},
        {{true, 4, 4, 1, 0}, {false, 8, 4, 1, 0}, {false, 4, 0, 1, 1}},
        {{false, 1, 0, 0, 1}}, // nothing held: still resumes
        {{true, 3, 3, 1, 0}, {false, 3, 0, 1, 1}, {true, 1, 1, 2, 1}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        RecordingBoard board;
        // Constructing a board makes it the current machine.
        EXPECT_EQ(gCurrentMachine, &board);
        for (size_t s = 0; s < cases[c].size(); ++s) {
            const Step &step = cases[c][s];
            if (step.hold)
                board.Hold(step.bits);
            else
                board.Release(step.bits);
            EXPECT_EQ(gHoldMask, step.mask) << "case " << c << " step " << s;
            EXPECT_EQ(board.pauses, step.pauses) << "case " << c << " step " << s;
            EXPECT_EQ(board.resumes, step.resumes) << "case " << c << " step " << s;
        }
    }
}

TEST(CGameRender, PlanesInOrderByMaskWithOriginsZeroedExceptTheShadow) {
    struct Case {
        int32_t mask;
        int stopAt; // plane index whose Draw returns 0, -1 for none
        bool nullSprites;
        std::vector<std::string> calls;
    };
    // Mask bit 1 selects the playfield, 2 the shadow and sprites, 4 alpha, and -1 all. A plane
    // returning 0 ends the render, and a missing sprites plane is skipped.
    const std::vector<Case> cases = {
        {-1, -1, false, {"PreRender -1", "playfield@0,0", "shadow@7,9", "sprites@0,0", "alpha@0,0"}},
        {1, -1, false, {"PreRender 1", "playfield@0,0"}},
        {2, -1, false, {"PreRender 2", "shadow@7,9", "sprites@0,0"}},
        {4, -1, false, {"PreRender 4", "alpha@0,0"}},
        {-1, 0, false, {"PreRender -1", "playfield@0,0"}},
        {-1, 1, false, {"PreRender -1", "playfield@0,0", "shadow@7,9"}},
        {-1, -1, true, {"PreRender -1", "playfield@0,0", "shadow@7,9", "alpha@0,0"}},
    };
    for (const Case &c : cases) {
        RecordingBoard board;
        // stopAt picks which of the first two planes returns 0.
        AddPlane(board.playfield, "playfield", c.stopAt == 0 ? 0 : 1);
        AddPlane(board.shadow, "shadow", c.stopAt == 1 ? 0 : 1);
        if (!c.nullSprites)
            AddPlane(board.sprites, "sprites");
        AddPlane(board.alpha, "alpha");
        gCalls.clear();
        board.Render(c.mask);
        EXPECT_EQ(gCalls, c.calls) << "mask " << c.mask;
    }
}

TEST(CGameRender, DisabledPlanesAndTheAfterRenderStepOfAnotherBuild) {
    AfterRenderBoard board;
    AddPlane(board.playfield, "playfield");
    AddPlane(board.sprites, "sprites");
    // A disabled playfield is skipped even though the mask selects every plane.
    board.playfieldEnabled = 0;
    gCalls.clear();
    board.Render(-1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"PreRender -1", "sprites@0,0", "afterrender"}));

    // Alpha returns 0 here, which ends the render before the after-render step.
    AddPlane(board.alpha, "alpha", 0);
    gCalls.clear();
    board.Render(-1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"PreRender -1", "sprites@0,0", "alpha@0,0"}))
        << "a plane that stops the render skips the after-render step";
}

TEST(CGame, FrameWindowAndReset) {
    RecordingBoard board;
    board.tickCounter = 1000;
    // The result depends on earlier calls as well as on tickCounter: tick 1001 fails once and then
    // passes.
    EXPECT_TRUE(board.CheckFrameWindow());
    board.tickCounter = 1001;
    EXPECT_FALSE(board.CheckFrameWindow());
    EXPECT_TRUE(board.CheckFrameWindow()) << "the mark moved to 1001";
    board.tickCounter = 2001;
    EXPECT_TRUE(board.CheckFrameWindow());

    board.frameCounter = 5;
    // Reset zeroes the frame counter and the start-up frame count.
    board.Reset();
    EXPECT_EQ(board.frameCounter, 0);
    EXPECT_EQ(board.startupFrameCount, 0u);
    gCalls.clear();
    // Start's only logged call is one LoadCart.
    board.Start();
    EXPECT_EQ(gCalls, std::vector<std::string>{"LoadCart"});
    board.Stop();
    EXPECT_EQ(board.stopped, 1);
}
