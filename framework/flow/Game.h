// The interface every module's game class implements. The framework drives it; it never sees the board.
#pragma once

#include <cstdint>

class Game {
public:
    virtual ~Game() = default;

    // Once, at main-loop start after "UI.SR" is loaded: build the machine, load archives, create layers.
    virtual void Init() = 0;
    // One emulated frame (only when this frame's controller step allowed it).
    virtual void Update() = 0;
    // Never called by the framework; kept for the modules that use it internally.
    virtual void RunSlice(int /*time*/) {}
    // Instead of Update when no frame may run, and in the paused frames of the timed loops.
    virtual int IdleFrame() { return 0; }
    // Write this frame's picture into the layers.
    virtual void RenderToLayers() = 0;
    // Paused frames and the wait loops.
    virtual void UpdateWhileIdle() {}
    // Mix `count` stereo samples, writing every `step`-th element of left and right.
    virtual void MixAudio(int16_t * /*left*/, int16_t * /*right*/, int /*count*/, int /*step*/) {}
    virtual uint32_t GetActivePlayers() { return 0; }
    virtual int IsGameInProgress() { return 0; }
    // Before the autosave and the return to the front end: store high scores or NVRAM.
    virtual void OnExit() {}
    virtual uint32_t GetContinuePlayers() { return 0; }
    virtual void Reserved() {}
    virtual const char *GetName() { return ""; }

    // Fields each game class sets in its constructor.
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 60;
    int32_t unused0 = 0;
    int32_t padCount = 0;
    int32_t unused1 = 0;
    uint32_t joinButtonMask = 0;
    uint32_t customButtonMask = 0;
    uint8_t isFrontEnd = 0;
    uint8_t layersScalable = 1;
};

// The current game, set by the module's factory.
extern Game *gGame;

// Every module provides exactly one factory: it constructs the module's Game and stores it in gGame.
void CreateGame(const char *requestedKey);
