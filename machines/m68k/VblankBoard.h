// The 68000 build of the vertical-blank boards. A board is its map table and its core policies:
//   struct OstranyBoard : VblankBoard<OstranyBoard, 0xFFFFFF> {
//       static constexpr FlatBoardMap kMap = {...};
//       static constexpr uint32_t kPredecodeEnd = 0x50000;
//   };
// Everything else - stored and decoded writes, the active-low status bits, the two-part frame with its
// level-4 interrupt and the delayed sound-reply interrupt - is this one piece of code.
#pragma once

#include <cstdint>

#include "cpu/m68k/M68kCore.h"
#include "machines/m68k/FlatBoardMap.h"
#include "machines/m68k/SoundSubstitute.h"

struct VblankBoardState {
    bool vblank = false;
    long slices = 0; // slices ended since the board was bound (tests and the frame log)
    long frames = 0;
    int interrupts[8] = {};
};

template <class Self, uint32_t Mask> struct VblankBoard : generic68<Self>, Cpu68BoardBase<Mask> {
    using Core = generic68<Self>;
    static constexpr Cpu68CatchUp kCatchUp = Cpu68CatchUp::BudgetFraction;

    static inline VblankBoardState state;
    // The sound front end: the processor substitute, or the voice chip's decoder (reset, command byte).
    static inline machine6502 *sound = nullptr;
    static inline void (*chipWrite)(bool reset, uint8_t command) = nullptr;
    // The volatile block the predecode table lives in and the debug log.
    static inline bool (*volatileHeld)() = nullptr;
    static inline OpcodeHandler *(*volatileBlock)() = nullptr;
    static inline void (*print)(const char *text) = nullptr;

    // The substitute reaches the status bits and the reply through these.
    struct Hooks : SoundBoardHooks {
        int GetSoundReady() override { return VblankBoard::GetSoundReady(); }
        void SetSoundReady(int on) override { VblankBoard::SetSoundReady(on); }
        void PostSoundReply() override { VblankBoard::PostSoundReply(); }
    };
    static inline Hooks hooks;

    static const FlatBoardMap &Map() { return Self::kMap; }
    static uint8_t *Image() { return cpu68.memory; }

    // Points the core at an image (null: unbound) and starts the board record afresh.
    static void Bind(uint8_t *image) {
        state = VblankBoardState{};
        cpu68.memory = image;
        cpu68.predecoded = 0;
        cpu68.pre_decode = nullptr;
        cpu68.timerLevel = 0;
        Core::BindState();
    }

    static bool IsStoredWrite(uint32_t a) { return FlatBoardStores(Map(), a); }

    static int WriteIo(uint32_t address, uint32_t value, int size) {
        const FlatBoardMap &m = Map();
        const uint32_t a = address & m.mask;
        if (FlatBoardHits(a, size, m.soundCommand)) {
            if (m.sound == SoundFront::Processor && sound)
                sound->WriteCommand(uint8_t(value));
            else if (m.sound == SoundFront::Chip && chipWrite)
                chipWrite(false, uint8_t(value));
        } else if (FlatBoardHits(a, size, m.soundReset) && m.soundResetBit) {
            const bool line = (value & m.soundResetBit) != 0;
            if (m.sound == SoundFront::Processor && sound)
                sound->SetResetLine(line ? 1 : 0);
            else if (m.sound == SoundFront::Chip && chipWrite && !line)
                chipWrite(true, 0);
            return m.soundResetStored ? 1 : 0;
        }
        return 0;
    }

    // Display, then the vertical blank beginning with level 4; a reply interrupt that fell due first
    // gets the budget it interrupted back.
    static int NextSlice() {
        ++state.slices;
        if (cpu68.timerLevel > 0) {
            const int level = cpu68.timerLevel;
            cpu68.timerLevel = 0;
            cpu68.clocks = cpu68.timerClocks;
            ++state.interrupts[level & 7];
            Core::RequestInterrupt(level);
            return 0;
        }
        if (state.vblank) {
            SetVblank(false);
            cpu68.clocks = kVblankDisplayCycles;
            ++state.frames;
            return 1;
        }
        SetVblank(true);
        cpu68.clocks = kVblankBlankCycles;
        ++state.interrupts[kVblankLevel];
        Core::RequestInterrupt(kVblankLevel);
        return 0;
    }

    static bool VblankState() { return state.vblank; }
    static bool HasVolatileMemory() { return volatileHeld ? volatileHeld() : true; }
    static OpcodeHandler *VolatileBlock() { return volatileBlock ? volatileBlock() : nullptr; }
    static void Print(const char *text) {
        if (print)
            print(text);
    }

    // ---- Board operations ----
    static void ResetBoard() {
        Core::Reset();
        cpu68.timerLevel = 0;
        SetSwitchBit(0);
        SetVblank(false);
        SetSoundReady(0);
    }
    static void SetVblank(bool on) {
        FlatBoardSetLowBit(Image(), Map().status, Map().vblankBit, on);
        state.vblank = on;
        // A level-4 request still waiting when the blank ends belongs to it and is dropped.
        if (!on)
            cpu68.pendingLevel[kVblankLevel] = 0;
    }
    static int GetSwitchBit() {
        return FlatBoardLowBitOn(Image(), Map().switchByte, Map().switchBit) ? 1 : 0;
    }
    static void SetSwitchBit(int on) {
        FlatBoardSetLowBit(Image(), Map().switchByte, Map().switchBit, on != 0);
    }
    static int GetSoundReady() {
        const FlatBoardMap &m = Map();
        if (!Image() || !m.soundReadyBit)
            return 0;
        return ((Image()[m.status] & m.soundReadyBit) != 0) != m.soundReadyLow ? 1 : 0;
    }
    static void SetSoundReady(int on) {
        const FlatBoardMap &m = Map();
        if (!Image() || !m.soundReadyBit)
            return;
        uint8_t &b = Image()[m.status];
        b = uint8_t((on != 0) != m.soundReadyLow ? b | m.soundReadyBit : b & ~m.soundReadyBit);
    }
    // The substitute's reply, then its interrupt after the reply delay. A reply posted while the last
    // one's interrupt is still due only replaces the byte: parking the budget twice would lose the first.
    static void PostSoundReply() {
        const FlatBoardMap &m = Map();
        if (!Image() || !m.replyByte)
            return;
        Image()[m.replyByte] = uint8_t(sound ? sound->ReadReply() : 0xFF);
        if (cpu68.timerLevel == 0)
            Core::SetCycleTimer(m.replyDelay, m.replyLevel);
    }
};
