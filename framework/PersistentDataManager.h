// Owner of the persistent-data block; base of the framework object, so every module has exactly one.
#pragma once

#include <cstdint>

#include "framework/PersistentData.h"

class cPersistentDataManager {
public:
    cPersistentDataManager();
    virtual ~cPersistentDataManager();

    void AttachToCrossLaunchBlock();
    uint8_t *GetData() { return data; }
    uint8_t *GetGameSettings(int game);
    uint8_t *GetGameExtraData(int game);
    int32_t *GetGameDisplayRect(int game); // four i32: top, bottom, left, right (validated)
    uint32_t GetDataVersion() const;
    void SetDataVersion(uint32_t version);
    void UpdateDataVersion();
    int32_t GetCurrentGame() const;
    void SetCurrentGame(int32_t game);
    void ResetCurrentGame();
    void BeginGameLaunch();
    void BeginReturnToFrontEnd();
    int IsHandOverPending() const;
    int IsReturningToFrontEnd() const;
    void SetAutosave(uint32_t on);
    uint32_t IsAutosaveEnabled() const;
    int32_t GetSavedDataSize() const;
    void SetButtonLabel(int configuration, int button, const char *text);
    const char *GetButtonLabel(int configuration, int button) const;
    void Save(int flag);
    uint32_t Load(int flag);

    // The launch area's role word: 0 no wireless play, 1 host, 2 client.
    uint32_t GetLaunchRole() const;
    uint8_t *GetLaunchArea() { return data ? data + pd::kLaunchAreaOffset : nullptr; }

protected:
    uint8_t *data = nullptr;

private:
    uint8_t *ownBlock = nullptr;
};
