// The keyboard of a real SDL window (run under Xvfb by ctest) drives the controller's input state.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/Pad.h"
#include "host/Presenter.h"

namespace {

TEST(PadWindow, KeysMapToControllerButtonsAndStick) {
    // Skips rather than fails when no X display is set, because the keyboard events below need a
    // real window.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (run under xvfb-run)";
    host::PresenterOptions options;
    options.headless = false;
    options.scale = 1;
    if (!host::presenterStart(options))
        GTEST_SKIP() << "the window could not be opened";
    // Clears any held keys or stick state left by an earlier test; the same reset at the end keeps
    // this test from leaking into later ones.
    host::hostPadResetForTest();
    host::hostPadAttachWindow();
    // Analog sampling is selected so that the sample's x and y report the stick keys; both axes
    // rest at 128, and the last two cases expect "I" to drive y to 0 and "L" to drive x to 255.
    host::hostPadSetSamplingMode(host::kPadModeAnalog);
    struct Case {
        const char *key;
        uint32_t buttons;
        int x, y;
    } cases[] = {
        {"X", host::kPadCross, 128, 128},
        {"C", host::kPadCircle, 128, 128},
        {"S", host::kPadTriangle, 128, 128},
        {"Z", host::kPadSquare, 128, 128},
        {"Up", host::kPadUp, 128, 128},
        {"Left", host::kPadLeft, 128, 128},
        {"Q", host::kPadL, 128, 128},
        {"W", host::kPadR, 128, 128},
        {"Return", host::kPadStart, 128, 128},
        {"Backspace", host::kPadSelect, 128, 128},
        {"I", 0, 128, 0},
        {"L", 0, 255, 128},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // The key only reaches the pad state once presenterPumpEvents drains the window's queue,
        // so the pump must come between the push and the sample.
        ASSERT_TRUE(host::hostPadPushWindowKey(c.key, true));
        host::presenterPumpEvents();
        host::PadSample s = host::hostPadCurrentInput();
        EXPECT_EQ(s.buttons, c.buttons);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        // After each release the buttons must be back to 0 and x back to its centre of 128, so no
        // case sees the previous case's key still held.
        ASSERT_TRUE(host::hostPadPushWindowKey(c.key, false));
        host::presenterPumpEvents();
        s = host::hostPadCurrentInput();
        EXPECT_EQ(s.buttons, 0u);
        EXPECT_EQ(s.x, 128);
    }
    host::hostPadResetForTest();
    host::presenterStop();
}

} // namespace
