/*
 * Turns pad state into the board's active-low input ports and works out who is playing from memory
 * and screen text. ulthaneReadInputs releases both ports and then presses the bits for each title.
 * For Ulthane, readUlthanePads marks players joining, and ulthaneTrackPlayers then follows score
 * words, join timers and the TOCON and GAME texts to set each player's inGame and continuing
 * flags. For Dravenhall, dravenhallDetectState keeps one state from screen codes. The active,
 * continue and in-progress queries read those flags or that state, while the score merge and strip
 * helpers work only on their arguments.
 */
#include "UlthanePlayers.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "UlthaneBoard.h"

// Written by the pad readers and trackers; playMode is only read in this file.
UlthanePlayersState gUlthanePlayers;

namespace {

using namespace ulthanebutton;

// Byte of the ports holding input bits 8k-8k+7, per title.
uint32_t portByte(int title, int bit) {
    static constexpr uint32_t kUlthane[4] = {0x0D0000, 0x0D0001, 0x0E0000, 0x0E0001};
    static constexpr uint32_t kDravenhall[4] = {0x0D0001, 0x0D0000, 0x0E0001, 0x0E0000};
    // The table is chosen before it is indexed: GCC 12 with -fsanitize=shift evaluates the index once in
    // only one arm of `(c ? a : b)[i]`, leaving it unset in the other.
    const uint32_t *table = title == kDravenhallTitle ? kDravenhall : kUlthane;
    // Eight bits per byte, four bytes. Example: bit 10 gives index 1, which is byte 0x0D0001 for
    // Ulthane and 0x0D0000 for Dravenhall.
    return table[(bit >> 3) & 3];
}

// Codes for the 16 stick zones of 16 values each; dravenhallJoystickByte uses index 0 and index 15
// for the two full deflections and index 8 for centre.
constexpr uint8_t kStickCodes[16] = {7, 6, 5, 4, 3, 2, 1, 0, 8, 12, 10, 14, 9, 11, 13, 15};

uint32_t readLong(uint32_t a) {
    const uint8_t *m = gUlthaneImage;
    // Big-endian: the byte at a is the most significant.
    return uint32_t{m[a]} << 24 | uint32_t{m[a + 1]} << 16 | uint32_t{m[a + 2]} << 8 | m[a + 3];
}

uint8_t video(uint32_t offset) {
    // Offsets wrap at 4 KB, so 0x1000 reads the same byte as 0.
    return gUlthaneImage[kUlthaneVideoRam + (offset & 0xFFF)];
}

// A text lying at offset o: one character every 4 bytes.
bool textAt(uint32_t o, std::initializer_list<uint8_t> text) {
    // Stops at the first mismatch; an empty list matches.
    uint32_t k = 0;
    for (uint8_t c : text)
        if (video(o + 4 * k++) != c)
            return false;
    return true;
}

bool lettersAt(const uint32_t *offsets, const char *letters) {
    // letters is null-terminated and its i-th character is checked at offsets[i], so offsets needs
    // at least as many entries as there are letters.
    for (int i = 0; letters[i]; ++i)
        if (video(offsets[i]) != uint8_t(letters[i]))
            return false;
    return true;
}

void readUlthanePads(const UlthanePad *pads) {
    // Pad i's directions, Cross and Circle press bits b to b + 5 and Square presses b + 6, with
    // bases 0, 24 and 16; Start, L or R press bit 8 + i.
    static constexpr int kBase[3] = {0, 24, 16};
    for (int i = 0; i < 3; ++i) {
        UlthanePlayer &p = gUlthanePlayers.player[i];
        const uint32_t held = pads[i].held;
        const int b = kBase[i];
        if (held & kStart) {
            ulthaneSetInputBit(kUlthaneTitle, 8 + i, true);
            p.inGame = true;
            // Starts the grace period during which ulthaneTrackPlayers ignores the TOCON text;
            // joining with L or R does not start it.
            p.joinTimer = 1;
        }
        if (held & (kL | kR)) {
            ulthaneSetInputBit(kUlthaneTitle, 8 + i, true);
            p.inGame = true;
        }
        // Digital and analog directions press the same bit.
        const uint32_t directions[6] = {
            kUp | kAnalogUp, kDown | kAnalogDown, kLeft | kAnalogLeft, kRight | kAnalogRight, kCross,
            kCircle};
        for (int d = 0; d < 6; ++d)
            if (held & directions[d])
                ulthaneSetInputBit(kUlthaneTitle, b + d, true);
        if (held & kSquare) {
            ulthaneSetInputBit(kUlthaneTitle, b + 6, true);
            // Square during a continue puts the player back in the game.
            if (p.continuing) {
                p.continuing = false;
                p.inGame = true;
            }
        }
    }
}

// Bit 8 is Start with one console. In wireless play Start is bit 9 and either pad's Start counts.
// The second pad's buttons count only in wireless play, yet both stick bytes are written in every
// mode and replace whatever ulthaneReadInputs left in 0x0E0000 and 0x0E0001.
void readDravenhallPads(const UlthanePad *pads) {
    const bool wireless = gUlthanePlayers.playMode == 2;
    if (!wireless && (pads[0].held & kStart))
        ulthaneSetInputBit(kDravenhallTitle, 8, true);
    if (wireless && ((pads[0].held | pads[1].held) & kStart))
        ulthaneSetInputBit(kDravenhallTitle, 9, true);
    if (pads[0].held & kCross)
        ulthaneSetInputBit(kDravenhallTitle, 13, true);
    if (pads[0].held & kSquare)
        ulthaneSetInputBit(kDravenhallTitle, 12, true);
    if (wireless && (pads[1].held & kCross))
        ulthaneSetInputBit(kDravenhallTitle, 15, true);
    if (wireless && (pads[1].held & kSquare))
        ulthaneSetInputBit(kDravenhallTitle, 14, true);
    gUlthaneImage[0x0E0001] = dravenhallJoystickByte(pads[0]);
    gUlthaneImage[0x0E0000] = dravenhallJoystickByte(pads[1]);
}

} // namespace

void ulthaneSetInputBit(int title, int bit, bool pressed) {
    uint8_t &byte = gUlthaneImage[portByte(title, bit)];
    const uint8_t mask = uint8_t(1u << (bit & 7));
    // Example: for Ulthane, pressing bit 10 clears mask 0x04 in 0x0D0001 and releasing it sets the
    // mask again.
    byte = uint8_t(pressed ? byte & ~mask : byte | mask); // active low
}

uint8_t dravenhallJoystickByte(const UlthanePad &pad) {
    // Each axis value falls in one of 16 zones (value / 16); X goes in the low nibble and Y in the
    // high nibble.
    uint8_t x = kStickCodes[pad.x / 16], y = kStickCodes[pad.y / 16];
    // Any held d-pad direction overrides both axes: a pressed axis gets the zone 0 or zone 15 code
    // and the other axis the centre code. Example: with nothing held and the stick at 128, 128,
    // both axes use kStickCodes[8] = 8, giving 8 + 16 * 8 = 136.
    if (pad.held & (kUp | kDown | kLeft | kRight)) {
        x = (pad.held & kLeft) ? kStickCodes[0] : (pad.held & kRight) ? kStickCodes[15] : kStickCodes[8];
        y = (pad.held & kUp) ? kStickCodes[0] : (pad.held & kDown) ? kStickCodes[15] : kStickCodes[8];
    }
    return uint8_t(x + 16 * y);
}

void ulthaneReadInputs(int title, const UlthanePad *pads) {
    // Both ports of two bytes each go to 0xFF (all released) on every call, so a button counts
    // only while it is held in the pads passed this time. pads needs three entries for Ulthane.
    std::memset(gUlthaneImage + kUlthanePort0, 0xFF, 2);
    std::memset(gUlthaneImage + kUlthanePort1, 0xFF, 2);
    if (title == kDravenhallTitle)
        readDravenhallPads(pads);
    else
        readUlthanePads(pads);
}

// Raises each playing player's best from its score word, advances join timers, then reads screen
// text. A join timer counts up from 1 and is cleared when it reaches 601, after 600 advances.
void ulthaneTrackPlayers() {
    // Screen offsets of each letter, one row per player, all wrapped by video() to 4 KB.
    static constexpr uint32_t kToconAt[3][5] = {{0x1CD, 0x1D1, 0x1D9, 0x1DD, 0x1E1},
                                                {0x6CD, 0x6D1, 0x6D9, 0x6DD, 0x6E1},
                                                {0xBCD, 0xBD1, 0xBD9, 0xBDD, 0xBE1}};
    static constexpr uint32_t kGameAt[3][4] = {
        {0x12D, 0x131, 0x135, 0x139}, {0x8AD, 0x8B1, 0x8B5, 0x8B9}, {0xDAD, 0xDB1, 0xDB5, 0xDB9}};
    for (int i = 0; i < 3; ++i) {
        UlthanePlayer &p = gUlthanePlayers.player[i];
        if (p.inGame) {
            const uint32_t score = readLong(kUlthaneScoreWords[i]);
            if (score > p.best)
                p.best = score;
        }
    }
    for (UlthanePlayer &p : gUlthanePlayers.player)
        if (p.joinTimer != 0 && ++p.joinTimer > kUlthaneJoinFrames)
            p.joinTimer = 0;
    for (int i = 0; i < 3; ++i) {
        UlthanePlayer &p = gUlthanePlayers.player[i];
        // TOCON starts a continue only after the join grace period. GAME ends both flags whatever
        // the timer, and since it is tested second it wins when both texts show.
        if (p.joinTimer == 0 && lettersAt(kToconAt[i], "TOCON")) {
            p.continuing = true;
            p.inGame = false;
        }
        if (lettersAt(kGameAt[i], "GAME")) {
            p.inGame = false;
            p.continuing = false;
        }
    }
}

const char *dravenhallDetectState() {
    // Every test runs in order from the current state, so when several match the last one decides,
    // and with none matching the state stays.
    DravState s = gUlthanePlayers.state;
    const uint8_t intro[4] = {video(0xBB9), video(0xBBD), video(0xB39), video(0xB3D)};
    auto introIs = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        return intro[0] == a && intro[1] == b && intro[2] == c && intro[3] == d;
    };
    if (introIs('i', 'w', 'h', 'v') || introIs(0x09, 0x7D, 0x09, 0x7C) || introIs(0x61, 0x91, 0x60, 0x90))
        s = DravState::Intro;
    if (video(0x4A9) == 'j' && video(0x4AD) == 'p' && video(0x4B1) == 'z' && video(0x4B5) == 0x60 &&
        video(0x52D) == 'q' && video(0x531) == '{')
        s = DravState::Game;
    // Some bytes are masked with 0xCF, so their bits 4 and 5 take no part.
    if (video(0x145) == 0xA4 && (video(0x147) & 0xCF) == 0x43 && video(0x149) == 0xA3 &&
        (video(0x151) & 0xCF) == 0x81 && video(0x153) == 'c' && (video(0x155) & 0xCF) == 0x80 &&
        video(0x157) == 'c' && (video(0x159) & 0xCF) == 0x8F)
        s = DravState::VideoTime;
    if (textAt(0x29D, {'P', 'L', 'A', 'Y', 'E', 'R'}) && textAt(0x399, {'C', 'O', 'N', 'T', 'R', 'O', 'L'}))
        s = DravState::Game;
    if (textAt(0x1B5, {0x84, 0x68, 0x76, 0x68, 0x64, 0x86}) &&
        textAt(0x235, {0x85, 0x69, 0x77, 0x69, 0x65, 0x87}))
        s = DravState::Game;
    if (textAt(0x22D, {0x6C, 0x68, 0x86, 0x9B, 0x82, 0x68, 0x60, 0x66, 0x90, 0x94}) &&
        textAt(0x2AD, {0x6D, 0x69, 0x87, 0x9B, 0x83, 0x69, 0x61, 0x67, 0x91, 0x95}))
        s = DravState::Game;
    if (textAt(0x295, {0x84, 0x82, 0x81, 0x80, 0x91, 0x90, 0x8F}) ||
        textAt(0x289, {0x84, 0x82, 0x81, 0x80, 0x91, 0x90, 0x8F}))
        s = DravState::Attract;
    // Only a change is stored and reported, through the kLines entry indexed by the enum value.
    if (s == gUlthanePlayers.state)
        return nullptr;
    gUlthanePlayers.state = s;
    static const char *const kLines[4] = {"drav: DV_ATTRACT\n", "drav: DV_INTRO\n", "drav: DV_GAME\n",
                                          "drav: DV_VIDTIM\n"};
    return kLines[int(s)];
}

uint32_t ulthaneActivePlayers(int title) {
    // Dravenhall reports player 1 (mask 1), or players 1 and 2 (mask 3) in wireless play, but only
    // in Game. Ulthane sets bit i for each player in game; players 0 and 2 give 5.
    if (title == kDravenhallTitle) {
        const uint32_t m = gUlthanePlayers.playMode == 2 ? 3 : 1;
        return gUlthanePlayers.state == DravState::Game ? m : 0;
    }
    uint32_t mask = 0;
    for (int i = 0; i < 3; ++i)
        if (gUlthanePlayers.player[i].inGame)
            mask |= 1u << i;
    return mask;
}

uint32_t ulthaneContinuePlayers(int title) {
    // Only Dravenhall reports continue players, and only in Intro, with the same mask as
    // ulthaneActivePlayers.
    if (title != kDravenhallTitle)
        return 0;
    const uint32_t m = gUlthanePlayers.playMode == 2 ? 3 : 1;
    return gUlthanePlayers.state == DravState::Intro ? m : 0;
}

bool ulthaneInProgress(int title) {
    // Dravenhall is in progress in every state but Attract; Ulthane is in progress while any
    // player is in game or continuing.
    if (title == kDravenhallTitle)
        return gUlthanePlayers.state != DravState::Attract;
    for (const UlthanePlayer &p : gUlthanePlayers.player)
        if (p.inGame || p.continuing)
            return true;
    return false;
}

void ulthaneMergeScores(uint32_t stored[3], const uint32_t best[3]) {
    // Six slots give room for three insertions. Each nonzero best goes before the first strictly
    // smaller entry and the rest shift down. Example: stored 500, 300, 100 with best 300, 0, 400
    // ends as 500, 400, 300.
    uint32_t list[6] = {stored[0], stored[1], stored[2], 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (best[i] == 0)
            continue;
        int at = 0;
        while (at < 6 && list[at] >= best[i])
            ++at;
        if (at == 6)
            continue;
        for (int k = 5; k > at; --k)
            list[k] = list[k - 1];
        list[at] = best[i];
    }
    for (int i = 0; i < 3; ++i)
        stored[i] = list[i];
}

UlthaneStrips ulthaneNextStrips(const UlthaneStrips &current, uint32_t active) {
    // Strip i's target is the sum of the heights of the strips above it, and each top moves one
    // line toward it per call. Example: active = 1 gives heights 148, 62 and 62, so the targets
    // are 0, 148 and 210; with nobody active they are 0, 91 and 182.
    UlthaneStrips next = current;
    int target = 0;
    for (int i = 0; i < 3; ++i) {
        const int height = (active & (1u << i)) ? 148 : (active == 0 ? 91 : 62);
        if (current.top[i] < target)
            next.top[i] = current.top[i] + 1;
        else if (current.top[i] > target)
            next.top[i] = current.top[i] - 1;
        target += height;
    }
    return next;
}

UlthaneStripSpan ulthaneStripSpan(const UlthaneStrips &strips, int i) {
    // Strip i ends where strip i + 1 starts, and the last strip ends at the screen bottom. bottom
    // is clamped to no less than top, so with tops 0, 150, 140 strip 1 comes out empty at 150. i
    // must be 0 to 2.
    const int top = std::clamp(strips.top[i], 0, kUlthaneScreenLines);
    const int bottom = std::clamp(i == 2 ? kUlthaneScreenLines : strips.top[i + 1], top, kUlthaneScreenLines);
    return {top, bottom};
}
