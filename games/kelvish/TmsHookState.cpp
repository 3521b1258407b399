/*
 * Builds each game's table of game-RAM variable addresses at compile time and resets the
 * installer's part of the hook state. kKnown names each used entry once, with its second- and
 * third-game address. MakeTable copies one column into an entry array, shifted up one index for
 * the first game, and attaches that game's CALLA site lists. tmsResetHookState points the hook
 * state at the table for the ROM set.
 */
#include "games/kelvish/TmsHookState.h"

namespace {

constexpr uint32_t kEnd = 0xFFFFFFFF;
constexpr uint32_t kSitesA2[] = {0xFF824670, 0xFF82BC20, 0xFF8CE010, 0xFF8EADA0, kEnd};
constexpr uint32_t kSitesB2[] = {0xFF838330, kEnd};
constexpr uint32_t kSitesA3[] = {0xFF810EB0, 0xFF955710, 0xFF9BA4D0, kEnd};
constexpr uint32_t kSitesB3[] = {0xFF959370, kEnd};
// Holds only the terminator, so a walk over the first game's CALLA sites stops at once.
constexpr uint32_t kNoSites[] = {kEnd};

// Entries the games use; the others are 0.
struct Known {
    int entry;
    uint32_t second, third;
};
// clang-format off
constexpr Known kKnown[] = {
    {kAddrBlitEnable, 0x0105D0B0, 0x0105D820}, {kAddrCallaCleared, 0x0105EBC0, 0x0105F350},
    {kAddrFloorSwitch, 0x0105EBD0, 0x0105F360}, {kAddrFloorScroll, 0x0105EBE0, 0x0105F370},
    {kAddrFloorSource, 0x0105EC90, 0x0105F420}, {kAddrFloorX, 0x0105D340, 0x0105DAD0},
    {kAddrFloorY, 0x0105D120, 0x0105D890},      {kAddrFighter1, 0x01060220, 0x010609B0},
    {kAddrFighter2, 0x01060DF0, 0x01061560},    {kAddrFighterNumber1, 0x01060280, 0x01060A10},
    {kAddrFighterNumber2, 0x01060E50, 0x010615C0}, {kAddrPlayerVar1, 0x01060310, 0x01060A70},
    {kAddrPlayerVar2, 0x01060EE0, 0x01061620},  {kAddrImageRecord1, 0x0105ED30, 0x0105F4C0},
    {kAddrImageRecord2, 0x0105F230, 0x0105F9C0}, {kAddrGameState, 0x010601D0, 0x01060960},
    {kAddrBorderVar, 0x01061AC0, 0x01062210},
};
// clang-format on

constexpr TmsGameAddressTable MakeTable(bool third, bool shifted) {
    // Value-initialised, so every entry that kKnown does not name stays 0.
    TmsGameAddressTable t{};
    for (const Known &k : kKnown)
        t.entry[k.entry + (shifted ? 1 : 0)] = third ? k.third : k.second;
    t.callaSitesA = third ? kSitesA3 : kSitesA2;
    t.callaSitesB = third ? kSitesB3 : kSitesB2;
    return t;
}

constexpr TmsGameAddressTable MakeFirst() {
    // The first game's table is the second game's with its blit-enable variable in front; it has no
    // CALLA sites.
    TmsGameAddressTable t = MakeTable(false, true);
    // This is the word in front. The shifted blit-enable address already sits at entry[1].
    t.entry[0] = 0x010080C0;
    t.callaSitesA = kNoSites;
    t.callaSitesB = kNoSites;
    return t;
}

constexpr TmsGameAddressTable kFirst = MakeFirst();
constexpr TmsGameAddressTable kSecond = MakeTable(false, false);
constexpr TmsGameAddressTable kThird = MakeTable(true, false);

} // namespace

const TmsGameAddressTable *tmsGameAddressTable(int romSet) {
    switch (romSet) {
    case 2:
        return &kFirst;
    case 3:
        return &kSecond;
    case 4:
        return &kThird;
    default:
        return nullptr;
    }
}

void tmsResetHookState(TmsHookState &state, int romSet) {
    // The installer's reset: only these fields; the others keep what the hooks last left.
    state.addresses = tmsGameAddressTable(romSet);
    // Position, bank, blit words, image flags and taken are not reset.
    for (sPlayerRecord &p : state.players) {
        p.source = 0xFFFFFFFF;
        p.objectAttribute = 16;
    }
    state.trackedCount = 0;
    state.clearColourRequest = 0;
    state.blackClear = 0;
    state.drawAll = 0;
    state.screenImageRequest = 0;
    state.forcedPaletteFlag = 0;
    state.fadeFactor = -1;
    state.fadeRequest = 1;
    state.levelId = 0;
    state.floorRecord = 1;
}
