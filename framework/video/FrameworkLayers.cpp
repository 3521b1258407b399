// The framework's layer list: insertion, removal, the depth-sorted array, the message layers, game start
// and the screen-scaling cycle.
#include <algorithm>

#include "framework/flow/Framework.h"

void Framework::InsertLayer(Layer *layer) {
    layer->next = layerList;
    layerList = layer;
}

void Framework::RemoveLayer(Layer *layer) {
    for (Layer **link = &layerList; *link; link = &(*link)->next) {
        if (*link == layer) {
            *link = layer->next;
            layer->next = nullptr;
            return;
        }
    }
}

void Framework::DestroyAllLayers() {
    while (layerList) {
        Layer *layer = layerList;
        layerList = layer->next;
        delete layer;
    }
}

Layer **Framework::GetSortedLayers() {
    int32_t count = 0;
    for (Layer *l = layerList; l; l = l->next)
        if (l->visible)
            ++count;
    // The array grows with the list, so any number of visible layers fits.
    if (count + 1 > sortedCapacity) {
        delete[] sortedLayers;
        sortedCapacity = std::max<int32_t>(64, 2 * count);
        sortedLayers = new Layer *[size_t(sortedCapacity)]();
    }
    int32_t n = 0;
    for (Layer *l = layerList; l; l = l->next)
        if (l->visible)
            sortedLayers[n++] = l;
    sortedLayers[n] = nullptr;
    sortedCount = n;
    // A stable sort: among equal depths the list order (newest first) stays.
    std::stable_sort(sortedLayers, sortedLayers + n, [](Layer *a, Layer *b) { return a->depth < b->depth; });
    return sortedLayers;
}

void Framework::CreateErrorLayers() {
    Layer *text = CreateLayer(7, LayerRect(0, 0, 640, 480), 60000, 1);
    text->AllocTextItems(1024);
    text->name = "Message Text";
    // The message is laid out on the 640 x 480 layout screen, as its backdrop is; with the text layer's
    // default 480 x 272 space the centred text would sit in the bottom-right corner.
    text->virtualRect = LayerRect(0, 0, 640, 480);
    messageTextLayer = text;
    Layer *backdrop = CreateLayer(5, LayerRect(0, 0, 64, 64), 59999, 1);
    backdrop->name = "Message Backdrop";
    backdrop->display = text->display;
    backdrop->virtualRect = LayerRect(0, 0, 640, 480);
    backdrop->palette[0] = PaletteEntry{0, 0, 0, 255};
    uint8_t *pixels = backdrop->GetPixelsForWrite();
    auto *psp = static_cast<PSPLayer *>(backdrop);
    for (int y = 0; y < 64; ++y)
        std::fill(pixels + y * psp->format.bytesPerRow, pixels + y * psp->format.bytesPerRow + 64, uint8_t(0));
    messageBackdropLayer = backdrop;
    messageLayerList = layerList;
    layerList = nullptr;
}

void Framework::StartGame() {
    LoadUiResources();
    Layer *before = layerList;
    gGame->Init();
    if (gGame->isFrontEnd || !gGame->layersScalable)
        return;
    for (Layer *l = layerList; l && l != before; l = l->next)
        if (l->source.Width() >= 129)
            l->gameScreenMark = 1;
}

void Framework::CycleLayerScaling(int mode) {
    const LayerRect screen(0, 0, 480, 272);
    for (Layer *l = layerList; l; l = l->next) {
        if (!l->gameScreenMark)
            continue;
        int w = l->source.Width(), h = l->source.Height();
        l->virtualRect = l->source;
        l->display = l->source;
        switch (mode % 3) {
        case 0:
            if ((w < 480 && h < 272) || (l->rotated && w < 272 && h < 480)) {
                l->virtualRect = screen;
                l->display = l->rotated ? LayerRect(0, 0, h, w) : l->source;
                l->display.CentreOn(l->virtualRect);
            }
            break;
        case 1: {
            double a = l->rotated ? 272.0 / w : 480.0 / w;
            double b = l->rotated ? 480.0 / h : 272.0 / h;
            float s = float(std::min(a, b));
            l->display.Scale(s, s);
            if (l->rotated)
                l->display = LayerRect(0, 0, l->display.Height(), l->display.Width());
            l->virtualRect = screen;
            l->display.CentreOn(l->virtualRect);
            break;
        }
        default:
            break;
        }
    }
}
