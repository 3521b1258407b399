// The vertical-blank boards' map tables side by side: which writes are stored, which reach the sound
// front end, and the active-low status bits, each board by its own table and the one decoding code.
#include <gtest/gtest.h>

#include <vector>

#include "games/ostrany/OstranyBoard.h"
#include "games/quib/QuibBoard.h"
#include "games/sollumbra/SollumbraBoard.h"

namespace {

// Pairs a label with a reference to one board's static map table, so every case runs the same
// decoding functions and differs only in the table they read. The label is used only in failure
// messages.
struct Board {
    const char *name;
    const FlatBoardMap &map;
};
// These hold references to the boards' own kMap tables rather than copies, so each case checks the
// real table.
const Board kOstrany{"OSTRANY", OstranyBoard::kMap};
const Board kSollumbra{"SOLLUMBRA", SollumbraBoard::kMap};
const Board kQuib{"QUIB", QuibBoard::kMap};

} // namespace

// Each case asks FlatBoardStores whether a write to one address on one board is kept (true) or
// dropped (false). Most cases sit in pairs across an edge, so a range end that is off by one fails
// one case of its pair. For example, OSTRANY expects 0x802FFF kept and 0x803000 dropped, and
// SOLLUMBRA expects 0xF00FFF kept and 0xF01000 dropped. OSTRANY's 0x1900000 lies above 24 bits and
// is expected kept, like 0x900000.
TEST(VblankMaps, StoredAndDroppedWrites) {
    struct Case {
        const Board &board;
        uint32_t address;
        bool stored;
    } cases[] = {
        {kOstrany, 0x000000, false},   {kOstrany, 0x07FFFF, false},   {kOstrany, 0x800000, true},
        {kOstrany, 0x802FFF, true},    {kOstrany, 0x803000, false},   {kOstrany, 0x803170, false},
        {kOstrany, 0x8FFFFF, false},   {kOstrany, 0x900000, true},    {kOstrany, 0xFFFFFF, true},
        {kOstrany, 0x1900000, true},   {kSollumbra, 0x000000, false}, {kSollumbra, 0x087FFF, false},
        {kSollumbra, 0x400000, true},  {kSollumbra, 0x401FFF, true},  {kSollumbra, 0x402000, false},
        {kSollumbra, 0x800001, true},  {kSollumbra, 0x800002, false}, {kSollumbra, 0x820000, true},
        {kSollumbra, 0x860000, false}, {kSollumbra, 0xA00000, true},  {kSollumbra, 0xF00FFF, true},
        {kSollumbra, 0xF01000, false}, {kSollumbra, 0xF20001, false}, {kSollumbra, 0xF60001, false},
        {kSollumbra, 0xFC0001, false}, {kSollumbra, 0xFE0000, false}, {kQuib, 0x000000, false},
        {kQuib, 0x03FFFF, false},      {kQuib, 0x0E0000, true},       {kQuib, 0x0E0FFF, true},
        {kQuib, 0x0E1000, false},      {kQuib, 0x260000, false},      {kQuib, 0x260002, false},
        {kQuib, 0x270001, false},      {kQuib, 0x3DFFFF, false},      {kQuib, 0x3E0000, true},
        {kQuib, 0x3FFFFF, true},       {kQuib, 0x7E0000, true},
    };
    // The board name and the hex address are streamed into the message so a failing row can be
    // found among the many cases.
    for (const Case &c : cases)
        EXPECT_EQ(FlatBoardStores(c.board.map, c.address), c.stored)
            << c.board.name << " " << std::hex << c.address;
}

// FlatBoardHits takes an access size as well as an address, so the same register can be hit or
// missed depending on how it is written. On SOLLUMBRA, a byte write to 0xFE0001 or a word write to
// 0xFE0000 hits the command register, but a byte write to 0xFE0000 misses it. OSTRANY instead
// takes both byte and word writes at 0x803170, and misses a byte write at 0x803171.
TEST(VblankMaps, SoundRegistersByAddressAndSize) {
    struct Case {
        const Board &board;
        uint32_t address;
        int size;
        bool command, reset;
    } cases[] = {
        {kOstrany, 0x803170, 1, true, false},    {kOstrany, 0x803170, 2, true, false},
        {kOstrany, 0x803171, 1, false, false},   {kOstrany, 0x80316F, 2, false, false},
        {kOstrany, 0x80312E, 1, false, true},    {kOstrany, 0x80312F, 1, false, false},
        {kSollumbra, 0xFE0001, 1, true, false},  {kSollumbra, 0xFE0000, 2, true, false},
        {kSollumbra, 0xFE0000, 1, false, false}, {kSollumbra, 0x860001, 1, false, true},
        {kSollumbra, 0x860000, 2, false, true},  {kSollumbra, 0x860000, 1, false, false},
        {kQuib, 0x270001, 1, true, false},       {kQuib, 0x270000, 2, true, false},
        {kQuib, 0x260000, 1, false, true},       {kQuib, 0x260001, 1, false, false},
    };
    for (const Case &c : cases) {
        // Each (address, size) pair is checked against both the command range and the reset range.
        // A write that wrongly reaches both, or reaches the other one, therefore fails.
        EXPECT_EQ(FlatBoardHits(c.address, c.size, c.board.map.soundCommand), c.command)
            << c.board.name << " " << std::hex << c.address << " size " << c.size;
        EXPECT_EQ(FlatBoardHits(c.address, c.size, c.board.map.soundReset), c.reset)
            << c.board.name << " " << std::hex << c.address << " size " << c.size;
    }
    // SOLLUMBRA's reset line shares the control register, which keeps what is written; OSTRANY's does not.
    EXPECT_TRUE(kSollumbra.map.soundResetStored);
    EXPECT_FALSE(kOstrany.map.soundResetStored);
}

// The status and switch bits are active low: setting a bit on clears it in the byte, and setting
// it off sets it again. The bits tested for the status bytes are the same values the maps give as
// vblankBit.
TEST(VblankMaps, StatusBitsReadLowWhileOn) {
    struct Case {
        const Board &board;
        uint32_t address;
        uint8_t bit;
    } cases[] = {
        {kOstrany, OstranyBoard::kMap.status, 0x40},
        {kOstrany, OstranyBoard::kMap.switchByte, 0x08},
        {kSollumbra, SollumbraBoard::kMap.status, 0x10},
        {kSollumbra, SollumbraBoard::kMap.switchByte, 0x40},
    };
    EXPECT_EQ(kOstrany.map.vblankBit, 0x40);
    EXPECT_EQ(kSollumbra.map.vblankBit, 0x10);
    EXPECT_EQ(kOstrany.map.soundReadyBit, 0x20);
    EXPECT_EQ(kSollumbra.map.soundReadyBit, 0x80);
    // QUIB's board has neither a VBLANK nor a sound-ready bit; its switch is bit 3 of player 1's byte.
    EXPECT_EQ(kQuib.map.vblankBit, 0);
    EXPECT_EQ(kQuib.map.soundReadyBit, 0);
    // QUIB's reply byte address is also zero, along with its two status bits.
    EXPECT_EQ(kQuib.map.replyByte, 0u);
    // The image covers the whole 24-bit range, so any status or switch address the maps hold can
    // be indexed.
    std::vector<uint8_t> image(0x1000000, 0);
    for (const Case &c : cases) {
        // Starting the byte at 0xFF means any stray bit the helper clears shows in the next check.
        // Turning the bit off must then give back exactly 0xFF.
        image[c.address] = 0xFF;
        FlatBoardSetLowBit(image.data(), c.address, c.bit, true);
        EXPECT_EQ(image[c.address], uint8_t(0xFF & ~c.bit)) << c.board.name;
        EXPECT_TRUE(FlatBoardLowBitOn(image.data(), c.address, c.bit));
        FlatBoardSetLowBit(image.data(), c.address, c.bit, false);
        EXPECT_EQ(image[c.address], 0xFF) << c.board.name << ": the other bits stay";
        EXPECT_FALSE(FlatBoardLowBitOn(image.data(), c.address, c.bit));
    }
}
