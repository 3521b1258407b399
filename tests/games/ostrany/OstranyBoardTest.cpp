// OSTRANY's vertical-blank board with an assembled program: the map's stored and decoded writes, the
// active-low status bits, the two-part frame with level 4 at the start of the blank, the RTE that ends
// the blank's slice, the sound reply's delayed interrupt, the window the build can run and the catch-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/ostrany/OstranyBoard.h"
#include "testkit/cpu/m68k/M68kCode.h"

namespace {

std::vector<uint8_t> gImage;
std::vector<OpcodeHandler> gPredecode;
std::string gPrinted;

uint32_t longAt(uint32_t a) {
    return uint32_t(gImage[a]) << 24 | uint32_t(gImage[a + 1]) << 16 | uint32_t(gImage[a + 2]) << 8 |
           gImage[a + 3];
}

// RAM the test program keeps.
constexpr uint32_t kSeenByHandler = 0x800100, kSeenByLoop = 0x800101, kLevel4 = 0x800104,
                   kD7AtLevel4 = 0x800108, kLevel6 = 0x80010C, kLastReply = 0x800110;

class OstranyBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        gImage.assign(kOstranyImageBytes, 0);
        gPredecode.assign(kOstranyPredecodeEnd / 2, nullptr);
        gPrinted.clear();
        OstranyBoard::volatileHeld = [] { return true; };
        OstranyBoard::volatileBlock = [] { return gPredecode.data(); };
        OstranyBoard::print = [](const char *text) { gPrinted += text; };
        OstranyBoard::Bind(gImage.data());
        OstranyBoard::sound = &sound;
    }
    void Load(const char *program) {
        const auto bytes = ReadM68kBinary(std::string(OSTRANY_TEST_PROGRAMS) + "/" + program + ".bin");
        ASSERT_TRUE(bytes.has_value()) << program;
        std::copy(bytes->begin(), bytes->end(), gImage.begin());
        OstranyBoard::ResetBoard();
    }
    void TearDown() override {
        OstranyBoard::volatileHeld = nullptr;
        OstranyBoard::volatileBlock = nullptr;
        OstranyBoard::print = nullptr;
        OstranyBoard::sound = nullptr;
        OstranyBoard::Bind(nullptr);
    }
    machine6502 sound{OstranyBoard::hooks, nullptr};
};

} // namespace

TEST_F(OstranyBoardTest, WritesAreStoredOnlyInRamAndVideoAndTheIoIsDecoded) {
    struct Case {
        uint32_t address;
        bool stored;
    } cases[] = {
        {0x000400, false}, {0x04FFFF, false}, {0x07FFFF, false}, {0x800000, true},  {0x801FFF, true},
        {0x802000, true},  {0x802FFF, true},  {0x803000, false}, {0x803009, false}, {0x803170, false},
        {0x8FFFFF, false}, {0x900000, true},  {0x910500, true},  {0xFFFFFF, true},  {0x1800000, true},
    };
    for (const Case &c : cases) {
        const uint32_t a = c.address & 0xFFFFFF;
        gImage[a] = 0x11;
        OstranyBoard::WriteByte(c.address, 0x5A);
        EXPECT_EQ(gImage[a], c.stored ? 0x5A : 0x11) << std::hex << c.address;
    }
    // The sound command reaches the substitute and is never kept; the reset line holds it in reset,
    // whose reply (0xFF) comes with a level-6 interrupt after 1,000 cycles.
    OstranyBoard::WriteByte(kOstranySoundCommand, 9);
    EXPECT_EQ(sound.state, 9);
    EXPECT_EQ(gImage[kOstranySoundCommand], 0x11);
    cpu68.clocks = 5000;
    OstranyBoard::WriteWord(kOstranySoundReset, 1);
    EXPECT_EQ(sound.state, machine6502::kHeldInReset);
    EXPECT_EQ(gImage[kOstranyReply], 0xFF);
    EXPECT_EQ(cpu68.timerLevel, 6);
    EXPECT_EQ(cpu68.clocks, 1000);
    EXPECT_EQ(cpu68.timerClocks, 5000);
}

TEST_F(OstranyBoardTest, StatusBitsAreActiveLow) {
    struct Case {
        const char *what;
        void (*set)(bool);
        uint8_t bit;
        bool activeLow;
    } cases[] = {
        {"VBLANK", [](bool on) { OstranyBoard::SetVblank(on); }, 0x40, true},
        {"switch", [](bool on) { OstranyBoard::SetSwitchBit(on); }, 0x08, true},
        {"sound ready", [](bool on) { OstranyBoard::SetSoundReady(on); }, 0x20, false},
    };
    for (const Case &c : cases) {
        c.set(true);
        EXPECT_EQ((gImage[kOstranyStatus] & c.bit) != 0, !c.activeLow) << c.what;
        c.set(false);
        EXPECT_EQ((gImage[kOstranyStatus] & c.bit) != 0, c.activeLow) << c.what;
    }
    OstranyBoard::SetSwitchBit(1);
    EXPECT_EQ(OstranyBoard::GetSwitchBit(), 1);
}

TEST_F(OstranyBoardTest, AFrameIsTheDisplayThenTheBlankStartingWithLevel4) {
    Load("frame");
    // The first frame after reset begins with the blank; from then on each is display then blank.
    OstranyBoard::RunFrame();
    EXPECT_NE(gPrinted.find("\npredecoding...done!"), std::string::npos);
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(cpu68.clocks, kVblankDisplayCycles) << "the next frame's display budget";
        const long slices = OstranyBoard::state.slices;
        OstranyBoard::RunFrame();
        EXPECT_EQ(OstranyBoard::state.slices - slices, 2) << "display and blank";
        EXPECT_EQ(longAt(kLevel4), uint32_t(frame + 1));
        EXPECT_EQ(OstranyBoard::state.interrupts[4], frame + 1);
        // The handler saw VBLANK (bit 6 low), the loop saw the display (bit 6 high); the handler's RTE at
        // mask 4 ended the blank's slice, so the loop ran no further.
        EXPECT_EQ(gImage[kSeenByHandler] & 0x40, 0);
        EXPECT_EQ(gImage[kSeenByLoop] & 0x40, 0x40);
        EXPECT_EQ(D(7), longAt(kD7AtLevel4));
        EXPECT_FALSE(OstranyBoard::state.vblank);
    }
}

TEST_F(OstranyBoardTest, TheSliceBudgetsAndAReplyPostedBeforeTheBlank) {
    Load("frame");
    OstranyBoard::RunFrame();
    // Without a reply: the next slice end starts the blank.
    struct Case {
        const char *what;
        bool reply;
    } cases[] = {{"no reply", false}, {"reply 500 cycles before the blank", true}};
    for (const Case &c : cases) {
        OstranyBoard::SetVblank(false);
        cpu68.sr = 0x2700; // interrupts held, so the budgets are what the frame sets
        cpu68.clocks = 500;
        int32_t cyclesToBlank = 0;
        if (c.reply) {
            OstranyBoard::PostSoundReply();
            cyclesToBlank += cpu68.clocks;
            EXPECT_EQ(OstranyBoard::NextSlice(), 0) << c.what;
            EXPECT_FALSE(OstranyBoard::state.vblank) << "the reply's interrupt comes first";
            EXPECT_EQ(cpu68.pendingLevel[6], 1);
            cpu68.pendingLevel[6] = 0;
        }
        cyclesToBlank += cpu68.clocks;
        EXPECT_EQ(cyclesToBlank, c.reply ? 1500 : 500) << c.what;
        EXPECT_EQ(OstranyBoard::NextSlice(), 0);
        EXPECT_TRUE(OstranyBoard::state.vblank);
        EXPECT_EQ(cpu68.clocks, kVblankBlankCycles);
        EXPECT_EQ(cpu68.pendingLevel[4], 1);
        EXPECT_EQ(OstranyBoard::NextSlice(), 1) << "the blank ends the frame";
        EXPECT_EQ(cpu68.pendingLevel[4], 0) << "a level 4 still waiting is dropped with the blank";
        EXPECT_EQ(cpu68.clocks, kVblankDisplayCycles);
    }
    // With interrupts open the handler takes the reply.
    cpu68.sr = 0x2000;
    cpu68.clocks = 100;
    OstranyBoard::WriteByte(kOstranySoundCommand, 3); // coins: a reply at once
    OstranyBoard::RunFrame();
    EXPECT_EQ(longAt(kLevel6), 1u);
    EXPECT_EQ(gImage[kLastReply], 0);
}

TEST_F(OstranyBoardTest, NothingRunsOutsideThePredecodedWindow) {
    struct Case {
        const char *what;
        uint32_t start;
        const char *line;
    } cases[] = {
        {"reset vector above the window", 0x060000, "CODE IN RAM AT: $00060000\n"},
        {"jump into work RAM", 0x600, "CODE IN RAM AT: $00800200\n"},
    };
    for (const Case &c : cases) {
        Load("frame");
        gImage[4] = uint8_t(c.start >> 24);
        gImage[5] = uint8_t(c.start >> 16);
        gImage[6] = uint8_t(c.start >> 8);
        gImage[7] = uint8_t(c.start);
        // Code at the target that would count if it ran: MOVEQ #1,D6.
        gImage[0x060000] = gImage[0x800200] = 0x7C;
        gImage[0x060001] = gImage[0x800201] = 0x01;
        OstranyBoard::ResetBoard();
        gPrinted.clear();
        const long frames = OstranyBoard::state.frames;
        OstranyBoard::RunFrame();
        EXPECT_NE(gPrinted.find(c.line), std::string::npos) << c.what << ": " << gPrinted;
        EXPECT_EQ(D(6), 0u) << c.what;
        // The program cannot come back by itself: the processor stops and the module says so.
        ASSERT_NE(OstranyBoard::HoldReason(), nullptr) << c.what;
        EXPECT_EQ(std::string(OstranyBoard::HoldReason()), std::string(c.line) + "You must restart the game.")
            << c.what;
        EXPECT_EQ(OstranyBoard::state.frames - frames, 0) << c.what << ": the frame ends with the stop";
        gPrinted.clear();
        OstranyBoard::RunFrame();
        OstranyBoard::RunInstructions(2);
        EXPECT_EQ(gPrinted, "") << c.what << ": later frames run nothing";
    }
    // The reset itself names an address above the window.
    gImage[4] = 0;
    gImage[5] = 6;
    gImage[6] = gImage[7] = 0;
    gPrinted.clear();
    OstranyBoard::ResetBoard();
    EXPECT_EQ(gPrinted.find("CODE IN RAM AT: $00060000\n"), 0u) << gPrinted;
}

TEST_F(OstranyBoardTest, CatchUpRunsAFractionOfTheBudget) {
    Load("frame");
    OstranyBoard::RunFrame();
    struct Case {
        int32_t budget;
        int fifths;
        int32_t atMost; // the budget left may undershoot by one instruction (at most 40 cycles here)
        int32_t atLeast;
    } cases[] = {{1000, 1, 800, 760}, {1000, 4, 200, 160}, {0, 3, 0, 0}, {-20, 2, -20, -20}};
    for (const Case &c : cases) {
        cpu68.clocks = c.budget;
        const uint32_t before = D(7);
        OstranyBoard::RunInstructions(c.fifths);
        EXPECT_LE(cpu68.clocks, c.atMost) << c.budget << " " << c.fifths;
        EXPECT_GE(cpu68.clocks, c.atLeast) << c.budget << " " << c.fifths;
        if (c.budget <= 0) {
            EXPECT_EQ(D(7), before) << "a spent budget runs nothing";
        }
    }
}
