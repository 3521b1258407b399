// The loading icon: a 32 x 32 window onto a sheet of frames side by side, three ticks per frame.
#include <algorithm>
#include <cstring>

#include "framework/flow/Framework.h"
#include "IaImage.h"
#include "UiResources.h"

LoadingIcon gLoadingIcon;

// The icon takes the sheet's full 256-entry palette and clears all 64 x 64 of its pixels. It shows
// the 32 x 32 corner of its source in a 48 x 48 display rectangle, hidden until Show.
void LoadingIcon::Start() {
    if (!gFramework)
        return;
    sheet = iaLoadLayer("loadingicon.ia");
    icon = gFramework->CreateLayer(5, LayerRect(0, 0, 64, 64), 15002, 1);
    if (!icon)
        return;
    icon->virtualRect = LayerRect(0, 0, 480, 272);
    if (sheet && sheet->palette && icon->palette)
        std::memcpy(icon->palette, sheet->palette, sizeof(PaletteEntry) * 256);
    icon->source = LayerRect(0, 0, 32, 32);
    if (uint8_t *pixels = icon->GetPixelsForWrite())
        for (int row = 0; row < 64; ++row)
            std::memset(pixels + size_t(row) * size_t(icon->format.bytesPerRow), 0, 64);
    icon->display = LayerRect(346, 202, 394, 250);
    icon->visible = 0;
}

void LoadingIcon::Show() {
    if (icon)
        icon->visible = 1;
    // -1 marks a freshly shown icon, so the next Advance starts the animation over.
    counter = -1;
}

void LoadingIcon::Hide() {
    counter = 0;
    if (icon)
        icon->visible = 0;
}

void LoadingIcon::Advance() {
    if (!sheet || !icon)
        return;
    const int frames = sheet->source.Width() / 32;
    if (frames <= 0)
        return;
    // With 4 frames (a sheet 128 pixels wide), the counter runs through 0..10 and counter / 3
    // picks frames 0..3.
    if (counter == -1)
        counter = 0;
    if (++counter >= 3 * frames - 1)
        counter = 0;
    const int frame = counter / 3;
    const uint8_t *from = sheet->pixels;
    uint8_t *to = icon->GetPixelsForWrite();
    if (!from || !to)
        return;
    // Frame f is the 32-byte slice at column 32 * f of each sheet row. At most 32 rows are copied,
    // so a shorter sheet leaves the rest of the window as it was.
    const int rows = std::min(32, sheet->source.Height());
    for (int row = 0; row < rows; ++row)
        std::memcpy(to + size_t(row) * size_t(icon->format.bytesPerRow),
                    from + size_t(row) * size_t(sheet->format.bytesPerRow) + size_t(32 * frame), 32);
}

void LoadingIcon::Stop() {
    // Both pointers end null in every case, so a later Start builds the sheet and icon afresh.
    for (Layer **layer : {&sheet, &icon}) {
        if (*layer && gFramework) {
            gFramework->RemoveLayer(*layer);
            delete *layer;
        }
        *layer = nullptr;
    }
}
