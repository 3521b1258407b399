// The installer: writes the cycle counter and the configured game's hooks over the pre-decoded slots, then
// resets the hook state. Words whose shape the hooks rely on are checked and a mismatch logged; the hook
// goes in as listed (a different program revision still runs, and the log says where it differs).
#include <array>

#include "games/kelvish/KelvishBankSets.h"
#include "games/kelvish/KelvishHookOps.h"
#include "games/kelvish/KelvishHookTables.h"

using namespace khook;

namespace {

constexpr uint16_t kCallaWord = 0x0D5F;
constexpr uint16_t kCallrWord = 0x0D3F;
constexpr uint32_t kCallrSite = 0xFFA29F30;
constexpr uint16_t kCallrDisplacement = 1837;

// Three-word instructions whose pre-decoded operand word 1 is the destination register.
bool namesRegister(uint16_t word) {
    static constexpr uint16_t kForms[] = {0x09E0, 0x0B20, 0x0D00, 0x0B60, 0x0B80, 0x0BA0, 0x0BC0, 0x07E0};
    for (uint16_t f : kForms)
        if ((word & 0xFFE0) == f)
            return true;
    return (word & 0xFDE0) == 0x05A0; // MOVE @address,Rd of either field
}

// A graphics-engine table of 256 colours: the game's 16, then transparent entries, so a blit whose pixels
// reach past 15 reads inside the table.
using ForcedPalette = std::array<uint16_t, 256>;

constexpr ForcedPalette kSecondForced = {0x0000, 0xFE08, 0, 0, 0, 0,      0, 0x83E0,
                                         0x83E0, 0,      0, 0, 0, 0x801F, 0, 0x8000};

constexpr ForcedPalette ThirdForced() {
    ForcedPalette p{};
    p[1] = 0x8000;
    for (int k = 1; k <= 13; ++k)
        p[size_t(k + 1)] = uint16_t(0x8000 + 0x0842 * k);
    p[15] = 0xFFFF;
    return p;
}
constexpr ForcedPalette kThirdForced = ThirdForced();

void setSlot(uint32_t addr, EmExecutor exec) {
    if (EmSlot *slot = em_slot_of(addr)) {
        slot->exec = exec;
        slot->op1 = 0;
    } else {
        hookLog("hook address %08X outside the program\n", unsigned(addr));
    }
}

uint16_t programWord(uint32_t addr) {
    return tmsDirectRead16(addr);
}

void installCycleCounter() {
    const uint32_t addr = gTmsBoard.config.cycleCounterSlot;
    EmSlot *slot = addr ? em_slot_of(addr) : nullptr;
    gKelvishHooks.cycleCounterValid = 0;
    if (!slot)
        return;
    const uint16_t word = programWord(addr);
    if (namesRegister(word))
        gKelvishHooks.cycleCounterValid = 1;
    else
        hookLog("cycle counter: word %04X at %08X names no register; the counter leaves it alone\n", word,
                unsigned(addr));
    slot->exec = hookCycleCounter; // operand word 1 keeps the pre-decoded register
}

void installCallaSites(const uint32_t *sites, EmExecutor hook) {
    for (; sites && *sites != 0xFFFFFFFF; ++sites) {
        const uint16_t word = programWord(*sites);
        if (word != kCallaWord)
            hookLog("CALLA site %08X holds %04X\n", unsigned(*sites), word);
        setSlot(*sites, hook);
        setSlot(*sites + 16, em_op_nop);
        setSlot(*sites + 32, em_op_nop);
    }
}

} // namespace

const KelvishHookTable *kelvishHookTable(int set) {
    switch (set) {
    case 2:
        return &kFirstGameHooks;
    case 3:
        return &kSecondGameHooks;
    case 4:
        return &kThirdGameHooks;
    default:
        return nullptr;
    }
}

void installProgramHooks() {
    const int set = romSet();
    installCycleCounter();
    if (const KelvishHookTable *t = kelvishHookTable(set)) {
        for (int i = 0; i < t->siteCount; ++i)
            setSlot(t->sites[i].address, t->sites[i].exec);
        for (int i = 0; i < t->nopCount; ++i)
            for (uint32_t a = t->nops[i].first; a <= t->nops[i].last; a += 16)
                setSlot(a, em_op_nop);
        for (int i = 0; i < t->retiCount; ++i)
            setSlot(t->retiSlots[i], em_op_reti);
    }
    tmsResetHookState(state(), set);
    if (set == 3 || set == 4) {
        const TmsGameAddressTable *a = state().addresses;
        installCallaSites(a->callaSitesA, hookCallaSiteA);
        installCallaSites(a->callaSitesB, hookCallaSiteB);
        state().forcedPalette = (set == 3 ? kSecondForced : kThirdForced).data();
        if (set == 4 &&
            (programWord(kCallrSite) != kCallrWord || programWord(kCallrSite + 16) != kCallrDisplacement))
            hookLog("CALLR site %08X holds %04X %04X\n", unsigned(kCallrSite), programWord(kCallrSite),
                    programWord(kCallrSite + 16));
        const int game = set - 1;
        bankSets().Bind(game, bankSetTablesFor(game), &sgBankSetLoader());
        BankSets &sets = bankSets();
        sets.levelId = hooksLevelId;
        sets.fighterNumber = hooksPlayerFighter;
        sets.playerVariable = [](int player) {
            return hooksRead16(var(player == 2 ? kAddrPlayerVar2 : kAddrPlayerVar1));
        };
        sets.clearDrawAll = [] { state().drawAll = 0; };
        sets.setAttractMode = [](bool on) {
            if (links().setAttractMode)
                links().setAttractMode(on);
        };
        sets.setAlwaysDraw = [](bool on) {
            if (links().setAlwaysDraw)
                links().setAlwaysDraw(on);
        };
        sets.log = [](const char *text) {
            if (links().log)
                links().log(text);
        };
    }
    gKelvishHooks.subListPosition = 0;
    gKelvishHooks.loaderToggle = 0;
    gKelvishHooks.capsLogged = 0;
}
