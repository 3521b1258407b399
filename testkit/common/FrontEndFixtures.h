// Generated contents of the front end's archive "FE.SR" and the entries of "UI.SR" the front end reads:
// project-made pictures (a pattern keyed by the name, at the size its screen uses), the two animations
// whose pixels encode the frame number, and short raw 16-bit PCM clips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveWriter.h"

namespace testkit {

constexpr int kDnaFrames = 9;
constexpr int kMarqueeFrames = 189;
constexpr int kDnaWidth = 96, kDnaHeight = 96;
constexpr int kMarqueeWidth = 160, kMarqueeHeight = 48;

// An ".ia" picture of the given size whose colours and stripes follow from the name.
std::vector<uint8_t> makeNamedPicture(const std::string &name, int width, int height, bool opaque);
// The same with a readable label in the project's font on a dark box (top row `labelTop`, -1 centred), so
// a person looking at a capture can tell which picture is where.
std::vector<uint8_t> makeLabelledPicture(const std::string &name, const std::string &label, int width,
                                         int height, bool opaque, int labelTop = -1);
// The 16-bit colour frame f of an animation: red and green hold f, blue is the animation's mark.
uint16_t rl16FrameColour(int frame, int mark);
// An animation of `frames` W x H frames: a block whose size grows with f in the colour of frame f.
std::vector<uint8_t> makeFrameCountAnimation(int frames, int width, int height, int mark);
// Every entry of "FE.SR".
std::vector<SrEntrySpec> makeFrontEndArchiveEntries();
// The front end's additions to "UI.SR" ("loading.ia" and "loadingfe.ia").
std::vector<SrEntrySpec> makeFrontEndUiEntries();

} // namespace testkit
