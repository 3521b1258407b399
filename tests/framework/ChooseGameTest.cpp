// The game chooser of a module started without a key: the list, moving with wrap-around, and the pick.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "framework/flow/Services.h"
#include "host/GraphicsEngine.h"

namespace {

std::string gChosenKey;

// Pads of each frame of the chooser: one button word per frame on the given port.
class ChooserFramework : public PSPFramework {
public:
    int ReadControllers() override {
        // A frame with nothing pressed first (a press needs a frame before it); when the script has run
        // out, cross on the port ends the chooser so that a failing case cannot hang.
        uint32_t buttons = next == 0               ? 0
                           : next <= frames.size() ? frames[next - 1]
                                                   : (next % 2 ? uint32_t(kButtonCross) : 0u);
        ++next;
        for (int p = 0; p < 4; ++p) {
            input.current[p].connected = 1;
            input.current[p].rawButtons = p == port ? buttons : 0;
        }
        return 1;
    }
    std::vector<uint32_t> frames;
    size_t next = 0;
    int port = 0;
};

} // namespace

// This test program's game factory records the key it is asked for.
void CreateGame(const char *key) {
    gChosenKey = key ? key : "";
}

TEST(ChooseGame, ThreeKeysWrapAndAnyPadPicks) {
    const char *const keys[] = {"sg1", "sg2", "sg3", nullptr};
    struct Case {
        int port;
        std::vector<uint32_t> frames; // pressed buttons, one frame each (0 lets go)
        const char *chosen;
    } cases[] = {
        {0, {kButtonCross}, "sg1"},
        {1,
         {kButtonDown, 0, kButtonDown, 0, kButtonDown, 0, kButtonStart},
         "sg1"},                                  // down from the last wraps
        {2, {kButtonUp, 0, kButtonCross}, "sg3"}, // up from the first wraps
        {3, {0x800, 0, kButtonStart}, "sg2"},     // the stick moves too
    };
    for (const Case &c : cases) {
        host::geReset();
        ChooserFramework fw;
        gFramework = &fw;
        fw.InitVideo();
        fwAttachFont();
        fw.frames = c.frames;
        fw.port = c.port;
        fw.SetGameList(keys);
        gChosenKey.clear();
        host::hostClockSetVirtual(true);
        host::hostThreadCreate("user_main", 23, [&] { fw.ChooseGame(); });
        host::hostRunScheduler();
        host::hostClockSetVirtual(false);
        EXPECT_EQ(gChosenKey, c.chosen) << "port " << c.port;
        gFramework = nullptr;
    }
}

TEST(ChooseGame, WithoutAListNothingHappens) {
    ChooserFramework fw;
    gFramework = &fw;
    gChosenKey = "unchanged";
    fw.ChooseGame();
    EXPECT_EQ(gChosenKey, "unchanged");
    gFramework = nullptr;
}
