// DELVIK's playfield bank: a cell with bit 10 set shows tile 0x0800 + n while bit 1 of the Y scroll word
// is set and 0x0400 + n while it is clear, and the picture follows the word from one frame to the next.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/delvik/DelvikTables.h"
#include "machines/t11/CGameT11.h"
#include "tools/DiscT11Games.h"

TEST(DelvikPlayfield, CellBankFollowsBit1OfTheYWord) {
    std::map<std::string, std::vector<uint8_t>> members;
    for (const auto &e : makeDelvikArchiveEntries())
        members[e.name] = e.data;
    T11HiscoreTable store{kDelvikHiscoreDefaults, kDelvikHiscoreEntries};
    CGameCart cart(t11BoardDelvik, t11CartDelvik, &store);
    cart.readMember = [&members](const char *name, std::vector<uint8_t> &bytes) {
        auto it = members.find(name);
        if (it == members.end())
            return false;
        bytes = it->second;
        return true;
    };
    cart.Start();
    ASSERT_EQ(cart.LoadFailure(), "");
    for (int i = 0; i < 12; ++i) // the demo program's playfield fill
        cart.board.RunFrame();
    std::vector<uint8_t> layers[3];
    for (auto &l : layers)
        l.assign(512 * 384, 0);
    cart.SetLayers(layers[0].data(), layers[1].data(), layers[2].data(), 512, 384);
    // Cell (0, 0): bank select bit 10, tile 5, palette bank 0 (colour base 0x20).
    cart.board.videoRam[kT11PlayfieldOffset] = 0x05;
    cart.board.videoRam[kT11PlayfieldOffset + 1] = 0x04;
    cart.board.SetRamWord(kT11PlayfieldX, 0);
    const std::span<const uint8_t> tiles = cart.PlayfieldTiles();
    struct Case {
        uint16_t y;
        int tile;
    } cases[] = {{0x0002, 0x0805}, {0x0000, 0x0405}, {0x0003, 0x0805}, {0x0001, 0x0405}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        cart.board.SetRamWord(kT11PlayfieldY, c.y);
        cart.board.RunFrame(); // latched at the frame end
        cart.Render(1);
        int differing = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                differing +=
                    layers[0][size_t(y * 512 + x)] != (tiles[size_t(c.tile * 64 + y * 8 + x)] | 0x20);
        EXPECT_EQ(differing, 0);
    }
    // The two tiles differ, so the comparison tells them apart.
    EXPECT_FALSE(
        std::equal(tiles.begin() + 0x805 * 64, tiles.begin() + 0x806 * 64, tiles.begin() + 0x405 * 64));
}
