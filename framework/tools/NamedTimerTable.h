// Named timers: steps of every frame (framework, controller, file and game-module steps) measured in
// microseconds, with the last 100 frame totals of each and their average.
#pragma once

#include <cstdint>

#include "SwapArray.h"

struct sNamedTimer {
    static constexpr int32_t kRingCapacity = 100;

    char name[128] = {};
    char description[128] = {};
    uint32_t hash = 0;
    uint32_t frameTotal = 0;
    uint32_t start = 0;
    uint32_t average = 0;
    SwapArray<uint32_t, kRingCapacity> ring;
    int32_t ringCapacity = kRingCapacity;
    int32_t ringCount = 0;
    int32_t newest = -1;
};

class NamedTimerTable {
public:
    static constexpr int32_t kCapacity = 45;

    // Appends a timer; more than 45 stop the program ("Array overrun detected.").
    void Register(const char *name, const char *description);
    int Find(const char *name) const; // -1 when no timer has the name's hash
    int FindByHash(uint32_t hash) const;
    void Start(const char *name);
    uint32_t Stop(const char *name);
    // Once per frame: each frame total goes into its ring, averages are recomputed, totals restart.
    void EndFrame();
    void DrawTimer(const char *name, int x, int y, uint32_t colour);
    void DrawMainLoopTimes(const char *label, int x, int y, uint32_t colour);
    void FlushDebugText();

    // An index that names no registered timer stops the program (SwapArray).
    sNamedTimer &Timer(int index);
    int32_t Count() const { return count; }

private:
    SwapArray<sNamedTimer, kCapacity> timers;
    int32_t capacity = kCapacity;
    int32_t count = 0;
};
