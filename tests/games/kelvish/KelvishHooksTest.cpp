// The hook installer over synthetic programs, and the hooks one at a time: registers, game RAM and hook
// state in; registers, flags, state and the next program position out.
#include <functional>

#include "KelvishHooksFixture.h"

using namespace tms;

namespace {

// A program that holds the instruction shapes the hooks expect: a CALLA at every CALLA site, a three-word
// MOVI under the cycle counter and the CALLR the third game's hook stands on.
TmsRomImage ShapeProgram(int set) {
    TmsRomImage rom;
    // The table lists the CALLA sites for this set in two arrays, and each array ends with
    // 0xFFFFFFFF.
    const TmsGameAddressTable *t = tmsGameAddressTable(set);
    for (const uint32_t *lists[2] = {t->callaSitesA, t->callaSitesB}; const uint32_t *site : lists)
        for (; *site != 0xFFFFFFFF; ++site) {
            // An assembler is opened at each site's bit address and emits a CALLA to 0xFF900000,
            // which fills the site word and its two extension words.
            TmsAssembler a(*site);
            a.Calla(0xFF900000);
            rom.Place(a);
        }
    // This array is indexed by ROM set, and only sets 2, 3 and 4 get a counter address. Set 3 is
    // run at 0xFF80EA60 in the cycle-counter test, and set 4 is run at 0xFF927700 in the mismatch
    // test.
    const uint32_t counter[] = {0, 0, 0xFFC9AD00, 0xFF80EA60, 0xFF927700};
    TmsAssembler c(counter[set]);
    // A5 is the destination because the install test expects the hook slot to keep op1 equal to 5.
    c.MoviL(0, A5);
    rom.Place(c);
    // Only set 4 carries the CALLR word.
    if (set == 4) {
        TmsAssembler r(0xFFA29F30);
        r.Word(0x0D3F);
        // The second word is the displacement in words. The unit test expects the run to land at
        // 0xFFA29F30 + 32 + 1837 * 16, which is past both words plus 1837 sixteen-bit words.
        r.Word(1837);
        rom.Place(r);
    }
    return rom;
}

} // namespace

using KelvishHookInstall = KelvishHooksFixture;

TEST_F(KelvishHookInstall, EveryListedWordHoldsItsHookAndNopRangesHaveTheirLengths) {
    // The game index is 0, 1 or 2, and the ROM set is that index plus 2.
    struct Case {
        int game, set;
        std::vector<int> nopLengths; // the listed NOP ranges, in table order
        std::vector<uint32_t> reti;
    };
    const Case cases[] = {
        {0, 2, {20, 7, 7}, {}},
        {1, 3, {58, 14, 14, 8}, {0xFF8045E0, 0xFF8046F0}},
        {2, 4, {53, 28, 7, 7}, {0xFF8045E0, 0xFF804700}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set);
        const TmsRomImage rom = ShapeProgram(c.set);
        Install(c.game, &rom);
        const KelvishHookTable *t = kelvishHookTable(c.set);
        ASSERT_NE(t, nullptr);
        // Every listed site must hold its hook's exec function, with op1 cleared to 0.
        for (int i = 0; i < t->siteCount; ++i) {
            const EmSlot *s = em_slot_of(t->sites[i].address);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->exec, t->sites[i].exec) << std::hex << t->sites[i].address;
            EXPECT_EQ(s->op1, 0u);
        }
        std::vector<int> lengths;
        for (int i = 0; i < t->nopCount; ++i) {
            int nops = 0;
            // Addresses are bit addresses, so the loop steps one 16-bit word at a time.
            for (uint32_t a = t->nops[i].first; a <= t->nops[i].last; a += 16)
                nops += em_slot_of(a)->exec == em_op_nop ? 1 : 0;
            // The count must cover the whole range. For example, a 20-word range has last - first
            // = 304, and 304 / 16 + 1 = 20.
            EXPECT_EQ(nops, int((t->nops[i].last - t->nops[i].first) / 16 + 1));
            if (nops > 2) // the listed ranges; single words and CALLA extension pairs aside
                lengths.push_back(nops);
        }
        EXPECT_EQ(lengths, c.nopLengths);
        // Only the second and third games list RETI words.
        for (uint32_t r : c.reti)
            EXPECT_EQ(em_slot_of(r)->exec, em_op_reti) << std::hex << r;
        // The installer reports the counter address through the board config, not through the hook
        // table.
        EXPECT_EQ(em_slot_of(gTmsBoard.config.cycleCounterSlot)->exec, hookCycleCounter);
        EXPECT_EQ(em_slot_of(gTmsBoard.config.cycleCounterSlot)->op1, 5u) << "the pre-decoded A5 stays";
        // The first game's set (set 2) is left out of this per-site CALLA check.
        if (c.set != 2) {
            const TmsGameAddressTable *a = gTmsBoard.hooks.addresses;
            for (const uint32_t *lists[2] = {a->callaSitesA, a->callaSitesB}; const uint32_t *site : lists)
                for (const uint32_t *p = site; *p != 0xFFFFFFFF; ++p) {
                    // Sites in list A get hookCallaSiteA and sites in list B get hookCallaSiteB.
                    // The two words after each site, which are the 32-bit target's extension, must
                    // be NOPs.
                    EXPECT_EQ(em_slot_of(*p)->exec, site == a->callaSitesA ? hookCallaSiteA : hookCallaSiteB);
                    EXPECT_EQ(em_slot_of(*p + 16)->exec, em_op_nop);
                    EXPECT_EQ(em_slot_of(*p + 32)->exec, em_op_nop);
                }
        }
        EXPECT_FALSE(Logged("holds")) << "the shape program matches every pinned word";
        EXPECT_FALSE(Logged("names no register"));
    }
}

TEST_F(KelvishHookInstall, ForcedPalettesAndResetValues) {
    const uint16_t second[16] = {0x0000, 0xFE08, 0, 0, 0, 0,      0, 0x83E0,
                                 0x83E0, 0,      0, 0, 0, 0x801F, 0, 0x8000};
    const uint16_t third[16] = {0x0000, 0x8000, 0x8842, 0x9084, 0x98C6, 0xA108, 0xA94A, 0xB18C,
                                0xB9CE, 0xC210, 0xCA52, 0xD294, 0xDAD6, 0xE318, 0xEB5A, 0xFFFF};
    // Games 1 and 2 each get a forced palette, and the same reset values are checked after every
    // install.
    for (int g = 1; g <= 2; ++g) {
        SCOPED_TRACE(g);
        Install(g);
        TmsHookState &h = gTmsBoard.hooks;
        ASSERT_NE(h.forcedPalette, nullptr);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(h.forcedPalette[i], g == 1 ? second[i] : third[i]) << i;
        // Only the first 16 entries are set, and the rest of the 256-entry table must read 0.
        for (int i = 16; i < 256; ++i)
            ASSERT_EQ(h.forcedPalette[i], 0) << "past the 16 colours the table reads transparent";
        // These are the reset values the hooks start from: player 1 has no source, player 2's
        // attribute is 16, and the fade factor is -1 until a fade hook sets it.
        EXPECT_EQ(h.players[0].source, 0xFFFFFFFFu);
        EXPECT_EQ(h.players[1].objectAttribute, 16);
        EXPECT_EQ(h.fadeFactor, -1);
        EXPECT_EQ(h.fadeRequest, 1);
        EXPECT_EQ(h.floorRecord, 1);
        EXPECT_EQ(h.levelId, 0);
    }
    // Installing the first game after the others also checks that the palette pointer is cleared
    // again.
    Install(0);
    EXPECT_EQ(gTmsBoard.hooks.forcedPalette, nullptr) << "the first game has no forced palette";
}

TEST_F(KelvishHookInstall, WordsOtherThanTheExpectedShapesAreLoggedAndHooksStillGoIn) {
    // Each mismatch is logged, and installation goes on regardless.
    Install(2); // a zero program: nothing has the shape the hooks expect
    EXPECT_TRUE(Logged("CALLA site FF810EB0 holds 0000"));
    EXPECT_TRUE(Logged("CALLA site FF959370 holds 0000"));
    EXPECT_TRUE(Logged("CALLR site FFA29F30"));
    EXPECT_TRUE(Logged("names no register"));
    // The hook is written over the word even though the word did not have the expected shape.
    EXPECT_EQ(em_slot_of(0xFF810EB0)->exec, hookCallaSiteA);

    // The counter under a word that names no register charges and steps but leaves every register alone.
    for (uint32_t &r : em_regs)
        r = 0x5A5A5A5A;
    // Starting from 100 makes the hook's charge show as a difference: 100 - 98 = 2 cycles.
    em_cycles = 100;
    Run(0xFF927700);
    // The PC advances 0x30 bits, which is three words, the size of the MOVI the hook replaces.
    EXPECT_EQ(Pc(), 0xFF927730u);
    EXPECT_EQ(em_cycles, 98);
    // The fill pattern would show any write to any register.
    for (uint32_t r : em_regs)
        EXPECT_EQ(r, 0x5A5A5A5Au);
}

TEST_F(KelvishHookInstall, OtherRomSetsGetNoHooks) {
    // Only sets 2, 3 and 4 carry hook tables, so set 1 and set 6 return null.
    EXPECT_EQ(kelvishHookTable(6), nullptr);
    EXPECT_EQ(kelvishHookTable(1), nullptr);
}

using KelvishHook = KelvishHooksFixture;

TEST_F(KelvishHook, CycleCounterGrowsThroughASliceAndRestartsAfterEach) {
    const TmsRomImage rom = ShapeProgram(3);
    Install(1, &rom);
    // The per-scanline budget is the number of cycles at a slice's start.
    const int64_t budget = gTmsBoard.config.cyclesPerScanline;
    struct Step {
        int64_t cyclesLeft;
        uint32_t expected;
    };
    // A5 ends up as -(cyclesLeft - 2) in 32 bits, counting the hook's own 2 cycles. For example,
    // budget - 40 cycles left gives -(budget - 42). The fourth step repeats the first to show that
    // no state carries between slices.
    const Step steps[] = {
        {budget, uint32_t(-(budget - 2))}, // slice start
        {budget - 40, uint32_t(-(budget - 42))},
        {2, 0},                            // the slice's last cycles: zero, Z set
        {budget, uint32_t(-(budget - 2))}, // the next slice starts again
    };
    for (const Step &s : steps) {
        em_cycles = s.cyclesLeft;
        Run(0xFF80EA60);
        EXPECT_EQ(A(5), s.expected) << s.cyclesLeft;
        // Z is set only for a zero result, N copies bit 31, and V is always cleared.
        EXPECT_EQ(em_z, s.expected == 0);
        EXPECT_EQ(em_n, s.expected >> 31);
        EXPECT_EQ(em_v, 0);
        EXPECT_EQ(Pc(), 0xFF80EA90u) << "past the two extension words";
    }
}

// One hook, its inputs and what it must leave.
struct HookCase {
    const char *name;
    int game; // 0, 1, 2
    uint32_t address;
    // The setup runs after install and after the cycle count is set, so it can override both RAM
    // and hook state.
    std::function<void(KelvishHooksFixture &)> setup;
    uint32_t nextPc; // 0: the word after the hook
    // The check runs after the PC has been compared, and it reads the globals left by the hook.
    std::function<void()> check;
};

class KelvishHookUnits : public KelvishHooksFixture {
protected:
    // Every case runs in this order: fresh install, 100 cycles, setup, one run at the hook, the
    // next-PC check, then the case's own check.
    void RunCase(const HookCase &c) {
        SCOPED_TRACE(c.name);
        Install(c.game);
        // Hooks that end the slice drop this to 0, which the idle-wait cases assert.
        em_cycles = 100;
        c.setup(*this);
        Run(c.address);
        // A nextPc of 0 means the hook just steps over its own word, to address + 16.
        EXPECT_EQ(Pc(), c.nextPc ? c.nextPc : c.address + 16) << std::hex << Pc();
        c.check();
    }
};

TEST_F(KelvishHookUnits, WaitingLoopsWirelessTrackingAndFades) {
    // These are two game-RAM objects, only the first of which is stored as fighter 1.
    constexpr uint32_t kFighter = 0x01080000, kOther = 0x01081000;
    // This makes a setup for the tracking hooks. It stores fighter 1, gives the two objects
    // different attributes (0x77 and 0x55), pushes a return address so the hook's return lands at
    // 0xFF900000, and puts the tracked object in A2.
    const auto track = [](bool set) {
        return [set](KelvishHooksFixture &f) {
            f.Poke(Var(kAddrFighter1), 32, kFighter);
            f.Poke(kFighter + 0x160, 16, 0x77);
            f.Poke(kOther + 0x160, 16, 0x55);
            f.PushReturn(0xFF900000);
            f.A(2) = set ? kFighter : kOther;
        };
    };
    const HookCase cases[] = {
        {"idle wait A, A0 low half 0: the loop runs again next slice", 0, 0xFFCE21D0,
         [](KelvishHooksFixture &f) { f.A(0) = 0x10000; }, 0xFFCE21D0 + 16 - 64,
         [] { EXPECT_EQ(em_cycles, 0); }},
        {"idle wait A, A0 set: on", 2, 0xFF926810, [](KelvishHooksFixture &f) { f.A(0) = 1; }, 0,
         [] { EXPECT_EQ(em_cycles, 0); }},
        {"idle wait B, game state 1", 1, 0xFF80DB70,
         [](KelvishHooksFixture &f) {
             f.A(0) = 0;
             // Game state 1 sends the loop to 0xFF80DB10. Any other state goes back three words,
             // like the case that follows.
             f.Poke(0x010601D0, 16, 1);
         },
         0xFF80DB10, [] {}},
        {"idle wait B, other state", 1, 0xFF80DB70, [](KelvishHooksFixture &f) { f.A(0) = 0; },
         0xFF80DB70 + 16 - 64, [] {}},
        {"wireless check with wireless play", 1, 0xFFA22230,
         [](KelvishHooksFixture &) { gHookRecord->wireless = true; }, 0xFFA22D40,
         [] {
             // Both wireless cases set A0 to 1. Only play without wireless turns on drawAll and
             // keepList.
             EXPECT_EQ(A(0), 1u);
             EXPECT_EQ(gTmsBoard.hooks.drawAll, 0);
             EXPECT_EQ(gTmsBoard.hooks.keepList, 0);
         }},
        {"wireless check without", 2, 0xFFAB17E0, [](KelvishHooksFixture &) {}, 0,
         [] {
             EXPECT_EQ(A(0), 1u);
             EXPECT_EQ(gTmsBoard.hooks.drawAll, 1);
             EXPECT_EQ(gTmsBoard.hooks.keepList, 1);
         }},
        {"tracking a fighter", 1, 0xFF8056B0, track(true), 0xFF900000,
         [] { EXPECT_EQ(gTmsBoard.hooks.players[0].objectAttribute, 0x77); }},
        {"tracking a non-fighter changes no record", 2, 0xFF805A30, track(false), 0xFF900000,
         [] {
             // Both records keep their reset attribute of 16 when A2 is not fighter 1.
             EXPECT_EQ(gTmsBoard.hooks.players[0].objectAttribute, 16);
             EXPECT_EQ(gTmsBoard.hooks.players[1].objectAttribute, 16);
         }},
        {"fade from register 0x8000", 1, 0xFF810AF0,
         [](KelvishHooksFixture &f) {
             // The three fade cases show the factor's range: 0x8000 gives 13107, 0x20000 gives
             // 0x10000, and a negative A8 gives 0.
             f.A(8) = 0x8000;
             f.A(0) = 0x12345;
         },
         0,
         [] {
             EXPECT_EQ(gTmsBoard.hooks.fadeFactor, 13107);
             // Only the low half of A0 is stored, so 0x12345 becomes 0x2345.
             EXPECT_EQ(tmsReadBits(0x0105D070, 16), 0x2345u);
         }},
        {"fade from register 0x20000", 1, 0xFF810C10, [](KelvishHooksFixture &f) { f.A(8) = 0x20000; }, 0,
         [] { EXPECT_EQ(gTmsBoard.hooks.fadeFactor, 0x10000); }},
        {"fade from register below 0", 1, 0xFF810C10, [](KelvishHooksFixture &f) { f.A(8) = 0xFFFF0000; }, 0,
         [] { EXPECT_EQ(gTmsBoard.hooks.fadeFactor, 0); }},
        {"CALLA site B starts tracking", 1, 0xFF838330,
         [](KelvishHooksFixture &f) { f.Poke(Var(kAddrCallaCleared), 16, 9); }, 0,
         [] {
             EXPECT_EQ(gTmsBoard.hooks.fighterTracking, 1);
             // The hook clears the game's own variable after turning tracking on.
             EXPECT_EQ(tmsReadBits(Var(kAddrCallaCleared), 16), 0u);
         }},
        {"CALLA site A stops it", 2, 0xFF955710,
         [](KelvishHooksFixture &) { gTmsBoard.hooks.fighterTracking = 1; }, 0,
         [] { EXPECT_EQ(gTmsBoard.hooks.fighterTracking, 0); }},
        {"bank-set start", 1, 0xFFA26150,
         [](KelvishHooksFixture &) { gTmsBoard.hooks.forcedPaletteFlag = 1; }, 0xFFA26150 + 48,
         [] {
             // This hook skips three words (48 bits). It enables blitting, turns on drawAll and
             // clears the forced-palette flag.
             EXPECT_EQ(tmsReadBits(Var(kAddrBlitEnable), 16), 1u);
             EXPECT_EQ(gTmsBoard.hooks.drawAll, 1);
             EXPECT_EQ(gTmsBoard.hooks.forcedPaletteFlag, 0);
         }},
        {"forced-palette start", 2, 0xFFAB4FF0, [](KelvishHooksFixture &f) { f.A(5) = 0x1234; }, 0,
         [] {
             EXPECT_EQ(gTmsBoard.hooks.forcedPaletteFlag, 1);
             // A5 is shifted into the high half, so 0x1234 becomes 0x12340000.
             EXPECT_EQ(A(5), 0x12340000u);
         }},
        {"level id from A11", 1, 0xFF9F7BE0, [](KelvishHooksFixture &f) { f.A(11) = 3; }, 0,
         [] {
             EXPECT_EQ(gTmsBoard.hooks.levelId, 3);
             // A11 comes back as 96, which is 3 * 32 for level 3.
             EXPECT_EQ(A(11), 96u);
         }},
        {"border set-up", 2, 0xFF92F520, [](KelvishHooksFixture &) {}, 0xFF92F520 + 32,
         [] {
             EXPECT_EQ(A(0), 3u);
             EXPECT_EQ(tmsReadBits(Var(kAddrBorderVar), 16), 0x18u);
             // The border hook skips two words. It also sets A0 and the border variable, and turns
             // on fixedBorder and drawAll.
             EXPECT_EQ(gTmsBoard.hooks.fixedBorder, 1);
             EXPECT_EQ(gTmsBoard.hooks.drawAll, 1);
         }},
        {"first game: capture skip and black clear", 0, 0xFFDEAF40, [](KelvishHooksFixture &) {},
         0xFFDEAF40 + 32,
         [] {
             // In the first game, A3 is left at 0x1F and blackClear is set for the frame hook to
             // use.
             EXPECT_EQ(A(3), 0x1Fu);
             EXPECT_EQ(gTmsBoard.hooks.blackClear, 1);
         }},
        {"CALLR then bank list 7", 2, 0xFFA29F30, [](KelvishHooksFixture &) {}, 0xFFA29F30 + 32 + 1837 * 16,
         [] { EXPECT_EQ(tmsReadBits(em_regs[kRegSP], 32), 0xFFA29F50u) << "the return address"; }},
    };
    for (const HookCase &c : cases)
        RunCase(c);
}

TEST_F(KelvishHookUnits, FrameHookFloorAndFighters) {
    constexpr uint32_t kFighter1 = 0x01080000, kRecord1 = 0x01082000;
    // The same frame is run with fighter tracking off and then on. Everything except the player
    // fields must come out the same.
    for (bool tracking : {false, true}) {
        SCOPED_TRACE(tracking);
        Install(1);
        Poke(Var(kAddrFloorSwitch), 16, 1);
        Poke(Var(kAddrFloorScroll), 32, 0x00012345);
        Poke(Var(kAddrFloorSource), 32, 0x02400000);
        Poke(Var(kAddrFloorX), 32, 40);
        // Writing 0xFFF0 into the high half of the 32-bit variable makes the blit's y equal -16.
        Poke(Var(kAddrFloorY) + 16, 16, 0xFFF0); // -16
        Poke(Var(kAddrFighter1), 32, kFighter1);
        Poke(Var(kAddrImageRecord1), 32, kRecord1);
        // The image record holds the source at offset 0 and the flags at offset 0x40. The frame
        // hook copies these into player 1 only while tracking is on.
        Poke(kRecord1, 32, 0x03000000);
        Poke(kRecord1 + 0x40, 16, 0x10);
        gTmsBoard.hooks.fighterTracking = tracking ? 1 : 0;
        gTmsBoard.hooks.blackClear = 1;
        // A stale count of 5 shows that the hook recounts each frame instead of adding to the old
        // value.
        gTmsBoard.hooks.trackedCount = 5;
        Run(0xFF800190);
        const TmsHookState &h = gTmsBoard.hooks;
        // The black-clear flag is used up and turned into a clear-colour request.
        EXPECT_EQ(h.clearColourRequest, 1);
        EXPECT_EQ(h.blackClear, 0);
        ASSERT_EQ(record.blits.size(), 1u);
        const sTmsBlit &f = record.blits[0];
        EXPECT_EQ(f.floor, 1);
        EXPECT_EQ(f.source, 0x02400000u);
        EXPECT_EQ(f.x, 40);
        EXPECT_EQ(f.y, -16);
        EXPECT_EQ(f.palette, gKelvishHooks.hack->fadedPalette);
        // The floor scale is the scroll variable passed through unchanged.
        EXPECT_EQ(hooks.floorScales, std::vector<int32_t>{0x12345});
        EXPECT_EQ(h.trackedCount, tracking ? 1 : 0) << "player 2 has no fighter";
        EXPECT_EQ(h.players[0].source, tracking ? 0x03000000u : 0xFFFFFFFFu);
        EXPECT_EQ(h.players[0].imageFlags, tracking ? 0x10 : 0);
        // The frame hook moves one word ahead onto a NOP.
        EXPECT_EQ(Pc(), 0xFF8001A0u);
        EXPECT_EQ(em_slot_of(0xFF8001A0)->exec, em_op_nop);
    }
    // No floor record while the flag is clear; no floor at all while the switch is off.
    Install(2);
    // With floorRecord at 0 the blit is skipped, but the scale is still reported once.
    gTmsBoard.hooks.floorRecord = 0;
    Poke(Var(kAddrFloorSwitch), 16, 1);
    Run(0xFF800190);
    EXPECT_TRUE(record.blits.empty());
    EXPECT_EQ(hooks.floorScales.size(), 1u);
}

TEST_F(KelvishHookUnits, CharacterLevelAndExitHooksLoadTheLevelSet) {
    struct Case {
        uint32_t character;
        const char *log;
        bool loads;
    };
    // Characters 14 and 16 each load a level set. Any other character number only logs an error.
    const Case cases[] = {{14, "Entering vresk level", true},
                          {16, "Entering ulma level", true},
                          {15, "Error! Unknown character: 15\n", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.character);
        Install(1);
        loader = RecordingBankLoader{};
        // The second game (install index 1) takes the bank-set tables for index 2.
        RecordLoads(bankSetTablesFor(2));
        // The flag is set to 1 so a load has to clear the old banks first, which the first call
        // shows.
        bankSets().levelSetLoaded = 1;
        A(0) = c.character;
        A(6) = 0x01090000;
        Run(0xFFA1BFE0);
        EXPECT_TRUE(Logged(c.log));
        // The character number is written to the address in A6 whether or not it is known.
        EXPECT_EQ(tmsReadBits(0x01090000, 16), c.character) << "written with the field-0 write";
        EXPECT_EQ(!loader.calls.empty(), c.loads);
        if (c.loads) {
            EXPECT_EQ(loader.calls[0], "clear banks");
        }
    }
    // The exit hook starts from a fresh loader. It clears A0 and clears the banks again.
    loader = RecordingBankLoader{};
    bankSets().levelSetLoaded = 1;
    A(0) = 5;
    Run(0xFFA1C580);
    EXPECT_EQ(A(0), 0u);
    EXPECT_TRUE(Logged("ophack_drezzo_exit_hook_sg2"));
    EXPECT_EQ(loader.calls.at(0), "clear banks");
}

// Hooks that tell the loader and the renderer what the game does, against a recording loader.
TEST_F(KelvishHookUnits, LoaderAndRendererEvents) {
    struct Case {
        const char *name;
        int game;
        uint32_t address;
        int firstHole; // the bank in the loader's first hole slot, -1 for none
        std::function<void(KelvishHooksFixture &)> setup;
        uint32_t nextPc; // 0: the word after the hook
        std::vector<std::string> calls;
        std::function<void()> check;
    };
    // This is a setup that leaves the defaults from install and from the loader set-up.
    const auto none = [](KelvishHooksFixture &) {};
    const Case cases[] = {
        {"sequence start",
         1,
         0xFF893C80,
         -1,
         [](KelvishHooksFixture &f) {
             gHookRecord->pending = 2;
             gKelvishHooks.hack->capture[100] = 7;
             gTmsBoard.hooks.floorRecord = 0;
             gTmsBoard.hooks.screenImageRequest = 1;
             // The sequence-start hook resets pending, the capture entry and the screen-image
             // request, turns floorRecord back on, and zeroes A0.
             f.A(0) = 5;
         },
         0,
         {},
         [] {
             EXPECT_EQ(A(0), 0u);
             EXPECT_EQ(gHookRecord->pending, 0);
             EXPECT_EQ(gKelvishHooks.hack->capture[100], 0);
             EXPECT_EQ(gTmsBoard.hooks.floorRecord, 1);
             EXPECT_EQ(gTmsBoard.hooks.screenImageRequest, 0);
             EXPECT_EQ(gTmsBoard.hooks.sequence, 1);
         }},
        {"sequence end",
         1,
         0xFF8A28B0,
         -1,
         [](KelvishHooksFixture &f) {
             gTmsBoard.hooks.sequence = 1;
             gTmsBoard.hooks.drawAll = gTmsBoard.hooks.keepList = 1;
             // A7 holds the jump target. After the run, A7 holds the word after the hook,
             // 0xFF8A28B0 + 16.
             f.A(7) = 0xFF900000;
         },
         0xFF900000,
         {},
         [] {
             EXPECT_EQ(A(7), 0xFF8A28C0u);
             EXPECT_EQ(gHookRecord->images.size(), 1u);
             EXPECT_EQ(gTmsBoard.hooks.sequence, 0);
             // Ending a sequence records one image and clears both draw flags.
             EXPECT_EQ(gTmsBoard.hooks.drawAll + gTmsBoard.hooks.keepList, 0);
         }},
        {"fighter banks after a capture",
         1,
         0xFF8A2490,
         -1,
         [](KelvishHooksFixture &) { gTmsBoard.hooks.holdPicture = 1; },
         0,
         {"hole 5 0", "hole 30 0"},
         [] {
             // A capture reloads the fighter banks as holes 5 and 30. It then asks for a screen
             // image and releases the held picture.
             EXPECT_EQ(A(7), 0xFF8A24A0u);
             EXPECT_EQ(gHookRecord->images.size(), 1u);
             EXPECT_EQ(gTmsBoard.hooks.screenImageRequest, 1);
             EXPECT_EQ(gTmsBoard.hooks.holdPicture, 0);
         }},
        {"second game hole reload",
         1,
         0xFF81A8A0,
         30,
         none,
         0,
         {"clear holes", "load holes 0"},
         [] { EXPECT_EQ(A(0), 11u); }},
        {"third game hole reload", 2, 0xFF80D310, 30, none, 0, {"clear holes", "load holes 1"}, [] {}},
        {"no reload without a resident hole bank", 2, 0xFF80D310, -1, none, 0, {}, [] {}},
        {"picture hold with hole reload",
         1,
         0xFF8A1D20,
         30,
         [](KelvishHooksFixture &f) { f.Poke(0x010619F0, 16, 3); },
         0,
         {"clear holes", "load holes 1"},
         [] {
             EXPECT_EQ(tmsReadBits(0x010619F0, 16), 0u);
             // Holding the picture clears the game's variable and sets holdPicture, drawAll and
             // keepList so that they add to 3.
             EXPECT_EQ(gTmsBoard.hooks.holdPicture + gTmsBoard.hooks.drawAll + gTmsBoard.hooks.keepList, 3);
         }},
        {"bank list 6 after a skip",
         1,
         0xFF876B40,
         -1,
         none,
         0xFF876B40 + 48,
         {"request 58 0", "request 59 0", "request 60 0"},
         [] { EXPECT_EQ(A(0), 0xFF8BA210u); }},
        {"third game bank list 9",
         2,
         0xFF9BE6A0,
         -1,
         none,
         0,
         {"request 69 0", "request 70 0", "request 71 0"},
         [] { EXPECT_EQ(A(7), 0xFF9BE6B0u); }},
        {"fighter slots for A9",
         1,
         0xFF86E480,
         -1,
         [](KelvishHooksFixture &f) { f.A(9) = 0; },
         0,
         {"character 3 0 0", "character 4 1 0"},
         [] { EXPECT_EQ(A(1), 1028u); }},
        {"fighter slots for a number outside the table",
         2,
         0xFF983030,
         -1,
         [](KelvishHooksFixture &f) { f.A(9) = 0x7FFF; },
         0,
         {},
         [] { EXPECT_EQ(A(1), 1025u); }},
        {"image banks cleared", 1, 0xFFA4E310, -1, none, 0, {"clear banks"}, [] { EXPECT_EQ(A(0), 0u); }},
        {"game-state bank set 6",
         1,
         0xFF819A80,
         -1,
         none,
         0xFF819A80 + 32,
         {"clear banks", "request 2 1", "request 3 1", "request 4 1"},
         [] { EXPECT_EQ(A(0), 7u); }},
        {"screen clear",
         2,
         0xFF80F5B0,
         -1,
         [](KelvishHooksFixture &f) {
             // Case "screen clear": with this variable set outside wireless play, the hook writes
             // 1 to 0x01062140 and empties the blit lists once.
             f.Poke(0x01062250, 16, 1);
             f.PushReturn(0xFF900000);
         },
         0xFF900000,
         {},
         [] {
             EXPECT_EQ(tmsReadBits(0x01062140, 16), 1u);
             EXPECT_EQ(gHookRecord->clearColour, 0xFF000000u);
             EXPECT_TRUE(gHookRecord->clearEachFrame);
             EXPECT_EQ(gHookRecord->blitListsEmptied, 1);
         }},
        {"screen clear in wireless play",
         2,
         0xFF80F5B0,
         -1,
         [](KelvishHooksFixture &f) {
             f.Poke(0x01062250, 16, 1);
             f.PushReturn(0xFF900000);
             gHookRecord->wireless = true;
         },
         0xFF900000,
         {},
         [] {
             // In wireless play the same hook leaves the variable at 0 and does not empty the
             // lists.
             EXPECT_EQ(tmsReadBits(0x01062140, 16), 0u);
             EXPECT_EQ(gHookRecord->blitListsEmptied, 0);
         }},
        {"border set-up hands the picture offset",
         2,
         0xFF92F520,
         -1,
         none,
         0xFF92F540,
         {},
         [] {
             // This border hook also passes the picture offset and side border to the renderer
             // before it skips two words.
             EXPECT_EQ(gHookRecord->xOffset, -13);
             EXPECT_EQ(gHookRecord->sideBorder, 48);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.game);
        // The tables are indexed one above the install index, so game 0 uses tables 1. Only the
        // hole and fighter lists are overridden here.
        BankSetTables tables = bankSetTablesFor(c.game + 1);
        // Bank 30 is the only hole bank, so reloads happen only when the loader reports 30 as the
        // first hole.
        tables.selectHoles = {{30, true}};
        tables.fighterNumbers = {2};
        loader = RecordingBankLoader{};
        loader.names = {"misc_0a", "misc_0b", "DASH_VORa", "DASH_VORb", "DASH_VORc"};
        RecordLoads(tables);
        // The first hole is set after RecordLoads, so the case's value is the one the hook sees.
        loader.firstHole = c.firstHole;
        c.setup(*this);
        Run(c.address);
        EXPECT_EQ(Pc(), c.nextPc ? c.nextPc : c.address + 16) << std::hex << Pc();
        // The loader's calls must match in order and in number, and an empty list means the hook
        // made no loader call.
        EXPECT_EQ(loader.calls, c.calls);
        c.check();
    }
}
