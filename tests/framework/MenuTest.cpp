// The in-game menus on a framework object in this process: layout and selection of the base, the zoom,
// the controls menu's configurations (also without a settings record or with a damaged number), and the
// manager's stacking.
#include <cstring>

#include "ServicesFixture.h"
#include "framework/menus/MenuManager.h"
#include "framework/state/PersistentData.h"
#include "framework/files/ResourceArchive.h"
#include "framework/files/UiResources.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/UiFixtures.h"

namespace {

class Menus : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        SetMediaType(0);
        testkit::writeSrArchive((root / "disc" / "classic" / "UI.SR").string(),
                                testkit::makeUiArchiveEntries());
        LoadUiResources();
        game.width = 480;
        game.height = 272;
        gGame = &game;
        manager = std::make_unique<cMenuManager>();
        manager->CreateMenus();
        framework->exitRequested = 0; // as during play
    }
    void TearDown() override {
        manager.reset();
        gMenuManager = nullptr;
        gGame = nullptr;
        srCloseArchive();
        ServicesFixture::TearDown();
    }
    // One frame of input: `mask` pressed on `port` (all ports connected, nothing held before).
    void press(int port, uint32_t mask) {
        for (int p = 0; p < 4; ++p) {
            framework->input.previous[p] = sPadState{};
            framework->input.previous[p].connected = 1;
            framework->input.current[p] = framework->input.previous[p];
        }
        framework->input.current[port].rawButtons = mask;
    }
    void idle() { press(0, 0); }
    void step(QVL2Menu &menu, int frames) {
        for (int i = 0; i < frames; ++i) {
            idle();
            menu.Update();
        }
    }

    class PlainGame : public Game {
    public:
        void Init() override {}
        void Update() override {}
        void RenderToLayers() override {}
    } game;
    std::unique_ptr<cMenuManager> manager;
};

class ListMenu : public QVL2Menu {
public:
    void OnAccept(int item) override { accepted = item; }
    int accepted = -1;
};

} // namespace

TEST_F(Menus, ItemsSelectionAndTheHighlight) {
    ListMenu menu;
    menu.Create(31000);
    menu.Open(0);
    const char *const items[] = {"ONE", "TWO", "THREE", nullptr};
    EXPECT_EQ(menu.SetText("TITLE", items, nullptr), 3);
    step(menu, 12); // the opening zoom
    struct Case {
        uint32_t button;
        int selected;
    } moves[] = {{kButtonUp, 2}, {kButtonDown, 0}, {kButtonDown, 1},
                 {0x800, 2},     {kButtonDown, 0}, {0x400, 2}};
    for (const Case &c : moves) {
        press(0, c.button);
        menu.Update();
        EXPECT_EQ(menu.selected, c.selected) << std::hex << c.button;
    }
    // Other ports do not steer the menu; the highlight sits on the selected line.
    press(1, kButtonCross);
    menu.Update();
    EXPECT_EQ(menu.accepted, -1);
    EXPECT_EQ(menu.highlight->display.top, 65 + 2 * 26 + 4);
    press(0, kButtonCross);
    menu.Update();
    EXPECT_EQ(menu.accepted, 2);

    const char *const locked[] = {"*FIRST", "SECOND", nullptr};
    EXPECT_EQ(menu.SetText("TITLE", locked, "A description"), 0);
    EXPECT_EQ(menu.highlight->visible, 0);
    press(0, kButtonCross);
    menu.Update();
    EXPECT_EQ(menu.accepted, 0);
}

TEST_F(Menus, ZoomAndBackdrop) {
    ListMenu menu;
    menu.Create(31000);
    menu.Open(0);
    for (int i = 0; i < 5; ++i)
        menu.Animate();
    EXPECT_EQ(menu.step, 50);
    menu.Animate(); // the step with a = 50
    EXPECT_FLOAT_EQ(menu.scale, 0.5f);
    EXPECT_EQ(menu.backdrop->palette[0].a, 80);
    while (menu.Animate())
        ;
    EXPECT_EQ(menu.scale, 1.0f);
    EXPECT_EQ(menu.backdrop->palette[0].a, 160);
    EXPECT_EQ(menu.panel->display.left, 25);
    menu.StartAnimation(100, 136, 1.0f);
    menu.Animate();
    menu.Animate();
    EXPECT_EQ(menu.centreX, 226);
    // Closing: eleven frames of zoom, then closed on the frame after.
    menu.StartCloseAnimation(240, 136);
    int frames = 0;
    while (menu.IsOpen() && frames < 20) {
        menu.Animate();
        ++frames;
    }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(menu.backdrop->visible, 0);
}

TEST_F(Menus, ControlsChooseAConfigurationAndTriangleRestoresIt) {
    framework->SetCurrentGame(7);
    uint8_t *config = framework->GetGameSettings(7) + pd::kSettingsPortConfig;
    ControlsMenu &menu = manager->controlsMenu;
    menu.Open(0);
    step(menu, 12);
    struct Case {
        uint32_t button;
        int configuration;
    } moves[] = {
        {kButtonLeft, 2}, {kButtonRight, 0}, {kButtonRight, 1}, {0x2000, 2}, {kButtonLeft | kButtonRight, 2}};
    for (const Case &c : moves) {
        press(0, c.button);
        menu.Update();
        EXPECT_EQ(config[0], c.configuration);
    }
    press(0, kButtonTriangle);
    menu.Update();
    EXPECT_EQ(config[0], 0) << "triangle puts back the configuration the menu opened with";
    EXPECT_EQ(menu.closeAfterAnimation, 1);

    // Cross keeps the change.
    menu.Open(0);
    step(menu, 12);
    press(0, kButtonRight);
    menu.Update();
    press(0, kButtonCross);
    menu.Update();
    EXPECT_EQ(config[0], 1);
}

// Without a current game there is no settings record; a damaged configuration number reads no labels.
TEST_F(Menus, ControlsWithoutARecordOrWithADamagedNumber) {
    ControlsMenu &menu = manager->controlsMenu;
    framework->SetCurrentGame(-1);
    menu.Open(0);
    step(menu, 12);
    press(0, kButtonRight);
    menu.Update();
    EXPECT_EQ(menu.ConfigurationByte(), nullptr);
    framework->SetCurrentGame(7);
    framework->GetGameSettings(7)[pd::kSettingsPortConfig + 1] = 200;
    menu.Open(1);
    EXPECT_EQ(menu.savedConfiguration, 200);
    press(1, kButtonRight);
    menu.Update();
    EXPECT_EQ(framework->GetGameSettings(7)[pd::kSettingsPortConfig + 1], 0);
}

TEST_F(Menus, ManagerOpensPausesStacksAndResumes) {
    framework->SetCurrentGame(7);
    // START and SELECT together on port 2 open one pause menu for port 2.
    press(2, kButtonStart | kButtonSelect);
    manager->Update(false);
    EXPECT_EQ(manager->stackTop, 0);
    EXPECT_EQ(manager->opener, 2);
    EXPECT_EQ(manager->pauseMenu.player, 2);
    EXPECT_EQ(framework->paused, 1);
    // The pause menu's items: down to CONTROLS, cross pushes the controls menu for the opener.
    for (int i = 0; i < 12; ++i) {
        idle();
        manager->Update(false);
    }
    press(2, kButtonDown);
    manager->Update(false);
    press(2, kButtonCross);
    manager->Update(false);
    EXPECT_EQ(manager->stackTop, 1);
    EXPECT_EQ(manager->TopMenu(), &manager->controlsMenu);
    EXPECT_EQ(manager->controlsMenu.player, 2);
    EXPECT_EQ(manager->pauseMenu.endScale, 0.0f) << "the pause menu shrinks away";
    // Back out of both: the game resumes when the last menu has closed.
    for (int i = 0; i < 12; ++i) {
        idle();
        manager->Update(false);
    }
    press(2, kButtonTriangle);
    manager->Update(false);
    int frames = 0;
    while (manager->stackTop == 1 && frames++ < 30) {
        idle();
        manager->Update(false);
    }
    EXPECT_EQ(manager->stackTop, 0);
    for (int i = 0; i < 12; ++i) {
        idle();
        manager->Update(false);
    }
    press(2, kButtonSelect);
    manager->Update(false);
    frames = 0;
    while (manager->IsMenuOpen() && frames++ < 60) {
        idle();
        manager->Update(false);
    }
    EXPECT_FALSE(manager->IsMenuOpen());
    EXPECT_EQ(framework->paused, 0);
    EXPECT_EQ(manager->menuActive, 0);

    // The front end never opens the pause menu.
    game.isFrontEnd = 1;
    press(0, kButtonSelect);
    manager->Update(false);
    EXPECT_FALSE(manager->IsMenuOpen());
}

TEST_F(Menus, ExitConfirmationYesPreparesTheExit) {
    manager->PushMenu(cMenuManager::kPauseMenu, 0, true);
    manager->PushMenu(cMenuManager::kExitConfirmMenu, -2, true);
    EXPECT_EQ(manager->exitConfirmMenu.itemCount, 2);
    framework->exitRequested = 0;
    manager->exitConfirmMenu.OnAccept(1);
    EXPECT_EQ(framework->exitRequested, 1);
    EXPECT_EQ(framework->paused, 1);
    EXPECT_EQ(manager->pauseMenu.text->visible, 0);
    EXPECT_EQ(manager->exitConfirmMenu.IsOpen(), false);
}
