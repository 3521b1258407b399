// The base of the in-game menus: layers, text layout, highlight, hint strip, button tests and the zoom.
#include <algorithm>
#include <cstring>

#include "framework/flow/Framework.h"
#include "Menu.h"
#include "framework/files/UiResources.h"

namespace {

// The 64 x 64 black, 160-alpha backdrop that every menu's backdrop clones (made by the first menu of the
// framework object that owns it).
Layer *gMenuBackdropSource = nullptr;
// The source is made again when a different framework object creates a menu, so no menu clones
// another object's layer.
const Framework *gMenuBackdropOwner = nullptr;

constexpr PaletteEntry kBackdropColour{0, 0, 0, 160};

void show(Layer *layer, bool visible) {
    if (layer)
        layer->visible = visible ? 1 : 0;
}

} // namespace

// Builds four layers at depths id-1 to id+2: backdrop, panel, highlight, text. The panel and
// highlight exist only if their UI pictures load, while text and backdrop are always made. All
// start hidden until Open.
void QVL2Menu::Create(int id) {
    Framework *fw = gFramework;
    if (!fw)
        return;
    const LayerRect screen(0, 0, 480, 272);
    text = fw->CreateLayer(7, screen, id + 2, 0);
    text->AllocTextItems(1024);
    text->display = screen;
    text->virtualRect = screen;
    text->visible = 0;
    text->name = "Menu Text";
    if (Layer *picture = GetUiResourceLayer(kUiPauseMenu)) {
        panel = fw->CloneLayer(picture);
        panel->depth = id;
        panel->display = LayerRect(25, 25, 455, 247);
        panel->virtualRect = screen;
        panel->visible = 0;
        panel->name = "Menu Panel";
    }
    if (Layer *picture = GetUiResourceLayer(kUiPauseHighlight)) {
        highlight = fw->CloneLayer(picture);
        highlight->depth = id + 1;
        highlight->display = LayerRect(0, 0, 380, 35);
        highlight->virtualRect = screen;
        highlight->visible = 0;
        highlight->name = "Menu Highlight";
    }
    if (!gMenuBackdropSource || gMenuBackdropOwner != fw) {
        Layer *source = fw->CreateLayer(5, LayerRect(0, 0, 64, 64), id - 1, 0);
        // Zeroed pixels all index palette entry 0, so the backdrop's look and fade depend on that
        // entry alone.
        std::memset(source->GetPixelsForWrite(), 0, size_t(source->format.bytesPerRow) * 64);
        for (int i = 0; i < 256; ++i)
            source->palette[i] = kBackdropColour;
        source->visible = 0;
        source->name = "Menu Backdrop Source";
        gMenuBackdropSource = source;
        gMenuBackdropOwner = fw;
    }
    backdrop = fw->CloneLayer(gMenuBackdropSource);
    backdrop->depth = id - 1;
    backdrop->display = screen;
    backdrop->virtualRect = screen;
    // Each menu's backdrop gets its own palette, so Layout can fade entry 0 for this menu without
    // touching the shared source or other menus.
    backdropPalette.reset(new PaletteEntry[256]);
    std::fill(backdropPalette.get(), backdropPalette.get() + 256, kBackdropColour);
    backdrop->palette = backdropPalette.get();
    backdrop->visible = 0;
    backdrop->name = "Menu Backdrop";
    // Depths changed after insertion: the sorted list is rebuilt from the depths at every draw.
}

// Only the opening player's flag is set, so the menu reads that player's record alone. It starts
// at scale 0 and zooms to full size at the screen centre.
void QVL2Menu::Open(int openingPlayer) {
    open = 1;
    for (int p = 0; p < 5; ++p)
        playerFlags[p] = p == openingPlayer ? 1 : 0;
    show(text, true);
    show(panel, true);
    show(highlight, true);
    show(backdrop, true);
    player = openingPlayer;
    centreX = 240;
    centreY = 136;
    selected = 0;
    scale = 0;
    StartAnimation(240, 136, 1.0f);
    Layout();
}

void QVL2Menu::Close() {
    open = 0;
    show(text, false);
    show(panel, false);
    show(highlight, false);
    show(backdrop, false);
}

void QVL2Menu::HideLayers() {
    show(text, false);
    show(panel, false);
    show(highlight, false);
}

// Prints the title, an optional wrapped description and the items, then a hint strip. Items end at
// a null pointer; the first one starting with '*' marks where selectable items stop, and the star
// is not printed. For example, items {"A","B","*C"} print three lines and return 2.
int QVL2Menu::SetText(const char *title, const char *const *items, const char *description) {
    if (!text)
        return 0;
    text->ClearText();
    text->SetTextCursor(70, 27);
    text->PrintText(title ? title : "");
    textTop = 65;
    if (description) {
        LayerRect saved = text->source;
        text->source = LayerRect(100, 0, 440, 272); // printing wraps inside it
        text->SetTextCursor(75, textTop);
        text->PrintText(description);
        text->PrintText("\n");
        int x = 0;
        // textTop becomes the cursor height after the description and its newline; items start 10
        // below it.
        text->GetTextCursor(x, textTop);
        text->source = saved;
    }
    int count = 0;
    while (items && items[count])
        ++count;
    bool leftColumn = twoColumns || leftAligned;
    int x = leftColumn ? 75 : 250;
    int y = textTop + 10;
    itemCount = -1;
    for (int i = 0; i < count; ++i) {
        const char *item = items[i];
        bool unselectable = item[0] == '*';
        if (unselectable && itemCount < 0)
            itemCount = i;
        const char *shown = unselectable ? item + 1 : item;
        // The second column starts at half the count: with 5 items the switch happens at item 2,
        // so the left column holds two.
        if (twoColumns && i == count / 2) {
            x = 250;
            y = textTop + 10;
        }
        if (!leftColumn)
            x = 250 - text->TextWidth(shown) / 2;
        text->SetTextCursor(x, y);
        text->PrintText(shown);
        y += text->TextHeight(shown) + lineSpacing;
    }
    if (itemCount < 0)
        itemCount = count;
    selected = 0;
    // Only one strip is printed. A single hint is shifted right by the width of the other hint's
    // text.
    if (acceptCancel) {
        text->SetTextCursor(260, 227);
        text->PrintText("\x80 ACCEPT \x82 CANCEL");
    } else if (selectHint && back) {
        text->SetTextCursor(300, 227);
        text->PrintText("\x80 SELECT \x82 BACK");
    } else if (selectHint) {
        text->SetTextCursor(300 + text->TextWidth("\x82 BACK "), 227);
        text->PrintText("\x80 SELECT");
    } else if (back) {
        text->SetTextCursor(300 + text->TextWidth("\x80 SELECT "), 227);
        text->PrintText("\x82 BACK");
    }
    if (highlight) {
        highlight->display.MoveTo(45, textTop + 50);
        // With no selectable items the highlight stays hidden.
        if (itemCount <= 0)
            highlight->visible = 0;
    }
    return itemCount;
}

// The spacing applies to this call's printing only; the default is restored before returning.
int QVL2Menu::SetTextWithSpacing(const char *title, const char *const *items, int spacing,
                                 const char *description) {
    lineSpacing = spacing;
    int result = SetText(title, items, description);
    lineSpacing = kLineSpacing;
    return result;
}

// With a non-zero launch role, the local record is read: a bit counts when set in buttons and
// clear in rawButtons, and nothing counts while a local update is busy. Otherwise any flagged
// record 0-4 is tested through IsButtonPressed.
bool QVL2Menu::Pressed(uint32_t mask) {
    Framework *fw = gFramework;
    if (!fw)
        return false;
    if (fw->GetLaunchRole() != 0) {
        const sPadState &local = fw->input.local;
        if (fw->input.localUpdateBusy)
            return false;
        return (local.buttons & mask) && !(local.rawButtons & mask);
    }
    for (int p = 0; p < 5; ++p)
        if (playerFlags[p] && fw->IsButtonPressed(p, mask))
            return true;
    return false;
}

bool QVL2Menu::Held(uint32_t mask) {
    Framework *fw = gFramework;
    if (!fw)
        return false;
    if (fw->GetLaunchRole() != 0)
        return (fw->input.local.buttons & mask) != 0;
    for (int p = 0; p < 5; ++p)
        if (playerFlags[p] && fw->IsButtonDown(p, mask))
            return true;
    return false;
}

// While the zoom runs, input is ignored. Accept returns before navigation, so Cross and a
// direction in one frame only accept.
void QVL2Menu::Update() {
    if (Animate())
        return;
    Layout();
    if (Pressed(kButtonCross)) {
        if (acceptCancel || selectHint)
            gFramework->PlayUiSound(kUiSelectButtonClip);
        OnAccept(selected);
        return;
    }
    // 0x800 and 0x400 are the stick-down and stick-up bits. Selection wraps: with 3 items, down
    // from 2 goes to 0.
    if (Pressed(kButtonDown | 0x800)) {
        if (++selected >= itemCount)
            selected = 0;
        if (itemCount >= 2)
            gFramework->PlayUiSound(kUiScrollClip);
    }
    if (Pressed(kButtonUp | 0x400)) {
        if (--selected < 0)
            selected = itemCount > 0 ? itemCount - 1 : 0;
        if (itemCount >= 2)
            gFramework->PlayUiSound(kUiScrollClip);
    }
    // With back off, only START closes the menu.
    uint32_t backButtons = back ? (kButtonTriangle | kButtonSelect | kButtonStart) : kButtonStart;
    if (Pressed(backButtons)) {
        gFramework->PlayUiSound(kUiBackButtonClip);
        OnBack(selected);
        StartCloseAnimation(centreX, centreY);
    }
}

void QVL2Menu::StartAnimation(int x, int y, float toScale) {
    startX = centreX;
    startY = centreY;
    startScale = scale;
    endX = x;
    endY = y;
    endScale = toScale;
    closeAfterAnimation = 0;
    step = 0;
}

void QVL2Menu::StartCloseAnimation(int x, int y) {
    StartAnimation(x, y, 0.0f);
    closeAfterAnimation = 1;
}

// Interpolates from step 0 to 100 in tens, returning 1 on those eleven calls. The call after step
// reaches 110 closes a closing menu once, since step then becomes 111 and stays above 100.
int QVL2Menu::Animate() {
    if (step == kAnimationDone && closeAfterAnimation) {
        step = kAnimationDone + 1;
        Close();
    }
    if (step > 100)
        return 0;
    int a = step;
    centreY = startY - (a * (startY - endY)) / 100;
    centreX = startX - (a * (startX - endX)) / 100;
    // Scale moves linearly: from 0 to 1, step 50 gives 0.5.
    scale = startScale + (endScale - startScale) * float(a) / 100.0f;
    Layout();
    step += 10;
    return 1;
}

void QVL2Menu::Layout() {
    const float s = scale;
    // The offsets map the screen centre (240, 136) onto the menu's centre at scale s: centre (240,
    // 136) at scale 0.5 gives dx 120 and dy 68.
    const int dx = int(float(centreX) - 240.0f * s), dy = int(float(centreY) - 136.0f * s);
    auto place = [&](Layer *layer, LayerRect rect) {
        if (!layer)
            return;
        rect.Scale(s, s);
        rect.Move(dx, dy);
        layer->display = rect;
    };
    place(text, LayerRect(0, 0, 480, 272));
    place(panel, LayerRect(25, 25, 455, 247));
    LayerRect bar(0, 0, 389, 30);
    // Rows sit lineSpacing + 16 apart: with the default spacing, textTop 65 and item 2 put the bar
    // at y 121.
    bar.MoveTo(45, textTop + selected * (lineSpacing + 16) + 4);
    place(highlight, bar);
    // The text's source follows its display only at full scale.
    if (text && s == 1.0f) {
        LayerRect source = text->display;
        source.MoveTo(0, 0);
        text->source = source;
    }
    if (backdrop && backdrop->palette) {
        float clamped = std::clamp(s, 0.0f, 1.0f);
        // The backdrop's alpha follows the zoom: scale 0.5 gives 80 of 160.
        backdrop->palette[0].a = uint8_t(int(160.0f * clamped));
    }
}
