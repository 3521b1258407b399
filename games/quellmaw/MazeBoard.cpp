// The maze board's memory, bus hook, frame list, reset and frame.
#include "MazeBoard.h"

#include <cstring>

#include "cpu/z80/Z80Core.h"

MazeBoard gMazeBoard;
Z80State gMazeZ80;
uint8_t gMazeImage[kMazeImageSize];
Z80Slice gMazeFrameList[2] = {{kMazeFrameCycles, kMazeInitialVector}, {0, 0}};
MazeSoundCall gMazeSoundCall = nullptr;

void mazeInitBoard() {
    gMazeBoard = MazeBoard{};
    std::memset(gMazeImage, 0, sizeof gMazeImage);
    gMazeFrameList[0] = {kMazeFrameCycles, kMazeInitialVector};
    gMazeFrameList[1] = {0, 0};
    gMazeZ80 = Z80State{};
    gMazeZ80.mem = gMazeImage;
    gMazeZ80.write = mazeBusWrite;
    gMazeZ80.portIn = mazePortIn;
    gMazeZ80.portOut = mazePortOut;
    gMazeZ80.sliceList = gMazeFrameList;
}

void mazeBusWrite(uint16_t address, uint8_t value) {
    // The program ROM is never written: stores below 0x4000 draw into the screen instead.
    if (address < kMazeScreenBase) {
        mazeMagicWrite(address, value);
        return;
    }
    gMazeImage[address] = value;
    if (uint16_t(address - kMazeTriggerBase) < 4)
        mazeSoundTrigger();
}

void mazeReset() {
    z80Reset<Z80MazeBuild>(gMazeZ80);
    z80RunFrame<Z80MazeBuild>(gMazeZ80);
    std::memset(gMazeImage + kMazeScoreTable, 0, 20);
}

void mazeRunZ80Frame() {
    z80RunFrame<Z80MazeBuild>(gMazeZ80);
}
