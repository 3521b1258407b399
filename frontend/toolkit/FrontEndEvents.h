// Front-end input events, screen ids and the sound calls the toolkit plays.
#pragma once

#include <cstdint>

namespace fe {

// Input events: "pressed" codes come on the frame a button goes down, "held" codes on the frames after.
enum : int {
    kEventHeldUp = 5,
    kEventHeldDown = 6,
    kEventHeldLeft = 7,
    kEventHeldRight = 8,
    kEventHeldStickUp = 9,
    kEventHeldStickDown = 10,
    kEventHeldStickLeft = 11,
    kEventHeldStickRight = 12,
    kEventCross = 13,
    kEventTriangle = 14,
    kEventCircle = 15,
    kEventSquare = 16,
    kEventL = 19,
    kEventR = 20,
    kEventStart = 21,
    kEventBackAlt = 22, // taken as back, though the input map never produces it
    kEventUp = 23,
    kEventDown = 24,
    kEventLeft = 25,
    kEventRight = 26,
    kEventStickUp = 27,
    kEventStickDown = 28,
    kEventStickLeft = 29,
    kEventStickRight = 30,
    kEventHeldCross = 31,
    kEventHeldL = 37,
    kEventHeldR = 38,
};

constexpr uint16_t kNoScreen = 7777;
constexpr int kScreenSlots = 32;

enum : uint16_t {
    kScreenLegal = 0,
    kScreenMakerLogo = 1,
    kScreenDeveloperLogo = 2,
    kScreenSplash = 5,
    kScreenMainMenu = 7,
    kScreenLoading = 8,
    kScreenNone = 11,
    kScreenCredits = 12,
    kScreenOptions = 14,
    kScreenController = 15,
    kScreenHighScores = 18,
    kScreenWireless = 19,
};

// Sound calls of the front end's table.
enum : int {
    kSoundSelect = 0,
    kSoundBack = 1,
    kSoundWheel = 2,
    kSoundScroll = 3,
    kSoundSwitch = 6,
    kSoundPage = 9,
    kSoundScreenDraw = 10,
    kSoundScreenWipe = 11,
};

constexpr int kGameCount = 21;
constexpr int kPlatformIndex = 4;

} // namespace fe
