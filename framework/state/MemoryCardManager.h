// The save-data manager: one entry on the Memory Stick holding the saved part of the persistent-data
// block (automatic load at boot, autosave, load and save with the system dialog, delete), the Memory
// Stick's events, the AUTOSAVING note and the high-score summary shown as the save's detail text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/SaveData.h"

class Layer;

class cMemoryCardManager {
public:
    virtual int Save(int flag) = 0;
    virtual int Load(int flag) = 0;
    virtual int Delete() = 0;
    virtual bool IsCardPresent() = 0;
    virtual void Initialize() = 0;
    virtual void Update() = 0;
    virtual void Shutdown() = 0;

protected:
    ~cMemoryCardManager() = default;
};

class cPSPMemoryCardManager final : public cMemoryCardManager {
public:
    static constexpr const char *kTitleId = "ZQPA90417";
    static constexpr const char *kSaveName = "BEEF";
    static constexpr const char *kFileName = "QVLPSP.DAT";
    static constexpr const char *kEntryDirectory = "ms0:/PSP/SAVEDATA/ZQPA90417BEEF";
    static constexpr int32_t kTransferBufferSize = 65536;
    static constexpr int32_t kFileSize = 26176;
    static constexpr uint64_t kMinimumFreeBytes = 98304;
    static constexpr int kIconWidth = 144;
    static constexpr int kIconHeight = 80;
    static constexpr const char *kNoCardMessage =
        "Memory Stick\xE2\x84\xA2  is not found. At least 128 KB is needed to save this game's data.";
    static constexpr const char *kNoSpaceMessage =
        "There is insufficient space on the Memory Stick\xE2\x84\xA2. At least 128KB is needed to save this "
        "game data. ";

    enum CardStatus : int32_t { kNoCard = 0, kReady = 1, kTooLittleSpace = 3, kQueryFailed = 4 };
    enum OperationState : int32_t {
        kNoOperation = 0,
        kStarted = 1,
        kRunning = 2,
        kFinishing = 3,
        kFinished = 4,
        kIdle = 5
    };

    static cPSPMemoryCardManager *CreateInstance();

    int Save(int flag) override;
    int Load(int flag) override;
    int Delete() override;
    bool IsCardPresent() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    bool IsBusy() const { return state != kNoOperation && state != kIdle; }
    int CheckCardPresent();
    int CheckFreeSpace();
    int FindSaveFile();
    std::string BuildHighScoreSummary() const;
    int StartOperation(int mode);
    void PollOperation();
    void HandleResult();
    // Tells the player that the operation ended with the error `result`.
    void ReportFailure(int result);
    // What the player is told when an operation in `mode` ends with the error `result`; null for nothing.
    static const char *FailureMessage(int mode, int result);
    // The kernel callback "MemStickEventHandler".
    int OnMemoryStickEvent(int event);

    Layer *autosavingLayer = nullptr;
    uint8_t cardPresent = 0;
    int32_t cardStatus = kNoCard;
    int32_t state = kNoOperation;
    int32_t callbackId = -1;
    host::SaveDataParams params;
    std::unique_ptr<uint8_t[]> transfer{new uint8_t[kTransferBufferSize]()};
    std::unique_ptr<uint32_t[]> icon; // kIconWidth x kIconHeight RGBA, made once
};

extern cPSPMemoryCardManager *gMemoryCardManager;

// The 144 x 80 picture of the save entry, drawn from the project's own font and colours.
void MakeSaveIcon(uint32_t *rgba);
