// The machine class of the fighting-game board and the module's one machine object. The picture comes from
// the blit renderer, so the machine's only plane draws nothing.
#pragma once

#include <cstdint>

#include "machines/base/CGame.h"

// The board's plane: a view of video RAM that draws nothing of its own.
class GlariPlane : public metaPlane {
public:
    explicit GlariPlane(uint8_t *videoRam) : videoRam(videoRam) {}
    int Draw() override { return 1; }
    uint8_t *videoRam;
};

class CGameTMS : public CGame {
public:
    ~CGameTMS() override;
    void ShowPauseText() override {}
    void ResumeSound() override;
    void PauseSound() override;
    void Reset() override;
    int Suspend() override;
    void LoadCart() override {}
    void Start() override;
    void Stop() override;
    int GetMachineSwitch() override { return 0; }
    void SetMachineSwitch(int) override {}
    int Unsuspend() override;
    void UnloadCart() override {}

protected:
    void StopMachine(); // the TMS Stop without the table's override
};

class CGameCart : public CGameTMS {
public:
    ~CGameCart() override;
    void PreRender(int32_t) override {}
    void LoadCart() override;
    void ClearRam() override;
    void UnloadCart() override {}
};

// The module's machine: (1, 0xFFFF) constructs it at module load, (0, 0xFFFF) destroys it at unload;
// other argument pairs do nothing. GetGameCart constructs it when the module has not yet.
void gameCartStaticInitDestroy(int initialize, int priority);
CGameCart &GetGameCart();
