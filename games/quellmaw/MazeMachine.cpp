/*
 * Loads the two program parts from the archive into the board image, then drives the board once
 * per framework frame: pad buttons go into the input ports, the screen left by the previous board
 * frame is rendered, and one Z80 frame runs. Start must run first, because it loads the program,
 * installs the sound hook, applies the settings, resets the board and creates the layer that
 * Render fills. The settings record decides lives, players and two bits of port 0x13.
 * GetActivePlayers votes over the last seven frames' player flags, and the high scores move
 * between the board's BCD table and the persistent store, in slots chosen by the custom setting.
 */
#include "MazeMachine.h"

#include <cstdio>

#include "MazeBoard.h"
#include "MazeRules.h"
#include "MazeVideo.h"
#include "QuellmawSound.h"
#include "cpu/z80/Z80Core.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"
#include "framework/sound/SoundMixer.h"
#include "framework/tools/DebugPrint.h"
#include "host/Log.h"
#include "machines/base/ProgramImage.h"

namespace {

// The member's layout: 8 filler bytes, 16 KB for 0x0000, 8 more filler bytes, then 12 KB for
// 0x8000.
constexpr int kProgramLow = 0x4000;
constexpr int kProgramHigh = 0x3000;
constexpr int kProgramFiller = 8;
// Every run starts the shimmer from the same seed, so headless runs repeat frame for frame.
constexpr uint32_t kShimmerSeed = 0x51E11A37;

// Skips the filler and then needs exactly `length` bytes; a failing seek or a short read gives
// false, so a truncated member is reported instead of run.
bool skipAndRead(int handle, uint8_t *to, int length) {
    if (srSeek(handle, kProgramFiller, 1) < 0)
        return false;
    return srRead(handle, to, length) == length;
}

} // namespace

bool mazeLoadProgram(std::string *failure) {
    // mazeInitBoard clears the image, so board and picture state are set up before the program is
    // read into it.
    mazeInitBoard();
    mazeInitLineBuffers();
    mazeSeedShimmer(kShimmerSeed);
    if (srOpenArchive("MAW.sr") < 0) {
        *failure = "MAW.sr: the game's archive cannot be opened";
        return false;
    }
    // The member holds the two program parts, each after its filler.
    const int h = srOpen("game1.inf");
    // The second part is read only after the first succeeds, so any failure leaves ok false.
    const bool ok = h >= 0 && skipAndRead(h, gMazeImage, kProgramLow) &&
                    skipAndRead(h, gMazeImage + 0x8000, kProgramHigh);
    srClose(h);
    if (!ok) {
        *failure =
            ProgramImageFailure("MAW.sr", "game1.inf", 2 * kProgramFiller + kProgramLow + kProgramHigh);
        return false;
    }
    return true;
}

void mazePlaySoundCall(int call) {
    fwDebugPrintf("QLL sound call %d\n", call);
    QuellmawSound().PlayCall(call);
}

void MazeMachine::Start() {
    std::string failure;
    if (!mazeLoadProgram(&failure)) {
        // Without its program the board would run zeroes: say which file is at fault and stop.
        gFramework->FatalErrorScreen(failure.c_str(), 1, 0, "QUELLMAW", -1);
        return;
    }
    // The hook is installed before mazeReset, so sound calls made during its frame reach the
    // player.
    gMazeSoundCall = mazePlaySoundCall;
    ApplySettings();
    mazeReset();
    // mazeReset clears the high-score table, so the stored scores must be loaded after it or they
    // would be wiped.
    LoadHighScores();

    // 320 x 208 matches the line width and the 208 lines that mazeCopyToLayer copies.
    LayerRect rect(0, 0, 320, 208);
    layer = gFramework->CreateLayer(5, rect, 1, 1);
    layer->stripDrawing = 1;
    layer->name = "QuelMaw layer";
    mazeBuildPalette(reinterpret_cast<uint8_t *>(layer->palette));

    HXSound::StopAllVoices();
    HXSound::Initialize();
    QuellmawSound().LoadSoundTable();
}

// Lives come from byte 3 of the record, and a non-zero byte 4 sets port 0x13 bit 5. With a null
// record, lives keep their value. For example, setting 2 gives 5 lives, so the game is both
// extended and expensive, and port 0x13 bit 4 is set.
void MazeMachine::ApplySettingsFrom(const uint8_t *record, bool wireless) {
    players = wireless ? 2 : 1;
    uint8_t &port13 = gMazeBoard.input[3];
    if (record) {
        lives = mazeLivesFromSetting(record[3], lives);
        port13 = uint8_t(record[4] ? port13 | 0x20 : port13 & ~0x20);
    }
    extended = lives >= 5;
    expensive = lives == 2 || lives == 5;
    port13 = uint8_t(expensive ? port13 | 0x10 : port13 & ~0x10);
}

void MazeMachine::ApplySettings() {
    ApplySettingsFrom(gFramework->GetGameSettings(kQuellmawGameIndex), gFramework->GetLaunchRole() != 0);
    fwDebugPrintf("Settings for QLL: Lives %d, Players %d, Expensive %d, Extended %d GameType %d\n",
                  int(lives), int(players), int(expensive), int(extended), int(extended != 0));
}

void MazeMachine::ApplyPadButtons(int pad, uint32_t buttons) {
    uint8_t &port = gMazeBoard.input[pad == 0 ? 2 : 1];
    port = mazePadPort(port, buttons);
}

// Extended settings double the credits written: one player gets 2 instead of 1, and two players
// get 4 instead of 2.
void MazeMachine::PressStart() {
    // The start bits are never set again: the program sees the game as started for the rest of the run.
    if (players == 1) {
        gMazeImage[kMazeCredits] = extended ? 2 : 1;
        gMazeBoard.input[0] &= uint8_t(~0x20);
    } else {
        gMazeImage[kMazeCredits] = extended ? 4 : 2;
        gMazeBoard.input[0] &= uint8_t(~0x40);
    }
}

void MazeMachine::ReadInputs() {
    bool start = false;
    for (int pad = 0; pad < 2; ++pad) {
        ApplyPadButtons(pad, gFramework->GetButtons(pad));
        // The button test comes before `|| start`, so both pads are polled every frame.
        start = gFramework->IsButtonPressed(pad, 0x10) || start;
    }
    if (start)
        PressStart();
}

// Rendering comes before the Z80 frame, so the picture shows the screen and line count left by the
// previous frame. frameFlag tells GetActivePlayers that a new reading is due.
void MazeMachine::Frame() {
    ReadInputs();
    mazeRenderFrame();
    mazeRunZ80Frame();
    frameFlag = 1;
    // With debug output on, each frame's memory is summed up so that two consoles of a wireless game can
    // be compared frame by frame.
    if (host::hostDebugEnabled()) {
        static int frame = 0;
        // A running hash over all 64 KB of the image, each byte mixed in by XOR and then a
        // multiply, so a change in any byte almost surely changes the printed value.
        uint32_t h = 0x811C9DC5;
        for (uint8_t b : gMazeImage)
            h = (h ^ b) * 0x01000193;
        fwDebugPrintf("QLL frame %d memory %08x\n", ++frame, unsigned(h));
    }
}

void MazeMachine::Render() {
    // Before Start creates the layer, there is nothing to draw into.
    if (!layer)
        return;
    mazeCopyToLayer(layer->GetPixelsForWrite(), layer->format.bytesPerRow);
}

void MazeMachine::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    QuellmawSound().Update();
    HXSound::Mix(left, right, count, step);
}

uint32_t MazeMachine::GetActivePlayers() {
    // History shifts only once per board frame, however often this is called. The newest entry is
    // 1 for player 1 plus 2 for player 2 in two-player play. The vote hides brief flickers:
    // 1,1,3,3,3,1,1 gives 1.
    if (frameFlag) {
        for (int i = 0; i < 6; ++i)
            history[i] = history[i + 1];
        history[6] = (gMazeImage[kMazePlayer1] ? 1 : 0) + (players == 2 && gMazeImage[kMazePlayer2] ? 2 : 0);
        frameFlag = 0;
    }
    return uint32_t(mazeMostFrequent(history, 7));
}

namespace {

bool customScores(cPersistentDataManager &store) {
    const uint8_t *record = store.GetGameSettings(kQuellmawGameIndex);
    // A null record means the scores are not custom.
    const bool custom = record && record[2] == 0;
    fwDebugPrintf(custom ? "Scores are for the CUSTOM setting.\n"
                         : "Scores are NOT for the custom setting.\n");
    return custom;
}

} // namespace

void MazeMachine::LoadHighScores() {
    LoadHighScoresFrom(*gFramework);
}
void MazeMachine::SaveHighScores() {
    SaveHighScoresTo(*gFramework);
}

void MazeMachine::LoadHighScoresFrom(cPersistentDataManager &store) {
    fwDebugPrintf("Loading high scores\n");
    const bool custom = customScores(store);
    for (int board = 0; board < 2; ++board) {
        fwDebugPrintf("Loading High Score Table\n");
        // Custom scores use variant 2, with entries 0-4 for board 0 and 5-9 for board 1. Otherwise
        // board 0 uses variant 1 and board 1 uses variant 0, both with entries 0-4.
        const MazeScoreSlot slot = mazeScoreSlot(board, custom);
        for (int rank = 0; rank < 5; ++rank) {
            uint32_t score = 0;
            char *name = nullptr;
            store.GetHighScore(kQuellmawGameIndex, 0, &name, slot.firstEntry + rank, &score, slot.variant);
            // A zero score leaves the entry as mazeReset cleared it.
            if (score != 0)
                mazeWriteScore(gMazeImage + mazeScoreAddress(board, rank), score);
            fwDebugPrintf("\tFEBoard %d (+%d), GameBoard %d, Rank %d, Score %d\n", 0, int(slot.firstEntry),
                          board, rank, int(score));
        }
    }
}

void MazeMachine::SaveHighScoresTo(cPersistentDataManager &store) {
    // In wireless play the board's table was cleared and nothing was loaded into it: storing it would
    // replace the player's own table with the session's.
    if (store.GetLaunchRole() != 0) {
        fwDebugPrintf("Wireless play: high scores are not saved\n");
        return;
    }
    fwDebugPrintf("Saving high scores\n");
    const bool custom = customScores(store);
    for (int board = 0; board < 2; ++board) {
        fwDebugPrintf("Saving High Score Table\n");
        const MazeScoreSlot slot = mazeScoreSlot(board, custom);
        for (int rank = 0; rank < 5; ++rank) {
            // The BCD entry holds hundreds, so the stored scores are always multiples of 100.
            const uint32_t score = mazeReadScore(gMazeImage + mazeScoreAddress(board, rank));
            store.SetHighScore(kQuellmawGameIndex, 0, "", slot.firstEntry + rank, score, slot.variant);
            fwDebugPrintf("\tFEBoard %d (+%d), GameBoard %d, Rank %d, Score %d\n", 0, int(slot.firstEntry),
                          board, rank, int(score));
        }
    }
}
