// The one framework object of a module: platform-independent state and behaviour. PSPFramework (the
// platform class) derives from it and provides the operations that need the console's services.
//
// Members are grouped by the concern that owns them; each group's operations live in the file named
// beside it.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "framework/state/CrossLaunchBlock.h"
#include "Game.h"
#include "framework/input/Input.h"
#include "framework/video/Layer.h"
#include "framework/tools/NamedTimerTable.h"
#include "framework/state/PersistentDataManager.h"

class Font;
class PSPTimeMonitor;
class cPSPMemoryCardManager;

// Module-wide display rectangles: current, maximum and minimum game display rectangle.
extern LayerRect gDisplayRect;
extern LayerRect gDisplayRectMax;
extern LayerRect gDisplayRectMin;
extern LayerRect gFullScreenRect;

// Network-message flags (bits 5-8: players who left) read by the lock-step loops.
extern uint32_t gNetworkMessage;

class Framework : public cPersistentDataManager {
public:
    static constexpr int32_t kPlatformId = 4;

    Framework();
    ~Framework() override;
    Framework(const Framework &) = delete;
    Framework &operator=(const Framework &) = delete;

    // ---- Presentation and drawing (PSPFramework) ----
    virtual void PresentFrame() = 0;
    virtual void SetScreenMode(int width, int height) = 0;
    virtual void DrawLayers(Layer *only = nullptr) = 0;
    // Reads this frame's pads; non-zero when the frame's input is complete.
    virtual int ReadControllers() = 0;
    virtual void ReadKeyboard() {}
    virtual void ReadPointer() {}
    virtual void UpdateSound() = 0;
    virtual void CheckCallbacks() {}
    virtual void ActivateErrorMessage(const char *text);
    virtual void DeactivateErrorMessage();
    virtual int Hook12() { return 1; }

    // ---- Main loops (MainLoop.cpp, TimedMainLoop.cpp) ----
    virtual int FrameskipMainLoop();
    virtual int TimedFrameskipMainLoop();
    virtual int qzMainLoop();
    virtual int qzMainLoopNoSkip();
    virtual void RunFrame();
    virtual void PausedFrame();
    virtual void RunFrameThreaded();
    virtual void PausedFrameThreaded();
    virtual void Hook20() {}
    virtual void Hook21() {}
    virtual void Hook22() {}
    virtual void IdleWaitFrame();
    virtual void WaitFrame();
    virtual void WaitWhilePaused();
    virtual void UpdateManagers() {}
    virtual void StartManagers() {}
    virtual void StopManagers() {}

    // ---- Frame-state flags (PSPFramework) ----
    virtual bool IsSkipPending() = 0;
    virtual bool IsSwapDone() = 0;
    virtual void SetSkipPending(bool) = 0;
    virtual void SetSwapDone(bool) = 0;
    virtual bool IsAttractMode() = 0;
    virtual void SetAttractMode(bool) = 0;
    virtual bool GetSpareFlag() = 0;
    virtual void SetSpareFlag(bool) = 0;
    virtual bool WasDrawSkipped() = 0;
    virtual void SetDrawSkipped(bool) = 0;
    virtual bool HasVolatileMemory() = 0;
    virtual void SetHasVolatileMemory(bool) = 0;
    virtual bool WantsVolatileMemory() = 0;
    virtual void SetWantsVolatileMemory(bool) = 0;
    virtual void SaveFrameBuffer() = 0;
    virtual void SaveFrameBufferVfpu() = 0;
    virtual void RestoreFrameBuffer(const void *source) = 0;
    virtual void RecordFrameBuffers() = 0;
    virtual int LockVolatileMemory(void **address, int32_t *size) = 0;
    virtual void UpdateVolatileMemory() = 0;

    virtual int32_t GetPlatform() { return platformId; }
    virtual Layer *CreateLayer(unsigned type, LayerRect source, int depth, unsigned flags) = 0;
    virtual Layer *CloneLayer(Layer *layer) = 0;
    // Hands over to another module; returns only when the launch failed.
    virtual int Run(const char *moduleName, std::initializer_list<const char *> arguments) = 0;
    virtual int ReturnToFrontEnd();
    virtual void ErrorDialog(const char *text, int button);
    virtual void MovieNotAvailable() {}
    virtual void Hook56() {}
    virtual void FatalErrorScreen(const char *message, int fatal, int unused, const char *file, int line) = 0;
    virtual void DebugPrintf(const char *format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual int GetFrameCount() = 0;
    virtual void ClearScreenIfAllowed(uint32_t colour) = 0;
    virtual void ClearScreen(uint32_t colour) = 0;
    virtual void PlayMovie(const char * /*name*/) {}
    virtual void MixAudio(int16_t *left, int16_t *right, int count, int step);
    virtual void PlayUiSound(int clip);
    virtual void *AllocVram(uint32_t size);
    virtual void *AllocVramAligned(uint32_t alignment, uint32_t size);
    virtual int GetLocalControllerPort() { return -1; }

    // ---- Layer list (FrameworkLayers.cpp) ----
    void InsertLayer(Layer *layer);
    void RemoveLayer(Layer *layer);
    void DestroyAllLayers();
    Layer **GetSortedLayers();
    void CreateErrorLayers();
    void StartGame();
    void CycleLayerScaling(int mode);
    void DebugDisplay();
    Layer *GetLayerList() const { return layerList; }

    // ---- Main-loop helpers (MainLoop.cpp) ----
    void PresentNow();
    // The start-up every loop shares; the timed loops announce the "Press START" prompt in the log.
    void PrepareMainLoop(bool timedLoop = false);
    // The start of every loop's frame: timers, the controller step, callbacks and menus. True when the
    // player asked to leave the game.
    bool FrameHead(bool updateVolatileMemory, bool lockstepLoop);
    void HoldStartAndJoinButtons();
    void RenderAndDraw(bool render);
    void FrameTail();
    void LockstepWait(bool forVblank);
    void ExitSequence();
    // Game flow (exit, press start, loading screen) and the in-game menus hook in here.
    int Pause();
    void Unpause();
    int ExitGame();
    int LaunchWithCrossLaunchBlock(const char *moduleName);

    // ---- Game start, pause and exit (GameFlow*.cpp, LoadingScreen.cpp) ----
    void SetGameList(const char *const *keys) { gameList = keys; }
    void ChooseGame();
    void ShowLoadingScreen();
    void RemoveLoadingScreen();
    void PrepareExit();
    void ShutdownNetwork();
    bool IsMenuActive() const { return menuOpen != 0; }
    void SetMenuActive() { menuOpen = 1; }
    void ClearMenuActive() { menuOpen = 0; }
    Layer *GetDebugLayer();
    void DebugLayerPrintf(const char *format, ...) __attribute__((format(printf, 2, 3)));
    uint8_t waitForVblank = 1;   // forced on while the "Press START button" prompt is shown
    uint8_t startupDrawing = 0;  // set while the loading screen draws its first frames

    // ---- Controller input and players (Controller*.cpp, Players*.cpp) ----
    // Per-frame step: keeps last frame's records, reads the new ones, derives the free-pads record.
    bool GetPadStates();
    void UpdatePlayerStates();
    void SetGameInputMode(int mode);
    // Remap (ControllerRemap.cpp).
    void EnableButtonRemap();
    void ApplyButtonRemap();
    uint32_t RemapButtonMask(uint32_t mask);
    // Checked reads of the current game's settings record: configuration 0..2 of a port, and the
    // configured mask of an action slot (0 without a record).
    int PortConfiguration(int port);
    uint32_t ConfiguredMask(int configuration, int slot);
    uint32_t GetConnectedPadMask();
    bool IsPadConnected(int n);
    void SetLockstepInput(bool on);
    // Assignment of pads to players (Players.cpp).
    void ResetPadAssignment();
    void EnablePadReassignment();
    void AssignPad(int player, int pad);
    void SetPlayerActive(int player, bool active);
    int FindPlayerByPad(int pad);
    bool IsPadInUse(int pad);
    int FindPlayerWithoutPad();
    int PausesOnUnplug() { return 0; }
    // Button tests (PlayersButtons.cpp): n is a player in game mode with free assignment, else a pad.
    bool ResolvePadAndMask(int &n, uint32_t &mask);
    bool IsButtonDown(int n, uint32_t mask);
    bool IsButtonPressed(int n, uint32_t mask);
    bool IsButtonReleased(int n, uint32_t mask);
    uint32_t GetButtons(int n);
    uint32_t GetRawButtons(int pad);
    sAnalogStick GetAnalogStick(int n, int stick);
    void GetAnalogStick(sAnalogStick *out, int n, int stick) { *out = GetAnalogStick(n, stick); }
    sAnalogButton GetAnalogButton(int n, int which);
    uint32_t HoldButtonsUntilReleased(int pad, uint32_t mask);
    // Sets the port's wait-for-release flag and removes the buttons from its effective buttons (main-loop
    // start, and frames with an in-game menu open), so the press that opened or closed a menu does not
    // reach the game.
    void WaitForRelease(int port, uint32_t buttons);
    // Keyboard and pointer (PlayersKeyboard.cpp): their reading is empty on this platform.
    bool IsKeyDown(int key);
    bool IsKeyPressed(int key);
    bool IsKeyReleased(int key);
    int ConsumeKey(int key);
    bool IsPointerButtonDown(uint32_t mask);
    bool IsPointerButtonPressed(uint32_t mask);
    bool IsPointerButtonReleased(uint32_t mask);
    void GetPointerPosition(int &x, int &y);
    void SetPointerPosition(int x, int y);
    void GetPointerMovement(int &x, int &y);
    int GetPointerZ();
    int ShowPointer();
    void HidePointer();
    void SetPointerShape(int /*shape*/) {}
    void ClampPointer();

    // ---- Members ----
    // Sorted-layer array.
    int32_t sortedCount = 0;
    Layer **sortedLayers = nullptr;
    int32_t sortedCapacity = 0;
    // Message screen.
    Layer *messageTextLayer = nullptr;
    Layer *messageBackdropLayer = nullptr;
    Layer *savedLayerList = nullptr;
    uint8_t menuOpen = 0;
    uint8_t paused = 0;
    uint8_t clearEachFrame = 1;
    uint8_t joinStateEveryFrame = 1;
    uint8_t remapOn = 0;
    const char *const *gameList = nullptr;
    int32_t platformId = kPlatformId;
    Layer *messageLayerList = nullptr;
    Layer *layerList = nullptr;

    FrameworkInput input; // pads, players, staging of the lock-step exchange

    Layer *debugTextLayer = nullptr;
    uint8_t busyFlag = 1;
    uint8_t palFlag = 0;
    int32_t refreshRate = 60;
    int32_t frameCounter = 0;
    Font *font = nullptr;
    cCrossLaunchBlock memCardData{26176};
    cPSPMemoryCardManager *memoryCardManager = nullptr;
    uint8_t mayRun = 0;
    uint8_t loading = 0;
    uint8_t idleOverlayOff = 0;
    uint8_t awake = 1;
    uint8_t waitForVolatileMemory = 0;
    uint8_t vblankSwap = 1;
    int32_t volatileSize = 0;
    void *volatileAddress = nullptr;
    uint8_t lockstep = 0;
    int32_t framesPresented = 0;
    int32_t vblanksCounted = 0;
    int32_t framesEmulated = 0;
    PSPTimeMonitor *timeMonitor = nullptr;
    // ---- Events, dialogs and profiling (EventHandler*.cpp, TimeMonitor*.cpp, NamedTimerTable.cpp) ----
    uint8_t dialogShowing = 0; // a system message dialog is drawn over the frame (read by the drawing)
    // ---- Save data (MemoryCard*.cpp) ----
    uint8_t utilityDialog = 0; // the save-data utility's dialog owns the screen: layers are not drawn
    NamedTimerTable namedTimers;
    std::unique_ptr<uint8_t[]> displayList{new uint8_t[131072]};
    // A fighting game's fullest frame (544 blits, each with a palette of its own, floor, shadows, borders)
    // records about 30 KB.
    static constexpr uint32_t kCallListBytes = 49152;
    std::unique_ptr<uint8_t[]> callLists[2]{std::unique_ptr<uint8_t[]>(new uint8_t[kCallListBytes]),
                                            std::unique_ptr<uint8_t[]>(new uint8_t[kCallListBytes])};
    int32_t gameIndex = 0;
    int32_t callListIndex[2] = {0, 1};
    int32_t callListSize = 0;
    uint8_t alwaysDraw = 1;
    uint8_t drawFlag = 1;
    uint8_t pcmMute = 0;
    uint8_t mbHaveValidCopyOfBuffer = 0;
    uint8_t saveAllowed = 0;
    uint8_t gameEnded = 0;
    uint8_t exitRequested = 1;
    uint8_t noSettings = 0;
    int32_t joinHoldFrames = 32;
    int32_t neutralInputCountdown = 100;

    // ---- Sound output: the UI clip channel (UiSound.cpp) ----
    int32_t uiClip = -1;        // clip number of "UI.SR" playing (-1: none)
    int32_t uiClipPosition = 0; // read position in bytes

    // Stored time of the 16,600 us rule of RunFrame and of its lock-step twin.
    uint64_t lastRunFrameTime = 0;
    uint64_t lastRunFrameThreadedTime = 0;
    uint64_t lastWaitFrameRedraw = 0;
    bool waitFrameRedrawn = false;
    int lastIdleFrameCount = -1;
};

// The module's framework object.
extern Framework *gFramework;

// Services the framework calls at start-up and at game start.
void LoadUiResources(); // the "UI.SR" pictures every module shows (loading icon, menus)

