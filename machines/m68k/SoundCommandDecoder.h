// The paged boards' sound processor is not emulated: its commands become replies and sample-player
// calls. What the boards share is written here once: the echo handshake (a command that answers a
// fixed byte and makes the next command come back as the reply), the table of commands that only
// answer, and a board's call rules for everything else, given as a function over the decoder. The
// decoder reports through two callbacks and keeps a remembered command for rules that need one.
#pragma once

#include <cstddef>
#include <cstdint>

class SoundCommandDecoder {
public:
    struct Reply {
        uint8_t command, value;
    };
    struct Rules {
        uint8_t echoCommand;
        uint8_t echoReply;
        const Reply *replies;
        size_t replyCount;
        // The calls of a command that is neither the echo command nor in the reply table.
        void (*calls)(SoundCommandDecoder &decoder, uint8_t command);
    };

    explicit SoundCommandDecoder(const Rules &rules) : rules_(&rules) {}
    void Command(uint8_t c);
    void Play(int call) const {
        if (play)
            play(call);
    }
    void Answer(uint8_t value) const {
        if (reply)
            reply(value);
    }

    void (*reply)(uint8_t value) = nullptr;
    void (*play)(int call) = nullptr;
    bool echo = false;
    int remembered = -1; // none

private:
    const Rules *rules_;
};
