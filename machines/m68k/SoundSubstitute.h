// In place of a board's sound processor: answers the main CPU's reply reads as the processor would and
// turns each command byte into a call of the module's sample player. The board supplies three hooks.
#pragma once

#include <cstdint>

class Sound65;

struct SoundBoardHooks {
    virtual ~SoundBoardHooks() = default;
    virtual int GetSoundReady() = 0;
    virtual void SetSoundReady(int on) = 0;
    virtual void PostSoundReply() = 0;
};

class machine6502 {
public:
    static constexpr int kHeldInReset = 0xFFFF;

    machine6502(SoundBoardHooks &board, Sound65 *player) : board(board), player(player) {}
    virtual ~machine6502() = default;

    void SetResetLine(int line);
    void Reset();
    virtual void WriteCommand(uint8_t command);
    virtual int ReadReply();
    // Adds coins to one of four 2-bit counters, which stop at 3.
    void AddCoins(int count, int slot);
    void PlayCommand(uint8_t command);
    void Tick();
    void LoadSamples();
    void StopSound();

    int resetLine = 0;
    uint8_t coinCounters = 0;
    int state = kHeldInReset;
    int replyPending = 0;

protected:
    // For a board's own command set: post a reply, or set the reply-ready flag.
    void PostReply() { board.PostSoundReply(); }
    void SetReady(int on) { board.SetSoundReady(on); }

private:
    SoundBoardHooks &board;
    Sound65 *player;
};
