// The per-frame controller step, the reserved buttons of the input modes and the players' join states.
#include <cstring>

#include "framework/flow/Framework.h"

namespace {

// START and the buttons that let a player join.
uint32_t joinButtons() {
    return kButtonStart | (gGame ? gGame->joinButtonMask : 0);
}

bool inGameMenuOpen(Framework &fw) {
    return fw.menuOpen != 0;
}

// With fixed assignment player n is pad n, whether or not the pad numbers were set; with free
// assignment the player holds the pad it took (-1 none).
int playerPad(const FrameworkInput &in, int player) {
    return in.freeAssignment ? in.players[player].pad : player;
}

// With fixed assignment every port 0-3 counts as held, since player n holds pad n, so only free
// assignment lets any port feed the free-pads record.
bool padHeldByAPlayer(const FrameworkInput &in, int pad) {
    for (int i = 0; i < 4; ++i)
        if (playerPad(in, i) == pad)
            return true;
    return false;
}

} // namespace

// Reads the frame's controllers on top of a snapshot of the current records and returns false when
// the read reports an incomplete frame. On success the snapshot becomes the previous frame, the
// held buttons are trimmed, effective buttons are formed and the free-pads record, keyboard and
// pointer are rebuilt.
bool Framework::GetPadStates() {
    FrameworkInput &in = input;
    sPadState saved[FrameworkInput::kRecords];
    std::memcpy(static_cast<void *>(saved), in.current, sizeof saved);
    int result = ReadControllers();
    if (!result) {
        // An incomplete frame keeps last frame's records, so no button edge is lost.
        std::memcpy(static_cast<void *>(in.current), saved, sizeof saved);
        return false;
    }
    // Edges are measured against the last complete frame, because a failed read never reaches this
    // point.
    std::memcpy(static_cast<void *>(in.previous), saved, sizeof saved);
    for (int k = 0; k < FrameworkInput::kRecords; ++k) {
        const sPadState &pad = in.current[k];
        // A held bit survives only while that button is still down in the word of the current
        // mode. For example, held 0x40010 with a word of 0x40000 leaves 0x40000, and once it reads
        // 0 the held bit is gone.
        in.heldButtons[k] &= in.inputMode ? pad.buttons : pad.rawButtons;
    }
    // Without remapping, ports 0-3 take the raw word and raw analog values unchanged; record 4 is
    // rebuilt below.
    if (remapOn) {
        ApplyButtonRemap();
    } else {
        for (int p = 0; p < FrameworkInput::kPorts; ++p) {
            sPadState &pad = in.current[p];
            pad.buttons = pad.rawButtons;
            pad.analog[0] = pad.rawAnalog[0];
            pad.analog[1] = pad.rawAnalog[1];
        }
    }
    uint32_t join = joinButtons();
    for (int p = 0; p < FrameworkInput::kPorts; ++p) {
        sPadState &pad = in.current[p];
        // While the flag is set, every join button is removed from the effective word. The flag
        // clears on the first frame none of them is down, so a held START cannot act twice.
        if (!pad.waitForRelease)
            continue;
        if (pad.buttons & join)
            pad.buttons &= ~join;
        else
            pad.waitForRelease = 0;
    }
    // The free pads: connected ports that no player holds, combined.
    uint32_t free = 0;
    for (int p = 0; p < FrameworkInput::kPorts; ++p)
        if (in.current[p].connected && !padHeldByAPlayer(in, p))
            free |= in.current[p].buttons;
    sPadState &freePads = in.current[4];
    // The join buttons are removed so a join press on an unheld pad never reads through the
    // free-pads record.
    freePads.rawButtons = free & ~join;
    freePads.buttons = free & ~join;
    // Record 4 is always marked connected, so pressed and released tests on it never fail for lack
    // of a pad.
    freePads.connected = 1;
    freePads.stick[0].analog = freePads.stick[1].analog = 0;
    freePads.rawAnalog[0].flag = freePads.rawAnalog[1].flag = 0;
    freePads.analog[0].flag = freePads.analog[1].flag = 0;
    // With fixed assignment, ports at or above the Game's pad count read as empty and
    // disconnected, and a negative count blanks all four. For example, a count of 2 blanks ports 2
    // and 3.
    if (gGame && !in.freeAssignment) {
        for (int p = gGame->padCount < 0 ? 0 : gGame->padCount; p < FrameworkInput::kPorts; ++p) {
            in.current[p].rawButtons = 0;
            in.current[p].buttons = 0;
            in.current[p].connected = 0;
        }
    }
    // Keyboard: a consumed key reads as up until it is let go.
    std::memcpy(in.previousKeys, in.keys, sizeof in.keys);
    ReadKeyboard();
    for (int k = 0; k < 256; ++k) {
        if (!in.consumedKeys[k])
            continue;
        // Once the key is let go the consumption ends, so its next press reads normally.
        if (!in.keys[k])
            in.consumedKeys[k] = 0;
        else
            in.keys[k] = 0;
    }
    in.previousPointer = in.pointer;
    ReadPointer();
    // In relative mode the deltas accumulate; otherwise dx and dy are taken as the position
    // itself, and both paths are clamped afterwards.
    if (in.pointer.mode == 0) {
        in.pointerX += in.pointer.dx;
        in.pointerY += in.pointer.dy;
    } else {
        in.pointerX = in.pointer.dx;
        in.pointerY = in.pointer.dy;
    }
    ClampPointer();
    return true;
}

// Only this frame's record loses the given buttons. In later frames GetPadStates masks the join
// buttons until they are all up.
void Framework::WaitForRelease(int port, uint32_t buttons) {
    if (port < 0 || port >= FrameworkInput::kPorts)
        return;
    input.current[port].waitForRelease = 1;
    input.current[port].buttons &= ~buttons;
}

// Rebuilds the reserved START bit of each pad from the players' join states. In game mode a
// playing player's START is hidden from the button tests. The raw-mode flip inverts that: with
// player 0 playing on pad 0 and no one else, game mode reserves START on pad 0 only, raw mode on
// pads 1-3 only. An open menu clears all four.
void Framework::SetGameInputMode(int mode) {
    FrameworkInput &in = input;
    in.inputMode = mode ? 1 : 0;
    for (int p = 0; p < FrameworkInput::kPorts; ++p)
        in.reservedButtons[p] = 0;
    for (int i = 0; i < 4; ++i) {
        int pad = playerPad(in, i);
        if (pad >= 0 && pad < FrameworkInput::kPorts)
            in.reservedButtons[pad] = in.players[i].joinState == kJoinPlaying ? uint32_t(kButtonStart) : 0u;
    }
    if (!in.inputMode) {
        // Raw mode: START belongs to the playing players only, unless a menu wants every pad.
        for (int p = 0; p < FrameworkInput::kPorts; ++p)
            in.reservedButtons[p] ^= kButtonStart;
        if (inGameMenuOpen(*this))
            for (int p = 0; p < FrameworkInput::kPorts; ++p)
                in.reservedButtons[p] = 0;
    }
}

// The join states are untouched; only the pad numbers and the assignment mode are reset.
void Framework::ResetPadAssignment() {
    input.freeAssignment = 0;
    for (int i = 0; i < 4; ++i)
        input.players[i].pad = i;
}

// Every player drops its pad, so pads are taken again by pressing a join button in
// UpdatePlayerStates.
void Framework::EnablePadReassignment() {
    input.freeAssignment = 1;
    for (sPlayerState &player : input.players)
        player.pad = -1;
}

// Pad numbers -1 to 4 are accepted, 4 being the free-pads record, and the player is put straight
// into joining.
void Framework::AssignPad(int player, int pad) {
    if (player < 0 || player >= 4 || pad < -1 || pad >= FrameworkInput::kRecords)
        return;
    input.players[player].pad = pad;
    input.players[player].joinState = kJoinJoining;
}

void Framework::SetPlayerActive(int player, bool active) {
    if (player < 0 || player >= 4)
        return;
    input.players[player].joinState = active ? kJoinPlaying : kJoinOut;
}

// Compares the stored pad number, so a search for -1 finds the first player without a pad.
int Framework::FindPlayerByPad(int pad) {
    for (int i = 0; i < 4; ++i)
        if (input.players[i].pad == pad)
            return i;
    return -1;
}

// Out and without-pad players never count, even if their stored pad number matches.
bool Framework::IsPadInUse(int pad) {
    for (const sPlayerState &player : input.players) {
        int s = player.joinState;
        if (player.pad == pad &&
            (s == kJoinJoining || s == kJoinPlaying || s == kJoinWaitingForEnd || s == kJoinMayContinue))
            return true;
    }
    return false;
}

int Framework::FindPlayerWithoutPad() {
    for (int i = 0; i < 4; ++i)
        if (input.players[i].joinState == kJoinWithoutPad)
            return i;
    return -1;
}

// Runs one join step per frame from the Game's active and continue bitmasks, bit i being player i.
// With free assignment, unheld pads whose join button is down are first handed to players without
// pads; then each player's state advances.
void Framework::UpdatePlayerStates() {
    if (!gGame)
        return;
    FrameworkInput &in = input;
    uint32_t active = gGame->GetActivePlayers();
    uint32_t cont = gGame->GetContinuePlayers();
    bool inProgress = gGame->IsGameInProgress() != 0;
    in.gameInProgress = inProgress ? 1 : 0;
    uint32_t join = joinButtons();
    auto pressedJoin = [&](int pad) {
        return pad >= 0 && pad < FrameworkInput::kPorts && (in.current[pad].buttons & join) != 0;
    };
    bool free = in.freeAssignment != 0;
    if (free) {
        for (int k = 0; k < FrameworkInput::kPorts; ++k) {
            // A pad goes to the first player whose pad is -1, whatever that player's state; if
            // none has -1, the press is ignored.
            if (!pressedJoin(k) || FindPlayerByPad(k) >= 0)
                continue;
            for (sPlayerState &player : in.players) {
                if (player.pad == -1) {
                    player.pad = k;
                    player.joinState = kJoinJoining;
                    player.joinCounter = 0;
                    break;
                }
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        sPlayerState &player = in.players[i];
        bool a = (active >> i) & 1, c = (cont >> i) & 1;
        auto leave = [&] {
            player.joinState = kJoinOut;
            if (free)
                player.pad = -1;
        };
        switch (player.joinState) {
        case kJoinOut:
            // Under free assignment a pad pickup above sets joining directly, so from out an
            // active player can only become without-pad here.
            if (free) {
                if (a)
                    player.joinState = kJoinWithoutPad;
            } else if (pressedJoin(i)) {
                player.joinState = kJoinJoining;
                player.joinCounter = 0;
            } else if (a) {
                player.joinState = kJoinPlaying;
            }
            break;
        case kJoinJoining:
            if (a) {
                player.joinState = kJoinPlaying;
            } else if (c) {
                player.joinState = kJoinMayContinue;
            } else {
                // The game sees START held for a while after the press, long enough to register it.
                int pad = playerPad(in, i);
                // The counter only advances on frames the join button is up. When it reaches
                // joinHoldFrames without the Game making the player active, the player falls back
                // to out and, not going through leave, keeps its pad.
                if (!pressedJoin(pad))
                    player.joinCounter += 1;
                if (player.joinCounter < joinHoldFrames) {
                    // A pad of -1 gets nothing forced; record 4 is accepted.
                    if (pad >= 0 && pad < FrameworkInput::kRecords)
                        in.current[pad].buttons |= kButtonStart;
                } else {
                    player.joinState = kJoinOut;
                }
            }
            break;
        case kJoinPlaying:
            // A player who stops being active may continue if the Game allows it, waits for the
            // end while a game is in progress, and otherwise leaves.
            if (!a) {
                if (c)
                    player.joinState = kJoinMayContinue;
                else if (inProgress)
                    player.joinState = kJoinWaitingForEnd;
                else
                    leave();
            }
            break;
        case kJoinWaitingForEnd:
            if (a)
                player.joinState = kJoinPlaying;
            else if (!inProgress)
                leave();
            break;
        // Only the Game making the player active again moves a player out of this state.
        case kJoinMayContinue:
            if (a)
                player.joinState = kJoinPlaying;
            break;
        default:
            break;
        }
    }
}
