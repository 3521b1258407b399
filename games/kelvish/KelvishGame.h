// The fighting-game module's face to the framework: one Game class shared by the three games of the
// series, and the three game classes that configure and boot the board, carry the front end's settings
// and saved scores into CMOS, turn pad buttons into the board's input words and save the scores on exit.
#pragma once

#include <cstdint>

#include "framework/flow/Game.h"
#include "games/kelvish/KelvishRules.h"

class Layer;
class cPersistentDataManager;

constexpr int kKelvishFirstGameIndex = 18; // framework game index of "sg1"; "sg2" and "sg3" follow

// Peeks and pokes of the board for the game classes (16-bit words at TMS bit addresses, the CMOS page,
// the inverted input and switch ports).
struct KelvishMachineGlue {
    uint16_t Read16(uint32_t bitAddress) const;
    uint8_t *CmosPage() const;
    void WriteInputs(uint32_t wordA, uint32_t wordB) const;
    void WriteSwitches(uint16_t word) const;
};

class KelvishGame : public Game {
public:
    explicit KelvishGame(int game);

    void Init() override;
    void Update() override;
    int IdleFrame() override;
    void RenderToLayers() override {}
    void UpdateWhileIdle() override;
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override;
    uint32_t GetActivePlayers() override;
    int IsGameInProgress() override;
    void OnExit() override;
    uint32_t GetContinuePlayers() override { return 0; }
    const char *GetName() override;

    // Settings and saved scores into CMOS (only when `current` is this game's index); returns the DIP word.
    uint16_t ApplySettings(cPersistentDataManager &store, int current);
    // The CMOS high-score table into the persistent tables.
    void SaveScores(cPersistentDataManager &store);
    // The input step: the pressed buttons' words, written to the board inverted.
    void WriteInputs();
    // The loader poll of the idle frames; stores the framework's loading flag.
    bool PollLoader();

    const int game; // 1, 2 or 3
    Layer *layer = nullptr;
    KelvishMachineGlue glue;
    const KelvishInputRecord *inputMap = nullptr;
    int bootFrames = 90;

protected:
    bool PlayerIn(uint32_t stateWord) const;
    virtual void BeforeInputs() {}
    virtual void AfterInputs() {}
    void RunBoardFrame();

    bool loading = false;
    int rememberedAlwaysDraw = -1; // -1: nothing remembered
};

class GameSG1 : public KelvishGame {
public:
    GameSG1() : KelvishGame(1) {}
};

class GameSG2 : public KelvishGame {
public:
    GameSG2() : KelvishGame(2) {}
    uint32_t GetActivePlayers() override;
    uint32_t GetContinuePlayers() override;
    void OnExit() override;

    uint8_t twoPlayer = 0; // both players were in one game together
    uint32_t continueMask = 0;

protected:
    void AfterInputs() override;
};

class GameSG3 : public KelvishGame {
public:
    GameSG3() : KelvishGame(3) {}
    uint32_t GetActivePlayers() override;
    uint32_t GetContinuePlayers() override { return continueMask; }
    int IsGameInProgress() override;

    uint32_t continueMask = 0;

protected:
    void BeforeInputs() override;

private:
    int loggedState = -1; // none logged yet
};

// The module's factory: "sg1", "sg2", "sg3" create their game (returned and made gGame); no key offers
// the three keys; any other key creates nothing.
Game *kelvishCreateGame(const char *key);
extern const char *const kKelvishGameKeys[];
