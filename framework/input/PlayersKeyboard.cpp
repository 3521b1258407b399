// Keyboard and pointer tests. This platform has neither device: their reading operations are empty, so
// no key is ever down and the pointer rests at (320, 240).
#include <algorithm>

#include "framework/flow/Framework.h"

namespace {
bool validKey(int k) {
    return k >= 0 && k < 256;
}
} // namespace

bool Framework::IsKeyDown(int key) {
    return validKey(key) && input.keys[key];
}
bool Framework::IsKeyPressed(int key) {
    return validKey(key) && input.keys[key] && !input.previousKeys[key];
}
bool Framework::IsKeyReleased(int key) {
    return validKey(key) && !input.keys[key] && input.previousKeys[key];
}

// The key reads as up from the next GetPadStates until it is let go, and 1 is returned for any
// key.
int Framework::ConsumeKey(int key) {
    if (validKey(key))
        input.consumedKeys[key] = 1;
    return 1;
}

bool Framework::IsPointerButtonDown(uint32_t mask) {
    return (input.pointer.buttons & mask) != 0;
}
bool Framework::IsPointerButtonPressed(uint32_t mask) {
    return (input.pointer.buttons & ~input.previousPointer.buttons & mask) != 0;
}
bool Framework::IsPointerButtonReleased(uint32_t mask) {
    return (input.previousPointer.buttons & ~input.pointer.buttons & mask) != 0;
}

void Framework::GetPointerPosition(int &x, int &y) {
    x = input.pointerX;
    y = input.pointerY;
}

void Framework::SetPointerPosition(int x, int y) {
    input.pointerX = x;
    input.pointerY = y;
    ClampPointer();
}

void Framework::GetPointerMovement(int &x, int &y) {
    x = input.pointer.dx;
    y = input.pointer.dy;
}

int Framework::GetPointerZ() {
    return input.pointer.dz;
}

// Returns 1 whether or not a cursor layer exists.
int Framework::ShowPointer() {
    if (input.cursorLayer)
        input.cursorLayer->visible = 1;
    return 1;
}

void Framework::HidePointer() {
    if (input.cursorLayer)
        input.cursorLayer->visible = 0;
}

// Clamps the pointer into a range shifted by half the cursor's size, then moves the cursor 15 and
// 14 pixels up-left of it. Without a cursor layer x lies in 20..650 and y in 19..489. A cursor 32
// wide gives x in 4..634.
void Framework::ClampPointer() {
    int hw = 0, hh = 0;
    if (Layer *cursor = input.cursorLayer) {
        hw = cursor->display.Width() / 2;
        hh = cursor->display.Height() / 2;
    }
    input.pointerX = std::clamp(input.pointerX, 20 - hw, 650 - hw);
    input.pointerY = std::clamp(input.pointerY, 19 - hh, 489 - hh);
    if (Layer *cursor = input.cursorLayer)
        cursor->display.MoveTo(input.pointerX - 15, input.pointerY - 14);
}
