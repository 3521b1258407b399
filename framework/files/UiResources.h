// The shared UI resources every module loads from "UI.SR" (two pictures for the in-game menus, four
// sound clips) and the animated loading icon shown while a module loads.
#pragma once

#include <cstdint>

class Layer;

struct sUiResource {
    const char *name;
    uint8_t *data = nullptr; // std::malloc'ed; sound clips keep it, pictures keep only their layer
    Layer *layer = nullptr;
    int32_t size = 0;
    int32_t samplesPerSecond = 0;
    int32_t channels = 0;
};

constexpr int kUiResourceCount = 6;
enum : int {
    kUiPauseMenu = 0,
    kUiPauseHighlight = 1,
    kUiBackButtonClip = 2,
    kUiPopupClip = 3,
    kUiSelectButtonClip = 4,
    kUiScrollClip = 5,
};

void LoadUiResources();
// Accessors; an index outside 0..5 gives an empty result.
int32_t GetUiResourceSize(int index);
Layer *GetUiResourceLayer(int index);
uint8_t *GetUiResourceData(int index);
uint8_t *GetUiSoundClip(int index, int32_t *size, int32_t *samplesPerSecond, int32_t *channels);

class LoadingIcon {
public:
    void Start();
    void Show();
    void Hide();
    void Advance();
    void Stop();

    Layer *icon = nullptr;
    Layer *sheet = nullptr;
    int32_t counter = 0;
};

extern LoadingIcon gLoadingIcon;
