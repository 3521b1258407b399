// The framework class of this platform: video memory, frame-state flags shared with the vertical-blank
// handler, frame-buffer copies, volatile memory, power callback and resume screen, layer creation,
// managers, the hand-over and the fatal error screen.
#pragma once

#include <random>

#include "Framework.h"

class PSPFont;
class cNetworkManager;

// Media word: 0 DVD, 1 CD, 3 development host.
void SetMediaType(int type);
bool IsHostMedia();
bool IsCdMedia();
bool IsDvdMedia();
bool IsDiscMedia();

// Process-wide flags of the display code.
extern volatile uint8_t gListFinished; // set by the engine's finish callback, cleared by the swap
extern uint8_t gFightingGame;          // game index 18, 19 or 20 (set when the timed loop starts)
extern uint8_t gPresentRequest;
extern uint8_t gResumeScreenShown;
extern uint8_t gSleepCopy;

class PSPFramework : public Framework {
public:
    static constexpr uint32_t kFrameBufferBytes = 0x44000; // one 512 x 272 16-bit frame buffer

    PSPFramework();
    ~PSPFramework() override;

    void Init(int argc, char **argv);
    void InitVideo();
    void CreateResumeScreen();
    void ShowResumeScreen();
    void HideResumeScreen();
    void ConsolePrintf(const char *format, ...) __attribute__((format(printf, 2, 3)));

    // Framework operations with a platform body.
    void PresentFrame() override;
    void SetScreenMode(int width, int height) override;
    void DrawLayers(Layer *only = nullptr) override;
    int ReadControllers() override;
    // The two reading paths of ReadControllers (ControllerRead.cpp).
    int ReadPads();
    int ReadPadsLockstep();
    int ReadPadsLocal(const struct ControllerSample &sample, int result);
    int ReadPadsTransport(const struct ControllerSample &sample);
    void UpdateSound() override;
    void CheckCallbacks() override;
    void UpdateManagers() override;
    void StartManagers() override;
    void StopManagers() override;
    bool IsSkipPending() override { return skipPending; }
    bool IsSwapDone() override { return swapDone; }
    void SetSkipPending(bool v) override { skipPending = v; }
    void SetSwapDone(bool v) override { swapDone = v; }
    bool IsAttractMode() override { return attractMode; }
    void SetAttractMode(bool v) override { attractMode = v; }
    bool GetSpareFlag() override { return spareFlag; }
    void SetSpareFlag(bool v) override { spareFlag = v; }
    bool WasDrawSkipped() override { return drawSkipped; }
    void SetDrawSkipped(bool v) override { drawSkipped = v; }
    bool HasVolatileMemory() override { return volatileHeld; }
    void SetHasVolatileMemory(bool v) override { volatileHeld = v; }
    bool WantsVolatileMemory() override { return volatileWanted; }
    void SetWantsVolatileMemory(bool v) override { volatileWanted = v; }
    void SaveFrameBuffer() override;
    void SaveFrameBufferVfpu() override;
    void RestoreFrameBuffer(const void *source) override;
    void RecordFrameBuffers() override;
    int LockVolatileMemory(void **address, int32_t *size) override;
    void UpdateVolatileMemory() override;
    Layer *CreateLayer(unsigned type, LayerRect source, int depth, unsigned flags) override;
    Layer *CloneLayer(Layer *layer) override;
    int Run(const char *moduleName, std::initializer_list<const char *> arguments) override;
    void FatalErrorScreen(const char *message, int fatal, int unused, const char *file, int line) override;
    void DebugPrintf(const char *format, ...) override __attribute__((format(printf, 2, 3)));
    int GetFrameCount() override;
    void ClearScreenIfAllowed(uint32_t colour) override;
    void ClearScreen(uint32_t colour) override;
    void *AllocVram(uint32_t size) override;
    void *AllocVramAligned(uint32_t alignment, uint32_t size) override;
    int GetLocalControllerPort() override;

    // Draws one image layer in 64-texel strips.
    void StripBlit(PSPLayer *layer);
    void DrawTextLayer(PSPLayer *layer);
    void LoadTextColourTable(PSPLayer *layer, int colour);
    // The text layer the fatal error screen prints on (created on first use).
    Layer *DebugScreen();
    // Opens a new display list in the framework's list buffer.
    void OpenDisplayList();
    void ClearList();
    // Presents the finished frame at once (the swap the timed loops and wait loops make themselves).
    void SwapBuffersNow();

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    PSPFont *platformFont = nullptr;
    uint8_t swapDone = 1;
    uint8_t skipPending = 0;
    uint8_t attractMode = 0;
    uint8_t spareFlag = 0;
    uint8_t volatileHeld = 0;
    uint8_t volatileWanted = 0;
    uint8_t drawSkipped = 0;
    uint8_t usesVblankSwap = 0; // set up by InitVideo; distinct from the framework's VBlank-swap member
    uint32_t frameBufferAddress[2] = {0, 0};
    bool frameBuffersRecorded = false;
    std::unique_ptr<uint8_t[]> frameBufferCopy;
    cNetworkManager *networkManager = nullptr;
    Layer *resumeBackdrop = nullptr;
    Layer *resumeText = nullptr;
    Layer *debugScreen = nullptr;
    int32_t powerCallbackSlot = 0;
    int powerCallbackId = -1;
    const char *requestedKey = nullptr;
    bool handedOver = false; // a cross-launch block came with the start: another module started this one
    // Tests that run a module inside their own process: told of a fatal error instead of the program
    // ending (the module then carries on as it can).
    void (*fatalErrorForTest)(const char *message) = nullptr;
    std::mt19937 random;
    int vblankHookHandle = 0;
    bool vblankHandlerInstalled = false;

    // Video-memory bump allocator.
    uint32_t vramNext = 0;
    uint32_t vramUsed = 0;
};

extern PSPFramework *gPSPFramework;

// Start-up (Startup.cpp).
enum class MainLoopKind { Frameskip, TimedReturning, Timed };
MainLoopKind SelectMainLoop(PSPFramework &framework); // also prints the choice and sets the loop's flags
int ModuleMain(int argc, char **argv); // the module's main: start-up, Game, main loop
void ParseArguments(PSPFramework *framework, int argc, char **argv, bool &crossLaunchPresent, bool &pal);
void LookUpGameKey(PSPFramework *framework, const char *key);
int GameIndexForKey(const char *key); // -1 when no row matches

// Moves rows one by one (the video planes of the 68000 and T-11 modules use it).
void CopyRows(uint8_t *destination, uint16_t destinationPitch, const uint8_t *source, uint16_t sourcePitch,
              uint32_t bytesPerRow, uint32_t rows);
