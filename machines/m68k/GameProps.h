// The interface through which the module glue talks to a module's input handling, settings and NVRAM.
// Each module implements it once (its InputSettings); the glue reaches that object through gGameProps.
// Operations not listed do nothing in every module built so far.
#pragma once

#include <cstdint>

class GameProps {
public:
    virtual ~GameProps() = default;

    virtual void ResetHook() {}
    virtual void LatchInputs() {}
    virtual void ClearInputs() {}
    // Write every player's input into the board's I/O bytes.
    virtual void WriteInputs() {}
    // Player p's remapped pad word and analog pairs (x[0..1], y[0..1]; centre 128).
    virtual void SetPlayerInput(int /*player*/, uint32_t /*word*/, const int16_t * /*x*/,
                                const int16_t * /*y*/) {}
    virtual void ApplySettings(int /*selector*/, int /*value*/, int /*zero*/, const uint8_t * /*options*/,
                               int /*zero2*/) {}
    // Bit mask of players in the game; negative means "unknown" (read as 35).
    virtual int GetActivePlayers() { return 0; }
    virtual int IsInGame() { return 0; }
    virtual void PlayerDropped(int /*controller*/) {}
    virtual void ResetNvram() {}
    virtual void LoadNvram(const uint8_t * /*image*/, int /*length*/) {}
    virtual void SaveNvram(uint8_t * /*image*/, int /*length*/) {}
    // Decodes one entry of an NVRAM image; -1 for a table the game does not have.
    virtual int GetHighScoreEntry(int /*entry*/, int /*table*/, const uint8_t * /*image*/, int32_t *score,
                                  char *name) {
        *score = 0;
        name[0] = 0;
        return 0;
    }
    virtual const uint8_t *GetDefaultNvram() { return nullptr; }
    virtual void FrameHook(int /*frameCount*/) {}
    virtual void Restart() { ResetHook(); }
    virtual uint16_t GetOptionWord() { return 0; }
    // The per-player input record the glue clears before each SetPlayerInput (null when none).
    virtual void ClearPlayerInput(int /*player*/) {}
    // The coin flag the input step clears every frame.
    virtual void ClearCoinFlag() {}
};

// The module's one GameProps object (null in glue tests that do without one).
extern GameProps *gGameProps;

// GetActivePlayers as the glue reads it: 35 when negative, 0 without an object.
int QueryActivePlayers();
