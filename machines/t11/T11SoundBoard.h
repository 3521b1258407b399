// The sound board as the T-11 board sees it: a substitute that takes command bytes, answers reply reads
// and keeps coins, settings and high scores. Each module derives its own. This is the T-11 build of
// machine6502, named apart from the 68000 build so that both can live in one program.
#pragma once

#include <cstdint>

class machine6502T11 {
public:
    virtual ~machine6502T11() = default;
    virtual void WriteCommand(uint8_t /*command*/) {}
    virtual uint8_t ReadReply() { return 0; }
    // Clears the counters that a reset of the sound board clears.
    virtual void ResetCounters() {}
    // Once per slice end: the module's sound player steps.
    virtual void Tick() {}
    // At machine reset: counters cleared and the module's sample table loaded.
    virtual void LoadSamples() { ResetCounters(); }
    virtual void StopSound() {}
    // The module's sound player, which the substitute plays its commands on: pause, resume, reset.
    virtual void PauseSound() {}
    virtual void ResumeSound() {}
    virtual void ResetSound() {}

    // The reset line: the board restarts and will answer 0xFF until it has processed a command.
    void SetResetLine() {
        state = 0xFFFF;
        ResetCounters();
    }

    uint16_t state = 0xFFFF; // 0xFFFF: not yet out of reset
};
