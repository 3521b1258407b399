// The third game's hooks (ROM set 4).
#include "games/kelvish/KelvishBankSets.h"
#include "games/kelvish/KelvishHookOps.h"
#include "games/kelvish/KelvishHookTables.h"

using namespace khook;

namespace {

// The same register index as in the second game's hooks, passed to em_op_exgpc and em_op_getpc.
constexpr uint32_t kA7 = kRegA0 + 7;

// A missing link counts as not wireless.
bool wireless() {
    return links().wirelessPlay && links().wirelessPlay();
}

// rets runs first on every path. The clear setup is skipped during wireless play, or unless the
// word at 0x01062250 is 1.
void screenClear(uint32_t, uint32_t) {
    rets();
    if (wireless() || read16(0x01062250) != 1)
        return;
    // borderSetup writes 0 to the same word, so these two hooks set and clear it.
    direct16(0x01062140, 1);
    // The link takes ABGR, so 0xFF000000 is opaque black.
    if (links().setGraphicsClearColour)
        links().setGraphicsClearColour(0xFF000000);
    if (links().setClearEachFrame)
        links().setClearEachFrame(true);
    // Through the link bound in kelvishBindBoard, this sets the renderer's blit count to 0.
    if (links().emptyBlitList)
        links().emptyBlitList();
}

void borderSetup(uint32_t, uint32_t) {
    A(0) = 3;
    skip(1);
    direct16(var(kAddrBorderVar), 0x18);
    direct16(0x01062140, 0);
    // Through kelvishBindBoard, these become the renderer's xOffset of -13 and borderSide of 48.
    if (links().setPictureOffset)
        links().setPictureOffset(-13, 48);
    state().drawAll = 1;
    state().fixedBorder = 1;
}

// Reads a 16-bit page into A(1), steps A(0) past it, and logs the 32-bit value now at A(0) with
// the old A(1) divided by 16; an old A(1) of 0x320 logs idx 50 (32h).
void indexLog(uint32_t, uint32_t) {
    const uint32_t old = A(1);
    A(1) = read16(A(0));
    A(0) += 16;
    hookLog("%08X: idx: %d (%xh), page:%d\n", unsigned(read32(A(0))), int(old / 16), unsigned(old / 16),
            int(A(1)));
}

// clang-format off
const KelvishHookSite kSites[] = {
    {0xFF800190, frameHook},
    {0xFF804000, objectStep}, {0xFF8041E0, nextPart}, {0xFF8042A0, clipAndQueue}, {0xFF804570, skipObject},
    {0xFF8045A0, nextObject}, {0xFF8045D0, dmaDone},
    {0xFF8046F0, doNothing},
    {0xFF804FB0, animationListStep},
    {0xFF805A30, trackA2Rets},
    {0xFF805B80, listSort},
    {0xFF806360, [](uint32_t, uint32_t) { A(14) = 0x3F3F3F3F; skip(2); }},
    {0xFF8085C0, [](uint32_t, uint32_t) { state().drawAll = 0; A(0) <<= 5; state().forcedPaletteFlag = 0; }},
    {0xFF80AE90, [](uint32_t, uint32_t) { A(0) = 7; skip(1); blitSetGameState(6); }},
    {0xFF80D310, [](uint32_t, uint32_t) { imageHoleReload(11, 1); }},
    {0xFF80F5B0, screenClear},
    {0xFF810C80, [](uint32_t, uint32_t) { to(0xFF93DEF0); state().drawAll = 1; }},
    {0xFF810CB0, [](uint32_t, uint32_t) { em_op_calla(0xFF95F820, 0); state().drawAll = 0; }},
    {0xFF815E40, [](uint32_t, uint32_t) { field0(A(1), A(5)); rets(); }},
    {0xFF822890, trackA8},
    {0xFF9084E0, [](uint32_t, uint32_t) { state().levelId = int32_t(A(11)); A(11) <<= 5; }},
    {0xFF9201B0, paletteLoad},
    {0xFF926810, idleWaitA},
    {0xFF9283B0, indexLog},
    {0xFF928FC0, capturePosition},
    {0xFF929260, [](uint32_t, uint32_t) { captureNextAddress(); capture8Bit(); }},
    {0xFF929540, capturePaletteLoad},
    {0xFF92A980, retsHook},
    {0xFF92C720, fadeTriggerA2},
    {0xFF92C9A0, fadeToA2},
    {0xFF92F520, borderSetup},
    {0xFF92F9C0, [](uint32_t, uint32_t) { A(0) = 4; }},
    {0xFF92FCC0, [](uint32_t, uint32_t) { A(0) = 4; }},
    {0xFF92FC50, [](uint32_t, uint32_t) { em_op_getpc(kA7, 0); state().drawAll = 1; }},
    {0xFF92FDB0, [](uint32_t, uint32_t) { em_op_exgpc(kA7, 0); state().drawAll = 0; }},
    {0xFF93F8A0, [](uint32_t, uint32_t) { to(0xFF814DE0); }},
    {0xFFAAE4C0, [](uint32_t, uint32_t) { to(0xFF814DE0); }},
    {0xFF944920, matchStartLoad},
    {0xFF944C30, alternatingLoader},
    {0xFF95F200, [](uint32_t, uint32_t) { A(9) -= 64; }},
    {0xFF967850, [](uint32_t, uint32_t) { A(1) = A(0); state().drawAll = 1; }},
    {0xFF967D70, [](uint32_t, uint32_t) { to(0xFF96E990); state().drawAll = 0; }},
    {0xFF983030, [](uint32_t, uint32_t) { A(1) = 1025; blitLoadFighterSlots(A(9)); }},
    {0xFF998750, [](uint32_t, uint32_t) { em_op_calla(0xFF983430, 0); bankList(8); }},
    {0xFF9987E0, [](uint32_t, uint32_t) { em_op_calla(0xFF983430, 0); bankList(8); }},
    {0xFF9BE6A0, [](uint32_t, uint32_t) { em_op_getpc(kA7, 0); bankList(9); }},
    {0xFF9CCCE0, [](uint32_t, uint32_t) { em_op_getpc(kA7, 0); bankList(6); }},
    {0xFFA29F30, [](uint32_t, uint32_t) { em_op_callr(1837, 0); bankList(7); }},
    {0xFFA5DFE0, retsHook},
    {0xFFAB17E0, [](uint32_t, uint32_t) { wirelessCheck(0xFFAB23A0); }},
    {0xFFAB23C0, [](uint32_t, uint32_t) { em_op_exgpc(kA7, 0); state().drawAll = state().keepList = 0; }},
    {0xFFAB4A00, bankSetStart},
    {0xFFAB4C90, [](uint32_t, uint32_t) { em_op_exgpc(kA7, 0); state().drawAll = 0; state().forcedPaletteFlag = 0; }},
    {0xFFAB4FF0, forcedPaletteStart},
    {0xFFAB57E0, retsHook},
};
// Ranges are inclusive. Several cover the words after a hooked site, such as
// 0xFF810C90..0xFF810CA0 after the 0xFF810C80 hook.
const KelvishNopRange kNops[] = {
    {0xFF8001A0, 0xFF8004E0}, {0xFF804710, 0xFF804710}, {0xFF810C90, 0xFF810CA0}, {0xFF810CC0, 0xFF810CD0},
    {0xFF8228A0, 0xFF8228A0}, {0xFF93F080, 0xFF93F230}, {0xFF9668C0, 0xFF966920}, {0xFF967360, 0xFF9673C0},
    {0xFF95F210, 0xFF95F210}, {0xFF983040, 0xFF983040},
};
// Shares 0xFF8045E0 with the second game. Its second slot is 0xFF804700, while the second game's
// is 0xFF8046F0, where this game's doNothing hook sits.
const uint32_t kReti[] = {0xFF8045E0, 0xFF804700};
// clang-format on

} // namespace

// The counts come from std::size, so editing an array keeps its count right.
const KelvishHookTable kThirdGameHooks = {kSites, int(std::size(kSites)), kNops, int(std::size(kNops)),
                                          kReti,  int(std::size(kReti))};
