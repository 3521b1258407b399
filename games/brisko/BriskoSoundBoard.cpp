// The sound board's command protocol: a command byte, one reply read, then the command's parameters;
// further reads step through the command's replies, 0x55 once they are used up.
#include "games/brisko/BriskoSoundBoard.h"

#include "framework/sound/SoundCall.h"

namespace {
constexpr uint8_t kDone = 0x55;
constexpr uint8_t kAcknowledge = 0xAA;
// This value is beyond any byte, so writing a command can never produce it.
constexpr uint32_t kNoCommand = 0xFFFF;
} // namespace

bool mac65_Brisko::TakesParameters() const {
    switch (state) {
    case 10:
    case 12:
    case 14:
    case 15:
    case 16:
    case 26:
        return true;
    default:
        return false;
    }
}

void mac65_Brisko::WriteCommand(uint8_t byte) {
    // Bytes count as parameters only while step is 1. Step becomes 1 after the first reply read,
    // and parameter commands move it to 2 when their bytes are complete, so the next write is a
    // new command again.
    if (step == 1 && TakesParameters()) {
        TakeParameter(byte);
        return;
    }
    // Every new command resets the parameter count and the reply step, and it is also played as a
    // sound call.
    count = 0;
    state = byte;
    step = 0;
    PlayCommand(byte);
}

void mac65_Brisko::TakeParameter(uint8_t byte) {
    switch (state) {
    case 10:
        coins.toUse = byte;
        step = 2;
        break;
    case 12:
        parameterBytes[2] = byte;
        step = 2;
        break;
    case 26:
        parameterBytes[3] = byte;
        step = 2;
        break;
    case 14:
        parameterBytes[count++] = byte;
        if (count == 2)
            step = 2;
        break;
    // Score bytes 0x01, 0x02, 0x03 make 0x010203. Initials are taken at counts 3-5, and the entry
    // is inserted on the sixth byte.
    case 15: // a 24-bit score, high byte first, and three initials for table 0
        if (count < 3)
            record.score =
                count == 0 ? uint32_t(byte) << 16 : record.score | uint32_t(byte) << (8 * (2 - count));
        else
            record.initials[count - 3] = static_cast<char>(byte);
        if (++count == 6) {
            store_.Insert(0, record);
            step = 2;
        }
        break;
    // Score bytes 0x34 then 0x12 make 0x1234. The entry is inserted on the fifth byte.
    case 16: // a 16-bit score, low byte first, and three initials for table 1
        if (count < 2)
            record.score = count == 0 ? byte : record.score | uint32_t(byte) << 8;
        else
            record.initials[count - 2] = static_cast<char>(byte);
        if (++count == 5) {
            store_.Insert(1, record);
            step = 2;
        }
        break;
    default:
        break;
    }
}

// Table 0: six bytes an entry (score high to low, initials), 30 bytes of 0; table 1: five bytes an entry
// (score low, then high, initials), 25 bytes of 0.
uint8_t mac65_Brisko::DumpByte(int position) const {
    // Positions 0-89 hold table 0's 15 entries, positions 120-194 hold table 1's 15 entries, and
    // all others give 0. For example, position 125 is table 1 entry 1, k = 0, which is the score's
    // low byte.
    if (position < 120) {
        if (position >= 90)
            return 0;
        const T11HiscoreEntry *e = store_.GetEntry(0, position / 6);
        const int k = position % 6;
        if (!e)
            return 0;
        return k < 3 ? static_cast<uint8_t>(e->score >> (8 * (2 - k)))
                     : static_cast<uint8_t>(e->initials[k - 3]);
    }
    position -= 120;
    if (position >= 75)
        return 0;
    const T11HiscoreEntry *e = store_.GetEntry(1, position / 5);
    const int k = position % 5;
    if (!e)
        return 0;
    return k < 2 ? static_cast<uint8_t>(e->score >> (8 * k)) : static_cast<uint8_t>(e->initials[k - 2]);
}

// Reports whether the stream is active only when the music channel is one of the tune channels
// 58-65. Otherwise it reports false.
bool mac65_Brisko::TuneStreaming() const {
    if (!player_ || !player_->music)
        return false;
    for (int n = 58; n <= 65; ++n)
        if (player_->Channel(n) == player_->music)
            return player_->music->IsStreamActive();
    return false;
}

uint8_t mac65_Brisko::ReadReply() {
    // s is the step before this read, and next() advances step up to each command's cap. Replies
    // therefore follow in order, and the cap then keeps returning 0x55.
    const int s = step;
    auto next = [this](int cap) {
        if (step < cap)
            ++step;
    };
    switch (state) {
    case kNoCommand:
        return 0xFF;
    case 9:
        next(1);
        return s == 0 ? 0 : kDone;
    case 10:
        next(3);
        // Command 10 goes: acknowledge, then the coin byte is written, then the purchase result,
        // then 0x55.
        return s == 0 ? kAcknowledge : s == 2 ? coins.Purchase(settings_) : kDone;
    case 11: {
        next(5);
        const uint16_t option = static_cast<uint16_t>(settings_.GetOptionWord());
        // The five replies of command 11 are: coins to use, setting 11, the coin reply, and the
        // option word's low byte then high byte.
        switch (s) {
        case 0:
            return coins.toUse;
        case 1:
            return static_cast<uint8_t>(settings_.GetSetting(11));
        case 2:
            return coins.Reply(settings_);
        case 3:
            return static_cast<uint8_t>(option);
        case 4:
            return static_cast<uint8_t>(option >> 8);
        default:
            return kDone;
        }
    }
    case 12:
    case 14:
    case 15:
    case 16:
    case 26:
        next(1);
        return s == 0 ? kAcknowledge : kDone;
    case 13:
        next(1);
        return s == 0 ? (TuneStreaming() ? 1 : 0) : kDone;
    case 17:
        // Every dump starts at its first byte and answers 0x55 once the two tables are sent.
        if (step == 0) {
            step = 1;
            dumpPosition_ = 0;
        }
        return dumpPosition_ < kBriskoDumpBytes ? DumpByte(dumpPosition_++) : kDone;
    case 20:
        next(26);
        // Commands 20 and 21 answer 26 and 90 zero bytes respectively.
        return s < 26 ? 0 : kDone;
    case 21:
        next(90);
        return s < 90 ? 0 : kDone;
    case 23:
        next(4);
        switch (s) {
        case 0:
            // The first read latches the spin and clears the live value, so the high byte comes
            // from the same latched spin. For example, -3 reads as 0xFD, then 0xFF.
            latchedSpin_ = spin;
            latchedFurther_[0] = furtherInputs[0];
            latchedFurther_[1] = furtherInputs[1];
            spin = 0;
            furtherInputs[0] = 0;
            return static_cast<uint8_t>(latchedSpin_);
        case 1:
            return static_cast<uint8_t>(static_cast<uint16_t>(latchedSpin_) >> 8);
        case 2:
            return latchedFurther_[0];
        case 3:
            return latchedFurther_[1];
        default:
            return kDone;
        }
    case 24:
        next(2);
        // Two bytes come from the seeded generator, keeping only the low eight bits of each.
        return s < 2 ? static_cast<uint8_t>(random()) : kDone;
    default:
        // Any other command answers 0xAA on every read.
        return kAcknowledge;
    }
}
