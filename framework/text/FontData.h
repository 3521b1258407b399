// The font block linked into every module (written at build time by the font generator).
#pragma once

#include <cstdint>

// Writable: attaching the font prepares the block in place.
extern uint8_t gFontBlock[];
extern const uint32_t gFontBlockSize;
