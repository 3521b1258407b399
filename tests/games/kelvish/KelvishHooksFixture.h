// A board with the program hooks installed: the hooks' renderer and loader links record what they are given,
// hooks run one at a time as the run loop would run them, and game RAM is poked and read directly.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "KelvishBoardFixture.h"
#include "games/kelvish/KelvishBankSets.h"
#include "games/kelvish/KelvishHooks.h"

// What the loader was asked, one line per call ("request 4 0", "level floor_1 1 1", "clear banks" ...).
class RecordingBankLoader : public BankSetLoader {
public:
    void RequestBank(int bank, bool urgent) override { Add("request " + N(bank) + " " + N(urgent)); }
    void LoadLevelBank(const std::string &name, int bank, bool urgent) override {
        Add("level " + name + " " + N(bank) + " " + N(urgent));
    }
    void LoadHoleBank(int bank, bool urgent) override { Add("hole " + N(bank) + " " + N(urgent)); }
    void LoadCharacterBank(int bank, int slot, bool urgent) override {
        Add("character " + N(bank) + " " + N(slot) + " " + N(urgent));
    }
    void ClearImageBanks() override { Add("clear banks"); }
    void ClearImageHoles() override {
        Add("clear holes");
        firstHole = -1;
    }
    void LoadImageHoles(int last) override { Add("load holes " + N(last)); }
    int FirstHoleBank() override { return firstHole; }
    int CharacterSlots() override { return characterSlots; }
    const char *BankName(int bank) override {
        return bank >= 0 && size_t(bank) < names.size() ? names[size_t(bank)].c_str() : nullptr;
    }

    std::vector<std::string> calls;
    std::vector<std::string> names;
    int firstHole = -1;
    int characterSlots = 4;

private:
    static std::string N(int v) { return std::to_string(v); }
    void Add(std::string s) { calls.push_back(std::move(s)); }
};

struct HookRecord {
    struct Image {
        std::vector<uint8_t> bytes;
        int width, height, x, y;
    };
    std::vector<Image> images;
    std::vector<int32_t> floorScales;
    int pending = 0;
    uint16_t screenPalette[512] = {};
    bool wireless = false;
    uint32_t clearColour = 0;
    int blitListsEmptied = 0;
    bool clearEachFrame = false;
    int xOffset = 0, sideBorder = 0;
};
inline HookRecord *gHookRecord = nullptr;

class KelvishHooksFixture : public KelvishBoardFixture {
protected:
    static constexpr uint32_t kStack = 0x010F0000;

    void SetUp() override {
        KelvishBoardFixture::SetUp();
        gHookRecord = &hooks;
    }
    void TearDown() override {
        gKelvishHooks.links = KelvishHookLinks{};
        bankSets().Bind(0, BankSetTables{}, nullptr);
        gHookRecord = nullptr;
        KelvishBoardFixture::TearDown();
    }

    // Boots game g (0, 1, 2) on the given program (a zero program without one) and installs the hooks.
    void Install(int g, const tms::TmsRomImage *rom = nullptr) {
        if (rom)
            BootProgram(g, *rom);
        else
            Boot(g);
        hooks = HookRecord{};
        BindHookLinks();
        installProgramHooks();
        em_regs[kRegSP] = kStack;
    }

    static void BindHookLinks() {
        KelvishHookLinks &l = gKelvishHooks.links;
        l.log = [](const char *text) { gBoardRecord->logs.emplace_back(text); };
        l.wirelessPlay = [] { return gHookRecord->wireless; };
        l.setFloorScale = [](int32_t s) { gHookRecord->floorScales.push_back(s); };
        l.pushScreenImage = [](const void *pixels, int w, int h, int x, int y) {
            const auto *p = static_cast<const uint8_t *>(pixels);
            gHookRecord->images.push_back(
                {std::vector<uint8_t>(p, p + KelvishHackState::kCaptureBytes), w, h, x, y});
        };
        l.pendingScreenImages = [] { return gHookRecord->pending; };
        l.resetPendingScreenImages = [] { gHookRecord->pending = 0; };
        l.setScreenImageColour = [](int i, uint16_t c) { gHookRecord->screenPalette[i] = c; };
        l.setGraphicsClearColour = [](uint32_t c) { gHookRecord->clearColour = c; };
        l.emptyBlitList = [] { ++gHookRecord->blitListsEmptied; };
        l.setClearEachFrame = [](bool on) { gHookRecord->clearEachFrame = on; };
        l.setPictureOffset = [](int x, int border) {
            gHookRecord->xOffset = x;
            gHookRecord->sideBorder = border;
        };
    }

    // Binds the bank sets to a recording loader with the given tables (the game's own by default).
    void RecordLoads(BankSetTables tables) {
        BankSets &s = bankSets();
        auto keepLevel = s.levelId;
        auto keepFighter = s.fighterNumber;
        auto keepVariable = s.playerVariable;
        auto keepClear = s.clearDrawAll;
        auto keepLog = s.log;
        s.Bind(s.game, std::move(tables), &loader);
        s.levelId = keepLevel;
        s.fighterNumber = keepFighter;
        s.playerVariable = keepVariable;
        s.clearDrawAll = keepClear;
        s.log = keepLog;
    }

    // Runs the executor of the word at addr as the run loop does (em_slot already past it).
    static void Run(uint32_t addr) {
        EmSlot *slot = em_slot_of(addr);
        ASSERT_NE(slot, nullptr);
        em_slot = slot + 1;
        slot->exec(slot->op1, slot->op2);
    }
    static uint32_t Pc() { return em_get_pc(); }
    static uint32_t &A(int n) { return em_regs[kRegA0 + uint32_t(n)]; }
    static uint32_t &B(int n) { return em_regs[kRegB0 + uint32_t(n)]; }
    static void PushReturn(uint32_t addr) {
        em_regs[kRegSP] -= 32;
        Poke(em_regs[kRegSP], 32, addr);
    }
    static uint32_t Var(int entry) { return gTmsBoard.hooks.addresses->entry[entry]; }

    bool Logged(const std::string &text) const {
        for (const std::string &l : record.logs)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

    HookRecord hooks;
    RecordingBankLoader loader;
};
