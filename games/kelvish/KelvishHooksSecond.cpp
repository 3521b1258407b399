// The second game's hooks (ROM set 3).
#include <algorithm>

#include "games/kelvish/KelvishBankSets.h"
#include "games/kelvish/KelvishHookOps.h"
#include "games/kelvish/KelvishHookTables.h"
#include "games/kelvish/SgLoader.h"

using namespace khook;

namespace {

// The register index that this file's hooks pass to em_op_exgpc and em_op_getpc.
constexpr uint32_t kA7 = kRegA0 + 7;

// Works like idleWaitA, except that when A(0)'s low half is zero and the word at 0x010601D0 is 1,
// it goes to 0xFF80DB10 instead of calling back(4).
void idleWaitB(uint32_t, uint32_t) {
    endSlice();
    if ((A(0) & 0xFFFF) != 0)
        return;
    if (read16(0x010601D0) == 1)
        to(0xFF80DB10);
    else
        back(4);
}

void characterLevel(uint32_t, uint32_t) {
    // The value is stored before the check, so an unknown character is still written.
    field0(A(6), A(0));
    const int32_t character = int32_t(A(0));
    // Only characters 14 and 16 load a level set: 14 logs the vresk level and 16 the ulma one.
    if (character != 14 && character != 16) {
        hookLog("Error! Unknown character: %d\n", int(character));
        return;
    }
    hookLog(character == 14 ? "Entering vresk level" : "Entering ulma level");
    // levelSetLoaded is cleared just before blitLoadLevelSet runs, the same pair that exitHook
    // uses.
    bankSets().levelSetLoaded = 0;
    blitLoadLevelSet();
}

void exitHook(uint32_t, uint32_t) {
    A(0) = 0;
    hookLog("ophack_drezzo_exit_hook_sg2");
    bankSets().levelSetLoaded = 0;
    blitLoadLevelSet();
}

// Starts a capture sequence by resetting the pending screen images and the capture bytes.
// floorRecord lets frameHook record the floor blit until the hook at 0xFF81B910 clears it.
void sequenceStart(uint32_t, uint32_t) {
    A(0) = 0;
    if (links().resetPendingScreenImages)
        links().resetPendingScreenImages();
    std::fill(std::begin(hack().capture), std::end(hack().capture), uint8_t(0));
    state().screenImageRequest = 0;
    state().floorRecord = 1;
    state().sequence = 1;
}

// Clears drawAll and keepList, which the 0xFF8A1D20 hook set at the sequence's start.
void sequenceEnd(uint32_t, uint32_t) {
    state().drawAll = 0;
    state().keepList = 0;
    em_op_exgpc(kA7, 0);
    capture8Bit();
    state().sequence = 0;
}

// The capture and flag changes come before the loader check, so with no loader only the bank loads
// are skipped. Bank 5 loads first, then the first member of each selectHoles entry.
void fighterBanksAfterCapture(uint32_t, uint32_t) {
    em_op_getpc(kA7, 0);
    capture8Bit();
    state().screenImageRequest = 1;
    state().holdPicture = 0;
    BankSets &sets = bankSets();
    if (!sets.loader)
        return;
    sets.loader->LoadHoleBank(5, false);
    for (const auto &hole : sets.tables.selectHoles)
        sets.loader->LoadHoleBank(hole.first, false);
}

// clang-format off
const KelvishHookSite kSites[] = {
    {0xFF800190, frameHook},
    {0xFF804000, objectStep}, {0xFF8041E0, nextPart}, {0xFF8042A0, clipAndQueue}, {0xFF804570, skipObject},
    {0xFF8045A0, nextObject}, {0xFF8045D0, dmaDone},
    {0xFF8046E0, doNothing},
    {0xFF804F10, animationListReader},
    {0xFF805340, animationFramePusher},
    {0xFF8056B0, trackA2Rets},
    {0xFF807E70, listSort},
    {0xFF808620, [](uint32_t, uint32_t) { A(14) = 0x3F3F3F3F; skip(2); }},
    {0xFF80B8C0, tableScan},
    {0xFF80DB70, idleWaitB},
    {0xFF80FEF0, fadeTriggerA2},
    {0xFF8101D0, fadeLoop},
    {0xFF810AF0, fadeFromRegister}, {0xFF810C10, fadeFromRegister},
    {0xFF817930, [](uint32_t, uint32_t) { state().drawAll = 0; A(0) <<= 5; state().forcedPaletteFlag = 0; }},
    {0xFF819A80, [](uint32_t, uint32_t) { A(0) = 7; skip(1); blitSetGameState(6); }},
    {0xFF81A8A0, [](uint32_t, uint32_t) { imageHoleReload(11, 0); }},
    {0xFF81B910, [](uint32_t, uint32_t) { A(0) = 1; state().floorRecord = 0; }},
    {0xFF820250, [](uint32_t, uint32_t) { A(10) = 0x180; skip(1); state().fadeRequest = 0; }},
    {0xFF834CC0, trackA8},
    {0xFF844E50, [](uint32_t, uint32_t) { A(0) = 4; }},
    {0xFF84A310, [](uint32_t, uint32_t) { em_op_exgpc(kA7, 0); state().fadeRequest = 1; }},
    {0xFF86E480, [](uint32_t, uint32_t) { A(1) = 1028; blitLoadFighterSlots(A(9)); }},
    {0xFF876B40, [](uint32_t, uint32_t) { A(0) = 0xFF8BA210; skip(2); bankList(6); }},
    {0xFF876B80, [](uint32_t, uint32_t) { A(0) = 0xFF8BA390; skip(2); bankList(6); }},
    {0xFF87E520, [](uint32_t, uint32_t) { em_op_calla(0xFF877BC0, 0); bankList(7); }},
    {0xFF880D30, [](uint32_t, uint32_t) { A(0) = 0xFF880D90; skip(2); bankList(6); }},
    {0xFF893C80, sequenceStart},
    {0xFF8A1D20, [](uint32_t, uint32_t) {
        // fighterBanksAfterCapture and the 0xFFA4ED20 hook clear holdPicture again.
        state().keepList = state().drawAll = state().holdPicture = 1;
        direct16(0x010619F0, 0);
        // Reloads holes with A(0) = 0 and last = 1, where the 0xFF81A8A0 hook uses A(0) = 11 and
        // last = 0.
        imageHoleReload(0, 1);
    }},
    {0xFF8A2490, fighterBanksAfterCapture},
    {0xFF8A28B0, sequenceEnd},
    {0xFF903640, capturePosition},
    {0xFF9038E0, [](uint32_t, uint32_t) { captureNextAddress(); capture8Bit(); }},
    {0xFF903BC0, capturePaletteLoad},
    {0xFF905000, retsHook},
    {0xFF905A90, [](uint32_t, uint32_t) { rets(); state().fadeFactor = 0x10000; }},
    {0xFF9F7BE0, [](uint32_t, uint32_t) { state().levelId = int32_t(A(11)); A(11) <<= 5; }},
    {0xFFA08BE0, paletteLoad},
    {0xFFA16880, [](uint32_t, uint32_t) { A(9) -= 64; }},
    {0xFFA1BFE0, characterLevel},
    {0xFFA1C580, exitHook},
    {0xFFA1C5F0, [](uint32_t, uint32_t) { rets(); hookLog("ophack_drezzo_exit_hook_no_vresk_sg2"); }},
    {0xFFA22230, [](uint32_t, uint32_t) { wirelessCheck(0xFFA22D40); }},
    {0xFFA22D60, [](uint32_t, uint32_t) { em_op_exgpc(kA7, 0); state().drawAll = state().keepList = 0; }},
    {0xFFA26150, bankSetStart},
    {0xFFA263E0, [](uint32_t, uint32_t) { em_op_exgpc(kA7, 0); state().drawAll = 0; state().forcedPaletteFlag = 0; }},
    {0xFFA26740, forcedPaletteStart},
    {0xFFA26F30, retsHook},
    {0xFFA4E310, [](uint32_t, uint32_t) { A(0) = 0; if (bankSets().loader) bankSets().loader->ClearImageBanks(); }},
    {0xFFA4E5B0, [](uint32_t, uint32_t) { state().holdPicture = 1; A(0) = 1; }},
    {0xFFA4ED20, [](uint32_t, uint32_t) { A(0) = 0x190; skip(1); state().holdPicture = 0; }},
};
// Ranges are inclusive, and one whose ends match, such as 0xFF804700, covers a single slot.
const KelvishNopRange kNops[] = {
    {0xFF8001A0, 0xFF800530}, {0xFF804700, 0xFF804700}, {0xFF843250, 0xFF843320}, {0xFF8436F0, 0xFF8437C0},
    {0xFFA04C70, 0xFFA04CE0}, {0xFF86E490, 0xFF86E490}, {0xFFA16890, 0xFFA16890},
};
// installProgramHooks turns each address here into an em_op_reti slot.
const uint32_t kReti[] = {0xFF8045E0, 0xFF8046F0};
// clang-format on

} // namespace

const KelvishHookTable kSecondGameHooks = {kSites, int(std::size(kSites)), kNops, int(std::size(kNops)),
                                           kReti,  int(std::size(kReti))};
