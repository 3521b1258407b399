// The board's input and output ports and the effect triggers that start recorded sounds.
#include "MazeBoard.h"

namespace {

void playCall(int call) {
    if (gMazeSoundCall)
        gMazeSoundCall(call);
}

void nextColourIndex(MazeBoard &b) {
    // Counts 7, 6, ..., 0 and then back to 7. OUT 0x0B, 0x18 and 0x58 all step this same index.
    b.colourIndex = uint8_t((b.colourIndex - 1) & 7);
}

// Effect records are armed by IN 0x15 with A = 4..11: even A starts record (A / 2) - 2 at the line the
// previous OUT 0x0F latched, odd A ends it there.
void latchEffect(MazeBoard &b, uint8_t a) {
    // For example, A = 6 starts record 1 and A = 7 ends it. Values outside 4-11 are ignored.
    if (a < 4 || a > 11)
        return;
    MazeEffectRecord &r = b.effects[a / 2 - 2];
    if (a & 1) {
        r.end = b.previousLineLatch;
        r.active = 0;
    } else {
        r.start = b.previousLineLatch;
        r.active = 1;
    }
}

} // namespace

int mazeEffectChannel(int bit) {
    // Bits set in this mask sound on channel 1 and all others on channel 0. Masking with 31 keeps
    // the shift in range.
    constexpr uint32_t kChannel1 = 1u << 8 | 1u << 9 | 1u << 10 | 1u << 11 | 1u << 12 | 1u << 14 | 1u << 17 |
                                   1u << 18 | 1u << 19 | 1u << 20 | 1u << 26;
    return (kChannel1 >> (bit & 31)) & 1;
}

uint8_t mazePortIn(uint8_t port, uint16_t) {
    MazeBoard &b = gMazeBoard;
    switch (port) {
    case 0x08: {
        // Reading clears both nibbles, including the sticky one.
        const uint8_t v = b.intercept;
        b.intercept = 0;
        return v;
    }
    case 0x10:
    case 0x11:
    case 0x12:
        return b.input[port - 0x10];
    case 0x13:
        // The program reads this port inside its speech routine: E then names the phrase.
        if (gMazeZ80.HL() == kMazeSpeechHl)
            playCall(kMazeSpeechCallBase + gMazeZ80.reg[kZ80E] / 2);
        return b.input[3];
    case 0x15:
        latchEffect(b, gMazeZ80.A());
        return 0;
    default:
        return 0;
    }
}

void mazePortOut(uint8_t port, uint8_t value, uint16_t) {
    MazeBoard &b = gMazeBoard;
    if (port <= 0x07) {
        b.colour[port] = value;
        return;
    }
    if ((port >= 0x10 && port <= 0x17) || (port >= 0x50 && port <= 0x57)) {
        // Bit 6 selects the upper half: 0x10-0x17 go to 0-7 and 0x50-0x57 go to 8-15.
        b.soundRegisters[(port & 7) | (port & 0x40 ? 8 : 0)] = value;
        return;
    }
    switch (port) {
    case 0x09:
        // For example, 0x45 gives 5 * 2 = 10, which is 5 column pairs on registers 4-7.
        b.split = uint8_t((value & 0x3F) * 2);
        break;
    case 0x0A:
        b.lineCount = value;
        break;
    case 0x0B:
        b.colour[b.colourIndex] = value;
        nextColourIndex(b);
        break;
    case 0x0C:
        b.magicControl = value;
        // A new control restarts expansion with the high nibble and drops pixels carried from an
        // earlier shift.
        b.expandFlip = 0;
        b.shiftCarry = 0;
        break;
    case 0x0D: {
        const uint16_t vector = uint16_t(gMazeZ80.i << 8 | value);
        for (Z80Slice *s = gMazeZ80.sliceList; s && s->cycles != 0; ++s)
            s->value = vector;
        break;
    }
    case 0x0E:
        b.port0E = value;
        break;
    case 0x0F:
        // The old value is kept because latchEffect uses the line latched before the latest write.
        b.previousLineLatch = b.lineLatch;
        b.lineLatch = value;
        break;
    case 0x18:
        b.soundRegisters[b.colourIndex] = value;
        nextColourIndex(b);
        break;
    case 0x58:
        b.soundRegisters[8 + b.colourIndex] = value;
        nextColourIndex(b);
        break;
    case 0x19:
        b.expandColours = value;
        break;
    case 0x78:
        b.patternSource = value;
        break;
    case 0x79:
        // This adds to what 0x78 stored, so 0x78 has to be written first.
        b.patternSource = uint16_t(b.patternSource + value * 256);
        break;
    case 0x7A:
        b.patternMode = value;
        break;
    case 0x7B:
        b.patternSkip = value;
        break;
    case 0x7C:
        // The skip is added in here, so 0x7B must be written before 0x7C.
        b.patternDestination = uint16_t(value * 256 + b.patternSkip);
        break;
    case 0x7D:
        b.patternWidth = value;
        break;
    case 0x7E:
        b.patternHeight = value;
        // Writing the height starts the transfer at once, so every other pattern register must
        // already be set.
        mazePatternTransfer();
        break;
    default:
        break;
    }
}

void mazeSoundTrigger() {
    const uint8_t *t = gMazeImage + kMazeTriggerBase;
    const uint32_t bits = uint32_t(t[0]) | uint32_t(t[1]) << 8 | uint32_t(t[2]) << 16 | uint32_t(t[3]) << 24;
    MazeBoard &b = gMazeBoard;
    // Each set bit stops the effect last played on its channel and then starts its own, lowest bit
    // first. If bits 8 and 9 are both set, 8 is started and then stopped with call 158, leaving 9
    // playing.
    for (int i = 0; i < 32; ++i) {
        if (!(bits >> i & 1))
            continue;
        int &channel = b.effectChannel[mazeEffectChannel(i)];
        playCall(kMazeStopCallBase + channel);
        channel = i;
        playCall(i);
    }
}
