// For the T-11 games' sound-board tests: a sound-call player that records the calls it is asked to
// play, and replays of command writes and reply reads.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/sound/SoundCall.h"
#include "machines/t11/T11SoundBoard.h"

// Every call 0-255 has an entry that does nothing, so that each reaches PlaySound, where it is recorded.
class SpyPlayer : public Sound65 {
public:
    std::vector<int> calls;
    SpyPlayer() {
        for (int n = 0; n < 256; ++n)
            table_[n] = {n, nullptr, 0, 0, 0};
        table_[256] = {-1, nullptr, 0, 0, 0};
        RegisterSoundTable(table_);
    }
    void PlaySound(int n, const sSoundListEntry *, int) override { calls.push_back(n); }

private:
    sSoundListEntry table_[257];
};

// One step of a replay: write a byte, or read and expect a reply.
struct ReplayOp {
    enum Kind { Write, Read } kind;
    int value;
};
inline ReplayOp W(int v) {
    return {ReplayOp::Write, v};
}
inline ReplayOp R(int v) {
    return {ReplayOp::Read, v};
}

inline void Replay(machine6502T11 &board, const std::vector<ReplayOp> &ops) {
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == ReplayOp::Write)
            board.WriteCommand(static_cast<uint8_t>(ops[i].value));
        else
            EXPECT_EQ(board.ReadReply(), ops[i].value) << "step " << i;
    }
}
