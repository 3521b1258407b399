// SDL2 presentation: the displayed picture goes into a streaming texture each vertical blank and is
// stretched by an integer factor with nearest sampling, so the window shows exact pixel blocks.
#include "PresenterWindow.h"

#include "GraphicsEngine.h"
#include "Log.h"

#include <SDL.h>

#include <algorithm>

namespace host::presenter {

namespace {

SDL_Window *gWindow = nullptr;
SDL_Renderer *gRenderer = nullptr;
SDL_Texture *gTexture = nullptr;
bool gClosed = false;
bool gVideoStarted = false; // our reference on SDL's video subsystem

void render() {
    SDL_RenderClear(gRenderer);
    SDL_RenderCopy(gRenderer, gTexture, nullptr, nullptr);
}

} // namespace

bool windowOpen(const std::string &title, int scale) {
    scale = std::clamp(scale, 1, 8);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        hostLog("presenter: no window (SDL: %s); running headless\n", SDL_GetError());
        return false;
    }
    gVideoStarted = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    gWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_SHOWN);
    // No vsync on present: the host's own vertical blank paces the frames, and a present must not block
    // the scheduler.
    if (gWindow)
        gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED);
    if (gWindow && !gRenderer) // no accelerated renderer: the software one always exists
        gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
    if (gRenderer)
        gTexture = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     kScreenWidth, kScreenHeight);
    if (!gTexture) {
        hostLog("presenter: no window (SDL: %s); running headless\n", SDL_GetError());
        windowClose();
        return false;
    }
    gClosed = false;
    return true;
}

void windowShow(const uint32_t *rgba) {
    if (!gTexture)
        return;
    SDL_UpdateTexture(gTexture, nullptr, rgba, kScreenWidth * 4);
    render();
    SDL_RenderPresent(gRenderer);
}

bool windowPump(void (*sink)(const void *sdlEvent)) {
    if (!gWindow)
        return !gClosed;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (sink)
            sink(&event);
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            gClosed = true;
    }
    return !gClosed;
}

// The back buffer's contents after a present are undefined, so the last picture is drawn again first.
bool windowRead(std::vector<uint32_t> &rgba, int &width, int &height) {
    if (!gRenderer)
        return false;
    if (SDL_GetRendererOutputSize(gRenderer, &width, &height) != 0)
        return false;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    render();
    const bool ok =
        SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
    if (!ok)
        hostLog("presenter: reading the window failed (SDL: %s)\n", SDL_GetError());
    SDL_RenderPresent(gRenderer);
    return ok;
}

void windowClose() {
    if (gTexture)
        SDL_DestroyTexture(gTexture);
    if (gRenderer)
        SDL_DestroyRenderer(gRenderer);
    if (gWindow)
        SDL_DestroyWindow(gWindow);
    gTexture = nullptr;
    gRenderer = nullptr;
    gWindow = nullptr;
    if (gVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gVideoStarted = false;
}

} // namespace host::presenter
