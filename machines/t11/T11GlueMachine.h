// The T-11 board as the module glue sees it: whole frames, fifths of a slice, and no predecode (the
// interpreter needs no volatile block, so the CPU may always run).
#pragma once

#include "machines/m68k/TrobMachine.h"
#include "machines/t11/T11Board.h"

class T11GlueMachine : public TrobMachine {
public:
    explicit T11GlueMachine(T11Board &board) : board_(board) {}

    void RunFrame() override { board_.RunFrame(); }
    // count: fifths of what is left of the current slice.
    void RunInstructions(int count) override { board_.RunFraction(count); }
    bool IsPredecoded() override { return true; }
    void DropPredecode() override {}
    bool VolatileHeld() override { return true; }
    int32_t &Budget() override { return board_.cpu.budget; }

private:
    T11Board &board_;
};
