// Who is playing: the input ports from the pads, Ulthane's per-player tracking from its score words and
// screen text, Dravenhall's state from its screen codes, and the merge of Ulthane's best scores.
#pragma once

#include <cstdint>

// Framework button bits.
namespace ulthanebutton {
constexpr uint32_t kStart = 0x10, kUp = 0x40, kDown = 0x80, kLeft = 0x100, kRight = 0x200;
constexpr uint32_t kAnalogUp = 0x400, kAnalogDown = 0x800, kAnalogLeft = 0x1000, kAnalogRight = 0x2000;
constexpr uint32_t kCross = 0x40000, kCircle = 0x80000, kSquare = 0x200000, kL = 0x1000000, kR = 0x2000000;
} // namespace ulthanebutton

constexpr uint32_t kUlthaneScoreWords[3] = {0x060746, 0x060806, 0x0608C6};
constexpr int kUlthaneJoinFrames = 600;

enum class DravState { Attract = 0, Intro = 1, Game = 2, VideoTime = 3 };

struct UlthanePlayer {
    bool inGame = false;
    int joinTimer = 0;
    bool continuing = false;
    uint32_t best = 0;
};

struct UlthanePlayersState {
    UlthanePlayer player[3];
    DravState state = DravState::Attract;
    int playMode = 1; // Dravenhall: 1 one console, 2 wireless play
};
extern UlthanePlayersState gUlthanePlayers;

// One pad as the input step sees it: held buttons and the left stick (0-255 each way).
struct UlthanePad {
    uint32_t held = 0;
    uint8_t x = 128, y = 128;
};

// Releases all 32 input bits, then presses those of the pads (three for Ulthane, two for Dravenhall).
void ulthaneReadInputs(int title, const UlthanePad *pads);
void ulthaneSetInputBit(int title, int bit, bool pressed);
uint8_t dravenhallJoystickByte(const UlthanePad &pad);

void ulthaneTrackPlayers();          // Ulthane, every board frame before the CPU runs
const char *dravenhallDetectState(); // Dravenhall: the debug line when the state changed, else null

uint32_t ulthaneActivePlayers(int title);
uint32_t ulthaneContinuePlayers(int title);
bool ulthaneInProgress(int title);

// Inserts each best score before the first smaller stored one (equal go after; 0 never), keeping three.
void ulthaneMergeScores(uint32_t stored[3], const uint32_t best[3]);

// Ulthane's three strips on the 480 x 272 screen: 148 lines for an active player, 62 for the others (91
// each with nobody active); the tops move one line a frame towards their targets.
constexpr int kUlthaneScreenLines = 272;
struct UlthaneStrips {
    int top[3];
};
struct UlthaneStripSpan {
    int top, bottom;
};
UlthaneStrips ulthaneNextStrips(const UlthaneStrips &current, uint32_t active);
// Strip i's lines, clipped to the screen; empty (top == bottom) when nothing of it is left.
UlthaneStripSpan ulthaneStripSpan(const UlthaneStrips &strips, int i);
