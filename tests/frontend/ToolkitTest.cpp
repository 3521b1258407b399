// The screen toolkit on test screens and widgets bound to real layers: the palette pulse, alpha, pane
// fades, key repeat, a wrapping list, the transition machine with its slide, and the screen flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "FrontEndHarness.h"
#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"
#include "frontend/toolkit/ButtonList.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/Screen.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/Texture.h"
#include "testkit/common/ArchiveWriter.h"

namespace {

// An indexed layer whose entries 1..255 are opaque and entry 0 transparent.
Layer *opaqueLayer() {
    Layer *l = gFramework->CreateLayer(5, LayerRect(0, 0, 16, 16), 300, 0);
    // The red channel carries the index so entries can be told apart. Entry 0 gets alpha 0 and the
    // tests check that it stays 0.
    for (int i = 0; i < 256; ++i)
        l->palette[i] = PaletteEntry{uint8_t(i), 0, 0, uint8_t(i ? 255 : 0)};
    return l;
}

cScreenButton *activeButton(Layer *layer) {
    // Keep returns the object it is given, so the button can be built, kept and bound in one go.
    // SetLayer also takes nullptr, as the repeat test uses.
    auto *b = gFrontEnd->Keep(new cScreenButton(cScreenObject::kStateActive, 0, 0, 8, 8, "B", nullptr));
    b->SetLayer(layer);
    return b;
}

// A screen that counts its hooks per counter value.
class TraceScreen : public cScreen {
public:
    // Each hook records the screen's counter and then calls the base, so the transition runs as it
    // would without the trace.
    void OnActivated() override { activatedAt.push_back(counter); }
    void ClosingStep() override {
        closingAt.push_back(counter);
        cScreen::ClosingStep();
    }
    void OpeningStep() override {
        openingAt.push_back(counter);
        cScreen::OpeningStep();
    }
    std::vector<uint32_t> activatedAt, closingAt, openingAt;
};

class InputCounter : public cScreenPane {
public:
    // Counts every OnInput call, showing on which frames the screen passes input to its panes.
    void OnInput(int, int) override { ++seen; }
    int seen = 0;
};

} // namespace

// Over 125 frames the alpha of entry 1 rises for 60 frames, holds once at the top, falls for 60
// frames, holds once at the bottom, then rises again. Entries 255 and 0 stay fixed throughout.
TEST(Toolkit, PulseWithPeriod60) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &) {
        cScreenButton *b = activeButton(opaqueLayer());
        b->fadePeriod = 60;
        std::vector<int> trace;
        for (int frame = 0; frame < 125; ++frame) {
            b->Update();
            trace.push_back(b->layer->palette[1].a);
            ASSERT_EQ(b->layer->palette[255].a, 1) << "entry 255 never fades, frame " << frame;
            ASSERT_EQ(b->layer->palette[0].a, 0) << "transparent stays transparent";
        }
        // Truncates and then clamps to 1..254. For example c = 1 gives int(4.25) = 4, c = 30 gives
        // 127, and c = 60 gives 255, clamped to 254.
        auto level = [](int c) { return std::clamp(int(float(c) / 60.0f * 255.0f), 1, 254); };
        EXPECT_EQ(trace[0], 1) << "the reset";
        for (int c = 1; c <= 60; ++c)
            EXPECT_EQ(trace[size_t(c)], level(c)) << "rising " << c;
        EXPECT_EQ(trace[60], 254);
        EXPECT_EQ(trace[61], 254) << "the turn changes nothing";
        // The fall starts at trace[62] with level(60) and ends at trace[122] with level(0) = 1. So
        // trace[61] and trace[62] are both 254.
        for (int c = 60; c >= 0; --c)
            EXPECT_EQ(trace[size_t(122 - c)], level(c)) << "falling " << c;
        EXPECT_EQ(trace[122], 1);
        EXPECT_EQ(trace[123], 1) << "the turn at the bottom";
        EXPECT_EQ(trace[124], level(1)) << "and up again";
    });
}

TEST(Toolkit, SetAlphaNeverReachesFullOpacityNorTransparency) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &) {
        struct Case {
            float percent;
            bool saved;
            int entry1, entry200; // entry 1 saved at 255, entry 200 saved at 128 (when saved)
        };
        // Unsaved cases give percent of 255 clamped to 1..254; for example 50% gives 127 (127.5
        // truncated). The saved cases fit a cap at each entry's saved alpha: at 100% entry 200
        // stops at its saved 128, while at 40% both entries get 102, which is below 128.
        const Case cases[] = {{0, false, 1, 1}, {100, false, 254, 254}, {50, false, 127, 127},
                              {0, true, 1, 1},  {100, true, 254, 128},  {40, true, 102, 102}};
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.percent << (c.saved ? " saved" : ""));
            cScreenButton *b = activeButton(opaqueLayer());
            // Entry 200 is set to 128 before SaveAlphas, so its saved alpha differs from the 255
            // of the other entries.
            b->layer->palette[200].a = 128;
            if (c.saved)
                b->SaveAlphas();
            b->SetAlpha(c.percent);
            EXPECT_EQ(b->layer->palette[1].a, c.entry1);
            EXPECT_EQ(b->layer->palette[200].a, c.entry200);
            EXPECT_EQ(b->layer->palette[0].a, 0);
        }
    });
}

TEST(Toolkit, PaneFadesEndAtOne) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &) {
        auto *pane = gFrontEnd->Keep(new cScreenPane());
        auto *inner = gFrontEnd->Keep(new cScreenPane());
        pane->AddPane(inner);
        cScreenButton *b = activeButton(opaqueLayer());
        pane->AddObject(b);
        // Each Fade(-25) takes 25 from a start of 99, clamped to at least 1: 99, 74, 49, 24, then
        // 24 - 25 is clamped to 1. The inner pane and the button's alphaPercent follow the outer
        // pane.
        const float expected[] = {74, 49, 24, 1};
        for (float e : expected) {
            pane->Fade(-25);
            EXPECT_EQ(pane->groupAlpha, e);
            EXPECT_EQ(inner->groupAlpha, e);
            EXPECT_EQ(b->alphaPercent, e);
        }
        // A further fade holds at 1 rather than going lower.
        pane->Fade(-25);
        EXPECT_EQ(pane->groupAlpha, 1);
    });
}

// A held direction steps the plain button's value every 11 frames, and each step logs sound 6
// once. The settings button steps on the first press and then every 12 frames while held.
TEST(Toolkit, ButtonRepeatAndSettingsButtonRepeat) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        cScreenButton *b = activeButton(nullptr);
        b->stepping = 1;
        std::vector<int> steps;
        h.SoundLog().clear();
        for (int frame = 1; frame <= 34; ++frame) {
            b->Update();
            // The value is read after Update and before OnInput, so only changes made by the input
            // are counted.
            const uint8_t before = b->value;
            b->OnInput(8, 0); // held right
            if (b->value != before)
                steps.push_back(frame);
        }
        EXPECT_EQ(steps, (std::vector<int>{11, 22, 33}));
        EXPECT_EQ(h.SoundLog(), (std::vector<int>{6, 6, 6}));

        auto *s =
            gFrontEnd->Keep(new cGameSettingsButton(cScreenObject::kStateActive, 0, 0, 8, 8, "S", nullptr));
        s->stepping = 1;
        std::vector<int> settingSteps;
        for (int frame = 1; frame <= 30; ++frame) {
            s->Update();
            s->OnInput(frame == 1 ? 26 : 8, 0); // pressed right, then held
            // A frameCounter of 0 right after the input marks a frame on which the settings button
            // stepped.
            if (s->frameCounter == 0)
                settingSteps.push_back(frame);
        }
        EXPECT_EQ(settingSteps, (std::vector<int>{1, 13, 25}));
    });
}

TEST(Toolkit, FiveItemColumnWrapsBothWays) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        auto *list = gFrontEnd->Keep(new cButtonList("LIST", 100, 100, 50, 50, 0));
        for (int i = 0; i < 5; ++i)
            list->AddButton(gFrontEnd->Keep(new cScreenButton(0, 50, 20 * i, 8, 8, "I", nullptr)));
        list->state = cScreenObject::kStateActive;
        h.SoundLog().clear();
        // A counter of 11 lets the held input act at once, as the 11-frame repeat in the previous
        // test shows. It is set again before each input.
        list->frameCounter = 11;
        list->OnInput(5, 0); // held up from item 0
        EXPECT_EQ(list->cursorIndex, 4);
        list->frameCounter = 11;
        list->OnInput(6, 0); // held down from item 4
        EXPECT_EQ(list->cursorIndex, 0);
        // Each move, wrapping ones included, logs sound 3.
        EXPECT_EQ(h.SoundLog(), (std::vector<int>{3, 3}));
        list->wrap = 0;
        list->SetCursorIndex(4);
        list->frameCounter = 11;
        list->OnInput(6, 0);
        EXPECT_EQ(list->cursorIndex, 4) << "without wrap the cursor stays, the sound still plays";
        EXPECT_EQ(h.SoundLog().size(), 3u);
        // Stored values reach SetCursorIndex: it keeps to the items.
        list->SetCursorIndex(100);
        EXPECT_EQ(list->cursorIndex, 4);
        list->SetCursorIndex(-3);
        EXPECT_EQ(list->cursorIndex, 0);

        // A list with no items takes input without moving and clamps any cursor index to 0.
        auto *empty = gFrontEnd->Keep(new cButtonList("EMPTY", 100, 100, 50, 50, 0));
        empty->state = cScreenObject::kStateActive;
        empty->frameCounter = 11;
        empty->OnInput(6, 0);
        empty->OnInput(7, 0);
        EXPECT_EQ(empty->ItemAt(50, 50), -1);
        empty->SetCursorIndex(3);
        EXPECT_EQ(empty->cursorIndex, 0);
        // Two items on top of each other have no pitch: no item under any point.
        auto *stacked = gFrontEnd->Keep(new cButtonList("STACK", 100, 100, 50, 50, 0));
        for (int i = 0; i < 2; ++i)
            stacked->AddButton(gFrontEnd->Keep(new cScreenButton(0, 50, 20, 8, 8, "I", nullptr)));
        EXPECT_EQ(stacked->ItemAt(50, 30), -1);
    });
}

// A pane takes at most 32 buttons and a screen at most 16 panes. The next one is refused with
// false, the counts stay at the limit, and the log records "no room for".
TEST(Toolkit, ContainersRefuseTheChildPastTheirLimit) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        auto *pane = gFrontEnd->Keep(new cScreenPane());
        auto *screen = gFrontEnd->Keep(new cScreen());
        for (int i = 0; i < 32; ++i)
            ASSERT_TRUE(pane->AddButton(gFrontEnd->Keep(new cScreenButton())));
        EXPECT_FALSE(pane->AddButton(gFrontEnd->Keep(new cScreenButton())));
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE(screen->AddPane(gFrontEnd->Keep(new cScreenPane())));
        EXPECT_FALSE(screen->AddPane(gFrontEnd->Keep(new cScreenPane())));
        EXPECT_EQ(pane->buttonCount, 32);
        EXPECT_EQ(screen->paneCount, 16);
        EXPECT_NE(h.Log().find("no room for"), std::string::npos);
    });
}

// A screen with a timeout closes by itself when its counter passes the timeout. While it closes or
// opens with a slide, its panes get no input.
TEST(Toolkit, TimeoutSlideOutAndInAndNoInputWhileSliding) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        h.Step(2);
        GameVoshFrontEnd &fe = h.Game();
        auto *timed = fe.Keep(new TraceScreen());
        auto *other = fe.Keep(new TraceScreen());
        for (TraceScreen *s : {timed, other})
            s->Build();
        timed->timeout = 180;
        timed->nextScreen = 21;
        timed->depth = 400;
        other->nextScreen = 20;
        auto *counter = fe.Keep(new InputCounter());
        timed->AddPane(counter);
        // The two screens point at each other through nextScreen, so the timeout leads from 20 to
        // 21, and 21 leads back to 20.
        fe.registry[20] = timed;
        fe.registry[21] = other;
        fe.SetScreen(20);
        // StepUntil returns the number of frames it took, capped at 400.
        int frames = h.StepUntil([&] { return h.ScreenId() != 20; }, 400);
        EXPECT_EQ(frames, 181) << "closes on the frame its counter reaches 181";
        EXPECT_EQ(timed->activatedAt, (std::vector<uint32_t>{1}));
        h.Step();
        EXPECT_EQ(other->transition, cScreen::kActive);

        // The slide out: closing steps on counters 1..4, the close at 5; input is dropped meanwhile.
        fe.SetScreen(20);
        h.Step(3);
        timed->CloseWithSlide(21);
        // The counting pane is made active, so it would take the cross if the screen passed input
        // on.
        counter->state = cScreenObject::kStateActive;
        counter->seen = 0;
        h.Press(0x4000); // cross
        frames = h.StepUntil([&] { return h.ScreenId() != 20; }, 20);
        h.Release(0xFFFFFFFF);
        EXPECT_EQ(frames, 5);
        EXPECT_EQ(timed->closingAt, (std::vector<uint32_t>{1, 2, 3, 4}));
        EXPECT_EQ(counter->seen, 0) << "no input while closing";

        // The next opening: first frame in state 0, opening steps on counters 2..5, active at 5.
        timed->activatedAt.clear();
        fe.SetScreen(20);
        h.Step();
        EXPECT_EQ(timed->transition, cScreen::kOpening);
        h.Press(0x4000);
        h.Step(4);
        h.Release(0xFFFFFFFF);
        EXPECT_EQ(timed->openingAt, (std::vector<uint32_t>{2, 3, 4, 5}));
        EXPECT_EQ(timed->activatedAt, (std::vector<uint32_t>{5}));
        EXPECT_EQ(counter->seen, 0) << "no input while opening";
        h.Press(0x4000);
        h.Step();
        EXPECT_EQ(counter->seen, 1) << "input once active";
        h.Release(0xFFFFFFFF);
    });
}

// The flash fades over the four closing steps and again over the four opening steps. Each slide
// logs its own single sound: 11 when closing and 10 when opening.
TEST(Toolkit, FlashFollowsTheSlideWithItsSounds) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        h.Step(2);
        GameVoshFrontEnd &fe = h.Game();
        auto *screen = fe.Keep(new TraceScreen());
        screen->Build();
        screen->screenId = 20;
        // Screen id 20 is also the source of the expected flash depth of 402, written as 20 * 20 +
        // 2.
        screen->nextScreen = 20; // closes onto itself, so the slide in follows at once
        auto *pane = fe.Keep(new cScreenPane());
        screen->AddPane(pane);
        cTexture *flashTexture = fe.GetTexture("CommonFlash");
        ASSERT_NE(flashTexture, nullptr);
        cScreenFlash *flash = screen->CreateFlash(flashTexture, pane);
        ASSERT_NE(flash, nullptr);
        ASSERT_NE(flash->layer, nullptr);
        EXPECT_EQ(flash->layer->depth, 20 * 20 + 2);
        fe.registry[20] = screen;
        fe.SetScreen(20);
        h.Step(2);
        h.SoundLog().clear();
        screen->CloseWithSlide(20);
        std::vector<float> closing, opening;
        for (int i = 0; i < 4; ++i) {
            h.Step();
            closing.push_back(flash->alphaPercent);
        }
        EXPECT_EQ(closing, (std::vector<float>{99, 66, 33, 1}));
        EXPECT_EQ(h.SoundLog(), (std::vector<int>{11}));
        h.Step(2); // the close, then the first frame of the next opening
        h.SoundLog().clear();
        for (int i = 0; i < 4; ++i) {
            h.Step();
            opening.push_back(flash->alphaPercent);
        }
        EXPECT_EQ(opening, (std::vector<float>{99, 66, 33, 1}));
        EXPECT_EQ(h.SoundLog(), (std::vector<int>{10}));
    });
}

// An icon button is placed by its centre, half the icon's width to the left of x, and starts
// hidden. A text button is placed by its top-left corner at the depth of the owner that has a
// layer.
TEST(Toolkit, WidgetFactoryPlacesIconAndTextButtonsInAPane) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        h.Step(2);
        GameVoshFrontEnd &fe = h.Game();
        auto *screen = fe.Keep(new cScreen());
        screen->Build();
        screen->depth = 300;
        auto *pane = fe.Keep(new cScreenPane());
        screen->AddPane(pane);
        cScreenButton *icon = fe.CreateButton(0, pane, 100, 50);
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->layer, nullptr);
        EXPECT_EQ(icon->layer->depth, pane->depth + 2);
        EXPECT_EQ(icon->normalIcon, 0);
        EXPECT_EQ(icon->halfWidth, 12) << "half the 24-pixel icon";
        EXPECT_EQ(icon->layer->display.left, 100 - 12);
        EXPECT_FALSE(icon->layer->visible);

        cScreenButton *text = fe.CreateTextButton(pane, 200, 100, 120, 20, "PLAY_BUTTON", "PLAY", 0.85f, 0);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->layer, nullptr);
        EXPECT_EQ(FrontEndHarness::Text(text->layer), "PLAY");
        EXPECT_EQ(text->textMode, 1);
        // Because the pane has no layer, the text takes its depth from the screen: 300 + 6.
        EXPECT_EQ(text->layer->depth, screen->depth + 6) << "the pane has no layer: its owner's depth";
        EXPECT_EQ(text->layer->display.Width(), 102);
        EXPECT_EQ(text->layer->display.left, 200) << "text is placed by its box's top-left corner";
        EXPECT_EQ(text->layer->display.top, 100);
        EXPECT_EQ(pane->buttonCount, 1);
        EXPECT_EQ(pane->objectCount, 1);
        text->state = cScreenObject::kStateActive;
        text->SetHighlight(1);
        EXPECT_EQ(text->highlighted, 1);
    });
}
