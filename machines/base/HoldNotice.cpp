/*
 * Keeps one hold notice: holdNoticeUpdate compares each reason with the one shown, logs and draws
 * a new one while holding the current machine, and on a null or empty reason hides the layers and
 * releases the hold. makeLayers creates the backdrop and text layers on first use and again
 * whenever gFramework changes; the framework recorded in gNotice keeps show off another
 * framework's layers.
 */
#include "machines/base/HoldNotice.h"

#include <cstring>
#include <string>

#include "framework/flow/Framework.h"
#include "framework/sound/SoundMixer.h"
#include "host/Log.h"
#include "machines/base/CGame.h"

namespace {

// Just below the in-game menus (their backdrop sits at 29,999).
constexpr int kBackdropDepth = 29980;
constexpr int kTextDepth = 29981;
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 272;
constexpr uint16_t kRed = 1; // the colour of the framework's error screen

struct Notice {
    const Framework *owner = nullptr; // the framework the layers belong to
    Layer *backdrop = nullptr;
    Layer *text = nullptr;
    std::string shown; // the reason on screen; empty when none
};

Notice gNotice;

void makeLayers() {
    Notice &n = gNotice;
    // Layers made for an earlier framework are not reused; new ones are created for the current
    // one.
    if (n.owner == gFramework && n.text)
        return;
    const LayerRect screen(0, 0, kScreenWidth, kScreenHeight);
    n.owner = gFramework;
    // A 64x64 backdrop stretched over the whole screen by its display rectangle, every pixel set
    // to index 0, the black palette entry.
    n.backdrop = gFramework->CreateLayer(5, LayerRect(0, 0, 64, 64), kBackdropDepth, 0);
    n.backdrop->name = "Hold Backdrop";
    n.backdrop->display = screen;
    n.backdrop->virtualRect = screen;
    n.backdrop->palette[0] = PaletteEntry{0, 0, 0, 255};
    auto *psp = static_cast<PSPLayer *>(n.backdrop);
    std::memset(n.backdrop->GetPixelsForWrite(), 0, size_t(psp->pixelBytes));
    n.text = gFramework->CreateLayer(7, screen, kTextDepth, 0);
    n.text->name = "Hold Text";
    n.text->AllocTextItems(512);
    n.text->display = screen;
    n.text->virtualRect = screen;
    n.text->SetTextColour(kRed);
}

// Each line centred, the block in the middle of the screen.
void printCentred(Layer *layer, const std::string &reason) {
    layer->ClearText();
    // If TextHeight gives 30 for the whole reason, the first line starts at row (272 - 30) / 2 =
    // 121.
    int y = (kScreenHeight - layer->TextHeight(reason.c_str())) / 2;
    const int lineHeight = layer->TextHeight("M");
    // With <=, "A\n" prints "A" and then an empty line; the loop ends once at passes the size.
    for (size_t at = 0; at <= reason.size();) {
        size_t end = reason.find('\n', at);
        if (end == std::string::npos)
            end = reason.size();
        const std::string line = reason.substr(at, end - at);
        layer->SetTextCursor((kScreenWidth - layer->TextWidth(line.c_str())) / 2, y);
        layer->PrintText(line.c_str());
        y += lineHeight;
        at = end + 1;
    }
}

void show(bool visible) {
    if (gNotice.owner != gFramework)
        return;
    if (gNotice.backdrop)
        gNotice.backdrop->visible = visible ? 1 : 0;
    if (gNotice.text)
        gNotice.text->visible = visible ? 1 : 0;
}

} // namespace

void holdNoticeUpdate(const char *module, const char *reason) {
    Notice &n = gNotice;
    if (!reason || !*reason) {
        // Only a reason that was shown is taken away, so frames without a reason do not release
        // the hold again and again.
        if (n.shown.empty())
            return;
        n.shown.clear();
        show(false);
        if (gCurrentMachine)
            gCurrentMachine->Release(kHoldProcessorStopped);
        return;
    }
    // The same reason arriving every frame is logged and held only once.
    if (n.shown == reason)
        return;
    n.shown = reason;
    host::hostLog("%s: %s\n", module ? module : "", reason);
    // A machine object pauses its sound while held; without one, what still plays is stopped.
    if (gCurrentMachine)
        gCurrentMachine->Hold(kHoldProcessorStopped);
    else
        HXSound::StopAllVoices();
    // Without a framework the reason is still logged and the machine held, but nothing is drawn.
    if (!gFramework)
        return;
    makeLayers();
    printCentred(n.text, n.shown);
    show(true);
}
