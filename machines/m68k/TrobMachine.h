// What the glue needs of a board: run an emulated frame, run the 50 Hz catch-up, and the predecode state
// that says whether the CPU may run. The board implements it; the glue links no CPU core.
#pragma once

#include <cstdint>

class TrobMachine {
public:
    virtual ~TrobMachine() = default;
    virtual void RunFrame() = 0;
    // The board's catch-up loop; what count means is the board's.
    virtual void RunInstructions(int count) = 0;
    virtual bool IsPredecoded() = 0;
    virtual void DropPredecode() = 0;
    // The framework still lends the block the predecode table lives in.
    virtual bool VolatileHeld() = 0;
    // The CPU budget, saved and restored around a render so drawing costs the CPU nothing.
    virtual int32_t &Budget() = 0;
};
