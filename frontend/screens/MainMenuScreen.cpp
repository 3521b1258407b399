/*
 * Runs the main menu: a wheel whose strand and marquee pictures are decoded frame by frame from
 * two RL16 archives into two layers, beside an info pane with the game's title, year and players
 * and a title preview. Build creates the panes, layers, buttons and frame indexes. OnInput starts
 * a turn or leaves for loading, wireless, options or high scores. Update then steps both strips
 * one frame per call until the marquee reaches the target game's first frame, and only then tells
 * the front end. The opening and closing steps slide the wheel layers 50 pixels at a time and fade
 * the flash, sharing slideStep.
 */
#include "MainMenuScreen.h"

#include <cstdlib>
#include <cstring>

#include "framework/flow/Framework.h"
#include "framework/flow/GameFlow.h"
#include "framework/video/Layer.h"
#include "frontend/toolkit/FrontEndArchive.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/Rl16.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/Texture.h"

namespace {

constexpr int kScreenHeight = 272;
// Both depths sit just above the screen's own depth, which Build sets to the screen id times 20.
constexpr int kWheelDepth = fe::kScreenMainMenu * 20 + 1;
constexpr int kPreviewDepth = fe::kScreenMainMenu * 20 + 3;
// Build shifts the wheel layers by this once; the slide steps move them by kSlidePixels from
// there.
constexpr int kRestingOffset = -25;
constexpr int kSlidePixels = 50;
constexpr int kAutoloadFrames = 30;

int wrap(int value, int count) {
    // Stays in 0 to count-1 for negative values too: wrap(-1, 21) is (-1 + 21) % 21 = 20, where -1
    // % 21 alone gives -1.
    return (value % count + count) % count;
}

void clearPixels(Layer *layer) {
    // Only a PSPLayer with a writable pixel buffer is cleared; any other layer, or a null buffer,
    // is left as it is.
    if (auto *psp = dynamic_cast<PSPLayer *>(layer))
        if (uint8_t *pixels = psp->GetPixelsForWrite())
            std::memset(pixels, 0, psp->pixelBytes);
}

// Attaches "<name>.ia" to a named texture; data the texture does not keep are freed.
cTexture *loadTexture(const char *imageName, const char *textureName) {
    cTexture *texture = gFrontEnd->GetTexture(textureName);
    int32_t size = 0;
    uint8_t *data = feLoadImage(imageName, &size);
    if (!feAttachImage(data, size, texture))
        std::free(data);
    return texture;
}

void setVisible(cScreenObject *object, bool show) {
    if (!object)
        return;
    if (show)
        object->Show();
    else
        object->Hide();
}

} // namespace

void cMainMenuGameInfoList::SetGame(int index) {
    cButtonList::SetGame(index);
    // The base list takes every index, but texts are written only for indexes inside the game
    // table, and to at most three buttons.
    if (index < 0 || index >= fe::kGameCount)
        return;
    const sMainMenuGameInfo &info = gMainMenuGameInfo[index];
    const char *texts[3] = {info.title, info.year, info.players};
    for (int i = 0; i < buttonCount && i < 3; ++i)
        buttons[i]->ShowText(texts[i]);
}

void cMainMenuGamePreviewPane::SetGame(int index) {
    cScreenPane::SetGame(index);
    if (!layer || index < 0 || index >= fe::kGameCount || !gFrontEnd)
        return;
    // Clears the layer first so the previous game's pixels do not remain under the new upload.
    clearPixels(layer);
    if (cTexture *title = gFrontEnd->GetTexture(gFrontEndTitleTextures[index]))
        title->Upload(layer);
}

cMainMenuScreen::cMainMenuScreen() : cEventReceiver("MainMenuScreen") {}

bool cMainMenuScreen::HasNoWireless(int game) {
    // For these games the wireless label and circle icon are hidden, and Circle is handed to the
    // base screen instead of opening wireless.
    return game == 0 || game == 3 || game == 4 || game == 9 || game == 13;
}

Layer *cMainMenuScreen::WheelLayer(int n) const {
    // Indexes 0 to 4 give the strand, the marquee, the cursor and the two arrows; a part not built
    // yet gives null, so callers check.
    switch (n) {
    case 0:
        return wheelPane ? wheelPane->layer : nullptr;
    case 1:
        return wheelPane ? wheelPane->secondLayer : nullptr;
    case 2:
        return wheelCursor ? wheelCursor->layer : nullptr;
    case 3:
        return upArrow ? upArrow->layer : nullptr;
    case 4:
        return downArrow ? downArrow->layer : nullptr;
    default:
        return nullptr;
    }
}

void cMainMenuScreen::Build() {
    cScreen::Build();
    nextScreen = fe::kNoScreen;
    width = 480;
    height = 272;
    screenId = fe::kScreenMainMenu;
    depth = fe::kScreenMainMenu * 20;
    slideLength = 4;
    timeout = 0;
    wheelMotion = kIdle;
    wheelGame = targetGame = dnaFrame = marqueeFrame = slideStep = 0;
    noWireless = 0;
    // -1 means no autoload message is pending; OnEvent sets it to 1 to start one.
    autoloadCounter = -1;
    const int h = kScreenHeight;
    GameVoshFrontEnd &fe = *gFrontEnd;

    infoPane = fe.Keep(new cScreenPane(kStateIdle, 240, 136, 125, 125, "MainMenuInfoPane", this));
    infoPane->SetTexture(fe.GetTexture("MM_Info_Pane"));
    infoPane->SetLayer(feCreateImageLayer("main.ia", depth, 2));
    AddPane(infoPane);

    auto *info = fe.Keep(new cMainMenuGameInfoList("MainMenuGameInfo", 400, 80, 0, 0, 0));
    infoPane->AddPane(info);
    // These three text buttons, in order, are the title, year and players slots that
    // cMainMenuGameInfoList::SetGame fills.
    fe.CreateTextButton(info, 235, 22, 400, 40, "Game_Input", "Blank", 0.85f, 0);
    fe.CreateTextButton(info, 300, 45, 250, 35, "Game_Input", "Blank", 0.85f, 0);
    fe.CreateTextButton(info, 300, 61, 250, 35, "Game_Input", "Blank", 0.85f, 0);

    fe.CreateButton(0, infoPane, 250, h / 2 + 60);
    fe.CreateButton(2, infoPane, 350, h / 2 + 60);
    circleIcon = fe.CreateButton(3, infoPane, 320, h / 2 + 82);
    fe.CreateButton(8, infoPane, 265, h / 2 + 98);

    selectCharacterText = fe.CreateTextButton(infoPane, 225, 250, 300, 20, "Select Character",
                                              "enter options for character select", 0.85f, 0);
    setVisible(selectCharacterText, false);
    fe.CreateTextButton(infoPane, 235, 45, 150, 19, "GameInfo_IDENTITY:", "Year:", 0.85f, 0);
    fe.CreateTextButton(infoPane, 235, 61, 150, 19, "GameInfo_FORMATION:", "Players:", 0.85f, 0);
    fe.CreateTextButton(infoPane, 265, h / 2 + 55, 200, 35, "Main_Label", "PLAY", 0.85f, 0);
    fe.CreateTextButton(infoPane, 365, h / 2 + 55, 200, 35, "Main_Label", "OPTIONS", 0.85f, 0);
    wirelessLabel =
        fe.CreateTextButton(infoPane, 335, h / 2 + 77, 200, 35, "Main_Label", "WIRELESS", 0.85f, 0);
    fe.CreateTextButton(infoPane, 285, h / 2 + 92, 200, 35, "Main_Label", "HIGH SCORES", 0.85f, 0);

    // The title picture of the wheel's game; the pane shows it once it is active.
    cTexture *firstTitle = fe.GetTexture(gFrontEndTitleTextures[0]);
    previewPane =
        fe.Keep(new cMainMenuGamePreviewPane(kStateIdle, 339, 134, 125, 125, "MainMenuPreview", this));
    previewPane->SetTexture(firstTitle);
    previewPane->SetLayer(feCreateTextureLayer(firstTitle, kPreviewDepth, 2));
    infoPane->AddPane(previewPane);
    previewPane->SetPosition(339, 134);
    if (previewPane->layer)
        previewPane->layer->visible = 0;

    // The wheel: the strand in the pane's main layer, the marquee strip in its second layer.
    wheelPane = fe.Keep(new cScreenPane(kStateIdle, 240, 136, 272, 272, "MARQ_&_DNA", this));
    if (gFramework) {
        Layer *dna = gFramework->CreateLayer(2, LayerRect(0, 0, 480, 272), kWheelDepth, 2);
        Layer *marquee = gFramework->CreateLayer(2, LayerRect(0, 0, 480, 272), kWheelDepth, 2);
        // Both layers are drawn as strips and start hidden; the marquee is then moved 68 pixels
        // right of the strand.
        for (Layer *l : {dna, marquee})
            if (l) {
                l->stripDrawing = 1;
                l->visible = 0;
            }
        if (marquee)
            marquee->display.Move(68, 0);
        wheelPane->SetLayer(dna);
        wheelPane->secondLayer = marquee;
    }
    AddPane(wheelPane);

    // Frees buffers from an earlier Build before loading again, so a rebuild does not leak them;
    // freeing null does nothing.
    std::free(fe.dnaData);
    std::free(fe.marqueeData);
    fe.dnaData = feLoadArchiveEntry("dna.rl16", &fe.dnaSize);
    fe.marqueeData = feLoadArchiveEntry("marquee.rl16", &fe.marqueeSize);
    cTexture *cursorTexture = loadTexture("cursor", "MM_Cursor");
    cTexture *upTexture = loadTexture("arrow_up", "Cursor Arrow Up");
    cTexture *downTexture = loadTexture("arrow_down", "Cursor Arrow down");
    std::memset(dnaFrames, 0, sizeof dnaFrames);
    std::memset(marqueeFrames, 0, sizeof marqueeFrames);
    // A missing archive is passed with size 0, over frame tables zeroed just above.
    rl16IndexFrames(fe.dnaData, fe.dnaData ? fe.dnaSize : 0, dnaFrames, kDnaFrames);
    rl16IndexFrames(fe.marqueeData, fe.marqueeData ? fe.marqueeSize : 0, marqueeFrames, kMarqueeFrames);

    wheelCursor =
        fe.Keep(new cScreenButton(kStateIdle, 135, h / 2 - 7, 125, 125, "MM_DNA_CURSOR", wheelPane));
    wheelCursor->SetTexture(cursorTexture);
    wheelCursor->SetLayer(feCreateTextureLayer(cursorTexture, 142, 2));
    wheelPane->AddObject(wheelCursor);
    wheelCursor->SetPosition(135, h / 2 - 7);

    // The two arrows differ only in texture, direction, phase and height; both get range 10 and
    // one pixel per step.
    auto makeArrow = [&](cTexture *texture, int direction, int phase, int ay) {
        auto *arrow = fe.Keep(new cAnimatedScreenObject(kStateIdle, 137, ay, 125, 125,
                                                        texture ? texture->name : "", wheelPane));
        arrow->direction = direction;
        arrow->phase = phase;
        arrow->range = 10;
        arrow->stepPixels = 1;
        arrow->SetTexture(texture);
        arrow->SetLayer(feCreateTextureLayer(texture, 145, 2));
        wheelPane->AddObject(arrow);
        arrow->SetPosition(137, ay);
        return arrow;
    };
    upArrow = makeArrow(upTexture, 0, 0, h / 2 - 25);
    downArrow = makeArrow(downTexture, 1, 1, h / 2 + 10);

    MoveWheelLayers(kRestingOffset);

    CreateFlash(fe.GetTexture("MM_Flash"), infoPane);

    SetGame(fe.currentGame);
    // Makes OnEvent receive the save-data-loaded event that starts the autoload message.
    cEventHandler::Create()->RegisterReceiver(this, kEventSaveDataLoaded);

    autoloadText =
        fe.CreateTextButton(infoPane, 50, 250, 300, 20, "AutoLoadText", "AUTOLOAD COMPLETED", 0.85f, 0);
    setVisible(autoloadText, false);
}

void cMainMenuScreen::MoveWheelLayers(int dx) {
    for (int n = 0; n < kWheelLayers; ++n)
        if (Layer *l = WheelLayer(n))
            l->display.Move(dx, 0);
}

void cMainMenuScreen::ShowWheelParts(bool show) {
    setVisible(wheelPane, show);
    setVisible(wheelCursor, show);
    setVisible(upArrow, show);
    setVisible(downArrow, show);
}

void cMainMenuScreen::SetGameIndex(int index) {
    if (index < 0 || index >= fe::kGameCount)
        return;
    wheelMotion = kIdle;
    // Game n's marquee frame is n * kFramesPerGame, the frame WheelStep stops on; the strand
    // restarts at frame 0.
    marqueeFrame = index * kFramesPerGame;
    gameIndex = wheelGame = targetGame = index;
    dnaFrame = 0;
    noWireless = HasNoWireless(index) ? 1 : 0;
}

void cMainMenuScreen::SlideOutTo(uint16_t screen) {
    // Until a screen is written its slot is empty; leaving for it would drop the user on the fallback page.
    if (!gFrontEnd || !gFrontEnd->GetScreen(screen)) {
        if (gFramework)
            gFramework->DebugPrintf("main menu: no screen %d to go to\n", screen);
        return;
    }
    CloseWithSlide(screen);
}

void cMainMenuScreen::OnInput(int event, int argument) {
    // Input is ignored unless the screen is fully active, so a slide in or out cannot be
    // interrupted.
    if (transition != kActive)
        return;
    // Turns and exits start only while the wheel is idle; a press during a turn is dropped.
    const bool idle = wheelMotion == kIdle;
    switch (event) {
    case fe::kEventHeldUp:
    case fe::kEventHeldStickUp:
        if (idle)
            wheelMotion = kTurningBack;
        break;
    case fe::kEventHeldDown:
    case fe::kEventHeldStickDown:
        if (idle)
            wheelMotion = kTurningOn;
        break;
    case fe::kEventCross:
    case fe::kEventStart:
        // Cross and Start break rather than return, so they still reach cScreen::OnInput after the
        // launch is set up.
        if (idle && gFramework) {
            gFramework->BeginGameLaunch();
            gFramework->SetCurrentGame(gameIndex);
            nextScreen = fe::kScreenLoading;
            PowerLock();
            Close();
        }
        break;
    case fe::kEventCircle:
        if (noWireless)
            break;
        if (idle)
            SlideOutTo(fe::kScreenWireless);
        // Returns so the base screen never sees Circle for a game with wireless.
        return;
    case fe::kEventSquare:
        if (idle) {
            SlideOutTo(fe::kScreenOptions);
            SetTransitionVideo("option");
        }
        return;
    case fe::kEventR:
        if (idle)
            SlideOutTo(fe::kScreenHighScores);
        return;
    default:
        break;
    }
    cScreen::OnInput(event, argument);
}

void cMainMenuScreen::DrawWheelFrames() {
    Layer *dna = WheelLayer(0);
    Layer *marquee = WheelLayer(1);
    clearPixels(dna);
    clearPixels(marquee);
    const GameVoshFrontEnd &fe = *gFrontEnd;
    if (dna && fe.dnaData)
        rl16DecodeFrame(dnaFrames[dnaFrame], fe.dnaData + fe.dnaSize, dna);
    if (marquee && fe.marqueeData)
        rl16DecodeFrame(marqueeFrames[marqueeFrame], fe.marqueeData + fe.marqueeSize, marquee);
}

void cMainMenuScreen::WheelStep(int delta) {
    // A new target is taken only once the last turn has landed, so a turn moves one game and the
    // sound plays once per game; from game 20, a step of +1 targets wrap(21, 21) = 0.
    if (targetGame == wheelGame) {
        if (gFrontEnd)
            gFrontEnd->PlayUiSound(fe::kSoundWheel);
        targetGame = wrap(targetGame + delta, fe::kGameCount);
    }
    // The turn ends when the marquee reaches the target's first frame; wheelGame, the wireless
    // flag and the front end's game change only then.
    if (marqueeFrame == targetGame * kFramesPerGame) {
        wheelMotion = kIdle;
        wheelGame = targetGame;
        noWireless = HasNoWireless(wheelGame) ? 1 : 0;
        if (gFrontEnd)
            gFrontEnd->SetGame(wheelGame);
        return;
    }
    // Both strips step in the turn direction and wrap at their own frame counts.
    marqueeFrame = wrap(marqueeFrame + delta, kMarqueeFrames);
    dnaFrame = wrap(dnaFrame + delta, kDnaFrames);
}

void cMainMenuScreen::Update() {
    // counter 0 draws the idle wheel once; during a turn it is redrawn on every Update below.
    if (counter == 0)
        DrawWheelFrames();
    // Only games 1, 7 and 14 show the character-select text.
    setVisible(selectCharacterText, wheelGame == 1 || wheelGame == 7 || wheelGame == 14);
    setVisible(wirelessLabel, !noWireless);
    setVisible(circleIcon, !noWireless);
    if (wheelMotion == kIdle) {
        upArrow->frozen = downArrow->frozen = 0;
    } else {
        // Draws before stepping, so each Update shows the frame the previous step reached, and the
        // landing Update draws the target frame.
        DrawWheelFrames();
        upArrow->frozen = downArrow->frozen = 1;
        WheelStep(wheelMotion == kTurningBack ? -1 : 1);
    }
    cScreen::Update();
    // Shown on the 30 frames from the one that sees the event.
    if (autoloadCounter >= 1) {
        setVisible(autoloadText, true);
        if (++autoloadCounter > kAutoloadFrames + 1) {
            autoloadCounter = -1;
            setVisible(autoloadText, false);
        }
    }
}

void cMainMenuScreen::OnActivated() {
    if (gFrontEnd)
        gFrontEnd->StartBackgroundParticles();
}

void cMainMenuScreen::OnEvent(uint32_t code, sEventMessage) {
    // A later save-data event restarts the message from 1, even while it is shown.
    if (code == kEventSaveDataLoaded)
        autoloadCounter = 1;
}

void cMainMenuScreen::Close() {
    cScreen::Close();
}

void cMainMenuScreen::ClosingStep() {
    cScreen::ClosingStep();
    // The first closing step only moves the layers 50 left; each later one also hides the wheel
    // parts and moves them again, counting slideStep down to -3.
    if (slideStep == 0) {
        MoveWheelLayers(-kSlidePixels);
        slideStep = -1;
    } else {
        ShowWheelParts(false);
        MoveWheelLayers(-kSlidePixels);
        if (slideStep > -3)
            --slideStep;
    }
    // The preview is hidden on every closing step.
    if (previewPane && previewPane->layer)
        previewPane->layer->visible = 0;
}

void cMainMenuScreen::OpeningStep() {
    cScreen::OpeningStep();
    // After a full close the opening steps run with slideStep -3, -2, -1 and then 0, giving flash
    // alpha 99, 66, 33 and 1, with the wheel parts shown again at -1.
    MoveWheelLayers(kSlidePixels);
    switch (slideStep) {
    case -3:
    case -2:
        ShowWheelParts(false);
        if (flash)
            flash->SetAlpha(slideStep == -3 ? 99.0f : 66.0f);
        break;
    case -1:
        if (flash)
            flash->SetAlpha(33.0f);
        ShowWheelParts(true);
        break;
    default:
        if (flash)
            flash->SetAlpha(1.0f);
        break;
    }
    if (slideStep < 0)
        ++slideStep;
}
