// Brisko's demo-disc cartridge on the board with its substitute and inputs: the self-test passes, the
// spin step turns the facing and moves the sprite, Kick moves it down, the name and verdict show.
#include "BriskoFixture.h"
#include "tests/machines/t11/T11DemoCart.h"
#include "tools/DiscT11Games.h"

TEST(BriskoProgram, DemoCartridgeRunsWithScriptedPads) {
    BriskoFixture f;
    CGameCart cart(t11BoardBrisko, t11CartBrisko, &f.store);
    mac65_Brisko sound(&f.player, f.store, f.settings);
    BriskoInputSettings inputs(f.store, f.settings, cart.board, sound);
    cart.board.soundBoard = &sound;
    cart.props = &inputs;
    t11UseArchiveEntries(cart, makeBriskoArchiveEntries());
    cart.Start();
    ASSERT_EQ(cart.LoadFailure(), "");

    t11RunScript(cart, inputs, 90, [](int frame) -> uint32_t {
        if (frame >= 30 && frame < 50)
            return 0x040; // pad up: the facing turns to 36
        if (frame >= 60 && frame < 70)
            return 1u << 18; // Kick
        return 0;
    });
    EXPECT_EQ(t11Mailbox(cart, kT11DemoStatus), kT11DemoPassed);
    EXPECT_EQ(t11Mailbox(cart, kT11DemoBankWord), t11DemoBankSignature(5));
    EXPECT_EQ(t11Mailbox(cart, kT11DemoSoundReply), 0);
    const int frames = t11Mailbox(cart, kT11DemoFrames);
    EXPECT_GT(frames, 70);
    EXPECT_LE(frames, 90);
    EXPECT_GE(t11Mailbox(cart, kT11DemoSlices), 7 * frames - 7);
    EXPECT_EQ(t11Mailbox(cart, kT11DemoFacing), 36);
    EXPECT_EQ(t11Mailbox(cart, kT11DemoSpriteX), 240 - 4 * 36);
    EXPECT_EQ(t11Mailbox(cart, kT11DemoSpriteY), 100 + 2 * 10);
    EXPECT_EQ(t11AlphaText(cart, 2, 6), "BRISKO");
    EXPECT_EQ(t11AlphaText(cart, 4, 14), "SELF TEST PASS");
    // The sprite's centre (bottom row Y + 100, 16 rows high) and the name's first letter are drawn.
    const T11DemoLayers layers(cart);
    EXPECT_NE(layers.At(1, 96 + 8, 120 + 100 - 8), 0);
    int lit = 0;
    for (int y = 16; y < 24; ++y)
        for (int x = 32; x < 40; ++x)
            lit += layers.At(2, x, y) != 0;
    EXPECT_GT(lit, 4);
    // The commands the program wrote were played as sound calls: the probe, then one spin read a frame.
    ASSERT_FALSE(f.player.calls.empty());
    EXPECT_EQ(f.player.calls[0], 9);
    EXPECT_EQ(f.player.calls.back(), 23);
}
