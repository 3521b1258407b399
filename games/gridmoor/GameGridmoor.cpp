/*
 * Runs the Gridmoor board as a two-player game. Init loads the archive, the program and the
 * graphics, fills the EEPROM window with scores and settings, creates the alpha, sprite and four
 * playfield layers, and runs the boot frames. Each Update writes both players' input bytes, runs a
 * frame, and tracks the two screen flags and the state word. RenderToLayers loads each layer's
 * palette from palette RAM and draws through the video object. Board sound commands reach the
 * decoder through gSelf, which the constructor sets; scores are loaded once at a fixed frame and
 * saved on exit.
 */
#include "GameGridmoor.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"
#include "framework/sound/SoundMixer.h"
#include "framework/tools/Profiling.h"
#include "games/gridmoor/GridmoorBoard.h"
#include "machines/base/HoldNotice.h"
#include "machines/base/ProgramImage.h"
#include "machines/base/ResourceFile.h"
#include "machines/m68k/PaletteWriter.h"

namespace {

// The reset vectors: the initial stack pointer and program counter.
constexpr size_t kGridmoorProgramLeast = 8;

// Set by the constructor so the plain-function callbacks can reach the decoder; commands are
// dropped while it is null.
GameGridmoor *gSelf = nullptr;

void playCall(int call) {
    if (gFramework)
        gFramework->DebugPrintf("GRIDMOOR sound call %d\n", call);
    GridmoorSoundPlayer().PlayCall(call);
}

void soundCommand(uint8_t c) {
    if (gSelf)
        gSelf->decoder.Command(c);
}

// Converts 256 Rgb555 words at address into the layer's palette with every entry opaque; callers
// then make chosen entries transparent.
void setPalette(Layer *layer, MemoryPageTable &m, uint32_t address) {
    uint32_t rgba[256];
    writePalette8(rgba, m, address, 256, PaletteWordFormat::Rgb555);
    for (int i = 0; i < 256; ++i)
        layer->palette[i] =
            PaletteEntry{uint8_t(rgba[i]), uint8_t(rgba[i] >> 8), uint8_t(rgba[i] >> 16), 0xFF};
}

void logLine(const char *line) {
    gFramework->DebugPrintf("%s", line);
}

// A null layer gives an empty target.
GridmoorTarget target(Layer *layer, int width) {
    if (!layer)
        return {};
    return {layer->GetPixelsForWrite(), int(layer->format.bytesPerRow), width, kGridmoorHeight};
}

Layer *makeLayer(const char *name, int width, int depth) {
    Layer *layer = gFramework->CreateLayer(5, LayerRect(0, 0, width, kGridmoorHeight), depth, 1);
    layer->stripDrawing = 1;
    layer->name = name;
    return layer;
}

} // namespace

// Two pads; the two masks set which of the framework's button bits count as join and custom
// buttons.
GameGridmoor::GameGridmoor() {
    padCount = 2;
    joinButtonMask = 0x40000;
    customButtonMask = 0xFFFBFC3F;
    unused0 = 1;
    isFrontEnd = 0;
    width = kGridmoorWidth;
    height = kGridmoorHeight;
    gSelf = this;
}

// The board's sound and log hooks and the decoder callbacks are set before gridmoorPowerOn, so
// calls made during power-on already reach this game. A program that fails to load stops Init
// after the fatal screen.
void GameGridmoor::Init() {
    srOpenArchive("gridm.sr");
    HXSound::StopAllVoices();
    // The board maps a program of any length; it needs at least the reset vectors.
    const ProgramImage image = ReadProgramImage("gridmoor2p.rom", kGridmoorProgramLeast, SIZE_MAX);
    if (!image.failure.empty()) {
        // Without its program the board would run blank ROM: say which file is at fault and stop.
        gFramework->FatalErrorScreen(image.failure.c_str(), 1, 0, "GRIDMOOR", -1);
        return;
    }
    const std::vector<uint8_t> &program = image.bytes;
    gGridmoor.sound = &soundCommand;
    gGridmoor.log = &logLine;
    decoder.reply = &gridmoorReply;
    decoder.play = &playCall;
    gridmoorPowerOn(program.data(), program.size());
    video.SetGraphics(ReadResourceEntry("Gridmoor2pAlpha.rom"), ReadResourceEntry("Gridmoor2pPlayfield.rom"),
                      ReadResourceEntry("Gridmoor2pSprite.rom"));

    // Scores and settings are written straight into the board's EEPROM window, using settings[2],
    // or -1 when there are no settings.
    uint8_t *window = gGridmoor.memory.Host(kGridmoorEeprom);
    const uint8_t *settings = gFramework->GetGameSettings(kGridmoorGameIndex);
    GridmoorScores::Fill(window, gFramework->GetGameExtraData(kGridmoorGameIndex),
                         settings ? settings[2] : -1);
    GridmoorScores::ApplySettings(window, settings);

    alphaLayer = makeLayer("AlphaNumeric Layer", kGridmoorWidth, 100);
    spriteLayers[0] = makeLayer("Sprite Layer 0", kGridmoorSprite0Width, 80);
    spriteLayers[1] = makeLayer("Sprite Layer 1", kGridmoorWidth, 81);
    LayOutSpriteLayers(spriteLayers);
    GridmoorTarget pf[4];
    for (int l = 0; l < 4; ++l) {
        playfieldLayers[l] = makeLayer("PFLayer[]", kGridmoorWidth, 10 + l);
        pf[l] = target(playfieldLayers[l], kGridmoorWidth);
    }
    GridmoorVideo::FillPlayfieldLayers(pf);

    HXSound::Initialize();
    GridmoorSoundPlayer().LoadSoundTable();
    video.alphaCache.fill(-1);
    // The boot frames run here, each followed by a frame wait, and StateWord reports 2 until they
    // are done.
    for (int i = 0; i < kGridmoorBootFrames; ++i) {
        Update();
        gFramework->WaitFrame();
    }
}

void GameGridmoor::LayOutSpriteLayers(Layer *const (&layers)[2]) {
    // The objects' x runs over 672 pixels; both layers take that whole space as their coordinates, so every
    // object shows on the screen: layer 0 on the space's left edge, layer 1 on its right, one pixel further.
    const LayerRect space(0, 0, 2 * kGridmoorWidth, kGridmoorHeight);
    for (int i = 0; i < 2; ++i) {
        layers[i]->virtualRect = space;
        layers[i]->display.AlignTo(space, i == 0 ? 0 : 2, 1);
    }
    layers[1]->display.Move(1, 0);
}

// Player bytes lie kGridmoorInputStride apart. A player's input is blocked while that player's
// screen flag is set and the framework allows no continues, and a start press is remembered for
// that player.
void GameGridmoor::ReadInputs() {
    for (int p = 0; p < 2; ++p) {
        bool started = false;
        const bool blocked = (p == 0 ? screenA : screenB) && !gFramework->ContinuesAllowed();
        *gGridmoor.memory.Host(kGridmoorInput1 + kGridmoorInputStride * uint32_t(p)) =
            gridmoorInputByte(gFramework->GetButtons(p), blocked, &started);
        if (started)
            players.remembered[p] = true;
    }
}

// After boot, reads the word 2 bytes into the structure that the long at kGridmoorStatePointer
// points to.
uint16_t GameGridmoor::StateWord() {
    if (frames < kGridmoorBootFrames)
        return 2;
    MemoryPageTable &m = gGridmoor.memory;
    return uint16_t(m.ReadWord(m.ReadLong(kGridmoorStatePointer) + 2));
}

void GameGridmoor::RunFrame() {
    gridmoorRunFrame();
    holdNoticeUpdate("GRIDMOOR", GridmoorBoard::HoldReason());
    ++frames;
    // The scores are loaded once, on exactly that frame.
    if (frames == kGridmoorScoreFrame)
        scores.Load(gGridmoor.memory, *gFramework, kGridmoorGameIndex);
    screenA = gridmoorScreenA(video.alphaCache.data());
    screenB = gridmoorScreenB(video.alphaCache.data());
    gridmoorUpdatePlayers(players, StateWord(), screenA, screenB);
}

void GameGridmoor::Update() {
    ReadInputs();
    RunFrame();
}

void GameGridmoor::RenderToLayers() {
    MemoryPageTable &m = gGridmoor.memory;
    if (!alphaLayer)
        return;
    fwMark("-Alpha");
    setPalette(alphaLayer, m, kGridmoorPalette + 0xE00);
    // Entry 0 of every 16-colour group in the alpha palette is made transparent.
    for (int i = 0; i < 256; i += 16)
        alphaLayer->palette[i] = PaletteEntry{0, 0, 0, 0};
    video.RenderAlpha(m, target(alphaLayer, kGridmoorWidth));

    fwMark("-PF Update");
    video.UpdatePlayfield(m);
    fwMark("-PF Render");
    GridmoorTarget pf[4];
    for (int l = 0; l < 4; ++l)
        pf[l] = target(playfieldLayers[l], kGridmoorWidth);
    video.RenderPlayfield(m, pf);
    for (int l = 0; l < 4; ++l) {
        Layer *layer = playfieldLayers[l];
        // A playfield layer shows only while its bit in usedLayers is set; only visible layers get
        // a palette, and their fill pen becomes transparent grey.
        layer->visible = (video.usedLayers >> l) & 1;
        if (!layer->visible)
            continue;
        setPalette(layer, m, kGridmoorPalette + 0x200 * uint32_t(l));
        layer->palette[kGridmoorPlayfieldFill[l]] = PaletteEntry{0x70, 0x70, 0x70, 0};
    }

    fwMark("-Sprite");
    for (Layer *layer : spriteLayers) {
        setPalette(layer, m, kGridmoorPalette + 0xC00);
        // Pen 0 of both sprite layers is transparent.
        layer->palette[0] = PaletteEntry{0x70, 0x70, 0x70, 0};
    }
    GridmoorTarget sprites[2] = {target(spriteLayers[0], kGridmoorSprite0Width),
                                 target(spriteLayers[1], kGridmoorWidth)};
    video.RenderSprites(m, sprites);
}

// Nothing is mixed without a left buffer; the sound player is updated before the mixer runs.
void GameGridmoor::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    if (!left)
        return;
    GridmoorSoundPlayer().Update();
    HXSound::Mix(left, right, count, step);
}

// Saves the scores from the board's EEPROM window through the framework.
void GameGridmoor::OnExit() {
    scores.Save(gGridmoor.memory, gGridmoor.memory.Host(kGridmoorEeprom), *gFramework, kGridmoorGameIndex);
}
