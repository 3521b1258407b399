// Loads a title's demo program into the board image and resets board and CPU, with a sound-call spy.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "games/ulthane/UlthaneBoard.h"
#include "games/ulthane/UlthaneHooks.h"
#include "games/ulthane/UlthanePlayers.h"
#include "games/ulthane/UlthaneVideo.h"
#include "testkit/cpu/m68k/M68kCode.h"

inline std::vector<int> gUlthaneCalls;

inline void ulthaneSpy(int call) {
    gUlthaneCalls.push_back(call);
}

// Starts `title` on `program` (a path to an assembled binary, or null for an empty image).
inline void startUlthane(int title, const char *program, const uint8_t *settings = nullptr) {
    std::memset(gUlthaneImage, 0, sizeof gUlthaneImage);
    std::memset(gUlthaneGraphics, 0, sizeof gUlthaneGraphics);
    if (program) {
        auto bytes = ReadM68kBinary(program);
        ASSERT_TRUE(bytes.has_value()) << program;
        ASSERT_LE(bytes->size(), kUlthaneProgramBytes);
        std::memcpy(gUlthaneImage, bytes->data(), bytes->size());
    }
    gUlthanePlayers = UlthanePlayersState{};
    gUlthaneCalls.clear();
    gUlthaneSound = &ulthaneSpy;
    ulthaneResetBoard(title, settings);
    ulthanePredecodeAndReset();
}

// One board frame as the module runs it, with no pad pressed.
inline void ulthaneBoardFrame(int title, const UlthanePad *pads = nullptr) {
    UlthanePad none[3];
    ulthaneReadInputs(title, pads ? pads : none);
    ulthaneRenderFrame(nullptr, nullptr);
    if (title == kDravenhallTitle)
        dravenhallDetectState();
    else
        ulthaneTrackPlayers();
    ulthaneRunCpuFrame();
}

inline uint32_t imageLong(uint32_t a) {
    return uint32_t{gUlthaneImage[a]} << 24 | uint32_t{gUlthaneImage[a + 1]} << 16 |
           uint32_t{gUlthaneImage[a + 2]} << 8 | gUlthaneImage[a + 3];
}
