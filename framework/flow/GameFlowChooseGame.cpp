// The game chooser of a module started without a game key that offers several games.
#include <algorithm>
#include <string>

#include "PSPFramework.h"
#include "host/GraphicsEngine.h"

namespace {
constexpr int kShownKeys = 8;
} // namespace

void Framework::ChooseGame() {
    if (!gameList)
        return;
    // The framework object is treated as a PSPFramework so its display-list calls can be used. The
    // chooser draws its own frames until a choice is made.
    auto *self = static_cast<PSPFramework *>(this);
    self->OpenDisplayList();
    self->ClearList();
    Layer *text = CreateLayer(7, LayerRect(0, 0, 320, 432), 1, 0);
    text->AllocTextItems(2048);
    text->name = "Choose Game";
    Layer *backdrop = CreateLayer(5, LayerRect(0, 0, 64, 64), 0, 0);
    std::fill(backdrop->GetPixelsForWrite(),
              backdrop->GetPixelsForWrite() + size_t(backdrop->format.bytesPerRow) * 64, uint8_t(0));
    // The backdrop's pixels are all index 0, so this one palette entry colours the whole backdrop,
    // which shares the text layer's area.
    backdrop->palette[0] = PaletteEntry{0, 0, 255, 255};
    backdrop->display = text->display;
    backdrop->virtualRect = text->virtualRect;
    backdrop->name = "Choose Game Backdrop";
    int count = 0;
    while (gameList[count])
        ++count;
    SetScreenMode(640, 480);
    int selection = 0, first = 0;
    // An empty list skips the loop entirely, and the count check at the end then creates no game.
    bool chosen = count == 0;
    while (!chosen) {
        GetPadStates();
        CheckCallbacks();
        // The window of at most eight keys follows the selection.
        if (selection < first)
            first = selection;
        // For example, with first 0 and selection 9, first becomes 2, so the keys 2 to 9 are
        // shown.
        if (selection >= first + kShownKeys)
            first = selection - kShownKeys + 1;
        text->ClearText();
        text->PrintText("\n");
        text->PrintText("      Choose Game\n");
        text->PrintText("\n");
        for (int i = first; i < count && i < first + kShownKeys; ++i) {
            std::string line = i == selection ? " ###" : "    ";
            line += " ";
            line += gameList[i];
            line += "\n";
            text->PrintText(line.c_str());
        }
        // Pads are checked in order and the first one with a press decides. Cross or START
        // chooses. The masks 0x8880 and 0x4440 step the selection, wrapping from the last key to 0
        // and from 0 to the last key.
        for (int pad = 0; pad < FrameworkInput::kPorts && !chosen; ++pad) {
            if (IsButtonPressed(pad, kButtonCross | kButtonStart)) {
                chosen = true;
                text->visible = 0;
            } else if (IsButtonPressed(pad, 0x8880)) {
                selection = selection + 1 < count ? selection + 1 : 0;
            } else if (IsButtonPressed(pad, 0x4440)) {
                selection = selection > 0 ? selection - 1 : count - 1;
            }
        }
        DrawLayers();
        PresentFrame();
    }
    if (host::geListOpen())
        host::geFinishList();
    // Each layer is removed from the framework before it is deleted.
    RemoveLayer(text);
    RemoveLayer(backdrop);
    delete text;
    delete backdrop;
    if (count > 0)
        CreateGame(gameList[selection]);
}
