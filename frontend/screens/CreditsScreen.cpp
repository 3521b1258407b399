/*
 * Shows the credit pages in turn. Build creates one image layer per page (page01.ia to page08.ia)
 * and a hidden "vq" layer. Update shows the first page, swaps pages once counter passes
 * kPageFrames, and closes the screen after the last page. A face-button press, or Close itself,
 * hides every layer.
 */
#include "CreditsScreen.h"

#include <cstdio>

#include "framework/files/IaImage.h"
#include "framework/video/Layer.h"
#include "frontend/toolkit/FrontEndArchive.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"

void cCreditsScreen::Build() {
    cScreen::Build();
    width = 480;
    height = 272;
    nextScreen = fe::kScreenOptions;
    screenId = fe::kScreenCredits;
    depth = fe::kScreenCredits * 20;
    timeout = 0;
    counter = 0;
    // Only the first kPages of the ten slots are filled, and the rest stay null.
    for (int i = 0; i < kPages; ++i) {
        char pageName[16];
        std::snprintf(pageName, sizeof pageName, "page%02d.ia", i + 1);
        pages[i] = feCreateImageLayer(pageName, depth, 2);
    }
    vqLayer = iaLoadLayer("vq.ia");
    if (vqLayer) {
        vqLayer->depth = depth + 10;
        vqLayer->visible = 0;
    }
    page = 0;
}

void cCreditsScreen::Update() {
    cScreen::Update();
    if (transition == kStart)
        return;
    // While counter is still below 2 the current page is made visible, which is what shows the
    // first page after opening.
    if (counter < 2 && pages[page])
        pages[page]->visible = 1;
    if (counter > kPageFrames) {
        if (pages[page])
            pages[page]->visible = 0;
        // The page index wraps to 0 so that a later visit starts from page one.
        if (++page >= kPages) {
            page = 0;
            counter = 0;
            Close();
            return;
        }
        if (pages[page])
            pages[page]->visible = 1;
        counter = 0;
    }
}

void cCreditsScreen::OnInput(int event, int) {
    // The range test assumes the event ids run contiguously from cross to square.
    if (event >= fe::kEventCross && event <= fe::kEventSquare) {
        page = 0;
        counter = 0;
        Close();
    }
}

void cCreditsScreen::Close() {
    for (Layer *l : pages)
        if (l)
            l->visible = 0;
    if (vqLayer)
        vqLayer->visible = 0;
    cScreen::Close();
}
