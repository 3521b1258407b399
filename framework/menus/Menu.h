// The in-game menus: a base that owns the menu's layers, lays out a title, an optional description and
// a list of items on a panel, moves a highlight bar, draws a strip of button hints, reads the buttons of
// the player who opened it and zooms the menu in and out; and the four menus built on it.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/video/Layer.h"

class QVL2Menu {
public:
    static constexpr int kLineSpacing = 10;
    static constexpr int kAnimationDone = 110;

    QVL2Menu() = default;
    virtual ~QVL2Menu() = default;
    QVL2Menu(const QVL2Menu &) = delete;
    QVL2Menu &operator=(const QVL2Menu &) = delete;

    virtual void Create(int id);
    virtual void Open(int player);
    virtual void Close();
    virtual int SetText(const char *title, const char *const *items, const char *description);
    virtual int SetTextWithSpacing(const char *title, const char *const *items, int spacing,
                                   const char *description);
    virtual void Update();
    virtual void OnAccept(int /*item*/) {}
    virtual void OnBack(int /*item*/) {}
    virtual bool IsOpen() { return open != 0; }
    virtual bool IsAnimating() { return step <= 100; }
    virtual void StartCloseAnimation(int x, int y);
    virtual void StartAnimation(int x, int y, float scale);
    virtual int Animate();

    void HideLayers();
    void Layout();
    // Button tests of the menu's player (any port whose player flag is set; the local pad in wireless play).
    bool Pressed(uint32_t mask);
    bool Held(uint32_t mask);

    uint8_t open = 0;
    Layer *text = nullptr;
    Layer *panel = nullptr;
    Layer *highlight = nullptr;
    Layer *backdrop = nullptr;
    int32_t itemCount = 0;
    int32_t selected = 0;
    int32_t textTop = 0;
    int32_t startX = 0, endX = 0, startY = 0, endY = 0;
    float startScale = 0, endScale = 0;
    int32_t step = 100;
    uint8_t closeAfterAnimation = 0;
    int32_t player = -1;
    uint8_t playerFlags[5] = {};
    int32_t centreX = 240, centreY = 136;
    float scale = 1.0f;
    uint8_t selectHint = 1;
    uint8_t back = 1;
    uint8_t acceptCancel = 0;
    uint8_t twoColumns = 0;
    uint8_t leftAligned = 0;
    int32_t lineSpacing = kLineSpacing;

private:
    std::unique_ptr<PaletteEntry[]> backdropPalette; // the backdrop clone's own palette
};

class PauseMenu : public QVL2Menu {
public:
    void Open(int player) override;
    void Close() override;
    void Update() override;
    void OnAccept(int item) override;

    uint8_t closingPhase = 0;
    bool controlsListed = true;
};

class ControlsMenu : public QVL2Menu {
public:
    ControlsMenu() { selectHint = 0; }
    void Open(int player) override;
    void Update() override;
    void OnAccept(int) override {}
    void OnBack(int) override {}
    void SetUpText();
    // The player's configuration number in the current game's settings (null without a record).
    uint8_t *ConfigurationByte();

    int32_t savedConfiguration = 0;
};

class ExitConfirmMenu : public QVL2Menu {
public:
    void Open(int player) override;
    void OnAccept(int item) override;
};

class UnpluggedMenu : public QVL2Menu {
public:
    UnpluggedMenu() {
        selectHint = 0;
        back = 0;
    }
    void Update() override;
    void SetUp(int needy);

    int32_t needyPlayer = -1;
    uint8_t joinMode = 0;
};
