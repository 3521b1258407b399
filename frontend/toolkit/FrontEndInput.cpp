// Pad buttons of player 0 to front-end input events: the first matching row of the map wins, so a button
// gives its "pressed" event on the frame it goes down and its "held" event on the frames after.
#include "framework/flow/Framework.h"
#include "GameVoshFrontEnd.h"
#include "Screen.h"

const sFrontEndInputRow gFrontEndInputMap[33] = {
    {0, kButtonStart, 21},
    {0, kButtonCross, 13},
    {1, kButtonCross, 31},
    {0, kButtonCircle, 15},
    {1, kButtonCircle, 33},
    {0, kButtonTriangle, 14},
    {1, kButtonTriangle, 32},
    {0, kButtonSquare, 16},
    {1, kButtonSquare, 34},
    {0, kButtonL, 19},
    {1, kButtonL, 37},
    {0, kButtonR, 20},
    {1, kButtonR, 38},
    {0, kButtonUp, 23},
    {1, kButtonUp, 5},
    {0, kButtonDown, 24},
    {1, kButtonDown, 6},
    {0, 0x400, 27},
    {1, 0x400, 9},
    {0, 0x800, 28},
    {1, 0x800, 10},
    {0, kButtonLeft, 25},
    {1, kButtonLeft, 7},
    {0, kButtonRight, 26},
    {1, kButtonRight, 8},
    {0, 0x1000, 29},
    {1, 0x1000, 11},
    {0, 0x2000, 30},
    {1, 0x2000, 12},
    {1, 0x4000, 1},
    {1, 0x8000, 2},
    {1, 0x10000, 3},
    {1, 0x20000, 4},
};

void GameVoshFrontEnd::DispatchInput() {
    if (queueCount > 0) {
        // Only the first queued event is delivered; the rest are dropped with it.
        const sInputEventPair first = queue[0];
        queueCount = 0;
        if (currentScreen)
            currentScreen->OnInput(first.event, first.argument);
        return;
    }
    if (!currentScreen || !gFramework)
        return;
    for (const sFrontEndInputRow &row : gFrontEndInputMap) {
        const bool hit =
            row.kind == 1 ? gFramework->IsButtonDown(0, row.mask) : gFramework->IsButtonPressed(0, row.mask);
        if (hit) {
            currentScreen->OnInput(row.event, 0);
            return;
        }
    }
}
