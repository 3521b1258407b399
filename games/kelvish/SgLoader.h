// The image-bank loader: a fixed image space of 256 KB slots that holds the banks of image data the blits
// read, loaded asynchronously on request (requests that find their slot busy wait in a list), kept in a
// cache in volatile memory while the framework holds it; the image index that says where each image lives;
// and the image holes (image-ROM ranges the program reads directly, mapped into the page table).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/kelvish/SgBankNames.h"

struct PlatformFileRequest;

struct sSlot {
    int32_t handle = -1;
    int32_t bank = -1; // -1: empty
    int32_t state = 2; // 1 loading, 2 idle or loaded, 3 permanent
    PlatformFileRequest *request = nullptr;
    uint8_t urgent = 0;
};

struct sWaitingBank {
    char name[64] = {};
    int32_t bank = -1;
    uint8_t urgent = 0;
};

// What the loader needs of the framework. Every link may be null.
struct SgLoaderLinks {
    void (*showBusyIndicator)() = nullptr; // the framework's busy-indicator flag
    bool (*waitsForVolatile)() = nullptr;  // the game keeps a cache in volatile memory
    bool (*hasVolatile)() = nullptr;       // the framework holds the volatile memory now
    bool (*wantsVolatile)() = nullptr;     // ... and may go on holding it
    uint8_t *(*volatileBase)() = nullptr;
    uint32_t (*volatileSize)() = nullptr;
    void (*showResumeScreen)() = nullptr;
};

struct sImageIndexEntry {
    uint32_t start; // image-ROM bit address
    uint32_t info;  // bits 25-31 bank, bit 24 packed, bits 0-23 byte offset in the bank
};

class cSG_Loader {
public:
    static constexpr uint32_t kSlotBytes = 262144;
    static constexpr uint32_t kLevelBufferBytes = 110080;

    virtual ~cSG_Loader() = default;

    static constexpr int kWaitingEntries = 50;

    void Setup(int game);
    void RequestBank(const char *name, int bank, bool urgent);
    void LoadLevelBank(const char *name, int bank, bool urgent);
    void LoadHoleBank(const char *name, int bank, bool urgent);
    void LoadCharacterBank(const char *name, int bank, int slot, bool urgent);
    void ClearImageBanks();
    // Once a frame: true while an urgent load or a recovery is under way.
    bool Poll();
    // Where bank lives now, or null: general, character and hole slots; a loading slot is not resident.
    uint8_t *FindBank(int bank);
    // The same, with the bytes the bank may be read over (its slots, the image space, a cache entry).
    uint8_t *FindBank(int bank, size_t *bytes);
    void ClearImageHoles();

    // Reads the index whole (bounded by its entry) and checks it; false, with a log line, for a bad one.
    bool LoadImageIndex(const char *file, uint32_t imageRomStart, uint32_t imageRomEnd);
    // Reads the holes and points the image-ROM pages at them (the others at the filler page).
    bool LoadImageHoles(const char *indexFile, const char *dataFile, uint32_t imageRomStart,
                        uint32_t imageRomEnd);

    int game = 0;
    const std::vector<sBankName> *banks = nullptr;
    std::vector<sSlot> general, character, holes;
    sSlot level[2];
    std::unique_ptr<uint8_t[]> imageSpace;
    std::unique_ptr<uint8_t[]> levelBuffers[2];
    uint32_t imageSpaceBytes = 0;
    int32_t generalSlots = 0, holeSlots = 0, totalSlots = 0, characterSlots = 0;
    int32_t nextSlot = 0, usedSlots = 0, currentLevel = 0, nextHole = 0;
    uint32_t holeRomStart = 0, holeRomEnd = 0; // the range the holes were mapped over
    std::vector<sImageIndexEntry> index;       // sorted, ended by the terminating entry

    SgLoaderLinks links;
    uint8_t busy = 0, clearWhenDone = 0, recovering = 0;
    sWaitingBank waiting[kWaitingEntries];
    int32_t waitingTop = 0;
    uint8_t cacheActive = 0, cacheStarted = 0;
    int32_t cacheCount = 0, cacheCapacity = 0;
    std::vector<sSlot> cache;

    uint8_t *SlotMemory(int slot) { return imageSpace.get() + size_t(slot) * kSlotBytes; }

private:
    bool LoadPermanent(int bank, int firstSlot, int slots);
    // Opens the bank's file and starts its read into memory of `capacity` bytes; false when the file is
    // missing or the archive refuses the request (the slot is left empty then).
    enum class Start { Started, Missing, Refused };
    Start StartRead(sSlot &slot, const char *name, int bank, uint8_t *memory, size_t capacity, bool urgent,
                    int keepAlive);
    bool AddWaiting(const char *name, int bank, bool urgent);
    bool IsWaiting(int bank) const;
    void StartTop(int slot);
    bool Finished(sSlot &slot);
    void StartCache();
    void StopCache();
    void BusyIndicator();
};

// The module's loader and the board's image-ROM calls it serves.
cSG_Loader &sgLoader();
void blitLoadImageIndex();
void blitLoadImageHoles(uint8_t **pageTable, uint32_t start, uint32_t end);
