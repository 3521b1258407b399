// Eight credit pages in turn (181 frames each), closed early by cross, triangle, circle or square.
#pragma once

#include "frontend/toolkit/Screen.h"

class cCreditsScreen : public cScreen {
public:
    static constexpr int kPages = 8;
    static constexpr uint32_t kPageFrames = 180;

    void Build() override;
    void Update() override;
    void OnInput(int event, int argument) override;
    void Close() override;

    Layer *pages[10] = {};
    int32_t page = 0;
    Layer *vqLayer = nullptr;
};
