// The host's message dialog in windowed mode: drawn into the draw buffer and answered with the pad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/Dialog.h"
#include "host/GraphicsEngine.h"
#include "host/Options.h"
#include "host/Pad.h"
#include "host/Presenter.h"

namespace {

class WindowedDialog : public testing::Test {
protected:
    // Turns headless mode off so the dialog is drawn, and TearDown restores it. The draw buffer is
    // 32-bit with a 512-pixel stride at offset 0, and 0x88000 = 512 × 272 × 4 puts the display
    // buffer right after it.
    void SetUp() override {
        savedHeadless = host::hostOptionsForTest().headless;
        host::hostOptionsForTest().headless = false;
        host::hostDialogResetForTest();
        host::hostPadResetForTest();
        host::geReset();
        host::geStartList(list.data(), list.size());
        host::geDrawBuffer(host::kGeFormat8888, 0, 512);
        host::geDisplayBuffer(480, 272, 0x88000, 512);
    }
    void TearDown() override {
        host::hostOptionsForTest().headless = savedHeadless;
        host::hostDialogResetForTest();
        host::hostPadResetForTest();
        host::geFinishList();
        host::geReset();
    }
    // Reads the draw buffer at offset 0: pixel (45, 100) lies at (100 × 512 + 45) × 4 = 204980
    // bytes.
    uint32_t Pixel(int x, int y) {
        uint32_t v;
        std::memcpy(&v, host::geVideoMemory() + (size_t(y) * 512 + size_t(x)) * 4, 4);
        return v;
    }

    bool savedHeadless = true;
    std::vector<uint8_t> list = std::vector<uint8_t>(4096);
};

TEST_F(WindowedDialog, DrawnOverThePictureAndAnsweredWithThePad) {
    host::MsgDialogParams params;
    std::snprintf(params.message, sizeof params.message, "Save over the old data?");
    params.options = host::kDialogOptionYesNo;
    ASSERT_EQ(host::hostMsgDialogInitStart(params), 0);
    // A second start while the first is pending is refused as busy, and Update is refused until a
    // vblank makes the dialog visible.
    EXPECT_EQ(host::hostMsgDialogInitStart(params), host::kDialogErrorBusy);
    EXPECT_EQ(host::hostMsgDialogUpdate(1), host::kDialogErrorBadState); // not visible yet
    host::hostPadPress(host::PadSource::Keyboard, host::kPadCircle);     // held before the dialog showed
    host::hostDialogVblank(1);
    ASSERT_EQ(host::hostMsgDialogGetStatus(), host::kDialogVisible);
    EXPECT_EQ(host::hostMsgDialogUpdate(1), 0);
    EXPECT_EQ(host::hostMsgDialogGetStatus(), host::kDialogVisible); // a held button does not answer
    // The box and its text are in the draw buffer.
    EXPECT_EQ(Pixel(45, 100), 0xFF502018u);
    int white = 0;
    // The box spans x 40 to 439 and y 56 to 215; the test counts the white pixels there and takes
    // more than 200 as the drawn text.
    for (int y = 56; y < 216; ++y)
        for (int x = 40; x < 440; ++x)
            white += Pixel(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 200);
    EXPECT_EQ(Pixel(10, 10), 0u);                          // outside the box the picture stays
    if (const char *dir = std::getenv("QVL_GOLDEN_DIR")) { // for a look at the box
        std::vector<uint32_t> picture(480 * 272);
        for (int y = 0; y < 272; ++y)
            for (int x = 0; x < 480; ++x)
                picture[size_t(y) * 480 + size_t(x)] = Pixel(x, y) | 0xFF000000u;
        host::writePng(std::string(dir) + "/dialog.png", picture.data(), 480, 272);
    }
    // An answer needs a fresh press: release, one update, then press again; in this yes/no dialog
    // Circle gives the No result.
    host::hostPadRelease(host::PadSource::Keyboard, host::kPadCircle);
    host::hostMsgDialogUpdate(1);
    host::hostPadPress(host::PadSource::Keyboard, host::kPadCircle);
    host::hostMsgDialogUpdate(1);
    EXPECT_EQ(host::hostMsgDialogGetStatus(), host::kDialogQuit);
    EXPECT_EQ(host::hostMsgDialogResult(), host::kDialogResultNo);
    // Shutdown is accepted once; the status then passes Finished and None on later vblanks.
    EXPECT_EQ(host::hostMsgDialogShutdownStart(), 0);
    EXPECT_EQ(host::hostMsgDialogShutdownStart(), host::kDialogErrorBadState);
    host::hostDialogVblank(2);
    EXPECT_EQ(host::hostMsgDialogGetStatus(), host::kDialogFinished);
    host::hostDialogVblank(3);
    EXPECT_EQ(host::hostMsgDialogGetStatus(), host::kDialogNone);
}

} // namespace
