// Run loop, slices, interrupts and reset of the Z80 core.
#include "Z80Core.h"
#include "Z80Bus.h"

template <class B> void z80Reset(Z80State &s) {
    s.pc = 0;
    s.ix = 0xFFFF;
    s.cycles = 0;
    // Only the main CPU's reset forgets EI: its board reads IFF2 as "EI has run since reset".
    if constexpr (B::kResetClearsIff)
        s.iff = 0;
}

template <class B> void z80Execute(Z80State &s) {
    const Z80Page &plain = Z80Dispatch<B>::tables[kZ80PagePlain];
    const uint8_t *const mem = s.mem;
    auto step = [&] {
        if constexpr (B::kPublishState)
            s.publishedPc = s.pc;
        const uint8_t op = mem[s.pc];
        s.pc = uint16_t(s.pc + 1);
        plain[op](s, op);
        return s.cycles >= 0;
    };
    // Unrolled so that each copy of the dispatch jump gets its own prediction history.
    while (s.cycles >= 0) {
        if (!step() || !step() || !step())
            break;
        step();
    }
}

// Acceptance pushes PC through the build's write policy, clears neither IFF bit and costs nothing: the
// routine must DI itself if it is not to be entered again at the next slice end.
template <class B> static void TakeInterrupt(Z80State &s, uint16_t target) {
    z80Push<B>(s, s.pc);
    s.pc = target;
}

template <class B> void z80SliceEnd(Z80State &s, uint16_t value) {
    if (!s.Iff1())
        return;
    if constexpr (B::kInterrupt == Z80InterruptRule::ByMode) {
        if (s.im == 0) {
            if ((value & 0xC7) == 0xC7)
                TakeInterrupt<B>(s, value & 0x38); // only an RST opcode
        } else if (s.im == 1) {
            TakeInterrupt<B>(s, 0x0038);
        } else if (value != 0) {
            TakeInterrupt<B>(s, z80Read16(s, value)); // I is not added: the value is the full address
        }
    } else if constexpr (B::kInterrupt == Z80InterruptRule::VectorWord) {
        if (value != 0)
            TakeInterrupt<B>(s, z80Read16(s, value));
    } else {
        TakeInterrupt<B>(s, z80Read16(s, kZ80SoundVector));
    }
}

template <class B> void z80RunFrame(Z80State &s) {
    const Z80Slice *slice = s.sliceList;
    if (!slice)
        return;
    for (; slice->cycles != 0; ++slice) {
        // The counter carries the overrun of the previous slice (and frame); a slice that does not cover
        // it runs nothing but still ends with the interrupt rule.
        s.cycles += slice->cycles;
        z80Execute<B>(s);
        z80SliceEnd<B>(s, slice->value); // read now: the board may have rewritten it during the slice
    }
}

void z80RunSoundSlice(Z80State &s) {
    s.cycles += kZ80SoundSliceCycles;
    z80Execute<Z80SoundBuild>(s);
    z80SliceEnd<Z80SoundBuild>(s, kZ80SoundVector);
}

#define Z80_INSTANTIATE_CORE(B)                                                                              \
    template void z80Reset<B>(Z80State &);                                                                   \
    template void z80Execute<B>(Z80State &);                                                                 \
    template void z80SliceEnd<B>(Z80State &, uint16_t);                                                      \
    template void z80RunFrame<B>(Z80State &);
Z80_INSTANTIATE_CORE(Z80MazeBuild)
Z80_INSTANTIATE_CORE(Z80MainBuild)
Z80_INSTANTIATE_CORE(Z80SoundBuild)
Z80_INSTANTIATE_CORE(Z80TestBuild)
