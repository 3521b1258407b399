// The board's three-timer chip at 0x0A0000-0x0A000F: each register answers at two consecutive addresses.
#include "UlthaneBoard.h"

namespace {

// Status bits OR-ed in for timer t: bit t together with bit 7.
constexpr uint8_t kStatusBit[3] = {0x81, 0x82, 0x84};
// AND masks that clear timer t's bit together with bits 4 to 6 and keep bit 7; for example, 0x8D
// clears bit 1.
constexpr uint8_t kClearMask[3] = {0x8E, 0x8D, 0x8B};

bool isChip(uint32_t address) {
    return address >= kUlthaneTimerChip && address <= kUlthaneTimerChip + 0xF;
}

// Bit 6 sets the timer's status bit at once. Bits 3 to 5 equal to binary 100 make the timer
// one-shot, bit 1 scales later low writes by 10, and bit 2 selects dual mode. Bit 0 written
// through control register 1 resets the chip: the status is cleared and timer 0's high counter is
// reloaded.
void writeControl(int t, uint8_t v, bool isControl1) {
    UlthaneTimerChip &chip = gUlthaneBoard.chip;
    UlthaneTimer &timer = chip.timer[t];
    timer.control = v;
    if (v & 0x40)
        chip.status |= kStatusBit[t];
    timer.oneShot = (v & 0x38) == 0x20;
    timer.times10 = (v & 2) != 0;
    timer.dual = (v & 4) != 0;
    if (isControl1 && (v & 1)) {
        // Internal reset.
        chip.status = 0;
        chip.timer[0].highCounter = chip.timer[0].highLatch;
        chip.timer[0].lowLatch = 0;
    }
}

void writeHigh(int t, uint8_t v) {
    UlthaneTimer &timer = gUlthaneBoard.chip.timer[t];
    // The counter restarts at v * 256 with no low part; a following writeLow adds it.
    timer.latch = timer.counter = uint16_t(v << 8);
    timer.highLatch = v;
    timer.highCounter = v;
}

// Example: high 0x01 then low 0x10 gives 0x0110 = 272, or 2720 with times10, and the result also
// becomes the reload latch. The write clears the timer's status bit and starts the timer if
// control bit 6 or 7 is set.
void writeLow(int t, uint8_t v) {
    UlthaneTimerChip &chip = gUlthaneBoard.chip;
    UlthaneTimer &timer = chip.timer[t];
    timer.counter = uint16_t(timer.counter + v);
    timer.lowLatch = v;
    timer.lowCounter = v;
    if (timer.times10)
        timer.counter = uint16_t(timer.counter * 10);
    timer.latch = timer.counter;
    chip.status &= kClearMask[t];
    if (timer.control & 0xC0)
        timer.running = true;
}

void timeOut(int t) {
    UlthaneTimerChip &chip = gUlthaneBoard.chip;
    UlthaneTimer &timer = chip.timer[t];
    // Only with control bit 6 set does a timeout mark the timer pending and set its status bit; a
    // one-shot timer stops in either case.
    if (timer.control & 0x40) {
        timer.pending = true;
        chip.status |= kStatusBit[t];
    }
    if (timer.oneShot)
        timer.running = false;
}

} // namespace

void ulthaneResetTimers() {
    gUlthaneBoard.chip = UlthaneTimerChip{};
}

uint8_t ulthaneIoRead(uint32_t address) {
    const uint8_t stored = gUlthaneImage[address & kUlthaneImageMask];
    // Only the chip's own addresses are decoded (offset 15 answers from the image like every other).
    if (address < kUlthaneTimerChip || address > kUlthaneTimerChip + 0xE)
        return stored;
    UlthaneTimerChip &chip = gUlthaneBoard.chip;
    // Reading the status (offsets 2 and 3) marks each timer whose bit is set. A later read of that
    // timer's counter (offsets 4-5, 8-9 or 12-13) clears its status bit, unless a chip write in
    // between has cleared the marks.
    switch ((address & 0xF) >> 1) {
    case 1:
        for (int t = 0; t < 3; ++t)
            if (chip.status & (1u << t))
                chip.statusRead[t] = true;
        return chip.status;
    case 2:
    case 4:
    case 6: {
        const int t = int((address & 0xF) >> 2) - 1;
        if (chip.statusRead[t])
            chip.status &= kClearMask[t];
        return stored;
    }
    default:
        // The programs read these only for their side effects; they get the stored byte.
        return stored;
    }
}

void ulthaneIoWrite(uint32_t address, uint8_t value) {
    // Every write also lands in the image; a chip write clears all status-read marks before
    // decoding.
    gUlthaneImage[address & kUlthaneImageMask] = value;
    if (!isChip(address))
        return;
    UlthaneTimerChip &chip = gUlthaneBoard.chip;
    for (bool &read : chip.statusRead)
        read = false;
    // Offsets 0-1 write timer 0's control when select is 1 and timer 2's otherwise. Offsets 2-3
    // write timer 1's control and set select from bit 0 (1 gives 1, 0 gives 2). The remaining
    // pairs are the high and low bytes of timers 0, 1 and 2.
    switch ((address & 0xF) >> 1) {
    case 0:
        if (chip.select == 1)
            writeControl(0, value, true);
        else
            writeControl(2, value, false);
        break;
    case 1:
        writeControl(1, value, false);
        chip.select = (value & 1) ? 1 : 2;
        break;
    case 2:
        writeHigh(0, value);
        break;
    case 3:
        writeLow(0, value);
        break;
    case 4:
        writeHigh(1, value);
        break;
    case 5:
        writeLow(1, value);
        break;
    case 6:
        writeHigh(2, value);
        break;
    default:
        writeLow(2, value);
        break;
    }
}

// A slice may pass more cycles than a counter holds: each step is counted wide and only what is left is
// stored back in the register's width.
void ulthaneTimersAdvance(int32_t cycles) {
    for (int t = 0; t < 3; ++t) {
        UlthaneTimer &timer = gUlthaneBoard.chip.timer[t];
        if (!timer.running)
            continue;
        // In dual mode the low counter counts cycles; each time it runs out it reloads and the
        // high counter counts down by one, so a call takes at most one step off the high counter.
        // Example: low 5, high 2 and 10 cycles reload low and leave high at 1, with no timeout.
        if (timer.dual) {
            const int32_t low = int32_t(timer.lowCounter) - cycles;
            if (low > 0) {
                timer.lowCounter = uint8_t(low);
                continue;
            }
            timer.lowCounter = timer.lowLatch;
            const int32_t high = int32_t(timer.highCounter) - 1;
            if (high > 0) {
                timer.highCounter = uint8_t(high);
                continue;
            }
            timer.highCounter = timer.highLatch;
        } else {
            // Example: counter 100, latch 300 and 130 cycles give -30, so the counter becomes 270
            // and the timer fires.
            const int32_t left = int32_t(timer.counter) - cycles;
            if (left > 0) {
                timer.counter = uint16_t(left);
                continue;
            }
            // The overshoot carries into the next period.
            timer.counter = uint16_t(left + timer.latch);
        }
        timeOut(t);
    }
}
