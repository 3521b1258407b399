// Native object drawing and list routines: the games' object-list walk and DMA queue, the first game's
// blit set-up, the list sort and the small list readers. They replaced game code that ran inside the
// processor's slices; here a whole list runs in one call, so every walk is bounded and a cap leaves through
// the routine's own exit.
#include "games/kelvish/KelvishHookOps.h"

namespace khook {

namespace {

constexpr int kChainStageCap = 1 << 18;        // stages of one object-list walk (a few per object or part)
constexpr int kListNodeCap = 65536;            // nodes of one sort pass
constexpr int kReaderStepCap = 65536;          // values one list reader takes
constexpr uint32_t kIntenbDmaBit = 0xC0000111; // INTENB bit 1: DMA-complete interrupt enable

struct ChainBinding {
    uint32_t dmaControl, offsetVariable;
};
// ROM set 4 uses one pair of DMA control and offset variable addresses, and every other set uses
// the other pair.
ChainBinding binding() {
    return romSet() == 4 ? ChainBinding{0x01A00010, 0x0105D7C0} : ChainBinding{0x01A80010, 0x0105D050};
}

// Each routine logs its cap once a machine run.
enum CapBit : uint32_t { kCapChain = 1, kCapSort = 2, kCapReader = 4, kCapPusher = 8, kCapScan = 16 };
// The bit is set whether or not the message was logged; installProgramHooks clears capsLogged.
void logCapOnce(uint32_t bit, const char *what) {
    if (!(gKelvishHooks.capsLogged & bit))
        hookLog("%s: stopped after its cap\n", what);
    gKelvishHooks.capsLogged |= bit;
}

int16_t lo(uint32_t v) {
    return int16_t(v & 0xFFFF);
}
int16_t hi(uint32_t v) {
    return int16_t(v >> 16);
}

// Copies six 32-bit values, walking down from B(14), to targets stepping down from B(11) in 32-bit
// steps. B(11) itself is left as it is, and B(14) ends 192 bits lower.
void dmaDoneBody() {
    uint32_t target = B(11);
    for (int i = 0; i < 6; ++i) {
        B(14) -= 32;
        target -= 32;
        // In ROM set 4 the fifth target gets B(12) ORed in, and the sixth target is computed from
        // that value.
        if (i == 4 && romSet() == 4)
            target |= B(12);
        B(10) = target;
        tmsWrite(target, 32, read32(B(14)));
        target = B(10);
    }
    B(13) -= 1;
    if (B(13) == 0) {
        B(10) = 0;
        tmsWrite(kIntenbDmaBit, 1, 0);
    }
}

// Stores a DMA frame below A1 and hands it to the blitter at once.
void queueFrame(const uint32_t frame[6], uint32_t dmaControl) {
    A(1) -= 192;
    for (int k = 0; k < 6; ++k)
        direct32(A(1) + 32u * uint32_t(k), frame[k]);
    // B(13) is raised before dmaDoneBody lowers it, so from B(13) = 0 it returns to 0 and the DMA
    // interrupt enable ends up written as 0.
    B(13) += 1;
    em_st &= ~kStIE;
    A(2) = 1;
    tmsWrite(kIntenbDmaBit, 1, 1);
    A(2) = read16(dmaControl);
    dmaDoneBody();
    em_st |= kStIE;
}

enum class Stage { Step, Part, Clip, Skip, Next, Done };

// When B(0) is zero, the fields at 0x40 and 0x60 are added into those at 0x80 and 0xA0 and written
// back before use.
Stage stepObject() {
    const uint32_t o = A(0);
    A(12) = read32(o + 0x40);
    A(11) = read32(o + 0x60);
    A(9) = read32(o + 0x80);
    A(8) = read32(o + 0xA0);
    A(3) = o + 0xC0;
    if (B(0) == 0) {
        A(9) += A(12);
        A(8) += A(11);
        direct32(o + 0x80, A(9));
        direct32(o + 0xA0, A(8));
        A(3) = o + 0x80;
    }
    // These two lines pack the upper halves of A(9) and A(8): 0x00050000 and 0x00070000 give A(10)
    // = 0x00070005.
    A(9) >>= 16;
    A(10) = (A(8) & 0xFFFF0000) | (A(9) & 0xFFFF);
    A(12) = read32(o + 0xE0);
    A(11) = read32(o + 0x100);
    A(9) = read32(o + 0x120);
    A(8) = read32(o + 0x140);
    A(7) = read32(o + 0x160);
    A(6) = read32(o + 0x180);
    A(3) = o + 0x1A0;
    // If flag bit 0 is clear, A(4) is subtracted. If bit 1 is clear, the object is one image,
    // marked by A(3) = 0. With bit 1 set, bit 5 skips the object, and otherwise its parts list at
    // 0x1A0 is walked from base B(3).
    if ((A(7) & 1) == 0)
        A(10) = subXY(A(10), A(4));
    A(3) = 0;
    if ((A(7) & 2) == 0)
        return Stage::Clip;
    if (A(7) & 0x20)
        return Stage::Next;
    A(3) = read32(o + 0x1A0);
    B(3) = A(10);
    return Stage::Part;
}

// Each part holds a pointer (zero ends the list), a 32-bit size, a 16-bit word and a 32-bit
// offset. The offset is subtracted from the base B(3), so parts never build on one another.
Stage stepPart() {
    A(10) = B(3);
    A(11) = read32(A(3));
    A(3) += 32;
    if (A(11) == 0)
        return Stage::Next;
    A(9) = read32(A(3));
    A(3) += 32;
    A(12) = (A(12) & 0x803FFFFF) | (read16(A(3)) << 16);
    A(3) += 16;
    A(2) = read32(A(3));
    A(3) += 32;
    A(10) = subXY(A(10), A(2));
    return Stage::Clip;
}

Stage stepSkip() {
    A(10) = addXY(A(10), A(5));
    return A(3) != 0 ? Stage::Part : Stage::Next;
}

Stage stepClip() {
    const ChainBinding bind = binding();
    // Far edge before the window's near corner, or near edge at or past its far corner: not drawn.
    const uint32_t far = subXY(addXY(A(10), A(9)), A(14));
    A(2) = far;
    if (lo(far) < 0 || hi(far) < 0)
        return stepSkip();
    B(1) = A(2);
    A(2) = subXY(A(10), A(13));
    // The object is drawn only if both halves are negative, so an edge exactly at A(13) is
    // skipped.
    if (!(lo(A(2)) < 0 && hi(A(2)) < 0))
        return stepSkip();
    A(2) = 0;
    if (A(12) & (1u << 20))
        A(2) = xy(A(9) - 1, A(2) >> 16);
    if (A(12) & (1u << 21))
        A(2) = xy(A(2), (A(9) >> 16) - 1);
    A(10) = addXY(addXY(A(10), A(2)), A(5));
    const uint32_t frame[6] = {A(12), A(11), A(10), A(9), A(8), A(6)};
    queueFrame(frame, bind.dmaControl);
    // A part goes back for the next part; only a single-image object reloads A(5) from the offset
    // variable.
    if (A(7) & 2)
        return Stage::Part;
    A(5) = read32(bind.offsetVariable);
    return Stage::Next;
}

Stage stepNext() {
    A(0) = read32(A(0));
    return A(0) == 0 ? Stage::Done : Stage::Step;
}

// The cap counts stages, not objects. When it is hit, the walk logs once and returns the same way
// as a finished list, leaving the rest undrawn in this call.
void runChain(Stage stage) {
    for (int n = 0; n < kChainStageCap; ++n) {
        switch (stage) {
        case Stage::Step:
            stage = stepObject();
            break;
        case Stage::Part:
            stage = stepPart();
            break;
        case Stage::Clip:
            stage = stepClip();
            break;
        case Stage::Skip:
            stage = stepSkip();
            break;
        case Stage::Next:
            stage = stepNext();
            break;
        case Stage::Done:
            rets();
            return;
        }
    }
    logCapOnce(kCapChain, "object list");
    rets();
}

} // namespace

void objectStep(uint32_t, uint32_t) {
    runChain(Stage::Step);
}
void nextPart(uint32_t, uint32_t) {
    runChain(Stage::Part);
}
void clipAndQueue(uint32_t, uint32_t) {
    runChain(Stage::Clip);
}
void skipObject(uint32_t, uint32_t) {
    runChain(Stage::Skip);
}
void nextObject(uint32_t, uint32_t) {
    runChain(Stage::Next);
}

void dmaDone(uint32_t, uint32_t) {
    dmaDoneBody();
}

// Makes one bubble pass over the linked list, ordered by the signed field at 0xC0 and then the one
// at 0xA0; the 0x80000000 start always keeps the first node. An out-of-order node swaps with the
// node before it, so keys 3, 2, 1 become 2, 1, 3 after one pass.
void listSort(uint32_t, uint32_t) {
    A(1) = A(5) = 0x80000000;
    A(2) = read32(A(0));
    for (int n = 0; A(2) != 0; ++n) {
        if (n >= kListNodeCap) {
            logCapOnce(kCapSort, "list sort");
            break;
        }
        A(8) = read32(A(2) + 0xC0);
        A(7) = read32(A(2) + 0xA0);
        const bool out = int32_t(A(8)) < int32_t(A(1)) || (A(8) == A(1) && int32_t(A(7)) < int32_t(A(5)));
        if (!out) {
            A(4) = A(0);
            A(0) = A(2);
            A(1) = A(8);
            A(5) = A(7);
        } else {
            // Interrupts are held off across the three link writes so that none sees a
            // half-relinked list, and the earlier IE state is then put back.
            const uint32_t ie = em_st & kStIE;
            em_st &= ~kStIE;
            const uint32_t after = read32(A(2));
            emFieldWrite<1>(A(4), A(2));
            emFieldWrite<1>(A(0), after);
            emFieldWrite<1>(A(2), A(0));
            em_st |= ie;
            A(4) = A(2);
        }
        A(2) = read32(A(0));
    }
    rets();
}

// Mirrors stepObject's motion update, but tests bit 14 of A(12) instead of the object's flag word,
// and trims the image at the window edges instead of only skipping it.
void firstObjectSetup(uint32_t, uint32_t) {
    const uint32_t o = A(0);
    A(12) = read32(o + 0x40);
    A(11) = read32(o + 0x60);
    A(9) = read32(o + 0x80);
    A(8) = read32(o + 0xA0);
    if (B(0) == 0) {
        A(9) += A(12);
        A(8) += A(11);
        direct32(o + 0x80, A(9));
        direct32(o + 0xA0, A(8));
    }
    A(9) >>= 16;
    A(10) = (A(8) & 0xFFFF0000) | (A(9) & 0xFFFF);
    A(6) = A(4);
    A(12) = read32(o + 0xE0);
    A(11) = read32(o + 0x100);
    A(9) = read32(o + 0x120);
    A(8) = read32(o + 0x140);
    A(3) = o + 0x160;
    if ((A(12) & (1u << 14)) == 0)
        A(10) = subXY(A(10), A(6));
    // Clip against the window A14..A13: A2 holds what lies past the far corner, A3 what lies before the
    // near corner.
    const uint32_t past = subXY(addXY(A(10), A(9)), A(13));
    A(2) = xy(lo(past) < 0 ? 0 : past, hi(past) < 0 ? 0 : past >> 16);
    A(1) = 0;
    A(6) = 0;
    A(7) = subXY(A(14), A(10));
    A(3) = 0;
    if (lo(A(7)) >= 0) {
        A(3) = xy(A(7), A(3) >> 16);
        A(10) = xy(A(14), A(10) >> 16);
    }
    if (hi(A(7)) >= 0) {
        A(3) = xy(A(3), A(7) >> 16);
        A(10) = xy(A(10), A(14) >> 16);
    }
    A(2) += A(3);
    A(6) = xy(A(9), A(6) >> 16);
    if (A(2) != 0) {
        A(9) = subXY(A(9), A(2));
        // If clipping leaves no width or height, control goes to 0xFFC79900, which is
        // firstNextObject's site.
        if (lo(A(9)) < 0 || hi(A(9)) < 0) {
            to(0xFFC79900);
            return;
        }
        // The upper half of A(3), times the word at o + 0x1B0 plus A(6), plus its lower half, all
        // times 8, is added to A(11). A(2) shifted up 16 is added to A(12). Bit 0x10 of A(12)
        // negates A(2) and the lower half, and bit 0x20 negates the product.
        A(1) = A(3) & 0xFFFF;
        A(3) >>= 16;
        if (A(3) != 0) {
            A(7) = read16(o + 0x1B0) + A(6);
            A(3) *= A(7);
        }
        A(2) <<= 16;
        if (A(12) & 0x10) {
            A(2) = 0u - A(2);
            A(1) = 0u - A(1);
        }
        if (A(12) & 0x20)
            A(3) = 0u - A(3);
        A(3) = (A(3) + A(1)) * 8;
        A(11) += A(3);
        A(12) += A(2);
    }
    A(10) = addXY(A(10), A(5));
    // If firstRegisterStore runs next, it stores its four values from A(7) - 128, here 0x01A80020,
    // upward.
    A(7) = 0x01A800A0;
    to(0xFFC79860);
}

void firstRegisterStore(uint32_t, uint32_t) {
    A(7) -= 128;
    direct32(A(7), A(11));
    direct32(A(7) + 32, A(10));
    direct32(A(7) + 64, A(9));
    direct32(A(7) + 96, A(8));
    to(0xFFC798C0);
}

void firstNextObject(uint32_t, uint32_t) {
    A(0) = read32(A(0));
    if (A(0) == 0)
        rets();
    else
        to(0xFFC79400);
}

// Reads 32-bit values from A(3). Zero and positive values leave for their own exits, and
// 0xFFFFFFFF also loads the next value into A(2). Any other negative value is incremented, A(1) is
// copied to B(8), and the read continues.
void animationListReader(uint32_t, uint32_t) {
    for (int n = 0; n < kReaderStepCap; ++n) {
        A(0) = read32(A(3));
        A(3) += 32;
        if (A(0) == 0) {
            to(0xFF805050);
            return;
        }
        if (int32_t(A(0)) > 0) {
            to(0xFF804FB0);
            return;
        }
        if (A(0) == 0xFFFFFFFF) {
            A(0) = 0;
            A(2) = read32(A(3));
            A(3) += 32;
            to(0xFF804F90);
            return;
        }
        A(0) += 1;
        B(8) = A(1);
    }
    logCapOnce(kCapReader, "animation list");
    to(0xFF805050);
}

// Resumes from the position kept in B(4). A positive entry is followed by an address whose 16-bit
// word goes into A(4), and B(4) is moved past both values.
void animationListStep(uint32_t, uint32_t) {
    A(3) = B(4);
    A(0) = read32(A(3));
    A(3) += 32;
    if (A(0) == 0) {
        to(0xFF8050C0);
        return;
    }
    if (int32_t(A(0)) < 0) {
        to(0xFF805090);
        return;
    }
    A(13) = read32(A(3));
    A(3) += 32;
    A(13) = read16(A(13));
    A(4) = xy(A(13), A(4) >> 16);
    A(13) = read32(0x01060900);
    B(4) = A(3);
    to(0xFF805060);
}

// Walks 192-bit records of six values. A record is queued only when the low half of its fourth
// value differs from A(9)'s, with A(5) added to its third value.
void animationFramePusher(uint32_t, uint32_t) {
    const uint32_t control = binding().dmaControl;
    for (int n = 0;; ++n) {
        if (n >= kReaderStepCap) {
            logCapOnce(kCapPusher, "animation frames");
            break;
        }
        A(8) = read32(A(0));
        A(7) = read32(A(0) + 32);
        A(6) = read32(A(0) + 64);
        A(4) = read32(A(0) + 96);
        A(3) = read32(A(0) + 128);
        A(2) = read32(A(0) + 160);
        A(0) += 192;
        if ((A(4) & 0xFFFF) != (A(9) & 0xFFFF)) {
            A(6) += A(5);
            const uint32_t frame[6] = {A(8), A(7), A(6), A(4), A(3), A(2)};
            queueFrame(frame, control);
        }
        // The end test comes after the read, so at least one record is read; the stop is a signed
        // compare of A(0) with 0x0105EB60.
        if (int32_t(A(0)) > int32_t(0x0105EB60))
            break;
    }
    rets();
}

// Steps A(0) by A(6) and A(8) by one byte. Reaching A(2), or hitting the cap, exits at 0xFF80BD70,
// and the first value read that is nonnegative as a signed 32-bit number exits at 0xFF80B920.
void tableScan(uint32_t, uint32_t) {
    for (int n = 0; n < kReaderStepCap; ++n) {
        A(0) += A(6);
        A(8) += 1;
        if (A(0) >= A(2)) {
            to(0xFF80BD70);
            return;
        }
        A(11) = emByteRead(A(8));
        if (int32_t(A(11)) >= 0) {
            to(0xFF80B920);
            return;
        }
    }
    logCapOnce(kCapScan, "table scan");
    to(0xFF80BD70);
}

} // namespace khook
