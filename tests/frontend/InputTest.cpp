// Pad buttons to input events: a table of scripted pad sequences and the events the current screen gets.
#include <gtest/gtest.h>

#include "FrontEndHarness.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/Screen.h"
#include "host/Pad.h"

namespace {

// Each OnInput delivery is stored in order as an (event, argument) pair, so a case can compare
// what one frame delivered.
class RecordingScreen : public cScreen {
public:
    void OnInput(int event, int argument) override { events.push_back({event, argument}); }
    std::vector<std::pair<int, int>> events;
};

// The implicit constructor lets the case tables write {kPadCross} or {0, {{40, 1}}}.
struct FrameInput {
    FrameInput(uint32_t h, std::vector<sInputEventPair> q = {}) : held(h), queued(std::move(q)) {}
    uint32_t held;                       // host buttons held during the frame
    std::vector<sInputEventPair> queued; // queued before the frame
};

} // namespace

// Holding cross gives 13 on its first frame and 31 on each later frame. START with cross gives 21
// alone. A queued event takes the place of that frame's pad scan. When several events are queued,
// only the first is delivered, and the next frame delivers none of the others.
TEST(FrontEndInput, ScriptedPadsGiveTheseEvents) {
    using host::kPadCross;
    using host::kPadStart;
    struct Case {
        const char *what;
        std::vector<FrameInput> frames;
        std::vector<std::vector<std::pair<int, int>>> delivered; // per frame
    };
    const std::vector<Case> cases = {
        {"cross held: 13, then 31 every frame",
         {{kPadCross}, {kPadCross}, {kPadCross}, {0}},
         {{{13, 0}}, {{31, 0}}, {{31, 0}}, {}}},
        {"START with cross on one frame: 21 only", {{kPadStart | kPadCross}, {0}}, {{{21, 0}}, {}}},
        {"a queued event suppresses that frame's pad scan",
         {{kPadCross, {{50, 7}}}, {kPadCross}, {0}},
         {{{50, 7}}, {{31, 0}}, {}}},
        {"only the first queued event is delivered",
         {{0, {{40, 1}, {41, 2}, {42, 3}}}, {0}},
         {{{40, 1}}, {}}},
        {"pad up, then the stick's held left", {{host::kPadUp}, {0}, {0}}, {{{23, 0}}, {}, {}}},
    };
    FrontEndHarness::Run(FrontEndDisc::demo(), [&](FrontEndHarness &h) {
        h.Step(2); // the second frame builds every screen
        auto *screen = h.Game().Keep(new RecordingScreen());
        // Id 20 is replaced with the recording screen. Each case calls SetScreen(20) again before
        // its frames.
        h.Game().registry[20] = screen;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            h.Game().SetScreen(20);
            for (size_t f = 0; f < c.frames.size(); ++f) {
                // Releasing every bit first makes the frame's held set exactly `held`, whatever
                // the frame before it held.
                h.Release(0xFFFFFFFF);
                h.Press(c.frames[f].held);
                for (const auto &e : c.frames[f].queued)
                    h.Game().QueueInputEvent(e);
                // The list is cleared before stepping, so it holds only what this frame delivered.
                screen->events.clear();
                h.Step();
                EXPECT_EQ(screen->events, c.delivered[f]) << "frame " << f;
            }
        }
    });
}

// The queue takes ten events. The eleventh returns 0 and leaves the count at 10.
TEST(FrontEndInput, TheEleventhQueuedEventIsRefused) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(h.Game().QueueInputEvent({60 + i, i}), 1);
        EXPECT_EQ(h.Game().QueueInputEvent({99, 0}), 0);
        EXPECT_EQ(h.Game().queueCount, 10);
    });
}
