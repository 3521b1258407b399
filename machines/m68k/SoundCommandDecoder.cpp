/*
 * Command resolves a byte in a fixed order: pending echo, echo command, reply table, then the
 * board's call rules or a plain Play.
 */
#include "SoundCommandDecoder.h"

void SoundCommandDecoder::Command(uint8_t c) {
    // The byte after the echo command comes back as itself, even if it is the echo command.
    if (echo) {
        echo = false;
        Answer(c);
        return;
    }
    if (c == rules_->echoCommand) {
        echo = true;
        Answer(rules_->echoReply);
        return;
    }
    for (size_t i = 0; i < rules_->replyCount; ++i)
        if (rules_->replies[i].command == c) {
            Answer(rules_->replies[i].value);
            return;
        }
    if (rules_->calls)
        rules_->calls(*this, c);
    else
        Play(c);
}
