// The front end's Game: the screen registry and the current screen, pad buttons turned into input events,
// the sound player, the images of its archive, and the settings carried between the persistent-data
// block and the front end's tables.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FrontEndEvents.h"
#include "ScreenObject.h"
#include "framework/flow/Game.h"

class cScreen;
class cScreenPane;
class cScreenButton;
class cScreenCursor;
class cButtonList;
class cTexture;
class cWidgetFactory;
class cAnimatedBackGround;

// One row of the input map: kind 1 tests held buttons, any other kind buttons that went down this frame.
struct sFrontEndInputRow {
    int kind;
    uint32_t mask;
    int event;
};
extern const sFrontEndInputRow gFrontEndInputMap[33];

// The five list-cursor pictures of the options and controller screens.
struct sCursorImage {
    cTexture *texture = nullptr;
};
constexpr int kCursorImageCount = 5;
extern sCursorImage gCursorImages[kCursorImageCount];

class GameVoshFrontEnd : public Game {
public:
    static constexpr int kQueueSize = 10;

    GameVoshFrontEnd();
    ~GameVoshFrontEnd() override;

    void Init() override;
    void Update() override;
    int IdleFrame() override { return 0; }
    void RenderToLayers() override;
    void UpdateWhileIdle() override;
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override;
    const char *GetName() override { return "FRONTEND"; }

    // Makes registry[id] current; an id outside 0..31 makes no screen current (the fallback then applies).
    void SetScreen(int id);
    void SetGame(int index);
    // Appends an event while fewer than 10 are queued; 1 when queued, 0 when the queue is full.
    int QueueInputEvent(const sInputEventPair &pair);
    void PlayUiSound(int id);
    void StartBackgroundParticles();
    void LoadSettings();

    // Launch modes: an ordinary launch, and a wireless game as its host or as a client.
    enum : int { kLaunchOrdinary = 999, kLaunchWirelessHost = 11, kLaunchWirelessClient = 13 };
    // Replaces the front end by the game's module; returns only when the module could not be started
    // (the tables are then reloaded from the block and the particles switched on again).
    void Launch(int game, int mode);
    // Clears the block's launch area; a wireless launch writes the game's key (at most 7 characters), the
    // role (1 host, 2 client) and the word at byte 20.
    void FillLaunchArea(int game, int mode);
    void DispatchInput();
    void BuildAllScreens();
    void CreateScreens();

    // Widget factory forwards.
    cScreenButton *CreateButton(int icon, cScreenPane *pane, int x, int y);
    cScreenButton *CreateTextButton(cScreenPane *pane, int x, int y, int width, int height,
                                    const char *buttonName, const char *text, float textScale, int stepping);
    cScreenButton *CreateSettingsButton(cScreenPane *pane, int x, int y, int width, int height,
                                        const char *buttonName, const char *text, float textScale,
                                        int stepping);

    // The named texture (null when the front end has none of that name).
    cTexture *GetTexture(const char *textureName) const;
    cScreen *GetScreen(int id) const { return id >= 0 && id < fe::kScreenSlots ? registry[id] : nullptr; }
    // Keeps a screen, pane or widget alive for the life of the front end.
    template <class T> T *Keep(T *object) {
        owned.emplace_back(object);
        return object;
    }

    int32_t updateCounter = 0;
    uint8_t soundReady = 0;
    uint8_t built = 0;
    int32_t platformIndex = fe::kPlatformIndex;
    std::unique_ptr<cWidgetFactory> widgetFactory;
    std::unique_ptr<cAnimatedBackGround> background;
    uint8_t firstUpdate = 1;
    cScreen *registry[fe::kScreenSlots] = {};
    uint16_t currentScreenId = fe::kNoScreen;
    cScreen *currentScreen = nullptr;
    uint16_t currentGame = 0;
    int32_t queueCount = 0;
    sInputEventPair queue[kQueueSize] = {};
    std::vector<std::unique_ptr<cTexture>> textures;
    // Raw data of the main menu's pictures and animations (filled by the main menu's build).
    uint8_t *dnaData = nullptr;
    int32_t dnaSize = 0;
    uint8_t *marqueeData = nullptr;
    int32_t marqueeSize = 0;

private:
    void LoadInitImages();
    void FreeBuildImages();
    std::vector<std::unique_ptr<cScreenObject>> owned;
};

extern GameVoshFrontEnd *gFrontEnd;

// Upper-case title of each game: the name of its title texture.
extern const char *const gFrontEndTitleTextures[fe::kGameCount];
// Archive name of each game's marquee picture, in wheel order.
extern const char *const gFrontEndMarqueeImages[fe::kGameCount];
