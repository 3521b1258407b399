// Generated contents of "UI.SR": the menu pictures, the loading-icon frame sheet and the four UI clips.
// The demo disc and the tests use the same generators.
#pragma once

#include <string>
#include <vector>

#include "ArchiveWriter.h"

namespace testkit {

constexpr int kUiClipRate = 22050;

// A sheet of `frames` 32 x 32 frames side by side: eight dots round a circle, one of them lit per frame.
// Pixel (x, y) of frame f has index f + 1 at the lit dot, so tests can tell the frames apart.
std::vector<uint8_t> makeLoadingIconSheet(int frames = 8);
// A line of text in the project's font as an ".ia" picture, each texel `scale` x `scale` pixels.
std::vector<uint8_t> makeTextPicture(const std::string &text, int scale);
// Every entry of "UI.SR" the framework reads: "pausemenu.ia", "pausehighlight.ia", "loadingicon.ia",
// "loading.ia", "loadingfe.ia", "backbutton.wav", "popup.wav", "selectbutton.wav", "scroll.wav" (16-bit mono
// at 22,050 Hz).
std::vector<SrEntrySpec> makeUiArchiveEntries();

} // namespace testkit
