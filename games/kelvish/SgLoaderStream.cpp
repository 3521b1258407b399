// The loader's streaming: bank requests into the general, level, hole and character slots, the waiting
// list for requests that find their slot busy, the per-frame poll, and the cache in volatile memory.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/files/ResourceArchive.h"
#include "games/kelvish/SgLoader.h"
#include "games/kelvish/TmsBoard.h"

// Every busy-indicator call in the loader goes through here, so a missing framework link turns
// them all into no-ops.
void cSG_Loader::BusyIndicator() {
    if (links.showBusyIndicator)
        links.showBusyIndicator();
}

// Reads at most capacity bytes: a 300 KB file bound for a 262144-byte slot reads only its first
// 262144 bytes. Missing leaves the slot as it was, Refused empties its bank, and Started marks it
// loading (state 1) and sets busy so the next Poll checks it.
cSG_Loader::Start cSG_Loader::StartRead(sSlot &slot, const char *name, int bank, uint8_t *memory,
                                        size_t capacity, bool urgent, int keepAlive) {
    const int handle = srOpen(name);
    if (handle < 0) {
        tmsLog("Failed to load %s \n", name);
        return Start::Missing;
    }
    PlatformFileRequest *request = nullptr;
    // A negative size becomes 0 and is then treated like a refused request.
    const int length = int(std::min<size_t>(size_t(std::max(0, srSize(handle))), capacity));
    if (length <= 0 || srReadAsyncRequest(handle, memory, length, &request, keepAlive) <= 0 || !request) {
        srClose(handle);
        slot.bank = -1;
        return Start::Refused;
    }
    slot.handle = handle;
    slot.bank = bank;
    slot.request = request;
    slot.state = 1;
    slot.urgent = urgent ? 1 : 0;
    busy = 1;
    if (urgent)
        BusyIndicator();
    return Start::Started;
}

bool cSG_Loader::IsWaiting(int bank) const {
    for (int i = 0; i < waitingTop; ++i)
        if (waiting[i].bank == bank)
            return true;
    return false;
}

// Entries are pushed on top, and StartTop pops the top, so the last bank added is the first one
// started. Setting busy keeps Poll running until the list drains.
bool cSG_Loader::AddWaiting(const char *name, int bank, bool urgent) {
    if (waitingTop >= kWaitingEntries) {
        // A later miss of the same bank asks again.
        tmsLog("Waiting for load list full; %s not added\n", name);
        return false;
    }
    tmsLog("Adding %s, to waiting for load list pos %d\n", name, waitingTop);
    sWaitingBank &w = waiting[waitingTop++];
    // Names longer than 63 characters are truncated to fit the entry.
    std::snprintf(w.name, sizeof w.name, "%s", name);
    w.bank = bank;
    w.urgent = urgent ? 1 : 0;
    busy = 1;
    return true;
}

// A Refused start is pushed back on top to try again. A Missing file is dropped from the list.
void cSG_Loader::StartTop(int slot) {
    if (waitingTop <= 0 || slot < 0 || slot >= int(general.size()))
        return;
    const sWaitingBank top = waiting[--waitingTop];
    sSlot &s = general[size_t(slot)];
    if (StartRead(s, top.name, top.bank, SlotMemory(slot), kSlotBytes, top.urgent, 1) == Start::Refused)
        AddWaiting(top.name, top.bank, top.urgent); // it waits for another turn
}

// Character slots sit at the end of the general slots, so only the first generalSlots minus
// characterSlots take requests. Until all of those have been handed out, slots go in order from
// nextSlot. After that the highest-numbered empty slot is reused, or else nextSlot round-robin.
// With 6 usable slots all used and slots 2 and 4 empty, slot 4 is chosen. With none empty and
// nextSlot at 6, slot 0 is chosen.
void cSG_Loader::RequestBank(const char *name, int bank, bool urgent) {
    if (recovering || !imageSpace)
        return;
    const int usable = generalSlots - characterSlots;
    if (usable <= 0)
        return;
    int slot = -1;
    if (usedSlots >= usable) {
        for (int i = usable - 1; i >= 0 && slot < 0; --i)
            if (general[size_t(i)].bank == -1)
                slot = i;
        if (slot < 0) {
            if (nextSlot >= usable)
                nextSlot = 0;
            slot = nextSlot;
        }
    } else {
        slot = nextSlot;
        ++usedSlots;
    }
    sSlot &s = general[size_t(slot)];
    // A slot that is still loading is not overwritten. The bank joins the waiting list once,
    // however often it is asked for.
    if (s.state == 1) {
        if (!IsWaiting(bank))
            AddWaiting(name, bank, urgent);
        return;
    }
    // nextSlot advances only on a started read, so a missing file leaves the same slot to be
    // chosen next time.
    const Start started = StartRead(s, name, bank, SlotMemory(slot), kSlotBytes, urgent, 0);
    if (started == Start::Started)
        nextSlot = slot + 1;
    else if (started == Start::Refused)
        AddWaiting(name, bank, urgent); // the bank waits instead of leaving its slot half claimed
}

// Double buffering: each call flips to the other buffer, so the bank loaded by the previous call
// stays readable while this one loads.
void cSG_Loader::LoadLevelBank(const char *name, int bank, bool urgent) {
    if (!levelBuffers[0])
        return;
    currentLevel ^= 1;
    StartRead(level[currentLevel], name, bank, levelBuffers[currentLevel].get(), kLevelBufferBytes, urgent,
              0);
}

// Holes use the last holeSlots slots of the image space, in order. With totalSlots 20 and
// holeSlots 3, hole 0 loads into slot 17.
void cSG_Loader::LoadHoleBank(const char *name, int bank, bool urgent) {
    if (nextHole >= holeSlots)
        return;
    const int n = nextHole++;
    StartRead(holes[size_t(n)], name, bank, SlotMemory(totalSlots - holeSlots + n), kSlotBytes, urgent, 0);
}

// Character slot n is image-space slot generalSlots minus characterSlots plus n. A bank already in
// that slot, loaded or still loading, is not read again.
void cSG_Loader::LoadCharacterBank(const char *name, int bank, int n, bool urgent) {
    if (n < 0 || n >= characterSlots || character[size_t(n)].bank == bank)
        return;
    StartRead(character[size_t(n)], name, bank, SlotMemory(generalSlots - characterSlots + n), kSlotBytes,
              urgent, 0);
}

// If loads are in flight, clearWhenDone makes Poll call this again once every load has finished.
// Banks that land after the first clear are then dropped too. Permanent slots (state 3) keep their
// banks.
void cSG_Loader::ClearImageBanks() {
    clearWhenDone = busy;
    nextSlot = usedSlots = 0;
    tmsLog("================Clearing Image Banks=================\n");
    for (int i = 0; i < generalSlots && i < int(general.size()); ++i)
        if (general[size_t(i)].state != 3)
            general[size_t(i)].bank = -1;
    level[0].bank = level[1].bank = -1;
    waitingTop = 0;
    for (sSlot &c : cache)
        c.bank = -1;
    cacheCount = 0;
    if (clearWhenDone)
        BusyIndicator();
}

// Closes the handle and frees the slot for the next read only once the request reports done.
bool cSG_Loader::Finished(sSlot &slot) {
    // "No request" is not "done": only a request that reports completion ends the load.
    if (srIsRequestDone(slot.handle, slot.request) != 1)
        return false;
    slot.state = 2;
    srClose(slot.handle);
    slot.handle = -1;
    slot.request = nullptr;
    return true;
}

// On the first grant the cache is sized in whole slots, less one. For example, 1 MB of volatile
// memory gives 4 minus 1, so 3 entries.
void cSG_Loader::StartCache() {
    tmsLog("Getting VolatileMem\n");
    cacheActive = 1;
    if (!cacheStarted) {
        cacheStarted = 1;
        const uint32_t size = links.volatileSize ? links.volatileSize() : 0;
        cacheCapacity = std::max<int32_t>(0, int32_t(size / kSlotBytes) - 1);
        cache.assign(size_t(cacheCapacity), sSlot{});
        cacheCount = 0;
        return;
    }
    // The memory came back after a loss: everything it held is loaded again, urgently.
    if (!general.empty() && general[0].bank >= 0 && size_t(general[0].bank) < banks->size())
        AddWaiting((*banks)[size_t(general[0].bank)].fileName.c_str(), general[0].bank, true);
    for (sSlot &c : cache) {
        if (c.bank >= 0 && size_t(c.bank) < banks->size())
            AddWaiting((*banks)[size_t(c.bank)].fileName.c_str(), c.bank, true);
        c.bank = -1;
    }
    cacheCount = 0;
    StartTop(0);
    BusyIndicator();
}

// If the game depends on volatile memory, losing it enters recovery. During recovery RequestBank
// ignores requests and Poll returns true until no urgent work remains.
void cSG_Loader::StopCache() {
    cacheActive = 0;
    if (links.waitsForVolatile && links.waitsForVolatile()) {
        recovering = 1;
        BusyIndicator();
        if (links.showResumeScreen)
            links.showResumeScreen();
    }
}

// Order matters here. First come the volatile-memory transitions, then each in-flight slot is
// checked so busy can be rebuilt from scratch, then the waiting list is restarted if it has
// stalled. Finally the urgent and recovery state is reported.
bool cSG_Loader::Poll() {
    if (links.waitsForVolatile && links.waitsForVolatile()) {
        if (!cacheActive && links.hasVolatile && links.hasVolatile())
            StartCache();
        else if (cacheActive && links.wantsVolatile && !links.wantsVolatile())
            StopCache();
    }
    if (!busy)
        return false;
    busy = 0;
    bool urgent = false, generalLoading = false;
    for (size_t i = 0; i < general.size(); ++i) {
        sSlot &s = general[i];
        if (s.state != 1)
            continue;
        if (!Finished(s)) {
            busy = 1;
            generalLoading = true;
            urgent = urgent || s.urgent;
            continue;
        }
        uint8_t *base = links.volatileBase ? links.volatileBase() : nullptr;
        // A finished bank moves into the next cache entry, at base plus cacheCount times 262144
        // bytes, freeing its slot at once for the top waiting bank.
        if (cacheActive && base && cacheCount < cacheCapacity && s.bank >= 0) {
            std::memcpy(base + size_t(cacheCount) * kSlotBytes, SlotMemory(int(i)), kSlotBytes);
            cache[size_t(cacheCount++)].bank = s.bank;
            s.bank = -1;
            if (waitingTop > 0) {
                StartTop(int(i));
                // StartTop may have found the file missing or been refused, so the slot's state is
                // checked again rather than assumed loading.
                generalLoading = generalLoading || s.state == 1;
                urgent = urgent || (s.state == 1 && s.urgent);
            }
        }
    }
    auto others = [&](sSlot &s) {
        if (s.state == 1 && !Finished(s)) {
            busy = 1;
            urgent = urgent || s.urgent;
        }
    };
    for (sSlot &s : level)
        others(s);
    for (sSlot &s : character)
        others(s);
    for (sSlot &s : holes)
        others(s);
    // This runs only when no general slot is loading, since finishing slots already hand their
    // place to waiting banks. The first empty slot that is not loading takes the top entry.
    if (waitingTop > 0 && !generalLoading) {
        tmsLog("recovering from bad load\n");
        const int usable = generalSlots - characterSlots;
        for (int i = 0; i < usable; ++i)
            if (general[size_t(i)].bank == -1 && general[size_t(i)].state != 1) {
                StartTop(i);
                break;
            }
        // With no empty slot the entries wait for the next poll.
    }
    for (int i = 0; i < waitingTop; ++i)
        urgent = urgent || waiting[i].urgent;
    if (waitingTop > 0)
        busy = 1;
    // Recovery ends as soon as no loading slot and no waiting entry is urgent.
    if (recovering && !urgent)
        recovering = 0;
    // While loads remain, Poll keeps returning true. Once they stop, the deferred clear runs with
    // busy at 0, so clearWhenDone resets itself.
    if (clearWhenDone) {
        if (busy)
            return true;
        ClearImageBanks();
    }
    return urgent || recovering;
}
