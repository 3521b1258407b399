// DELVIK's sound-board protocol: command, one reply read, parameters, then the command's replies.
#include "games/delvik/DelvikSoundBoard.h"

namespace {
constexpr uint8_t kDone = 0x55;
constexpr uint8_t kAcknowledge = 0xAA;
constexpr uint32_t kNoCommand = 0xFFFF;
} // namespace

bool mac65_delvi::TakesParameters() const {
    switch (state) {
    case 5:
    case 9:
    case 10:
    case 12:
    case 16:
    case 17:
    case 19:
        return true;
    default:
        return false;
    }
}

void mac65_delvi::WriteCommand(uint8_t byte) {
    if (step == 1 && TakesParameters()) {
        TakeParameter(byte);
        return;
    }
    count = 0;
    state = byte;
    step = 0;
    PlayCommand(byte);
}

void mac65_delvi::TakeParameter(uint8_t byte) {
    const int n = count++;
    switch (state) {
    case 5:
        coins.toUse = byte;
        step = 2;
        break;
    case 9: // fourteen bytes without effect
        if (count == 14)
            step = 2;
        break;
    case 10: // table (first byte / 60), a 24-bit score high byte first, three initials
        if (n == 0)
            scoreTable = byte / 60;
        else if (n <= 3)
            record.score = n == 1 ? uint32_t(byte) << 16 : record.score | uint32_t(byte) << (8 * (3 - n));
        else
            record.initials[n - 4] = static_cast<char>(byte);
        if (count == 7) {
            // Tables past the three the game keeps would land outside the store or where nothing reads.
            if (scoreTable < store_.TableCount())
                store_.Insert(scoreTable, record);
            else if (log)
                log("mac65_delvi: score for table " + std::to_string(scoreTable) +
                    " ignored (the game keeps " + std::to_string(store_.TableCount()) + ")");
            step = 2;
        }
        break;
    case 12:
        keptBytes[n & 1] = byte;
        if (count == 2)
            step = 2;
        break;
    case 16:
    case 19:
        keptBytes[2] = byte;
        step = 2;
        break;
    case 17: // four bytes ignored
        if (count == 4)
            step = 2;
        break;
    default:
        break;
    }
}

// Tables 2, 1, 0, entries 0-9, six bytes each: score high to low, initials.
uint8_t mac65_delvi::DumpByte(int position) const {
    const int table = 2 - position / 60;
    const int entry = (position % 60) / 6;
    const int k = position % 6;
    const T11HiscoreEntry *e = store_.GetEntry(table, entry);
    if (!e)
        return 0;
    return k < 3 ? static_cast<uint8_t>(e->score >> (8 * (2 - k))) : static_cast<uint8_t>(e->initials[k - 3]);
}

uint8_t mac65_delvi::ReadReply() {
    const int s = step;
    // The replies of a command by step; 0x55 once they are used up.
    auto sequence = [this, s](std::initializer_list<uint8_t> replies) {
        if (step < static_cast<int>(replies.size()))
            ++step;
        return s < static_cast<int>(replies.size()) ? *(replies.begin() + s) : kDone;
    };
    switch (state) {
    case kNoCommand:
        return 0xFF;
    case 3:
        return sequence({123});
    case 4:
        return sequence({0});
    case 5:
        if (s == 2) {
            ++step;
            return coins.Purchase(settings_);
        }
        return sequence({kAcknowledge, kDone, 0});
    case 6: {
        const uint8_t credit = s == 2 ? coins.Reply(settings_) : 0;
        return sequence({coins.toUse, static_cast<uint8_t>(settings_.GetSetting(11)), credit,
                         static_cast<uint8_t>(settings_.GetOptionWord())});
    }
    case 7:
        return sequence({0, 0xF7, 7, 0xF7, 7});
    case 9:
    case 10:
    case 16:
    case 17:
    case 19:
        return sequence({kAcknowledge});
    case 11:
        // Every dump starts at its first byte.
        if (step == 0) {
            step = 1;
            dumpPosition_ = 0;
        }
        return dumpPosition_ < kDelvikDumpBytes ? DumpByte(dumpPosition_++) : kDone;
    case 12:
        return sequence({kAcknowledge, kDone, kDone, 0});
    case 14:
        if (step < 20)
            ++step;
        return s < 20 ? static_cast<uint8_t>(s + 1) : kDone;
    default:
        return kAcknowledge;
    }
}
