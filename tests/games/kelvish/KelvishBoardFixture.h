// A fighting-game board booted for a test: the board's links record what it hands on (sound calls, blits,
// clear requests, log lines), and programs come from a synthetic "sgN.sr" archive on a temporary disc.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "cpu/tms34010/Tms34010.h"
#include "games/kelvish/TmsBoard.h"
#include "testkit/cpu/tms34010/TmsRomImage.h"
#include "tests/framework/FilesFixture.h"

struct BoardRecord {
    std::vector<int> sounds;
    std::vector<sTmsBlit> blits;
    std::vector<bool> clearFlags;
    std::vector<std::string> logs;
    int pausePoints = 0;
};

inline BoardRecord *gBoardRecord = nullptr;

class KelvishBoardFixture : public FilesFixture {
protected:
    struct Game {
        int type, set;
        const char *archive;
    };
    static constexpr Game kGames[3] = {{1, 2, "sg1.sr"}, {2, 3, "sg2.sr"}, {3, 4, "sg3.sr"}};

    void SetUp() override {
        FilesFixture::SetUp();
        gBoardRecord = &record;
    }
    void TearDown() override {
        tmsMachineShutdown();
        tmsResetBoardState();
        gBoardRecord = nullptr;
        FilesFixture::TearDown();
    }

    static void BindLinks() {
        TmsBoardLinks &l = gTmsBoard.links;
        l.soundCall = [](int call) { gBoardRecord->sounds.push_back(call); };
        l.blitRecordType1 = [](const sTmsBlit &b) { gBoardRecord->blits.push_back(b); };
        l.blitRecord = [](const sTmsBlit &b) { gBoardRecord->blits.push_back(b); };
        l.setClearEachFrame = [](bool on) { gBoardRecord->clearFlags.push_back(on); };
        l.framePausePoint = [] { ++gBoardRecord->pausePoints; };
        l.log = [](const char *text) { gBoardRecord->logs.emplace_back(text); };
    }

    // Configures the board of game g (0, 1, 2) and starts it; the archive, when given, is written and
    // opened first. Without a program the processor stays halted.
    void Boot(int g, const std::vector<testkit::SrEntrySpec> *archive = nullptr) {
        tmsMachineShutdown();
        tmsResetBoardState();
        record = BoardRecord{};
        BindLinks();
        if (archive) {
            std::string file = kGames[g].archive;
            for (char &ch : file)
                ch = char(std::toupper(static_cast<unsigned char>(ch))); // the disc spells names in capitals
            testkit::writeSrArchive(discFile(file), *archive);
            ASSERT_GT(srOpenArchive(kGames[g].archive), 0);
        }
        tmsConfigureBoard(kGames[g].type);
        tmsSelectRomSet(kGames[g].set);
        tmsMachineInit();
        const int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
        tmsBuildColourTable(shifts, widths);
    }

    void BootProgram(int g, const tms::TmsRomImage &rom, std::vector<testkit::SrEntrySpec> more = {}) {
        std::vector<testkit::SrEntrySpec> entries = {
            {std::string("sg") + char('1' + g) + ".rom", rom.Bytes()}};
        for (auto &e : more)
            entries.push_back(std::move(e));
        Boot(g, &entries);
    }

    static uint32_t Read(uint32_t addr, uint32_t size) { return tmsReadBits(addr, size); }
    static void Write(uint32_t addr, uint32_t size, uint32_t value) { tmsWrite(addr, size, value); }
    static void Poke(uint32_t addr, uint32_t size, uint32_t value) {
        tmsWriteBits(gTmsBoard.pageTable.data(), addr, size, value);
    }

    BoardRecord record;
};
