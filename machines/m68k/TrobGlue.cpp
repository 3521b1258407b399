/*
 * Binds the shared glue state to one module's configuration and machine, and runs the game through
 * it. Start-up opens the archive, starts sound, makes the machine and builds colours. Each step
 * runs the repeat count of machine frames, snapshots input and services deferred NVRAM work. Each
 * render draws the layers once start-up frames are over and, where pacing applies, spreads an
 * extra emulated frame over five displayed ones. NVRAM load, save and reset wait in nvramState
 * until frameCount reaches the row's delay.
 */
#include "TrobGlue.h"

#include <cstring>

#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"
#include "framework/sound/SoundMixer.h"
#include "framework/tools/TimeMonitor.h"
#include "machines/base/CGame.h"
#include "machines/m68k/GameProps.h"
#include "machines/m68k/TrobInput.h"
#include "machines/m68k/TrobMachine.h"

TrobGlueState gTrobGlue;
TrobRenderSurface TrobRenderTarget;
uint8_t gTrobNvramImage[kTrobNvramImageSize];

namespace {

const GlueConfig *gConfig = nullptr;
TrobMachine *gMachine = nullptr;

// While unbound, no row is found, so the size and layer queries answer 0.
const GlueGameRow *row(int id) {
    return gConfig ? GlueRow(*gConfig, id) : nullptr;
}

// An NVRAM operation may run once the game's own start-up has had the frames it needs.
bool nvramDue() {
    // For example, with a delay of 60 an operation runs from the step whose frame count reaches
    // 60.
    return gTrobGlue.frameCount >= gTrobGlue.nvramDelay;
}

const GlueT11Build *t11Build() {
    return gConfig ? gConfig->t11 : nullptr;
}

void inputStep(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]) {
    // A module's own input step takes precedence. Otherwise T-11 builds use the one-player step
    // and the rest use the general one.
    if (gConfig && gConfig->inputStep)
        gConfig->inputStep(id, buttons, x, y);
    else if (t11Build())
        TrobGlueInputStepOnePlayer(id, buttons, x, y);
    else
        TrobGlueInputStep(id, buttons, x, y);
}

} // namespace

// The T-11 layers: the machine's colours, colour 0 opaque on the playfield layer only so the playfield
// shows through wherever the sprite and text layers hold 0.
void TrobGlueCopyPalette(uint8_t (*palette)[4], int layer) {
    if (!palette || !gCurrentMachine)
        return;
    for (int c = 0; c < 256; ++c) {
        palette[c][0] = gCurrentMachine->colours[c][0];
        palette[c][1] = gCurrentMachine->colours[c][1];
        palette[c][2] = gCurrentMachine->colours[c][2];
        // The alpha is 0 only for colour 0 on layers other than 0, and 255 everywhere else.
        palette[c][3] = (c == 0 && layer != 0) ? 0 : 255;
    }
}

// Fake-free defaults: an unbound glue answers 0 everywhere.
void TrobGlueBind(const GlueConfig *config, TrobMachine *machine) {
    gConfig = config;
    gMachine = machine;
    gTrobGlue = TrobGlueState{};
    TrobRenderTarget = TrobRenderSurface{};
    std::memset(gTrobNvramImage, 0, sizeof gTrobNvramImage);
}

const GlueConfig *TrobGlueConfig() {
    return gConfig;
}
TrobMachine *TrobGlueMachine() {
    return gMachine;
}

int TrobGlueGetScreenWidth(int id) {
    return row(id) ? row(id)->width : 0;
}
int TrobGlueGetScreenHeight(int id) {
    return row(id) ? row(id)->height : 0;
}
int TrobGlueGetLayerCount(int id) {
    return row(id) ? row(id)->layers : 0;
}
int TrobGlueGetLayerDepth(int id) {
    // A game with a single layer draws 16-bit pixels; any other count means 8-bit layers.
    return TrobGlueGetLayerCount(id) == 1 ? 16 : 8;
}

void TrobGlueStartGame(int id) {
    TrobGlueState &g = gTrobGlue;
    const GlueGameRow *r = row(id);
    g.nvramSize = r ? r->nvramBytes : 0;
    // The row's NVRAM size is capped at the static image's size.
    if (g.nvramSize > kTrobNvramImageSize)
        g.nvramSize = kTrobNvramImageSize;
    g.nvramDelay = r ? r->nvramDelay : 0;
    g.nvramImage = gTrobNvramImage;
    g.frameCount = 0;
    g.nvramState = kNvramNone;
    if (r && gFramework)
        srOpenArchive(r->archive);
    // The sound library starts once per module, before the machine registers its sample lists.
    if (gFramework) {
        HXSound::StopAllVoices();
        HXSound::Initialize();
    }
    if (gConfig && gConfig->cart)
        gCurrentMachine = gConfig->cart();
    if (t11Build() && t11Build()->buildColors)
        t11Build()->buildColors();
    else if (gConfig)
        BuildColorTable(gConfig->colorFormat);
    g.catchUp = 0;
    const int startup = gCurrentMachine ? int(gCurrentMachine->GetStartupFrameCount()) : 0;
    // At least 5 start-up frames are kept. RunFrame draws nothing until the steps have counted
    // them down.
    g.startupFrames = startup > 5 ? startup : 5;
    if (gCurrentMachine) {
        gCurrentMachine->Start();
        gCurrentMachine->ClearRam();
    }
}

void TrobGlueStepFrame(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]) {
    TrobGlueState &g = gTrobGlue;
    // A negative repeat count -n runs one frame now and n frames at the next step. Any other count
    // runs that many now and resets to 1. For example, -2 gives 1, then 2, then 1. A count of 0
    // runs none.
    int frames = g.repeatCount;
    if (frames < 0) {
        g.repeatCount = -frames;
        frames = 1;
    } else {
        g.repeatCount = 1;
    }
    // stepRan lets a render pace the CPU at most once per step.
    g.stepRan = 1;
    for (int i = 0; i < frames; ++i) {
        if (gGameProps)
            gGameProps->FrameHook(g.frameCount);
        if (gMachine)
            gMachine->RunFrame();
        ++g.frameCount;
    }
    for (int i = 0; i < 4; ++i)
        g.inputSnapshot.buttons[i] = buttons[i];
    // Only the first 8 axes are kept for the catch-up frame.
    for (int i = 0; i < 8; ++i) {
        g.inputSnapshot.x[i] = x[i];
        g.inputSnapshot.y[i] = y[i];
    }
    inputStep(id, buttons, x, y);
    TrobGlueServiceNvram(id);
    // The count falls once per step, not per emulated frame.
    if (g.startupFrames > 0)
        --g.startupFrames;
}

void TrobGlueRunFrame(int id, uint16_t *const *layers, int pitch, int height, uint8_t (*const *palettes)[4]) {
    TrobGlueState &g = gTrobGlue;
    if (g.startupFrames > 0)
        return;
    const int count = TrobGlueGetLayerCount(id);
    const bool eightBit = t11Build() != nullptr;
    for (int i = 0; i < count; ++i) {
        // Every layer gets the same pitch and height, with 1 byte per pixel on T-11 builds and 2
        // otherwise.
        TrobRenderTarget = TrobRenderSurface{layers ? layers[i] : nullptr, pitch, height, eightBit ? 1 : 2};
        // The T-11 machine draws one plane per layer: playfield, sprites, text.
        if (gCurrentMachine)
            gCurrentMachine->Render(eightBit ? int32_t(1) << i : -1);
        if (eightBit && palettes)
            TrobGlueCopyPalette(palettes[i], i);
    }
    // At 50 Hz the sixth emulated frame of every five displayed ones is spread over them; the T-11 runs
    // six emulated frames per five displayed at any rate. Without the predecode (the volatile block is
    // away) the CPU stands still here as in the step.
    const bool paced = eightBit || g.displayIs50Hz;
    if (id == kGlueGlarion || !paced || !g.stepRan || !gMachine || !gMachine->IsPredecoded())
        return;
    if (gFramework && gFramework->timeMonitor)
        gFramework->timeMonitor->Mark("cpu");
    g.stepRan = 0;
    // Each paced render adds 1. On the fifth, catchUp reaches 5, a whole extra frame runs, and it
    // drops back to 0. In between, the leftover 1-4 is passed to RunInstructions.
    g.catchUp += 1;
    if (g.catchUp >= 5) {
        gMachine->RunFrame();
        // The snapshot's arrays hold 8 entries; the step reads the first 6.
        int16_t x[16], y[16];
        for (int i = 0; i < 16; ++i) {
            x[i] = i < 8 ? g.inputSnapshot.x[i] : 128;
            y[i] = i < 8 ? g.inputSnapshot.y[i] : 128;
        }
        // The extra frame reuses the input stored at the last step.
        inputStep(id, g.inputSnapshot.buttons, x, y);
        g.catchUp -= 5;
    }
    if (g.catchUp > 0)
        gMachine->RunInstructions(g.catchUp);
}

void TrobGlueResetNvram(int id) {
    // Ids below kGlueFirstId have no NVRAM handling.
    if (id < kGlueFirstId)
        return;
    if (!nvramDue()) {
        gTrobGlue.nvramState = kNvramReset;
        return;
    }
    if (gGameProps)
        gGameProps->ResetNvram();
    gTrobGlue.nvramState = kNvramNone;
}

void TrobGlueSaveNvram(int id) {
    if (id < kGlueFirstId)
        return;
    if (!nvramDue()) {
        gTrobGlue.nvramState = kNvramSave;
        return;
    }
    if (gGameProps && gTrobGlue.nvramImage)
        gGameProps->SaveNvram(gTrobGlue.nvramImage, gTrobGlue.nvramSize);
    gTrobGlue.nvramState = kNvramNone;
}

void TrobGlueLoadNvram(int id) {
    if (id < kGlueFirstId)
        return;
    const uint8_t *image = gTrobGlue.nvramImage;
    bool blank = true;
    // An all-zero image, or none at all, counts as blank and becomes a reset instead of a load.
    for (int i = 0; image && i < gTrobGlue.nvramSize; ++i)
        blank = blank && image[i] == 0;
    if (blank) {
        TrobGlueResetNvram(id);
        return;
    }
    if (!nvramDue()) {
        gTrobGlue.nvramState = kNvramLoad;
        return;
    }
    if (gGameProps)
        gGameProps->LoadNvram(image, gTrobGlue.nvramSize);
    gTrobGlue.nvramState = kNvramNone;
}

void TrobGlueServiceNvram(int id) {
    // A deferred operation is retried each step until it is due. Then it runs and clears the
    // state.
    switch (gTrobGlue.nvramState) {
    case kNvramSave:
        TrobGlueSaveNvram(id);
        break;
    case kNvramLoad:
        TrobGlueLoadNvram(id);
        break;
    case kNvramReset:
        TrobGlueResetNvram(id);
        break;
    default:
        break;
    }
}

int TrobGlueCpuReady() {
    if (!gMachine || !gMachine->IsPredecoded())
        return 0;
    const bool held = gMachine->VolatileHeld();
    // If the volatile block is no longer held, the predecoded program is dropped and 0 is
    // returned.
    if (!held)
        gMachine->DropPredecode();
    return held ? 1 : 0;
}

void TrobGlueMixAudio(int16_t *left, int16_t *right, int count, int step) {
    if (!left)
        return;
    for (int i = 0; i < count; ++i) {
        // Both buffers are cleared at the given stride before the library mixes into them. The
        // right buffer is optional.
        left[i * step] = 0;
        if (right)
            right[i * step] = 0;
    }
    HXSound::Mix(left, right, count, step);
}

void TrobGlueApplySettings(int id, int selector, int value, const uint8_t options[10]) {
    // The settings go to the game properties first. Only the listed ids then set up analog modes
    // or control types from the options.
    if (gGameProps)
        gGameProps->ApplySettings(selector, value, 0, options, 0);
    switch (id) {
    case kGlueDelvik:
    case kGlueTarvex:
    case kGlueZephrin:
        TrobGlueSetAnalogModes(options);
        break;
    case kGlueRivulo:
        TrobGlueSetControlTypes(options, false);
        break;
    case kGlueKragmore:
        TrobGlueSetControlTypes(options, true);
        break;
    default:
        break;
    }
}
