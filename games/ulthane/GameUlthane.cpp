/*
 * Connects the ULTHANE board to the framework for both titles. The factory picks a title by key.
 * BringUp loads that title's graphics and program into the board arrays, installs the sound and
 * log hooks and resets the board and the CPU. Init then builds a playfield layer and a sprite
 * layer; for Ulthane it also clones them into three strip pairs. It runs the warm-up frames and
 * then places stored scores into the image. Each Frame feeds three pads to the board, renders,
 * runs one CPU frame and waits out a fixed period. RenderToLayers copies the board's pixels, and
 * OnExit writes the merged high scores back.
 */
#include "GameUlthane.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "UlthaneBoard.h"
#include "UlthaneHooks.h"
#include "UlthanePlayers.h"
#include "UlthaneSound.h"
#include "UlthaneVideo.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"
#include "framework/sound/SoundMixer.h"
#include "host/Clock.h"
#include "host/Scheduler.h"
#include "machines/base/HoldNotice.h"
#include "machines/base/ProgramImage.h"

namespace {

constexpr int kUlthaneGame = 7; // framework game numbers
constexpr int kDravenhallGame = 10;
// Each Frame waits until this many microseconds after the tick taken just before rendering, so
// rendering and the CPU frame both fall inside the period.
constexpr uint64_t kFrameMicroseconds = 16000;

struct TitleFiles {
    const char *archive, *graphics, *program, *name;
    uint32_t graphicsBytes;
    int warmUp;
};
// Ulthane reads only 0xA0000 bytes of graphics into the 0x140000-byte array, which leaves the rest
// zero; warmUp is the count of frames Init runs before loading scores (60 here, 120 for
// Dravenhall).
constexpr TitleFiles kUlthaneFiles{"ulth.sr", "ulthpic.dat", "ulthane.rom", "Ulthane", 0xA0000, 60};
constexpr TitleFiles kDravenhallFiles{
    "drav.sr", "dravenhallgraphics.dat", "dravenhall.rom", "Dravenhall", 0x140000, 120};

// Any title other than Dravenhall gets Ulthane's files.
const TitleFiles &filesOf(int title) {
    return title == kDravenhallTitle ? kDravenhallFiles : kUlthaneFiles;
}

const char *gName = "unknown";

void hostWait(uint64_t tick) {
    host::hostWaitUntilTime(tick);
}

// Reads up to `length` bytes of an entry; whatever the entry lacks stays zero.
void readEntry(const char *name, uint8_t *to, uint32_t length) {
    std::memset(to, 0, length);
    const int h = srOpen(name);
    if (h < 0) {
        if (gFramework)
            gFramework->DebugPrintf("ULTHANE: %s is missing\n", name);
        return;
    }
    srRead(h, to, int(length));
    srClose(h);
}

void playCall(int call) {
    if (gFramework)
        gFramework->DebugPrintf("ULT sound call %d\n", call);
    ulthaneTitleSound(gUlthaneBoard.title).PlayCall(call);
}

void logLine(const char *line) {
    if (gFramework)
        gFramework->DebugPrintf("%s", line);
}

} // namespace

UlthaneWaitHook gUlthaneWaitUntil = &hostWait;
UlthaneTickHook gUlthaneTick = &host::hostTimeUs;
const char *const kUlthaneKeys[3] = {"ulth", "drav", nullptr};

const char *ulthaneGameName() {
    return gName;
}

GameUlthane *ulthaneCreateGame(const char *key) {
    // Held in a static, so creating a game destroys the previous one; gGame and gName are then
    // repointed to the new title.
    static std::unique_ptr<GameUlthane> game;
    if (!key) {
        if (gFramework)
            gFramework->SetGameList(kUlthaneKeys);
        return nullptr;
    }
    int title;
    if (std::strcmp(key, "ulth") == 0)
        title = kUlthaneTitle;
    else if (std::strcmp(key, "drav") == 0)
        title = kDravenhallTitle;
    else
        return nullptr;
    game = std::make_unique<GameUlthane>(title);
    gName = filesOf(title).name;
    gGame = game.get();
    return game.get();
}

GameUlthane::GameUlthane(int t) : title(t) {
    // Ulthane takes three pads and Dravenhall two; only Ulthane has a join mask.
    padCount = title == kUlthaneTitle ? 3 : 2;
    joinButtonMask = title == kUlthaneTitle ? 0x3200000u : 0u;
    customButtonMask = 0;
    isFrontEnd = 0;
    layersScalable = 0;
    width = height = refreshRate = 0;
}

const char *GameUlthane::GetName() {
    return gName;
}

void GameUlthane::BringUp() {
    const TitleFiles &files = filesOf(title);
    gUlthaneSound = &playCall;
    gUlthaneLog = &logLine;
    // The image is cleared before the program is loaded, so RAM and I/O bytes start at zero.
    std::memset(gUlthaneImage, 0, sizeof gUlthaneImage);
    if (srOpenArchive(files.archive) < 0 && gFramework)
        gFramework->DebugPrintf("ULTHANE: %s cannot be opened\n", files.archive);
    readEntry(files.graphics, gUlthaneGraphics, files.graphicsBytes);
    std::string failure;
    if (!LoadProgramImage(files.program, gUlthaneImage, kUlthaneProgramBytes, failure) && gFramework) {
        // A short program would run on into zeroes: say which file is at fault and stop.
        gFramework->FatalErrorScreen(failure.c_str(), 1, 0, "ULTHANE", -1);
        return;
    }
    HXSound::StopAllVoices();
    HXSound::Initialize();
    ulthaneTitleSound(title).LoadSoundTable();
    const uint8_t *settings = nullptr;
    // Player tracking is reset before the board. Dravenhall's play mode comes from the launch
    // role: role 0 gives mode 1, and any other role gives mode 2.
    gUlthanePlayers = UlthanePlayersState{};
    if (gFramework) {
        // Without a framework, settings stays null and the board falls back to its default DIP
        // values.
        settings = gFramework->GetGameSettings(title == kUlthaneTitle ? kUlthaneGame : kDravenhallGame);
        if (title == kDravenhallTitle)
            gUlthanePlayers.playMode = gFramework->GetLaunchRole() == 0 ? 1 : 2;
    }
    ulthaneResetBoard(title, settings);
    ulthanePredecodeAndReset();
}

void GameUlthane::Init() {
    BringUp();
    refreshRate = 30;
    width = kUlthaneWidth;
    height = kUlthaneHeight;
    LayerRect rect(0, 0, kUlthaneWidth, kUlthaneHeight);
    rect.unzoomedWidth = kUlthaneWidth;
    rect.unzoomedHeight = -1;
    layerA = gFramework->CreateLayer(5, rect, 1, 0x11);
    layerB = gFramework->CreateLayer(5, rect, 2, 0x11);
    for (Layer *l : {layerA, layerB}) {
        l->stripDrawing = 1;
        // Entries the board never writes (pixel 0 of the sprite layer above all) show nothing.
        for (int i = 0; i < 256; ++i)
            l->palette[i] = {0, 0, 0, 0};
    }
    layerA->name = "Ulthane playfield";
    layerB->name = "Ulthane sprites";
    std::fill(std::begin(strips), std::end(strips), nullptr);
    if (title == kUlthaneTitle) {
        layerA->virtualRect = LayerRect(0, 0, 480, 272);
        layerB->virtualRect = LayerRect(0, 0, 480, 272);
        strips[0] = layerA;
        strips[1] = layerB;
        // The clones alternate between the two layers, so strips[2i] is strip i's playfield and
        // strips[2i+1] is its sprites.
        for (int m = 2; m < 6; ++m)
            strips[m] = gFramework->CloneLayer(m % 2 == 0 ? layerA : layerB);
        for (int m = 0; m < 6; ++m) {
            Layer *l = strips[m];
            l->source = LayerRect(0, 0, kUlthaneWidth, 160);
            // Strip i starts 160 rows into the shared buffer for each step of i and is placed 91
            // lines lower on screen; for example, m = 4 gives i = 2, a 320-row offset and a
            // display span of 182 to 273.
            l->pixels += size_t(160) * size_t(m / 2) * size_t(l->format.bytesPerRow);
            l->display = LayerRect(0, 91 * (m / 2), 480, 91 * (m / 2) + 91);
            l->visible = 1;
        }
    }
    // Warm-up frames run before LoadScores, so the scores are placed only after the program has
    // run for a while.
    for (int i = 0; i < filesOf(title).warmUp; ++i) {
        Frame();
        gFramework->WaitFrame();
    }
    LoadScores();
}

void GameUlthane::LoadScores() {
    if (title != kUlthaneTitle || !gFramework)
        return;
    for (int i = 0; i < 3; ++i) {
        uint32_t score = 0;
        // Only non-zero stored scores are written, in big-endian order; for example, 0x00012345
        // becomes the bytes 00 01 23 45 at the score's offset.
        if (gFramework->GetHighScore(kUlthaneGame, 0, nullptr, i, &score, -1) && score != 0) {
            uint8_t *m = gUlthaneImage + kUlthaneScoreWords[i];
            m[0] = uint8_t(score >> 24);
            m[1] = uint8_t(score >> 16);
            m[2] = uint8_t(score >> 8);
            m[3] = uint8_t(score);
            gFramework->DebugPrintf("ULT stored score %d: %u\n", i, score);
        }
    }
}

void GameUlthane::Frame() {
    UlthanePad pads[3];
    if (gFramework) {
        for (int i = 0; i < 3; ++i) {
            pads[i].held = gFramework->GetButtons(i);
            const sAnalogStick stick = gFramework->GetAnalogStick(i, 0);
            pads[i].x = stick.x;
            pads[i].y = stick.y;
        }
    }
    ulthaneReadInputs(title, pads);
    const uint64_t t0 = gUlthaneTick();
    // The layers' palettes are passed to the board to fill; a missing layer passes null.
    ulthaneRenderFrame(layerA ? reinterpret_cast<UlthaneRgba *>(layerA->palette) : nullptr,
                       layerB ? reinterpret_cast<UlthaneRgba *>(layerB->palette) : nullptr);
    if (title == kDravenhallTitle) {
        if (const char *line = dravenhallDetectState(); line && gFramework)
            gFramework->DebugPrintf("%s", line);
    } else {
        ulthaneTrackPlayers();
    }
    // The CPU runs after rendering, so each picture shows the state left by the previous frame.
    ulthaneRunCpuFrame();
    holdNoticeUpdate("ULTHANE", UlthaneCpu::HoldReason());
    gUlthaneWaitUntil(t0 + kFrameMicroseconds);
}

void GameUlthane::Update() {
    Frame();
}

void GameUlthane::LayoutStrips() {
    // Only three players are tracked. A local controller port of 0 to 2 shows just that player's
    // strip, port 3 or above shows none, and a negative port keeps the game's own active players.
    uint32_t active = GetActivePlayers() & 7;
    if (gFramework) {
        const int port = gFramework->GetLocalControllerPort();
        if (port >= 0 && port < 3)
            active = 1u << port;
        else if (port >= 3)
            active = 0;
    }
    stripTops = ulthaneNextStrips(stripTops, active);
    for (int i = 0; i < 3; ++i) {
        // The tops move a line a frame; what is shown is clipped to the screen, and nothing when empty.
        const UlthaneStripSpan span = ulthaneStripSpan(stripTops, i);
        const LayerRect shown(0, span.top, 480, span.bottom);
        for (int k = 0; k < 2; ++k) {
            Layer *l = strips[2 * i + k];
            l->display = shown;
            l->visible = shown.Height() > 0 ? 1 : 0;
        }
    }
}

void GameUlthane::RenderToLayers() {
    if (!layerA || !layerB)
        return;
    // Strips exist only for Ulthane, and only once Init has filled strips[0].
    if (title == kUlthaneTitle && strips[0])
        LayoutStrips();
    ulthaneCopyPlayfield(layerA->GetPixelsForWrite(), layerA->format.bytesPerRow);
    ulthaneCopySprites(layerB->GetPixelsForWrite(), layerB->format.bytesPerRow);
}

void GameUlthane::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    HXSound::Mix(left, right, count, step);
}

uint32_t GameUlthane::GetActivePlayers() {
    return ulthaneActivePlayers(title);
}

int GameUlthane::IsGameInProgress() {
    return ulthaneInProgress(title) ? 1 : 0;
}

uint32_t GameUlthane::GetContinuePlayers() {
    return ulthaneContinuePlayers(title);
}

void GameUlthane::OnExit() {
    // In wireless play the stored table was never read, so a write would replace it with this run's scores.
    if (title != kUlthaneTitle || !gFramework || gFramework->GetLaunchRole() != 0)
        return;
    // The slots start at zero in case a read fails. Whatever ulthaneMergeScores leaves in stored
    // is written back to all three slots.
    uint32_t stored[3] = {};
    for (int i = 0; i < 3; ++i)
        gFramework->GetHighScore(kUlthaneGame, 0, nullptr, i, &stored[i], -1);
    const uint32_t best[3] = {gUlthanePlayers.player[0].best, gUlthanePlayers.player[1].best,
                              gUlthanePlayers.player[2].best};
    ulthaneMergeScores(stored, best);
    for (int i = 0; i < 3; ++i)
        gFramework->SetHighScore(kUlthaneGame, 0, nullptr, i, stored[i], -1);
}
