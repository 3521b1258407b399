/*
 * Decides which image banks the second and third game need and asks a BankSetLoader for them.
 * bankSetTablesFor builds a game's tables, and Bind installs them with a loader into the module's
 * single BankSets. SetGameState runs on each change of the game-state word and loads the base,
 * select and level sets as the state moves; the blit* functions forward the hooks' calls to the
 * same object. The flags selectSetLoaded, baseSetPending and levelSetLoaded carry decisions from
 * one state change to the next. SgBankSetLoader hands each operation to the image-bank loader
 * under the bank's file name.
 */
#include "games/kelvish/KelvishBankSets.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "games/kelvish/KelvishHooks.h"
#include "games/kelvish/SgBankNames.h"
#include "games/kelvish/SgLoader.h"
#include "games/kelvish/TmsBoard.h"

namespace {

// The fighter banks of the bank table, one group per name (the name without its bank letter).
std::vector<FighterGroup> groupsFromBankNames(const std::vector<sBankName> &names) {
    // A stem is the short name without its last character. An entry joins the last group only when
    // the stems match and its index directly follows that group, so xA at 10 and xB at 11 give {x,
    // 2, 10}. Non-fighter and unnamed entries are skipped and also break this adjacency.
    std::vector<FighterGroup> groups;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!names[i].fighter || names[i].shortName.empty())
            continue;
        const std::string stem = names[i].shortName.substr(0, names[i].shortName.size() - 1);
        if (!groups.empty() && groups.back().name == stem &&
            groups.back().first + groups.back().count == int(i))
            ++groups.back().count;
        else
            groups.push_back({stem, 1, int(i)});
    }
    return groups;
}

class SgBankSetLoader : public BankSetLoader {
public:
    void RequestBank(int bank, bool urgent) override {
        // Banks outside the bank table are ignored here and in the other bank calls.
        if (const char *name = BankName(bank))
            sgLoader().RequestBank(name, bank, urgent);
    }
    void LoadLevelBank(const std::string &name, int bank, bool urgent) override {
        sgLoader().LoadLevelBank(name.c_str(), bank, urgent);
    }
    void LoadHoleBank(int bank, bool urgent) override {
        if (const char *name = BankName(bank))
            sgLoader().LoadHoleBank(name, bank, urgent);
    }
    void LoadCharacterBank(int bank, int slot, bool urgent) override {
        if (const char *name = BankName(bank))
            sgLoader().LoadCharacterBank(name, bank, slot, urgent);
    }
    void ClearImageBanks() override { sgLoader().ClearImageBanks(); }
    void ClearImageHoles() override { sgLoader().ClearImageHoles(); }
    void LoadImageHoles(int) override {
        // The loader keeps the range of its first load; before any, the configured image ROM.
        const cSG_Loader &l = sgLoader();
        const sTmsBoardConfig &c = gTmsBoard.config;
        // The loader's kept range counts only when its end lies above its start.
        const bool kept = l.holeRomEnd > l.holeRomStart;
        blitLoadImageHoles(gTmsBoard.pageTable.data(), kept ? l.holeRomStart : c.imageRomStart,
                           kept ? l.holeRomEnd : c.imageRomEnd);
    }
    int FirstHoleBank() override {
        const cSG_Loader &l = sgLoader();
        return l.holes.empty() ? -1 : l.holes[0].bank;
    }
    int CharacterSlots() override { return sgLoader().characterSlots; }
    const char *BankName(int bank) override {
        const cSG_Loader &l = sgLoader();
        if (!l.banks || bank < 0 || size_t(bank) >= l.banks->size())
            return nullptr;
        return (*l.banks)[size_t(bank)].fileName.c_str();
    }
};

} // namespace

BankSetTables bankSetTablesFor(int game) {
    BankSetTables t;
    // Any game other than 2 or 3 gets empty tables.
    if (game != 2 && game != 3)
        return t;
    const bool third = game == 3;
    // The bank names of 19 or 20 feed games 2 and 3.
    t.groups = groupsFromBankNames(sgBankNames(17 + game));
    t.levelCount = third ? 11 : 9;
    t.specialGroup = third ? 46 : 17;
    t.floorsAtEnd = third ? 2 : 1;
    t.skipExceptions = third ? std::vector<int>{53, 58} : std::vector<int>{31, 34};
    // The table has ten lists, and those left unfilled stay empty, so loading them requests
    // nothing. In game 2 only lists 6 and 7 hold banks.
    t.hookLists.resize(10);
    if (third) {
        t.hookLists[6] = {71, 72, 73, 68, -1};
        t.hookLists[7] = {83, 84, 78, -1};
        t.hookLists[8] = {66, 67, 68, 83, 84, -1};
        t.hookLists[9] = {69, 70, 71, -1};
    } else {
        t.hookLists[6] = {58, 59, 60, -1};
        t.hookLists[7] = {58, -1};
    }
    return t;
}

void BankSets::Bind(int g, BankSetTables t, BankSetLoader *l) {
    game = g;
    tables = std::move(t);
    loader = l;
    // With lastState at -1, the next SetGameState always acts.
    lastState = -1;
    selectSetLoaded = baseSetPending = levelSetLoaded = 0;
}

void BankSets::Log(const char *format, ...) {
    if (!log)
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    // Messages longer than 255 characters are cut.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log(text);
}

int BankSets::Entry(size_t i) const {
    return i < tables.levelBanks.size() ? tables.levelBanks[i] : -1;
}

int BankSets::FighterBank(uint32_t number, bool quiet) {
    // The number comes from game RAM: only the table's own entries are used.
    if (number >= tables.fighterNumbers.size()) {
        if (!quiet)
            Log("fighter number %u out of range\n", unsigned(number));
        return -1;
    }
    return tables.fighterNumbers[number];
}

// Searches linearly and returns null when no group starts at that bank.
const FighterGroup *BankSets::GroupOf(int firstBank) const {
    for (const FighterGroup &g : tables.groups)
        if (g.first == firstBank)
            return &g;
    return nullptr;
}

void BankSets::SetGameState(int state) {
    // Only a changed state acts, and only while a loader is bound.
    if (state == lastState || !loader)
        return;
    const int previous = lastState;
    // Leaving state 1 ends its draw-all.
    if (previous == 1) {
        if (clearDrawAll)
            clearDrawAll();
        Log("blitsDrawAll = false;");
    }
    Log("Game State = %d\n", state);
    // Every change first turns always-draw and attract mode off, and only state 1 turns them on
    // again.
    if (setAlwaysDraw)
        setAlwaysDraw(false);
    if (setAttractMode)
        setAttractMode(false);
    bool asThirteen = false;
    switch (state) {
    case 1:
        Log("in Atract mode");
        if (setAttractMode)
            setAttractMode(true);
        levelSetLoaded = 0;
        if (setAlwaysDraw)
            setAlwaysDraw(true);
        ReloadImageHoles(1);
        break;
    case 4:
        // Loads the select set and then the base set. selectSetLoaded stays set until the next
        // Bind.
        LoadSelectSet();
        selectSetLoaded = 1;
        LoadBaseSet();
        break;
    case 5:
        // When either player variable reads 2, the base set is marked pending and the level set
        // will be loaded again.
        if ((playerVariable && (playerVariable(2) == 2 || playerVariable(1) == 2))) {
            baseSetPending = 1;
            levelSetLoaded = 0;
        }
        break;
    case 6:
        LoadLevelSet();
        break;
    case 7:
        // Game 2 treats state 7 as game 3 treats state 13. Entering 7 from any state but 6 marks
        // the base set pending.
        if (game == 2) {
            if (previous != 6)
                baseSetPending = 1;
            asThirteen = true;
        }
        break;
    case 13:
        asThirteen = game == 3;
        break;
    default:
        break;
    }
    // A pending base set is loaded after all banks are cleared, unless the select set was loaded.
    if (asThirteen && baseSetPending && !selectSetLoaded) {
        baseSetPending = 0;
        loader->ClearImageBanks();
        LoadBaseSet();
    }
    lastState = state;
}

void BankSets::LoadBaseSet() {
    // Loading the base set lets the next LoadLevelSet run again.
    levelSetLoaded = 0;
    if (!loader)
        return;
    for (int bank : tables.attract) {
        if (bank == -1)
            break;
        loader->RequestBank(bank, true);
    }
}

void BankSets::LoadLevelSet() {
    if (levelSetLoaded || !loader)
        return;
    // The flag is set before the level is checked, so an out-of-range level is not retried until
    // the flag is cleared.
    levelSetLoaded = 1;
    loader->ClearImageBanks();
    const int32_t n = levelId ? levelId() : 0;
    if (n < 0 || n >= tables.levelCount) {
        Log("LevelID out of bounds");
        return;
    }
    Log("levelID = %d\n", int(n));
    // Without the fighterNumber link, both players read as fighter number 0.
    const int f1 = FighterBank(fighterNumber ? fighterNumber(1) : 0);
    const int f2 = FighterBank(fighterNumber ? fighterNumber(2) : 0);

    // A level whose range the table does not hold has no banks of its own.
    int s = 0, e = 0;
    // Level n takes entries s to e - 1, clamped into levelBanks; a table too short for n leaves s
    // = e = 0 and no banks. Example: levelTable {0, 5, 9} and level 0 give s = 0 and e = 5.
    if (size_t(n) + 1 < tables.levelTable.size()) {
        s = tables.levelTable[size_t(n)];
        e = std::clamp(tables.levelTable[size_t(n) + 1], s, int(tables.levelBanks.size()));
        s = std::clamp(s, 0, e);
    }
    int last = e - 1;
    // With s = 0 and e = 5 in the third game, entry 4 loads as a floor, last becomes 3, entries 0
    // to 2 are requested and entry 3 loads as a floor. The second game requests entries 0 to 3 and
    // loads entry 4 as its floor.
    if (tables.floorsAtEnd == 2 && e > s) {
        if (Entry(size_t(e - 1)) != -1)
            loader->LoadLevelBank("floor_" + std::to_string(Entry(size_t(e - 1))), Entry(size_t(e - 1)),
                                  true);
        last = e - 2;
    }
    if (last >= s) {
        for (int i = s; i < last; ++i)
            if (Entry(size_t(i)) != -1)
                loader->RequestBank(Entry(size_t(i)), true);
        if (Entry(size_t(last)) != -1)
            loader->LoadLevelBank("floor_" + std::to_string(Entry(size_t(last))), Entry(size_t(last)), true);
    }

    const int hole = loader->FirstHoleBank();
    const bool excepted = std::find(tables.skipExceptions.begin(), tables.skipExceptions.end(), hole) !=
                          tables.skipExceptions.end();
    // While the first hole slot holds a bank not listed in skipExceptions, each fighter group's
    // first bank is skipped: a group starting at 30 with count 4 then gives banks 31 to 33 instead
    // of 30 to 33.
    const int skip = hole >= 0 && !excepted ? 1 : 0;
    for (const FighterGroup &g : tables.groups)
        if (g.first == f1 || g.first == f2)
            for (int b = g.first + skip; b <= g.first + g.count - 1; ++b)
                loader->RequestBank(b, true);
    // The special group is also requested on its own when either fighter's first bank is that
    // group.
    if (tables.specialGroup >= 0 && (f1 == tables.specialGroup || f2 == tables.specialGroup))
        loader->RequestBank(tables.specialGroup, true);
}

void BankSets::LoadSelectSet() {
    if (!loader)
        return;
    // The select set starts from empty bank and hole sets.
    loader->ClearImageBanks();
    loader->ClearImageHoles();
    for (int bank : tables.characterSelect) {
        if (bank == -1)
            break;
        loader->RequestBank(bank, true);
    }
    if (game == 2)
        loader->LoadHoleBank(5, true);
    if (tables.specialGroup >= 0)
        loader->RequestBank(tables.specialGroup, true);
    // Each select hole keeps its own urgency.
    for (const auto &[bank, urgent] : tables.selectHoles)
        loader->LoadHoleBank(bank, urgent);
}

void BankSets::LoadBankList(int list) {
    // List numbers outside the table are ignored.
    if (list < 0 || size_t(list) >= tables.hookLists.size())
        return;
    LoadBankList(tables.hookLists[size_t(list)]);
}

void BankSets::LoadBankList(const std::vector<int> &banks) {
    if (!loader)
        return;
    for (int bank : banks) {
        if (bank == -1)
            break;
        // Banks of the hooks' lists are requested without urgency.
        loader->RequestBank(bank, false);
    }
}

void BankSets::LoadFighterSlots(uint32_t number) {
    if (!loader)
        return;
    const int g = FighterBank(number);
    if (g < 0)
        return;
    const char *name = loader->BankName(g);
    const FighterGroup *group = nullptr;
    // The group is the first in table order whose stem is a prefix of the bank's name.
    for (const FighterGroup &f : tables.groups)
        if (!group && name && std::string(name).rfind(f.name, 0) == 0)
            group = &f;
    if (!group) {
        Log("no fighter group for bank %d\n", g);
        return;
    }
    // The group's banks after its first go into character slots in order: with a count of 3, bank
    // g + 1 fills slot 0 and g + 2 fills slot 1. Loading stops at the first bank without a slot or
    // a name.
    for (int j = 1; j < group->count; ++j) {
        if (j - 1 >= loader->CharacterSlots() || !loader->BankName(g + j)) {
            Log("fighter bank %d has no character slot\n", g + j);
            return;
        }
        loader->LoadCharacterBank(g + j, j - 1, false);
    }
}

void BankSets::ReloadImageHoles(int last) {
    if (!loader || loader->FirstHoleBank() < 0)
        return;
    loader->ClearImageHoles();
    loader->LoadImageHoles(last);
}

bool BankSets::RequestFighterGroup(int bank) {
    // Groups are brought in only in state 7.
    if (lastState != 7 || !loader)
        return false;
    for (const FighterGroup &g : tables.groups) {
        if (bank < g.first || bank >= g.first + g.count)
            continue;
        // Looks up quietly, without a log. If either player's fighter starts this group, only the
        // missing bank is requested.
        for (int player = 1; player <= 2; ++player)
            if (fighterNumber && FighterBank(fighterNumber(player), true) == g.first)
                return false; // a fighter on screen: the bank alone
        // Otherwise every bank of the group is requested urgently.
        for (int b = g.first; b < g.first + g.count; ++b)
            loader->RequestBank(b, true);
        return true;
    }
    return false;
}

BankSets &bankSets() {
    // Created on first call and shared by every caller.
    static BankSets sets;
    return sets;
}

BankSetLoader &sgBankSetLoader() {
    static SgBankSetLoader adapter;
    return adapter;
}

// Each of these forwards to the module's single BankSets.
void blitSetGameState(int state) {
    bankSets().SetGameState(state);
}
void blitLoadBaseSet() {
    bankSets().LoadBaseSet();
}
void blitLoadLevelSet() {
    bankSets().LoadLevelSet();
}
void blitLoadSelectSet() {
    bankSets().LoadSelectSet();
}
void blitLoadBankList(int list) {
    bankSets().LoadBankList(list);
}
void blitLoadFighterSlots(uint32_t fighterNumber) {
    bankSets().LoadFighterSlots(fighterNumber);
}
