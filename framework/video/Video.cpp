// Video set-up and layer drawing: the engine state, the vertical-blank and finish handlers, the clears,
// and DrawLayers, which turns the layer list into textured sprites.
#include <cmath>
#include <cstring>

#include "framework/text/Font.h"
#include "framework/flow/PSPFramework.h"
#include "framework/tools/Profiling.h"
#include "framework/flow/Services.h"
#include "host/GraphicsEngine.h"
#include "host/Scheduler.h"

// InitVideo sets the engine state once and installs the handlers. Each frame, PresentFrame
// finishes and syncs the display list, waits for the vertical blank, swaps unless the
// vertical-blank hook does it, then opens and clears the next list, which DrawLayers fills from
// the depth-sorted layers. The list-finish callback raises this flag and whoever swaps clears it.
volatile uint8_t gListFinished = 0;

namespace {

using namespace host;

bool isFightingGameIndex(int index) { return index >= 18 && index <= 20; }

// 200 gives 256; texture heights are rounded this way, matching the power-of-two rows the pixel
// buffers were sized for.
int powerOfTwoAtLeast(int n) {
    int v = 1;
    while (v < n)
        v <<= 1;
    return v;
}

void finishCallback(int) { gListFinished = 1; }

// Texture state of every game but the fighting games.
void setTextureState() {
    geEnable(kGeTexture2D);
    geTexFuncModulateRgba();
    geTexFilter(kGeFilterLinearMipLinear, kGeFilterNearest);
    geTexWrapRepeat();
}

GeVertex vertex(int u, int v, int x, int y) {
    return GeVertex{uint16_t(u), uint16_t(v), int16_t(x), int16_t(y), 0};
}

} // namespace

void PSPFramework::OpenDisplayList() { geStartList(displayList.get(), 131072); }

void PSPFramework::ClearList() { geClear(kGeClearColour | kGeClearStencil | kGeClearFast); }

void PSPFramework::SwapBuffersNow() { geSwapBuffers(); }

void PSPFramework::InitVideo() {
    RegisterTimerCatalogue(namedTimers);
    DebugPrintf("InitVideo!!!\n");
    OpenDisplayList();
    SetSwapDone(false);
    bool sixteenBit = isFightingGameIndex(gameIndex);
    // A buffer 512 pixels wide and 272 rows high takes 0x44000 bytes at 16 bits and 0x88000 at 32,
    // so the display buffer starts right after the draw buffer.
    if (sixteenBit) {
        geDrawBuffer(kGeFormat5551, 0, 512);
        geDisplayBuffer(480, 272, 0x44000, 512);
    } else {
        geDrawBuffer(kGeFormat8888, 0, 512);
        geDisplayBuffer(480, 272, 0x88000, 512);
    }
    geDepthBuffer(0, 512);
    geOffset(0, 0);
    geScissor(0, 0, 480, 272);
    geEnable(kGeScissorTest);
    geEnable(kGeBlend);
    geBlendSourceAlpha();
    geEnable(kGeAlphaTest);
    geAlphaTestGreater(0);
    if (sixteenBit) {
        geDisable(kGeTexture2D);
    } else {
        setTextureState();
        setTextureState();
        geTexMode(kGeFormatT8, false);
        geClutMode(kGeFormat8888, 0, 0xFF);
    }
    geColor(0xFFFFFFFF);
    geClearColor(0xFF000000);
    geClearDepth(0);
    geDisable(kGeDepthTest);
    geFinishList();
    geSync();
    SetSkipPending(false);
    SetSwapDone(true);
    SetAttractMode(false);
    usesVblankSwap = 0;
    // Video memory after the two frame buffers belongs to the bump allocator.
    vramNext = vramUsed = sixteenBit ? 0x88000 : 0x110000;
    // Game indices 0 and 10 and the fighting games get no vertical-blank hook, so PresentFrame
    // swaps for them.
    bool noHandler = gameIndex == 0 || gameIndex == 10 || sixteenBit;
    if (!noHandler) {
        if (requestedKey) {
            // The hook counts every vertical blank but swaps only a finished list not yet shown
            // this frame. It clears the flag, so the next list must finish again.
            vblankHookHandle = hostAddVblankHook([this](uint32_t) {
                // Interrupt time: swap only a finished list, and only once per frame.
                if (gListFinished && !swapDone) {
                    geSwapBuffers();
                    swapDone = 1;
                    gListFinished = 0;
                    ++framesPresented;
                }
                ++vblanksCounted;
            });
            vblankHandlerInstalled = true;
            ConsolePrintf("Vsync Frameskip.\n");
        } else {
            ConsolePrintf("ZOLT Frameskip, in all likelyhood.\n");
        }
    }
    geSetFinishCallback(finishCallback);
    hostWaitVblank();
}

// Finishing and syncing before the wait means the whole frame is drawn before the swap; the next
// list is opened and cleared only after it.
void PSPFramework::PresentFrame() {
    geFinishList();
    geSync();
    hostWaitVblank();
    // Without a vertical-blank handler nobody else would show the frame.
    if (!vblankSwap || !vblankHandlerInstalled) {
        ConsolePrintf("Swapping outside of callback\n");
        geSwapBuffers();
        gListFinished = 0;
    }
    OpenDisplayList();
    SetSwapDone(false);
    ClearList();
}

int PSPFramework::GetFrameCount() { return int(geSwapCount()); }

void PSPFramework::ClearScreenIfAllowed(uint32_t) {
    if (gFightingGame)
        return;
    ClearScreen(0);
}

void PSPFramework::ClearScreen(uint32_t) {
    if (!geListOpen())
        OpenDisplayList();
    ClearList();
}

// Every path stops the DrawLayers timer it started. Any clear happens before the dialog check, so
// an open system dialog can leave a cleared frame with no layers.
void PSPFramework::DrawLayers(Layer *only) {
    fwTimerStart("DrawLayers");
    Layer **layers = GetSortedLayers();
    if (!geListOpen())
        OpenDisplayList(); // the message screen of Init draws before any loop opened a list
    if (clearEachFrame)
        ClearScreenIfAllowed(0);
    if (fwSystemDialogActive()) {
        fwTimerStop("DrawLayers");
        return;
    }
    for (int i = 0; layers[i]; ++i) {
        auto *layer = static_cast<PSPLayer *>(layers[i]);
        if ((only && layer != only) || !layer->visible)
            continue;
        auto format = GePixelFormat(layer->engineFormat < 0 ? kGeFormat5551 : layer->engineFormat);
        if (layer->palette && layer->colourTable) {
            for (int c = 0; c < 256; ++c) {
                const PaletteEntry &p = layer->palette[c];
                // Red goes in the low byte and alpha in the top: entry {255, 0, 0, 255} becomes
                // 0xFF0000FF.
                layer->colourTable[c] =
                    uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24;
            }
            geClutMode(kGeFormat8888, 0, 0xFF);
            geClutLoad(32, layer->colourTable);
        } else {
            setTextureState();
        }
        geTexMode(format, layer->swizzled != 0);
        if (layer->isText) {
            if (layer->textItems)
                DrawTextLayer(layer);
            continue;
        }
        if (!layer->pixels)
            continue;
        fwTimerStart("NonTextLayers");
        geTexMode(format, layer->swizzled != 0);
        geTexImage(layer->textureWidth, powerOfTwoAtLeast(layer->textureRows), layer->textureWidth,
                   layer->pixels, layer->pixelBytes);
        if (layer->stripDrawing) {
            StripBlit(layer);
        } else {
            float sx, sy, ox, oy;
            layer->GetPixelScale(sx, sy);
            layer->GetScreenOrigin(ox, oy);
            int w = layer->source.Width(), h = layer->source.Height();
            GeVertex *v = layer->spriteVertices;
            v[0] = vertex(0, 0, int(ox), int(oy));
            // ceil rounds the far corner outward: ox 10.2, width 100 and scale 1.5 give 160.2,
            // drawn to 161, while the near corner truncates to 10.
            v[1] = vertex(w, h, int(std::ceil(ox + float(w) * sx)), int(std::ceil(oy + float(h) * sy)));
            if (layer->rotated)
                std::swap(v[0].y, v[1].y);
            geDrawSprites(v, 2);
        }
        // Particles go after the second entry of the sorted array, and only when that layer drew
        // pixels.
        if (i == 1)
            fwDrawParticles();
        fwTimerStop("NonTextLayers");
    }
    fwTimerStart("EndFrame");
    geTexFlush();
    fwTimerStop("EndFrame");
    fwTimerStop("DrawLayers");
}

// Draws nothing without a loaded font. Ring items run from textFirst to textNext and wrap at
// textCapacity, so first 1020 and next 4 in a ring of 1024 draw 8 items.
void PSPFramework::DrawTextLayer(PSPLayer *layer) {
    Font *f = font;
    if (!f || !f->image || !f->glyphs)
        return;
    setTextureState();
    geTexMode(GePixelFormat(layer->engineFormat), false);
    geTexImage(256, powerOfTwoAtLeast(f->imageHeight), 256, f->image, size_t(256) * size_t(f->imageHeight));
    float sx, sy, ox, oy;
    layer->GetPixelScale(sx, sy);
    layer->GetScreenOrigin(ox, oy);
    int currentColour = -1;
    int n = 0;
    GeVertex *verts = layer->characterVertices;
    const int capacity = layer->textCapacity;
    for (int index = layer->textFirst; capacity > 0 && index != layer->textNext; index = (index + 1) % capacity) {
        const sTextItem &item = layer->textItems[index];
        const sFontGlyph &g = f->glyphs[item.character];
        float px = ox + float(item.x - layer->source.left) * sx;
        float py = oy + float(item.y - layer->source.top) * sy;
        // The clip test uses the position relative to source.left; the vertex uses ox plus item.x
        // times sx.
        if (layer->clipEnabled == 1 && !layer->HitTest(int(px), int(py)))
            continue;
        int x = int(px + float(layer->source.left) * sx);
        int y = int(py + float(layer->source.top) * sy);
        verts[n] = vertex(g.u, g.v, x, y);
        verts[n + 1] = vertex(g.u + g.width, g.v + g.height, int(float(x) + float(g.width) * sx),
                              int(float(y) + float(g.height) * sy));
        n += 2;
        // The new pair already belongs to the new colour, so earlier vertices are flushed with the
        // old table, the pair moves to the front, and then the new table loads. The first item
        // always loads one.
        if (item.colour != currentColour) {
            if (n > 2)
                geDrawSprites(verts, n - 2);
            verts[0] = verts[n - 2];
            verts[1] = verts[n - 1];
            n = 2;
            LoadTextColourTable(layer, item.colour);
            currentColour = item.colour;
        }
        // n grows by two from an even start, so it reaches 512, the vertex array's size, exactly.
        if (n >= 512) {
            geDrawSprites(verts, n);
            n = 0;
        }
    }
    if (n > 0)
        geDrawSprites(verts, n);
}

// DrawTextLayer calls this after checking the font. Colour c takes palette entry 8c + 1: colour 3
// uses entry 25, and colour 32 gives 257 and keeps the font colours. Each index keeps the font's
// alpha, and indices past the font's colour count get 0.
void PSPFramework::LoadTextColourTable(PSPLayer *layer, int colour) {
    Font *f = font;
    int count = f->colourCount < 256 ? f->colourCount : 256;
    // Colour 7 keeps the font's own colours; so does a colour whose palette entry does not exist.
    int entry = 8 * colour + 1;
    bool own = colour == 7 || colour < 0 || entry > 255 || !layer->palette;
    for (int j = 0; j < 256; ++j) {
        const uint8_t *fc = j < count ? f->palette + 4 * j : nullptr;
        uint8_t alpha = fc ? fc[3] : 0;
        if (own) {
            layer->colourTable[j] = fc ? (uint32_t(fc[0]) | uint32_t(fc[1]) << 8 | uint32_t(fc[2]) << 16 |
                                          uint32_t(alpha) << 24)
                                       : 0;
        } else {
            const PaletteEntry &p = layer->palette[entry];
            layer->colourTable[j] = uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(alpha) << 24;
        }
    }
    geClutMode(kGeFormat8888, 0, 0xFF);
    geClutLoad(32, layer->colourTable);
}

// Draws the layer as 64-column sprites, with a narrower last strip for the rest.
void PSPFramework::StripBlit(PSPLayer *layer) {
    const int w = layer->source.Width(), h = layer->source.Height();
    float sx, sy, ox, oy;
    layer->GetPixelScale(sx, sy);
    layer->GetScreenOrigin(ox, oy);
    GeVertex v[2];
    if (!layer->rotated) {
        int c = 0;
        for (; c + 64 <= w; c += 64) {
            int x = int(ox + float(c) * sx);
            // The width corrects for truncated starts so that strips meet: ox 0.5 and sx 1.3 give
            // a first strip from 0 to 83, and the second starts at int(83.7) = 83.
            int width = int(64.0f * sx + float(int(ox + float(c + 64) * sx) - int(ox + float(c) * sx + float(int(64.0f * sx)))));
            v[0] = vertex(c, 0, x, int(oy));
            v[1] = vertex(c + 64, h, x + width, int(oy) + int(float(h) * sy));
            geDrawSprites(v, 2);
        }
        if (c < w) {
            int r = w - c;
            int x = int(ox + float(c) * sx);
            v[0] = vertex(c, 0, x, int(oy));
            v[1] = vertex(w, h, x + int(float(r) * sx), int(oy) + int(float(h) * sy));
            geDrawSprites(v, 2);
        }
        return;
    }
    // Rotated: the strips are stacked up the screen, each meeting the one below.
    const float k = float(w) / float(h);
    const int x = int(ox);
    const int width = int(float(w) * sx);
    int c = 0;
    for (; c + 64 <= w; c += 64) {
        int top = int(oy + float(h) * sy - float(c + 64) / k * sy);
        int bottom = int(oy + float(h) * sy - float(c) / k * sy);
        v[0] = vertex(c, 0, x, top);
        v[1] = vertex(c + 64, h, x + width, bottom);
        std::swap(v[0].y, v[1].y);
        geDrawSprites(v, 2);
    }
    if (c < w) {
        int r = w - c;
        // w / k equals h, so the remainder strip's top is int(oy), the top of the layer.
        int top = int(oy + float(h) * sy - float(w) / k * sy);
        v[0] = vertex(c, 0, x, top);
        v[1] = vertex(w, h, x + width, top + int(float(r) / k * sy));
        std::swap(v[0].y, v[1].y);
        geDrawSprites(v, 2);
    }
}

// Copies rows between buffers with different pitches; the pitches are 16-bit, so each is at most
// 65535 bytes.
void CopyRows(uint8_t *destination, uint16_t destinationPitch, const uint8_t *source, uint16_t sourcePitch,
              uint32_t bytesPerRow, uint32_t rows) {
    for (uint32_t r = 0; r < rows; ++r)
        std::memcpy(destination + size_t(r) * destinationPitch, source + size_t(r) * sourcePitch, bytesPerRow);
}
