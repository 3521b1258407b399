// The hub of the front end (screen 7): a wheel of the 21 games drawn from two animations (a spinning
// strand of 9 frames and a marquee strip of 9 frames a game), the selected game's title, year and
// players, and the ways out: play (cross or START), wireless (circle), options (square), high scores (R).
#pragma once

#include "framework/events/EventHandler.h"
#include "frontend/screens/MainMenuGameInfo.h"
#include "frontend/toolkit/ButtonList.h"
#include "frontend/toolkit/FrontEndEvents.h"
#include "frontend/toolkit/Screen.h"

class cAnimatedScreenObject;

// Three text items that show the title, year and player text of the game.
class cMainMenuGameInfoList : public cButtonList {
public:
    using cButtonList::cButtonList;
    void SetGame(int index) override;
};

// The picture of the game's title.
class cMainMenuGamePreviewPane : public cScreenPane {
public:
    using cScreenPane::cScreenPane;
    void SetGame(int index) override;
};

class cMainMenuScreen : public cScreen, public cEventReceiver {
public:
    static constexpr int kDnaFrames = 9;
    static constexpr int kMarqueeFrames = 189;
    static constexpr int kFramesPerGame = 9;
    enum : int { kTurningBack = 0, kTurningOn = 1, kIdle = 4 };
    // The wheel's layers, in the order they move together: strand, marquee, cursor, up and down arrow.
    static constexpr int kWheelLayers = 5;

    cMainMenuScreen();

    void OnInput(int event, int argument) override;
    void Close() override;
    void Update() override;
    void OnActivated() override;
    void Build() override;
    void ClosingStep() override;
    void OpeningStep() override;
    void SetGameIndex(int index) override; // SetWheelGame
    void OnEvent(uint32_t code, sEventMessage message) override;

    // The games that have no wireless play.
    static bool HasNoWireless(int game);
    Layer *WheelLayer(int n) const;

    const uint8_t *dnaFrames[kDnaFrames] = {};
    const uint8_t *marqueeFrames[kMarqueeFrames] = {};
    int32_t wheelGame = 0;
    int32_t targetGame = 0;
    int32_t dnaFrame = 0;
    int32_t marqueeFrame = 0;
    int32_t wheelMotion = kIdle;
    int32_t slideStep = 0;
    uint8_t noWireless = 0;
    int32_t autoloadCounter = -1;

    cScreenPane *infoPane = nullptr;
    cMainMenuGamePreviewPane *previewPane = nullptr;
    cScreenPane *wheelPane = nullptr;
    cScreenButton *wheelCursor = nullptr;
    cAnimatedScreenObject *upArrow = nullptr;
    cAnimatedScreenObject *downArrow = nullptr;
    cScreenButton *wirelessLabel = nullptr;
    cScreenButton *circleIcon = nullptr;
    cScreenButton *selectCharacterText = nullptr;
    cScreenButton *autoloadText = nullptr;

private:
    void WheelStep(int delta);
    void DrawWheelFrames();
    void MoveWheelLayers(int dx);
    void ShowWheelParts(bool show);
    // Starts the slide out towards a screen, when the front end has that screen.
    void SlideOutTo(uint16_t screen);
};
