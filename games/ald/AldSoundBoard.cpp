// The sound board's command protocol: a command byte, one status read, then the command's data bytes;
// further reads step through the command's replies, 0x55 once they are used up.
#include "games/ald/AldSoundBoard.h"

#include <algorithm>

#include <cstdio>

#include "framework/sound/SoundCall.h"

namespace {
constexpr uint8_t kDone = 0x55;
constexpr uint8_t kAcknowledge = 0xAA;
constexpr uint32_t kNoCommand = 0xFFFF;

void setCounter(int32_t &counter, int32_t value) {
    // Counters are capped at kAldCounterCap when set, and takeOne never takes them below zero.
    counter = std::min(value, kAldCounterCap);
}

void takeOne(int32_t &counter) {
    if (counter >= 1)
        --counter;
}
} // namespace

namespace {
// One log piece, formatted (a format the game's lines share, checked by the compiler at each call).
template <typename... Values>
void say(void (*log)(const std::string &), const char *format, Values... values)
    __attribute__((format(printf, 2, 0)));
template <typename... Values>
void say(void (*log)(const std::string &), const char *format, Values... values) {
    // Does nothing without a log. Lines longer than 95 characters are cut short.
    if (!log)
        return;
    char line[96];
    std::snprintf(line, sizeof line, format, values...);
    log(line);
}
} // namespace

void aldHiscoreInsert(T11HiscoreTable &store, int table, const T11HiscoreEntry &entry,
                      void (*log)(const std::string &text)) {
    const auto initial = [&](int i) { return entry.initials[size_t(i)]; };
    say(log, "Adding new high score to table %d:", table);
    say(log, "Score(%d)Name(%c%c%c)", int(entry.score), initial(0), initial(1), initial(2));
    if (log)
        log("\n");
    const int count = store.EntryCount();
    say(log, "Checking score %d against %d entries in %d table\n", int(entry.score), count, table);
    const int rank = store.FindRank(table, entry.score);
    // Only the entries from the top down to the found rank are logged.
    for (int e = 0; e < count && e <= rank; ++e)
        say(log, "Entry %d is %d\n", e, int(store.GetScore(e, table)));
    say(log, "Appropriate Rank is %d\n", rank);
    // The entry is inserted only when the rank falls within the table; any other rank counts as
    // off the charts.
    if (rank >= 0 && rank <= count - 1)
        store.InsertAt(table, rank, entry);
    else if (log)
        log("Not on the charts\n");
}

void mac65_ZPH::ResetCounters() {
    T11SoundBoardPlayer::ResetCounters();
    counters[0] = counters[1] = counters[2] = 0;
}

void mac65_ZPH::SetWheelStep(int player, int32_t step) {
    if (player < 0 || player > 2)
        return;
    // The step is stored twice, in slot p and slot 3+p, and state 23 reads both.
    wheelBytes[player] = wheelBytes[3 + player] = static_cast<uint8_t>(step);
}

bool mac65_ZPH::TakesData() const {
    // States whose commands take data bytes after the status read.
    switch (state) {
    case 10:
    case 12:
    case 14:
    case 15:
    case 17:
    case 21:
    case 22:
    case 24:
    case 25:
    case 26:
    case 27:
        return true;
    default:
        return false;
    }
}

void mac65_ZPH::WriteCommand(uint8_t byte) {
    // A byte counts as data only after exactly one status read (byteCount 1) in a state that takes
    // data. Any other byte starts a new command and resets both counts.
    if (byteCount == 1 && TakesData()) {
        TakeData(byte);
        return;
    }
    subCount = 0;
    state = byte;
    byteCount = 0;
    PlayCommand(byte);
}

void mac65_ZPH::TakeData(uint8_t byte) {
    // k numbers this command's data bytes from 0. Setting byteCount to 2 ends the data phase, so
    // the next byte written is a new command.
    const int k = subCount++;
    auto lastIs = [&](int last) {
        if (k == last)
            byteCount = 2;
    };
    switch (state) {
    case 10:
        dataByte = byte;
        byteCount = 2;
        break;
    case 12:
        // Bit 0 sets counter 1 and bit 1 sets counter 0.
        if (byte & 1)
            counters[1] = 1;
        if (byte & 2)
            counters[0] = 1;
        byteCount = 2;
        break;
    case 14:
        // Only the second data byte acts: cleared bits 0 and 1 each take one from counter 1, and a
        // cleared bit 2 takes one from counter 0. The phase ends after the seventeenth byte (k
        // 16).
        if (k == 1) {
            if (!(byte & 1))
                takeOne(counters[1]);
            if (!(byte & 2))
                takeOne(counters[1]);
            if (!(byte & 4))
                takeOne(counters[0]);
        }
        lastIs(16);
        break;
    case 15: // score high byte first, then three initials; the entry goes into table 0
        if (k < 3)
            scoreEntry.score = (k == 0 ? 0 : scoreEntry.score) | uint32_t(byte) << (8 * (2 - k));
        else if (k < 6)
            scoreEntry.initials[size_t(k - 3)] = static_cast<char>(byte);
        if (k == 5) {
            aldHiscoreInsert(store_, 0, scoreEntry, insertLog);
            byteCount = 2;
        }
        break;
    case 17:
        lastIs(1);
        break;
    case 22:
        lastIs(5);
        break;
    case 27:
        // The first three bytes set counters 2, 1 and 0, in that order, each capped; the phase
        // ends after four bytes.
        if (k < 3)
            setCounter(counters[2 - k], byte);
        lastIs(3);
        break;
    default: // 21, 24, 25, 26: one byte, no effect
        byteCount = 2;
        break;
    }
}

uint8_t mac65_ZPH::CounterReply(int counter) const {
    // The capped counter times 4 with the low two bits clear: a counter of 3 replies 0x0C.
    return static_cast<uint8_t>((std::min(counters[counter], kAldCounterCap) * 4) & 0xFC);
}

// Six bytes an entry: score bits 16-23, 8-15, 0-7, then the initials; 0x55 after the 30th.
uint8_t mac65_ZPH::DumpByte() {
    // A missing entry still uses up its six bytes, each read as 0.
    if (dumpIndex >= kAldDumpEntries)
        return kDone;
    const T11HiscoreEntry *e = store_.GetEntry(0, dumpIndex);
    const int k = dumpByte_;
    if (++dumpByte_ == 6) {
        dumpByte_ = 0;
        ++dumpIndex;
    }
    if (!e)
        return 0;
    return k < 3 ? static_cast<uint8_t>(e->score >> (8 * (2 - k)))
                 : static_cast<uint8_t>(e->initials[size_t(k - 3)]);
}

uint8_t mac65_ZPH::ReadReply() {
    // b is the count before this read. Capping the count keeps it from running on under repeated
    // reads.
    const int b = byteCount;
    // Replies past the last only say so; the count stops there rather than run on.
    if (byteCount > 64)
        byteCount = 64;
    switch (state) {
    case kNoCommand:
        return 0xFF;
    case 8:
        ++byteCount;
        return b == 0 ? 0x6B : kDone;
    case 9:
        ++byteCount;
        return b == 0 ? 0x00 : kDone;
    case 10:
        ++byteCount;
        // After the data byte, byteCount is 2, so the next read returns 0xC0.
        return b == 0 ? kAcknowledge : b == 2 ? 0xC0 : kDone;
    case 11:
        ++byteCount;
        switch (b) {
        case 0:
            return dataByte;
        case 1:
            return static_cast<uint8_t>(settings_.GetSetting(11));
        case 2:
            return CounterReply(1);
        case 3:
            return CounterReply(0);
        case 4:
            return 0x00;
        case 5:
            return static_cast<uint8_t>(settings_.GetOptionWord());
        default:
            return kDone;
        }
    case 12:
    case 14:
    case 15:
    case 21:
    case 22:
    case 26:
    case 27:
        ++byteCount;
        return b == 0 ? kAcknowledge : kDone;
    case 13:
        ++byteCount;
        if (b >= 7)
            return kDone;
        return (b == 2 || b == 4 || b == 6) ? 0xFF : 0x00;
    case 16:
        // Every dump starts at its first entry.
        if (byteCount == 0) {
            dumpIndex = 0;
            dumpByte_ = 0;
            byteCount = 2;
        }
        return DumpByte();
    case 17:
        ++byteCount;
        return b == 0 ? kAcknowledge : b == 2 ? 0xFF : kDone;
    case 19:
        // Thirty zero bytes, then 0x55.
        if (b >= 30)
            return kDone;
        ++byteCount;
        return 0x00;
    case 20:
        // 34 bytes: b+1 on even reads and 0 on odd ones, giving 1, 0, 3, 0 … 33, 0.
        if (b >= 34)
            return kDone;
        ++byteCount;
        return (b & 1) ? 0x00 : static_cast<uint8_t>(b + 1);
    case 23: {
        ++byteCount;
        static constexpr int kOrder[6] = {2, 5, 1, 4, 0, 3};
        // Since slots p and 3+p hold the same step, the six reads give player 2, 2, 1, 1, 0, 0.
        return b < 6 ? wheelBytes[kOrder[b]] : kDone;
    }
    default:
        // Any other command acknowledges every read without counting.
        return kAcknowledge;
    }
}
