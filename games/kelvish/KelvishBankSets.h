// Image-bank sets by game state and level (second and third game): on each change of the program's
// game-state word the whole set of banks the coming screens need is asked for at once, so that a new
// screen does not fill in piece by piece. The hooks call the same sets where the state alone says too little.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The loader operations the sets use; the module binds the image-bank loader, tests a recorder.
class BankSetLoader {
public:
    virtual ~BankSetLoader() = default;
    virtual void RequestBank(int bank, bool urgent) = 0;
    virtual void LoadLevelBank(const std::string &name, int bank, bool urgent) = 0;
    virtual void LoadHoleBank(int bank, bool urgent) = 0;
    virtual void LoadCharacterBank(int bank, int slot, bool urgent) = 0;
    virtual void ClearImageBanks() = 0;
    virtual void ClearImageHoles() = 0;
    virtual void LoadImageHoles(int last) = 0; // again, with the page range of the first load
    virtual int FirstHoleBank() = 0;           // -1 when the first hole slot is empty
    virtual int CharacterSlots() = 0;
    virtual const char *BankName(int bank) = 0; // null outside the bank table
};

struct FighterGroup {
    std::string name;
    int count = 0;
    int first = 0;
};

struct BankSetTables {
    std::vector<int> attract;                      // ended by -1
    std::vector<int> characterSelect;              // ended by -1
    std::vector<std::pair<int, bool>> selectHoles; // bank, urgent
    std::vector<int> levelTable;                   // level n: [levelTable[n], levelTable[n + 1])
    std::vector<int> levelBanks;                   // -1 for none; floors at each range's end
    std::vector<int> fighterNumbers;               // program's fighter number -> first bank
    std::vector<FighterGroup> groups;              // in bank order
    std::vector<std::vector<int>> hookLists;       // the hooks' bank lists by number, ended by -1
    std::vector<int> skipExceptions;               // first-hole banks that do not skip a group's first
    int levelCount = 0;
    int specialGroup = -1; // first bank of the group also asked for on its own
    int floorsAtEnd = 1;   // entries at a range's end that are floors (third game: 2)
};

// The tables of game 2 or 3 (the fighter groups from the bank names; what no source gives stays empty).
BankSetTables bankSetTablesFor(int game);

class BankSets {
public:
    void Bind(int game, BankSetTables tables, BankSetLoader *loader);

    void SetGameState(int state);
    void LoadBaseSet();
    void LoadLevelSet();
    void LoadSelectSet();
    void LoadBankList(int list); // the hooks' list by number
    void LoadBankList(const std::vector<int> &banks);
    void LoadFighterSlots(uint32_t fighterNumber);
    void ReloadImageHoles(int last); // when a hole bank is resident
    // The renderer's miss in the fighters' screens (state 7): a bank of a fighter not on screen brings its
    // whole group; false when the bank is no such fighter's.
    bool RequestFighterGroup(int bank);

    int game = 0; // 2 or 3
    BankSetTables tables;
    BankSetLoader *loader = nullptr;
    int lastState = -1; // none seen
    uint8_t selectSetLoaded = 0, baseSetPending = 0, levelSetLoaded = 0;
    // Inputs from the rest of the module (null: 0).
    int32_t (*levelId)() = nullptr;
    uint32_t (*fighterNumber)(int player) = nullptr;
    uint32_t (*playerVariable)(int player) = nullptr; // the variables of entries 35 and 44
    void (*clearDrawAll)() = nullptr;
    void (*setAttractMode)(bool on) = nullptr;
    void (*setAlwaysDraw)(bool on) = nullptr;
    void (*log)(const char *text) = nullptr;

private:
    void Log(const char *format, ...) __attribute__((format(printf, 2, 3)));
    int FighterBank(uint32_t number, bool quiet = false); // -1 when the number is outside the table
    const FighterGroup *GroupOf(int firstBank) const;
    int Entry(size_t i) const;
};

// The sets under the names the renderer and the hooks call.
void blitSetGameState(int state);
void blitLoadBaseSet();
void blitLoadLevelSet();
void blitLoadSelectSet();
void blitLoadBankList(int list);
void blitLoadFighterSlots(uint32_t fighterNumber);

// The module's sets, bound to the image-bank loader when the board's ROM set is chosen.
BankSets &bankSets();
// The loader adapter over the module's image-bank loader.
BankSetLoader &sgBankSetLoader();
