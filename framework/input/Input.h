// Controller records of the framework: five current and five previous pad records (ports 0-3 and the
// free-pads record), the local pad, the players and the lock-step staging.
#pragma once

#include <cstdint>

// Framework button bits.
enum : uint32_t {
    kButtonStart = 0x10,
    kButtonSelect = 0x20,
    kButtonUp = 0x40,
    kButtonDown = 0x80,
    kButtonLeft = 0x100,
    kButtonRight = 0x200,
    kStickUp = 0x400,
    kStickDown = 0x800,
    kStickLeft = 0x1000,
    kStickRight = 0x2000,
    kButtonCross = 0x40000,
    kButtonCircle = 0x80000,
    kButtonTriangle = 0x100000,
    kButtonSquare = 0x200000,
    kButtonL = 0x1000000,
    kButtonR = 0x2000000,
};

struct sAnalogStick {
    int32_t x = 128, y = 128;
    uint8_t analog = 0;
};

struct sAnalogButton {
    uint32_t value = 0;
    uint8_t flag = 0;
};

struct sPadState {
    uint32_t rawButtons = 0;
    uint32_t buttons = 0; // effective: after remap and the join rules
    sAnalogStick stick[2];
    sAnalogButton rawAnalog[2];
    sAnalogButton analog[2];
    uint8_t connected = 0;
    uint8_t waitForRelease = 0;
};

// Join states of a player.
enum : int32_t {
    kJoinOut = 0,
    kJoinJoining = 1,
    kJoinPlaying = 2,
    kJoinWaitingForEnd = 3,
    kJoinWithoutPad = 4,
    kJoinMayContinue = 5,
};

struct sPlayerState {
    int32_t joinState = kJoinOut;
    int32_t pad = -1; // pad number the player holds, -1 none
    int32_t joinCounter = 0; // frames
};

struct sPointerState {
    uint32_t buttons = 0;
    int32_t dx = 0, dy = 0, dz = 0;
    int32_t mode = 0; // 0 relative, 1 absolute
    uint8_t flag = 0;
};

struct FrameworkInput {
    static constexpr int kPorts = 4;
    static constexpr int kRecords = 5; // ports 0-3 and the free-pads record

    sPadState current[kRecords];
    sPadState previous[kRecords];
    sPadState local;
    sPlayerState players[4];
    uint32_t reservedButtons[kRecords] = {}; // by pad number
    uint32_t heldButtons[kRecords] = {};
    uint8_t freeAssignment = 0;
    int32_t inputMode = 0; // 0 raw, 1 game
    uint8_t gameInProgress = 0;
    // Keyboard and pointer: other platforms have them; here their reading is empty.
    uint8_t previousKeys[256] = {};
    uint8_t keys[256] = {};
    uint8_t consumedKeys[256] = {};
    sPointerState previousPointer;
    sPointerState pointer;
    int32_t pointerX = 320, pointerY = 240;
    class Layer *cursorLayer = nullptr;
    // Lock-step staging.
    sPadState staged[kRecords];
    uint8_t frameReady = 0;
    uint8_t localUpdateBusy = 0;
    int32_t stagedFrame = -1;
    uint8_t lockstepInput = 0;
};
