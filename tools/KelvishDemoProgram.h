// The demo cartridge of the first fighting game: a TMS34010 program assembled with the test assembler
// that paces itself by the display interrupt, writes the game's name in fill blits, moves a 16 x 16 square
// with player 1's pad, draws an arrow image and its mirror image and sends sound-latch commands on cross,
// circle and START; and a CMOS image with valid settings and score-table checksums.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kKelvishDemoCrossCall = 48, kKelvishDemoCircleCall = 49, kKelvishDemoStartCall = 50;
constexpr int kKelvishDemoTitleCells = 72; // fill blits of the title, drawn before the square each frame
constexpr int kKelvishDemoArrowSize = 32;  // the arrow image, drawn after the square and then mirrored

std::vector<uint8_t> makeKelvishDemoProgram(); // the 1 MB "sg1.rom"
std::vector<uint8_t> makeKelvishCmosImage();   // the 16 KB "sg1eerom.rom"
std::vector<uint8_t> makeKelvishImageData();   // "SG1IMAGEDATA.GFX": the arrow, one byte a pixel
std::vector<uint8_t> makeKelvishImageIndex();  // "SG1IMAGEDATA.IDX": its index entry
