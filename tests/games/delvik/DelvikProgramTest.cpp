// DELVIK's demo-disc cartridge on the board with its substitute and inputs: the self-test passes and the
// steer byte moves the sprite.
#include "DelvikFixture.h"
#include "tests/machines/t11/T11DemoCart.h"
#include "tools/DiscT11Games.h"

// The fixture supplies the store, settings and player, but the sound board and inputs are rebuilt
// on cart.board so they act on the cartridge's board and not on the fixture's.
TEST(DelvikProgram, DemoCartridgeRunsWithScriptedPads) {
    DelvikFixture f;
    CGameCart cart(t11BoardDelvik, t11CartDelvik, &f.store);
    mac65_delvi sound(&f.player, f.store, f.settings);
    DelvikInputSettings inputs(f.store, f.settings, cart.board, sound);
    cart.board.soundBoard = &sound;
    cart.props = &inputs;
    t11UseArchiveEntries(cart, makeDelvikArchiveEntries());
    cart.Start();
    ASSERT_EQ(cart.LoadFailure(), "");

    // 80 scripted frames: pad right during frames 40 to 49 and the throw button during frames 60
    // to 64.
    t11RunScript(cart, inputs, 80, [](int frame) -> uint32_t {
        if (frame >= 40 && frame < 50)
            return 0x200; // pad right: steer byte 255
        if (frame >= 60 && frame < 65)
            return 1u << 18; // throw
        return 0;
    });
    EXPECT_EQ(t11Mailbox(cart, kT11DemoStatus), kT11DemoPassed);
    EXPECT_EQ(t11Mailbox(cart, kT11DemoBankWord), t11DemoBankSignature(5));
    EXPECT_EQ(t11Mailbox(cart, kT11DemoSoundReply), 123);
    const int frames = t11Mailbox(cart, kT11DemoFrames);
    EXPECT_GT(frames, 60);
    // At least seven slices per frame counted, allowing one frame short.
    EXPECT_GE(t11Mailbox(cart, kT11DemoSlices), 7 * frames - 7);
    // Ten pad-right frames at 15 each from 240, and five throw frames at 2 each from 100.
    EXPECT_EQ(t11Mailbox(cart, kT11DemoSpriteX), 240 + 10 * 15);
    EXPECT_EQ(t11Mailbox(cart, kT11DemoSpriteY), 100 + 2 * 5);
    // The input ends at the centre value 128 once the script stops pressing.
    EXPECT_EQ(t11Mailbox(cart, kT11DemoInput), 128);
    EXPECT_EQ(t11AlphaText(cart, 2, 6), "DELVIK");
    EXPECT_EQ(t11AlphaText(cart, 4, 14), "SELF TEST PASS");
}
