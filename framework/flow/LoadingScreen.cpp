// The loading screen shown after a hand-over: a backdrop, the "loading" picture and, in a game module,
// the console with the button labels of the default configuration and lines from them to the buttons;
// in the front end its own picture.
#include <cstdio>
#include <cstring>

#include "GameFlow.h"
#include "framework/files/IaImage.h"
#include "PSPFramework.h"
#include "Services.h"
#include "host/GraphicsEngine.h"
#include "host/Scheduler.h"

namespace {

struct sLabelSpot {
    int32_t x, y, lineGroup;
};

// Where label n of the default configuration sits, and which 16-entry palette group draws its line.
constexpr sLabelSpot kLabelSpots[11] = {
    {360, 157, 8}, {360, 133, 7}, {360, 90, 5},  {360, 109, 6}, {192, 35, 0},  {360, 36, 10},
    {110, 60, 1},  {360, 60, 4},  {110, 105, 2}, {110, 195, 3}, {394, 245, 9},
};

// Every layer the loading screen may create; layers that were not made stay null.
// RemoveLoadingScreen destroys each one and resets its pointer, so showing and removing can be
// repeated.
struct LoadingScreenLayers {
    Layer *backdrop = nullptr;
    Layer *loading = nullptr;
    Layer *console = nullptr;
    Layer *lines = nullptr;
    Layer *labels = nullptr;
    Layer *title = nullptr;
    Layer *frontEnd = nullptr;
};
LoadingScreenLayers gLoading;

const LayerRect kScreen(0, 0, 480, 272);

// A picture of the archive laid out on the screen at three quarters of its pixel size.
Layer *loadPicture(const char *name, int depth) {
    Layer *layer = iaLoadLayer(name);
    if (!layer)
        return nullptr;
    layer->virtualRect = kScreen;
    // For example, a 640x360 source is displayed as 480x270 at the origin, until centre or MoveTo
    // places it.
    layer->display = LayerRect(0, 0, layer->source.Width() * 3 / 4, layer->source.Height() * 3 / 4);
    layer->depth = depth;
    return layer;
}

void centre(Layer *layer) {
    LayerRect r = layer->display;
    r.CentreOn(kScreen);
    layer->display = r;
}

Layer *textLayer(int depth) {
    Layer *layer = gFramework->CreateLayer(7, kScreen, depth, 0);
    layer->AllocTextItems(1024);
    layer->display = kScreen;
    layer->virtualRect = kScreen;
    layer->ClearText();
    layer->visible = 1;
    return layer;
}

// An empty string, "EMPTY", "Not Used" and a single space all count as no label.
bool labelPresent(const char *label) {
    if (!*label)
        return false;
    return std::strcmp(label, "EMPTY") != 0 && std::strcmp(label, "Not Used") != 0 &&
           std::strcmp(label, " ") != 0;
}

// Label n is printed beside spot n, and its line stays visible only when the label is present. If
// the lines picture, its palette or the labels layer is missing, nothing is drawn.
void showLabels(Framework &fw) {
    Layer *lines = gLoading.lines;
    if (!lines || !lines->palette || !gLoading.labels)
        return;
    lines->palette[0] = PaletteEntry{0, 0, 0, 0};
    PaletteEntry colours[16];
    // The first 16 entries, taken after entry 0 has been made transparent, serve as the colour
    // template for every line group. Keeping the copy means group 0 can still be restored after an
    // absent label has zeroed it.
    std::memcpy(colours, lines->palette, sizeof colours);
    for (int n = 0; n < 11; ++n) {
        const sLabelSpot &spot = kLabelSpots[n];
        PaletteEntry *group = lines->palette + 16 * spot.lineGroup;
        // The buffer is one byte longer than the label and zero-filled, so a label that fills all
        // kButtonLabelSize bytes still ends with a terminator.
        char label[pd::kButtonLabelSize + 1] = {};
        std::memcpy(label, fw.GetButtonLabel(0, n), pd::kButtonLabelSize);
        if (!labelPresent(label)) {
            // Zeroing the 16-entry group hides that label's line.
            std::memset(group, 0, sizeof colours);
            continue;
        }
        std::memcpy(group, colours, sizeof colours);
        Layer *text = gLoading.labels;
        int width = text->TextWidth(label), height = text->TextHeight(label);
        // Spots left of x 320 get right-aligned text that ends 10 pixels before the spot; the
        // others start 10 pixels after it. For example, spot (110, 60) with width 40 gives x 60,
        // and spot (360, 157) gives x 370. The text is centred vertically on the spot's y.
        int x = spot.x < 320 ? spot.x - 10 - width : spot.x + 10;
        text->SetTextCursor(x, spot.y - height / 2);
        text->PrintText(label);
    }
}

// Draws, syncs and shows two complete frames with startupDrawing set, then restores its old value.
// The buffers are swapped here only when vblankSwap is off.
void drawTwoFrames(PSPFramework &fw) {
    uint8_t saved = fw.startupDrawing;
    fw.startupDrawing = 1;
    for (int frame = 0; frame < 2; ++frame) {
        fw.OpenDisplayList();
        fw.ClearList();
        fw.DrawLayers();
        host::geFinishList();
        host::geSync();
        host::hostWaitVblank();
        if (!fw.vblankSwap)
            fw.SwapBuffersNow();
    }
    fw.startupDrawing = saved;
}

// The pointer is taken by reference so the gLoading field is reset to null; a null layer is
// skipped.
void destroy(Layer *&layer) {
    if (!layer)
        return;
    gFramework->RemoveLayer(layer);
    delete layer;
    layer = nullptr;
}

} // namespace

void Framework::ShowLoadingScreen() {
    Layer *backdrop = CreateLayer(5, LayerRect(0, 0, 64, 64), 14990, 0);
    // The depth given to CreateLayer is overwritten right away with 14999.
    backdrop->depth = 14999;
    backdrop->display = kScreen;
    backdrop->virtualRect = kScreen;
    std::memset(backdrop->GetPixelsForWrite(), 0, size_t(backdrop->format.bytesPerRow) * 64);
    // All 256 entries hold one opaque colour, and the 64x64 zeroed canvas is stretched over the
    // whole screen.
    for (int i = 0; i < 256; ++i)
        backdrop->palette[i] = PaletteEntry{0x0f, 0x0f, 0x0f, 0xff};
    backdrop->visible = 1;
    backdrop->name = "Loading Backdrop";
    gLoading.backdrop = backdrop;

    if ((gLoading.loading = loadPicture("loading.ia", 15001)) != nullptr) {
        gLoading.loading->name = "BUTTONS_LABELS";
        gLoading.loading->visible = 1;
        // Centred horizontally, with its top at y 200.
        gLoading.loading->display.MoveTo(240 - gLoading.loading->display.Width() / 2, 200);
    }
    // The front end's own picture is used when returning to the front end or when no hand-over is
    // pending. Otherwise the game's console, lines, labels and title are shown.
    if (IsReturningToFrontEnd() || !IsHandOverPending()) {
        if ((gLoading.frontEnd = loadPicture("loadingfe.ia", 15006)) != nullptr) {
            centre(gLoading.frontEnd);
            gLoading.frontEnd->name = "LOADING_FE";
            gLoading.frontEnd->visible = 1;
        }
    } else {
        gLoading.console = loadPicture("psploading.ia", 15001);
        if (gLoading.console) {
            gLoading.lines = loadPicture("psplines.ia", 15002);
            centre(gLoading.console);
            gLoading.console->visible = 1;
            gLoading.console->name = "Loading Console";
            if (gLoading.lines) {
                centre(gLoading.lines);
                gLoading.lines->visible = 1;
                gLoading.lines->name = "Loading Lines";
            }
            gLoading.labels = textLayer(15003);
            gLoading.labels->name = "Loading Labels";
        }
        gLoading.title = textLayer(15003);
        gLoading.title->name = "Loading Title";
        // A current game outside the table (a damaged block) gets no title rather than a stray read.
        char title[64];
        // With the console shown, the title reads, for example, "Delvik - DEFAULT", which matches
        // the default-configuration labels. Without the console it is the bare title.
        std::snprintf(title, sizeof title, gLoading.console ? "%s - DEFAULT" : "%s",
                      GetGameTitle(GetCurrentGame()));
        gLoading.title->SetTextCursor(240 - gLoading.title->TextWidth(title) / 2, 30);
        gLoading.title->PrintText(title);
        if (gLoading.console)
            showLabels(*this);
    }
    drawTwoFrames(*static_cast<PSPFramework *>(this));
}

void Framework::RemoveLoadingScreen() {
    destroy(gLoading.backdrop);
    destroy(gLoading.loading);
    destroy(gLoading.console);
    destroy(gLoading.lines);
    destroy(gLoading.labels);
    destroy(gLoading.title);
    destroy(gLoading.frontEnd);
}

// The prompt hides the "loading" picture and adds its own text; the labels layer takes one more line.
Layer *LoadingScreenPicture() {
    return gLoading.loading;
}
Layer *LoadingScreenLabels() {
    return gLoading.labels;
}

void fwShowLoadingScreen() {
    gFramework->ShowLoadingScreen();
}
void fwHideLoadingScreen() {
    gFramework->RemoveLoadingScreen();
}
