/*
 * Runs the KRELLOS board as a framework game. Init reads the program, wires the board and sound
 * decoder callbacks, powers the board on, loads graphics, the EEPROM preset and the stored scores,
 * creates four layers and runs the boot frames before writing the scores into game RAM. Each
 * Update copies the pad bytes into the input addresses and runs one board frame, and
 * RenderToLayers converts the three palettes and draws alpha, playfield and objects. OnExit reads
 * the scores back out of RAM. Update, RenderToLayers, the player queries and OnExit do nothing
 * until `ready` is set; MixAudio does not check it.
 */
#include "GameKrellos.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"
#include "framework/sound/SoundMixer.h"
#include "framework/tools/Profiling.h"
#include "framework/video/Layer.h"
#include "games/krellos/KrellosBoard.h"
#include "machines/base/HoldNotice.h"
#include "machines/base/ProgramImage.h"
#include "machines/base/ResourceFile.h"

namespace {

// The reset vectors: the initial stack pointer and program counter.
constexpr size_t kKrellosProgramLeast = 8;

// The most recently constructed game; soundCommand passes board sound bytes to its decoder and
// drops them while it is null.
GameKRellos *gSelf = nullptr;

void playCall(int call) {
    if (gFramework)
        gFramework->DebugPrintf("KRELLOS sound call %d\n", call);
    KrellosSoundPlayer().PlayCall(call);
}

void soundCommand(uint8_t c) {
    if (gSelf)
        gSelf->decoder.Command(c);
}

// Assumes gFramework exists; it is installed as the board's log callback in Init.
void logLine(const char *line) {
    gFramework->DebugPrintf("%s", line);
}

Layer *makeLayer(const char *name, int depth, unsigned flags) {
    Layer *layer = gFramework->CreateLayer(5, LayerRect(0, 0, kKrellosWidth, kKrellosHeight), depth, flags);
    layer->name = name;
    return layer;
}

// True only for a PSPLayer that is marked swizzled and already has pixel storage.
bool isSwizzled(const Layer *layer) {
    const auto *engine = dynamic_cast<const PSPLayer *>(layer);
    return engine && engine->swizzled && layer->pixels;
}

KrellosTarget target(Layer *layer) {
    return {layer->GetPixelsForWrite(), int(layer->format.bytesPerRow)};
}

// Splits each packed word into its four bytes from lowest to highest, in PaletteEntry's field
// order: 0x80FF0010 gives 0x10, 0x00, 0xFF, 0x80.
void copyPalette(Layer *layer, const uint32_t (&rgba)[256], int first, int count) {
    for (int i = first; i < first + count; ++i)
        layer->palette[i] = PaletteEntry{uint8_t(rgba[i]), uint8_t(rgba[i] >> 8), uint8_t(rgba[i] >> 16),
                                         uint8_t(rgba[i] >> 24)};
}

} // namespace

// Setting gSelf here lets sound bytes reach this decoder as soon as the object exists.
GameKRellos::GameKRellos() {
    padCount = 2;
    joinButtonMask = 0x80000;
    customButtonMask = 0;
    isFrontEnd = 0;
    layersScalable = 1;
    width = kKrellosWidth;
    height = kKrellosHeight;
    refreshRate = 60;
    gSelf = this;
}

void GameKRellos::Init() {
    refreshRate = 60;
    width = kKrellosWidth;
    height = kKrellosHeight;
    srOpenArchive("krellos.sr");
    // The board maps a program of any length (a longer one is cut); it needs at least the reset vectors.
    const ProgramImage image = ReadProgramImage("krellos.rom", kKrellosProgramLeast, SIZE_MAX);
    if (!image.failure.empty()) {
        // Without its program the board would run blank ROM: say which file is at fault and stop.
        gFramework->FatalErrorScreen(image.failure.c_str(), 1, 0, "KRELLOS", -1);
        return;
    }
    const std::vector<uint8_t> &program = image.bytes;
    // The callbacks are installed before krellosPowerOn because power-on already logs through
    // gKrellos.log, for example when the program is cut.
    gKrellos.sound = &soundCommand;
    gKrellos.log = &logLine;
    gKrellos.mark = &fwMark;
    // The decoder answers through krellosReply, which stores the byte and raises interrupt 2.
    decoder.reply = &krellosReply;
    decoder.play = &playCall;
    krellosPowerOn(program.data(), program.size());
    video.SetGraphics(ReadResourceEntry("krellosalpha.rom"), ReadResourceEntry("krellosplayfield.rom"),
                      ReadResourceEntry("krellossprite.rom"));

    // The preset fills the EEPROM window; a larger entry is cut to the window, and a missing or empty one
    // leaves the window as the board powered on.
    const std::string preset = krellosPresetName(gFramework->GetGameSettings(kKrellosGameIndex));
    const std::vector<uint8_t> eeprom = ReadResourceEntry(preset.c_str());
    if (eeprom.size() > kKrellosEepromBytes)
        gFramework->DebugPrintf("%s: %zu bytes, only the first %u are used\n", preset.c_str(), eeprom.size(),
                                unsigned(kKrellosEepromBytes));
    std::copy_n(eeprom.begin(), std::min<size_t>(eeprom.size(), kKrellosEepromBytes),
                gKrellos.memory.Host(kKrellosEeprom));
    // The scores are only loaded here; they go into game RAM after the boot frames at the end of
    // Init.
    scores.Load(*gFramework, kKrellosGameIndex);

    HXSound::StopAllVoices();
    HXSound::Initialize();
    KrellosSoundPlayer().LoadSoundTable();

    playfield1 = makeLayer("playfield1", 1, 0x19);
    playfield2 = makeLayer("playfield2", 2, 0x09);
    sprite = makeLayer("sprite", 3, 0x19);
    alpha = makeLayer("alpha", 4, 0x19);
    // Must be set before the boot loop, since Update returns at once while `ready` is false.
    ready = true;

    for (int i = 0; i < kKrellosBootFrames; ++i)
        Update();
    // Runs after the boot frames, so the game's own start-up has already run when the stored table
    // is written in.
    if (!scores.WriteToGame(gKrellos.memory))
        gFramework->DebugPrintf(
            "krellos: the score table lies outside the work RAM; stored scores not loaded\n");
}

// One byte per player at consecutive addresses starting at kKrellosInput1.
void GameKRellos::ReadInputs() {
    for (int p = 0; p < 2; ++p)
        *gKrellos.memory.Host(kKrellosInput1 + uint32_t(p)) = krellosInputByte(gFramework->GetButtons(p));
}

void GameKRellos::Update() {
    if (!ready)
        return;
    fwMark("EM_Controls");
    ReadInputs();
    krellosRunFrame();
    holdNoticeUpdate("KRELLOS", KrellosBoard::HoldReason());
}

void GameKRellos::RenderToLayers() {
    if (!ready)
        return;
    Layer *layers[4] = {playfield1, playfield2, sprite, alpha};
    if (!std::all_of(std::begin(layers), std::end(layers), isSwizzled)) {
        // The renderer writes the swizzled layout directly: it draws nothing into any other.
        if (!reportedLayout)
            gFramework->DebugPrintf("Error: Not all Layers set to swizzle. Display will be munged.\n");
        reportedLayout = true;
        return;
    }
    playfield1->visible = 1;
    // Playfield2 stays hidden; the playfield is drawn only into playfield1.
    playfield2->visible = 0;
    sprite->visible = 1;
    alpha->visible = 1;
    MemoryPageTable &m = gKrellos.memory;
    uint32_t rgba[256];

    fwMark("AlphaPalette");
    KrellosVideo::AlphaPalette(m, rgba);
    // Only the first 33 alpha palette entries are copied.
    copyPalette(alpha, rgba, 0, 33);
    fwMark("AlphaLayer");
    video.RenderAlpha(m, target(alpha));

    fwMark("PlayfieldPalette");
    KrellosVideo::PlayfieldPalette(m, rgba);
    copyPalette(playfield1, rgba, 0, 256);
    fwMark("PlayfieldLayer");
    video.RenderPlayfield(m, target(playfield1));

    fwMark("SpriteBanks");
    KrellosVideo::ObjectPalette(m, rgba);
    copyPalette(sprite, rgba, 0, 256);
    fwMark("SpriteClear");
    // The sprite layer is cleared every frame before drawing; DrawObjects also gets the playfield1
    // target.
    KrellosVideo::ClearObjects(target(sprite));
    fwMark("SpriteLayers");
    video.DrawObjects(m, target(sprite), target(playfield1));
}

// The sound player is updated even without an output buffer; mixing happens only when `left` is
// given.
void GameKRellos::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    KrellosSoundPlayer().Update();
    if (left)
        HXSound::Mix(left, right, count, step);
}

uint32_t GameKRellos::GetActivePlayers() {
    if (!ready)
        return 0;
    const KrellosGameState s = krellosReadState(gKrellos.memory);
    // Logs only on a change; the initial -1 values make the first call log.
    if (s.player1 != loggedPlayers[0] || s.player2 != loggedPlayers[1]) {
        loggedPlayers[0] = s.player1;
        loggedPlayers[1] = s.player2;
        gFramework->DebugPrintf("p1=%d p2=%d\n", s.player1, s.player2);
    }
    return krellosActivePlayers(s);
}

int GameKRellos::IsGameInProgress() {
    if (!ready)
        return 0;
    const KrellosGameState s = krellosReadState(gKrellos.memory);
    if (s.mode != loggedMode) {
        loggedMode = s.mode;
        gFramework->DebugPrintf("game mode = %d\n", s.mode);
    }
    return krellosGameInProgress(s);
}

void GameKRellos::OnExit() {
    if (!ready)
        return;
    // On failure nothing is saved, so the framework keeps its previous scores.
    if (!scores.ReadFromGame(gKrellos.memory)) {
        gFramework->DebugPrintf("krellos: the score table lies outside the work RAM; scores not saved\n");
        return;
    }
    scores.Save(*gFramework, kKrellosGameIndex);
}
