// The loader's streaming over a synthetic archive: requests into slots, the waiting list, the poll, clearing
// while a load runs, and the cache in volatile memory.
#include "KelvishBoardFixture.h"
#include "games/kelvish/SgLoader.h"

namespace {

// Holds what the loader's links report and count: the busy indicators and resume screens shown,
// the three answers about volatile memory, and 4 * 262144 bytes of volatile memory.
struct FakeFramework {
    int busyIndicators = 0, resumeScreens = 0;
    bool waits = true, has = false, wants = true;
    std::vector<uint8_t> volatileMemory = std::vector<uint8_t>(4 * 262144, 0);
};
// The link lambdas capture nothing, so they reach the fixture's FakeFramework through this
// pointer. It is set in SetUp and cleared in TearDown.
FakeFramework *gFake = nullptr;

// Bank b is 1000 + 10 * b bytes, each (b * 31 + i) mod 256, so banks differ in length and content
// and Holds can tell them apart.
std::vector<uint8_t> Bank(int bank) {
    std::vector<uint8_t> bytes(1000 + size_t(bank) * 10);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(bank * 31 + i);
    return bytes;
}

} // namespace

class SgLoaderStream : public KelvishBoardFixture {
protected:
    void SetUp() override {
        KelvishBoardFixture::SetUp();
        tmsResetBoardState();
        record = BoardRecord{};
        BindLinks();
        gFake = &fw;
        std::vector<testkit::SrEntrySpec> entries;
        for (int b = 0; b < 61; ++b)
            if (b != 13) // one bank missing from the disc
                entries.push_back({sgBankNames(19)[size_t(b)].fileName, Bank(b)});
        testkit::writeSrArchive(discFile("SG2.SR"), entries);
        ASSERT_GT(srOpenArchive("sg2.sr"), 0);
        // Set 19 is the same set whose names sgBankNames(19) gave to the archive entries.
        loader.Setup(19);
        SgLoaderLinks &l = loader.links;
        l.showBusyIndicator = [] { ++gFake->busyIndicators; };
        l.waitsForVolatile = [] { return gFake->waits; };
        l.hasVolatile = [] { return gFake->has; };
        l.wantsVolatile = [] { return gFake->wants; };
        l.volatileBase = [] { return gFake->volatileMemory.data(); };
        l.volatileSize = [] { return uint32_t(gFake->volatileMemory.size()); };
        l.showResumeScreen = [] { ++gFake->resumeScreens; };
    }
    void TearDown() override {
        gFake = nullptr;
        KelvishBoardFixture::TearDown();
    }
    void Request(int bank, bool urgent = false) {
        loader.RequestBank(sgBankNames(19)[size_t(bank)].fileName.c_str(), bank, urgent);
    }
    // Polls until nothing is loading; returns the results of the polls.
    std::vector<bool> PollUntilIdle() {
        std::vector<bool> results;
        // At least one poll runs even when nothing is busy, and at most 1000, so a load that never
        // ends still stops the loop.
        for (int i = 0; i < 1000 && (loader.busy || results.empty()); ++i)
            results.push_back(loader.Poll());
        return results;
    }
    bool Holds(int bank) {
        const uint8_t *at = loader.FindBank(bank);
        const std::vector<uint8_t> want = Bank(bank);
        // A bank counts as held only if FindBank finds it and its bytes match Bank(bank) from the
        // start.
        return at && std::equal(want.begin(), want.end(), at);
    }
    bool Logged(const std::string &text) const {
        for (const std::string &line : record.logs)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    FakeFramework fw;
    cSG_Loader loader;
};

TEST_F(SgLoaderStream, RequestsFillTheGeneralSlotsInOrder) {
    fw.waits = false;
    // Only bank 3 is urgent. The three banks fill general slots 0 to 2 in request order, each in
    // state 1 while it loads.
    for (int bank : {2, 3, 4})
        Request(bank, bank == 3);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(loader.general[size_t(s)].bank, s + 2);
        EXPECT_EQ(loader.general[size_t(s)].state, 1);
    }
    EXPECT_EQ(fw.busyIndicators, 1) << "only the urgent request asks for the indicator";
    EXPECT_EQ(loader.FindBank(2), nullptr) << "a loading bank is not resident";
    const std::vector<bool> polls = PollUntilIdle();
    // The first poll reports the urgent load as running; the last poll reports idle.
    EXPECT_TRUE(polls.front()) << "an urgent load is running";
    EXPECT_FALSE(polls.back());
    for (int bank : {2, 3, 4})
        EXPECT_TRUE(Holds(bank)) << bank;
    EXPECT_EQ(loader.FindBank(2), loader.SlotMemory(0));

    // Bank 13 is not in the archive, so the failure is logged and slot 3 stays free.
    Request(13);
    EXPECT_TRUE(Logged("Failed to load TULMEKc"));
    EXPECT_EQ(loader.general[3].bank, -1);
}

TEST_F(SgLoaderStream, BusySlotsSendRequestsToTheWaitingListOnce) {
    fw.waits = false;
    // Fifteen requests take every general slot.
    for (int bank = 0; bank < 15; ++bank)
        Request(bank);
    EXPECT_EQ(loader.usedSlots, 15);
    // Bank 20 is asked for twice but must join the waiting list only once, because its chosen slot
    // is still loading.
    Request(20);
    Request(20);
    EXPECT_EQ(loader.waitingTop, 1) << "the chosen slot is loading: the bank waits, once";
    EXPECT_TRUE(Logged("Adding OSKRINa, to waiting for load list pos 0"));
    PollUntilIdle();
    // The test accepts either outcome: the load is logged as recovering, or bank 20 ends up
    // resident.
    EXPECT_TRUE(Logged("recovering from bad load") || loader.FindBank(20) != nullptr);

    // The list holds 50 entries; the 51st is refused with a log line (a later miss asks again).
    for (int s = 0; s < 15; ++s)
        loader.general[size_t(s)].state = 1;
    loader.waitingTop = 0;
    for (int i = 0; i < 51; ++i)
        loader.RequestBank("misc_0a", 100 + i, false);
    EXPECT_EQ(loader.waitingTop, cSG_Loader::kWaitingEntries);
    EXPECT_TRUE(Logged("Waiting for load list full; misc_0a not added"));
    for (int s = 0; s < 15; ++s)
        loader.general[size_t(s)].state = 2;
}

TEST_F(SgLoaderStream, ClearingWhileALoadRunsClearsAgainWhenItEnds) {
    fw.waits = false;
    // The urgent request and the clear each show the busy indicator, which makes 2.
    Request(5, true);
    loader.ClearImageBanks();
    EXPECT_EQ(loader.clearWhenDone, 1);
    EXPECT_EQ(fw.busyIndicators, 2);
    const std::vector<bool> polls = PollUntilIdle();
    EXPECT_TRUE(polls.front());
    EXPECT_EQ(loader.FindBank(5), nullptr) << "the bank that was loading is forgotten when it ends";
    EXPECT_EQ(loader.clearWhenDone, 0);
    EXPECT_TRUE(Logged("Clearing Image Banks"));
}

TEST_F(SgLoaderStream, TheVolatileCacheTakesFinishedBanks) {
    fw.has = true;
    // With volatile memory present, the first poll turns the cache on with room for three banks.
    loader.Poll();
    EXPECT_EQ(loader.cacheActive, 1);
    EXPECT_EQ(loader.cacheCapacity, 3);
    Request(7);
    PollUntilIdle();
    // Once loaded, bank 7 lives at the start of volatile memory and its general slot is freed.
    EXPECT_EQ(loader.general[0].bank, -1) << "the slot is free at once";
    EXPECT_EQ(loader.FindBank(7), fw.volatileMemory.data());
    EXPECT_TRUE(Holds(7));

    // The memory is lost (a suspend): recovering, the resume screen, until the banks are back.
    fw.wants = false;
    loader.Poll(); // nothing is loading: the game's idle frame holds the picture while the memory is away
    EXPECT_EQ(loader.cacheActive, 0);
    EXPECT_EQ(fw.resumeScreens, 1);
    EXPECT_EQ(loader.recovering, 1);
    fw.wants = true;
    // Zeroing the memory means the later Holds(7) can pass only if the bank is really loaded
    // again.
    std::fill(fw.volatileMemory.begin(), fw.volatileMemory.end(), 0);
    const bool back = loader.Poll(); // the memory is back: bank 7 is loaded again, urgently
    EXPECT_EQ(loader.cacheActive, 1);
    const std::vector<bool> polls = PollUntilIdle();
    EXPECT_TRUE(back || polls.front()) << "the bank comes back urgently";
    EXPECT_FALSE(polls.back());
    EXPECT_EQ(loader.recovering, 0);
    EXPECT_TRUE(Holds(7));
}

TEST_F(SgLoaderStream, LevelCharacterAndHoleSlots) {
    fw.waits = false;
    // The first level bank goes to level slot 1, which becomes currentLevel, and its bytes land in
    // levelBuffers[1].
    loader.LoadLevelBank("BG_00002", 46, false);
    loader.LoadCharacterBank("DASH_VORa", 2, 1, false);
    loader.LoadCharacterBank("DASH_VORa", 2, 1, false);
    loader.LoadCharacterBank("DASH_VORb", 3, 7, false); // no such character slot
    loader.LoadHoleBank("misc_1a", 37, false);
    PollUntilIdle();
    EXPECT_EQ(loader.currentLevel, 1);
    EXPECT_EQ(loader.level[1].bank, 46);
    const std::vector<uint8_t> bg = Bank(46);
    EXPECT_TRUE(std::equal(bg.begin(), bg.end(), loader.levelBuffers[1].get()));
    // Character slot 1 maps to slot memory 16 and the first hole to slot memory 18. After one
    // hole, nextHole has moved on to 1.
    EXPECT_EQ(loader.FindBank(2), loader.SlotMemory(16));
    EXPECT_TRUE(Holds(2));
    EXPECT_EQ(loader.FindBank(37), loader.SlotMemory(18));
    EXPECT_TRUE(Holds(37));
    EXPECT_EQ(loader.nextHole, 1);
}
