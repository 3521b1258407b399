// The planes against a plain per-pixel renderer written from the board's picture rules, on seeded random
// scenes and on named edge cases.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "machines/t11/T11ColorTable.h"
#include "machines/t11/T11Planes.h"

namespace {

// Checks the cartridge's plane renderers against a slow per-pixel reference written from the
// board's picture rules. Both sides read the same random tile sets from Gfx(). Each test fills a
// T11Board's video RAM, the colour words in work RAM, the scroll latch and the sprite captures.
// Planes then draws its four planes into a Frame, Reference computes the same three layers and
// 256-entry colour array pixel by pixel, and ExpectSame compares the two. Random scenes are drawn
// a second time on the same Planes after some cells and the scroll change, so redrawing only part
// of the screen is tested too.
constexpr int W = kT11ScreenWidth, H = kT11ScreenHeight;
// Playfield and alpha tiles are 8x8 (64 bytes each) and sprite images are 16x16 (256 bytes each),
// which sets the buffer sizes in Graphics.
constexpr int kPfTiles = 8192, kAlphaTiles = 1024, kImages = 8192;

// The fixed seed gives every run the same tiles. Playfield pixels are 0-15 and alpha pixels 0-3.
// About a third of image pixels are forced to 0, the transparent value, so sprites have holes that
// show what lies behind them.
struct Graphics {
    std::vector<uint8_t> pf, alpha, images;
    Graphics() {
        std::mt19937 rng(77);
        pf.resize(kPfTiles * 64);
        alpha.resize(kAlphaTiles * 64);
        images.resize(kImages * 256);
        for (auto &v : pf)
            v = static_cast<uint8_t>(rng() & 15);
        for (auto &v : alpha)
            v = static_cast<uint8_t>(rng() & 3);
        for (auto &v : images)
            v = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng() & 15);
    }
};
// Built once on first use and shared by the reference and by Planes, so any difference comes from
// the drawing code and not from the data.
const Graphics &Gfx() {
    static const Graphics g;
    return g;
}

// Reads the little-endian 16-bit word at a word index (byte offset 2 * index).
uint16_t Word(const uint8_t *p, int index) {
    return static_cast<uint16_t>(p[2 * index] | p[2 * index + 1] << 8);
}
void SetWord(uint8_t *p, int index, uint16_t v) {
    p[2 * index] = static_cast<uint8_t>(v);
    p[2 * index + 1] = static_cast<uint8_t>(v >> 8);
}

// Layers start filled with 0xCD. A pixel the planes never write therefore differs from the
// reference, which writes every pixel of every layer.
struct Frame {
    std::vector<uint8_t> layer[3];
    std::array<std::array<uint8_t, 4>, 256> colors{};
    Frame() {
        for (auto &l : layer)
            l.assign(W * H, 0xCD);
    }
};

// ---- The reference: every pixel on its own. ----

const uint8_t *RefTile(const std::vector<uint8_t> &set, int count, int n, int bytes) {
    // A tile number outside 0..count-1 gives null, which the callers treat as a tile of zero
    // pixels.
    return n >= 0 && n < count ? set.data() + static_cast<size_t>(n) * bytes : nullptr;
}

struct RefPlayfieldPixel {
    uint8_t value;
    uint8_t mask;
};

// Scroll values are in 1/64 pixel, and the plane is 1024x512 pixels of 128x64 cells. For example,
// scrollX = 1000<<6 and screenX = 30 give px = 1030 & 1023 = 6. Cell bit 10 picks which bank
// offset is ORed into the 10-bit tile number. Bits 11-13 pick the palette bank, giving 0x20 plus
// 0x10 per bank. Only pixels of colour 8-15 mask sprites, with the bit 1 << (cell bits 14-15).
RefPlayfieldPixel RefPlayfield(const T11Board &b, int screenX, int screenY) {
    const int px = ((b.latch.scrollX >> 6) + screenX) & 1023;
    const int py = (((b.latch.scrollY >> 6) & 511) + screenY) & 511;
    const uint16_t cell = Word(b.videoRam.data() + kT11PlayfieldOffset, (py >> 3) * 128 + (px >> 3));
    const int tile = (cell & 0x3FF) | ((cell & 0x400) ? b.latch.bankOffset1 : b.latch.bankOffset0);
    const uint8_t *t = RefTile(Gfx().pf, kPfTiles, tile, 64);
    const uint8_t pix = t ? t[(py & 7) * 8 + (px & 7)] : 0;
    return {static_cast<uint8_t>(pix | (0x20 + 0x10 * ((cell >> 11) & 7))),
            static_cast<uint8_t>((pix & 8) ? 1 << (cell >> 14) : 0)};
}

// Walks six bands. Each is a linked list that starts at entry 0 and follows the 8-bit next field
// of w3. The list ends at next 0 or at an entry already seen, so cycles stop. x lives outside the
// band loop, so a continuation entry goes on from the previous band's X.
void RefSprites(const T11Board &b, std::vector<uint8_t> &out) {
    static const uint8_t kM[4] = {0x0F, 0x0E, 0x0C, 0x08};
    std::fill(out.begin(), out.end(), 0);
    uint32_t x = 0;
    for (int band = 0; band < 6; ++band) {
        const uint8_t *cap = b.spriteCapture[band].data();
        std::array<bool, 256> seen{};
        int entry = 0;
        seen[0] = true;
        for (;;) {
            const uint16_t w0 = Word(cap, 4 * entry), w1 = Word(cap, 4 * entry + 1),
                           w2 = Word(cap, 4 * entry + 2), w3 = Word(cap, 4 * entry + 3);
            // An entry with w1 zero draws nothing, but its link is still followed.
            if (w1 != 0) {
                // With bit 15 set, the sprite sits 16 pixels right of the previous one. Otherwise
                // X comes from w2.
                x = (w1 & 0x8000) ? x + 16 : (w2 >> 6);
                const int x0 = x & 1023;
                // For example, w0 = (512-100)<<6 gives bottom 100. A height of 16 then gives top
                // 84, so the sprite covers rows 84-99. Bits 11-13 of w1 give heights from 16 to
                // 128.
                const int bottom = (512 - ((w0 >> 6) & 511)) & 511;
                const int h = 16 * (((w1 >> 11) & 7) + 1);
                const int top = (bottom - h) & 511;
                const int image = (w0 & 7) << 11 | (w1 & 0x7FF);
                for (int r = 0; r < h; ++r) {
                    const int sy = (top + r) & 511;
                    if (sy >= H)
                        continue;
                    // Each further 16 rows of a tall sprite use the next image number.
                    const uint8_t *img = RefTile(Gfx().images, kImages, image + r / 16, 256);
                    if (!img)
                        continue;
                    for (int k = 0; k < 16; ++k) {
                        int sx = x0 + k;
                        // X from 512 to 1023 wraps to negative, so X 1016 covers screen columns
                        // -8..7.
                        if (sx >= 512)
                            sx -= 1024;
                        if (sx < 0 || sx >= W)
                            continue;
                        const uint8_t v = img[(r % 16) * 16 + ((w1 & 0x4000) ? 15 - k : k)];
                        // kM is indexed by the sprite's priority and lists the cell priorities
                        // that hide it. A priority-0 sprite is hidden by any masking cell; a
                        // priority-3 sprite only by priority-3 cells (bit 0x08).
                        if (v == 0 || (RefPlayfield(b, sx, sy).mask & kM[w3 >> 14]))
                            continue;
                        // Sprite colours are 160 plus 16 times the palette bits 12-13 of w3, plus
                        // the pixel.
                        out[sy * W + sx] = static_cast<uint8_t>(160 + 16 * ((w3 >> 12) & 3) + v);
                    }
                }
            }
            const int next = (w3 >> 3) & 0xFF;
            if (next == 0 || seen[next])
                break;
            seen[next] = true;
            entry = next;
        }
    }
}

Frame Reference(const T11Board &b) {
    Frame f;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            f.layer[0][y * W + x] = RefPlayfield(b, x, y).value;
    RefSprites(b, f.layer[1]);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The alpha layer has 64 cells per row. Tile 0 draws nothing, and a lit pixel is 4
            // times bank (bits 13-15) ORed with the 2-bit pixel.
            const uint16_t cell = Word(b.videoRam.data(), (y / 8) * 64 + x / 8);
            const uint8_t *t = (cell & 0x3FF) ? RefTile(Gfx().alpha, kAlphaTiles, cell & 0x3FF, 64) : nullptr;
            const uint8_t p = t ? t[(y % 8) * 8 + x % 8] : 0;
            f.layer[2][y * W + x] = p ? static_cast<uint8_t>(4 * (cell >> 13) | p) : 0;
        }
    const auto &table = t11BuildColorTable();
    const uint8_t *ram = b.workRam.data();
    // Word i goes to 160 + 16*(i/16) + 15 - i%16, so word 0 lands at 175 and word 15 at 160.
    for (int i = 0; i < 64; ++i) // sprites: banks stored reversed
        f.colors[160 + 16 * (i / 16) + 15 - i % 16] = table[Word(ram + 0x1000, i)];
    for (int i = 0; i < 32; ++i)
        f.colors[i] = table[Word(ram + 0x1080, i)];
    for (int i = 0; i < 128; ++i)
        f.colors[32 + i] = table[Word(ram + 0x1100, i)];
    return f;
}

// ---- The planes, as the cartridge builds them. ----

struct Planes {
    // The palette objects write converted colours here. Draw copies the array into the Frame so it
    // can be compared with the reference's table lookups.
    T11Colour colors[256] = {};
    std::unique_ptr<metaTilePlane8H> playfield;
    std::unique_ptr<PriorityPlaneWrap> priority;
    std::unique_ptr<D_SpritePlane8H> sprites;
    std::unique_ptr<metaAlphaPlaneH> alpha;

    explicit Planes(const T11Board &b) {
        const T11PlaneSource src{&b};
        const T11Graphics pf{Gfx().pf.data(), kPfTiles};
        const uint8_t *ram = b.workRam.data();
        playfield = std::make_unique<metaTilePlane8H>(
            src, pf, std::make_unique<metaPal8>(ram + 0x1100, colors, 8, 16, 32));
        // The priority plane reads the same playfield source and is handed to the sprite plane,
        // which consults it for masking. For that reason Draw runs it before the sprites.
        priority = std::make_unique<PriorityPlaneWrap>(src, pf);
        sprites = std::make_unique<D_SpritePlane8H>(src, T11Graphics{Gfx().images.data(), kImages},
                                                    std::make_unique<metaPal8I>(ram + 0x1000, colors, 4, 160),
                                                    priority.get());
        alpha =
            std::make_unique<metaAlphaPlaneH>(b.videoRam.data(), T11Graphics{Gfx().alpha.data(), kAlphaTiles},
                                              std::make_unique<metaPal8>(ram + 0x1080, colors, 8, 4, 0));
    }
    // Reusing one Planes for a second Draw tests the redraw of changed content, not only a first
    // draw.
    Frame Draw() {
        Frame f;
        playfield->SetTarget(f.layer[0].data(), W, H);
        sprites->SetTarget(f.layer[1].data(), W, H);
        alpha->SetTarget(f.layer[2].data(), W, H);
        EXPECT_EQ(playfield->Draw(), 1);
        EXPECT_EQ(priority->Draw(), 1);
        EXPECT_EQ(sprites->Draw(), 1);
        EXPECT_EQ(alpha->Draw(), 1);
        std::memcpy(f.colors.data(), colors, sizeof colors);
        return f;
    }
};

// Reports at most three differing pixels per layer, so one broken rule does not flood the output.
void ExpectSame(const Frame &got, const Frame &want, const std::string &what) {
    static const char *kNames[3] = {"playfield", "sprites", "alpha"};
    for (int l = 0; l < 3; ++l) {
        int bad = 0;
        for (int i = 0; i < W * H && bad < 3; ++i)
            if (got.layer[l][i] != want.layer[l][i]) {
                ADD_FAILURE() << what << ": " << kNames[l] << " pixel (" << i % W << ", " << i / W << ") is "
                              << int(got.layer[l][i]) << ", want " << int(want.layer[l][i]);
                ++bad;
            }
    }
    EXPECT_TRUE(got.colors == want.colors) << what << ": colour arrays differ";
}

// The bank offsets come from the low 4 bits of the scroll words. For example, x = 0x1234 gives (4
// << 10) = 0x1000. Changing only the upper bits therefore keeps the offsets.
void Latch(T11Board &b, uint16_t x, uint16_t y) {
    b.latch.scrollX = x;
    b.latch.scrollY = y;
    b.latch.bankOffset0 = static_cast<uint16_t>((x & 15) << 10);
    b.latch.bankOffset1 = static_cast<uint16_t>((y & 15) << 10);
}

// A sprite entry of every capture.
void SetEntry(T11Board &b, int entry, uint16_t w0, uint16_t w1, uint16_t w2, uint16_t w3) {
    for (auto &cap : b.spriteCapture) {
        SetWord(cap.data(), 4 * entry, w0);
        SetWord(cap.data(), 4 * entry + 1, w1);
        SetWord(cap.data(), 4 * entry + 2, w2);
        SetWord(cap.data(), 4 * entry + 3, w3);
    }
}

void RandomScene(T11Board &b, std::mt19937 &rng) {
    for (auto &v : b.videoRam)
        v = static_cast<uint8_t>(rng());
    for (int a = 0x1000; a < 0x1200; ++a)
        b.workRam[a] = static_cast<uint8_t>(rng());
    Latch(b, static_cast<uint16_t>(rng()), static_cast<uint16_t>(rng()));
    for (auto &cap : b.spriteCapture) {
        std::fill(cap.begin(), cap.end(), 0);
        const int objects = 1 + static_cast<int>(rng() % 40);
        int entry = 0;
        for (int i = 0; i < objects; ++i) {
            // The last entry links either to 0 or back to an entry not after itself, which makes a
            // cycle that the seen check in RefSprites must cut. Other entries link to 1-255, which
            // may also point back and end the walk early.
            const int next = i + 1 == objects ? (rng() % 2 ? 0 : static_cast<int>(rng() % (entry + 1)))
                                              : static_cast<int>(1 + rng() % 255);
            // Nonzero w1 values are forced odd. One in five entries is blank and draws nothing.
            uint16_t w1 = static_cast<uint16_t>(rng() % 5 == 0 ? 0 : (rng() & 0x7FFF) | 1);
            if (rng() % 4 == 0)
                w1 |= 0x8000; // continuation of the previous X
            const uint16_t w0 = static_cast<uint16_t>(rng());
            const uint16_t w2 = static_cast<uint16_t>(rng());
            const uint16_t w3 = static_cast<uint16_t>((rng() & 0xF000) | next << 3);
            SetWord(cap.data(), 4 * entry, w0);
            SetWord(cap.data(), 4 * entry + 1, w1);
            SetWord(cap.data(), 4 * entry + 2, w2);
            SetWord(cap.data(), 4 * entry + 3, w3);
            if (next == 0 || next <= entry)
                break;
            entry = next;
        }
    }
}

} // namespace

// Fixed seed, 100 scenes. The test stops at the first scene that fails.
TEST(T11Planes, RandomScenesMatchThePerPixelRenderer) {
    std::mt19937 rng(2026);
    for (int scene = 0; scene < 100; ++scene) {
        T11Board board(t11BoardBrisko);
        RandomScene(board, rng);
        Planes planes(board);
        ExpectSame(planes.Draw(), Reference(board), "scene " + std::to_string(scene));
        // The mirrors: some cells and the scroll change, the bank offsets stay; only changed cells redraw.
        for (int i = 0; i < 200; ++i)
            SetWord(board.videoRam.data() + kT11PlayfieldOffset, static_cast<int>(rng() % 8192),
                    static_cast<uint16_t>(rng()));
        // Only the upper scroll bits change, so the bank offsets stay as they were.
        Latch(board, static_cast<uint16_t>((rng() & 0xFFF0) | (board.latch.scrollX & 15)),
              static_cast<uint16_t>((rng() & 0xFFF0) | (board.latch.scrollY & 15)));
        ExpectSame(planes.Draw(), Reference(board), "scene " + std::to_string(scene) + " redrawn");
        if (HasFailure())
            return;
    }
}

TEST(T11Planes, NamedEdgeCases) {
    struct Case {
        const char *name;
        uint16_t scrollX, scrollY;
        uint16_t w0, w1, w2, w3;
        // On the sprite layer, screen (x, y) shows this image column (-1: the layer is empty; -2: only
        // the comparison with the reference).
        int x, y, column;
    } cases[] = {
        {"window wraps both ways at 1000/300", 1000 << 6, 300 << 6, 0, 0, 0, 0, 0, 0, -1},
        {"X 1016 shows columns 8-15 at 0-7", 0, 0, (512 - 100) << 6, 0x0001, 1016 << 6, 0, 0, 84, 8},
        {"X 1016 flipped shows 7 down to 0", 0, 0, (512 - 100) << 6, 0x4001, 1016 << 6, 0, 0, 84, 7},
        {"X 504 flipped shows 15 down to 8", 0, 0, (512 - 100) << 6, 0x4001, 504 << 6, 0, 504, 84, 15},
        {"X 520 draws nothing", 0, 0, (512 - 100) << 6, 0x0001, 520 << 6, 0, 8, 84, -1},
        {"bottom 390 draws rows above 384", 0, 0, (512 - 390) << 6, 0x0001, 40 << 6, 0, 40, 374, 0},
        {"128-row object through the top", 0, 0, (512 - 20) << 6, 0x3801, 40 << 6, 0, 40, 19, -2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        T11Board board(t11BoardBrisko);
        std::mt19937 rng(5);
        for (int a = 0x1000; a < 0x1200; ++a)
            board.workRam[a] = static_cast<uint8_t>(rng());
        // A priority-0 cell masks with bit 1, and kM[3] (0x08) does not contain it.
        for (int i = 0; i < 8192; ++i) // priority-0 cells: their masks never hide a priority-3 sprite
            SetWord(board.videoRam.data() + kT11PlayfieldOffset, i, static_cast<uint16_t>(i & 0x3FF));
        Latch(board, c.scrollX, c.scrollY);
        for (auto &cap : board.spriteCapture)
            std::fill(cap.begin(), cap.end(), 0);
        if (c.w1)
            SetEntry(board, 0, c.w0, c.w1, c.w2, static_cast<uint16_t>(c.w3 | 0xC000)); // priority 3
        Planes planes(board);
        const Frame got = planes.Draw();
        ExpectSame(got, Reference(board), c.name);
        if (c.column == -1) {
            for (uint8_t v : got.layer[1])
                ASSERT_EQ(v, 0);
        } else if (c.column >= 0) {
            const uint8_t *img = Gfx().images.data() + 256 * (c.w1 & 0x7FF);
            // For example, in the bottom-390 case top = 390 - 16 = 374, so screen row 374 shows
            // image row 0. The X 520 case wraps to -504 and lies wholly off screen.
            const int top = 512 - (c.w0 >> 6) - 16 * (((c.w1 >> 11) & 7) + 1);
            const uint8_t v = img[((c.y - top) % 16) * 16 + c.column];
            EXPECT_EQ(got.layer[1][c.y * W + c.x], v ? 160 + v : 0);
        }
    }
}

// Playfield pixel of colour 8-15 in a priority-2 cell: sprite priorities 0-2 are hidden, 3 shows.
TEST(T11Planes, PriorityTwoAgainstSpritePriorities) {
    // The sprite uses image 2, 16x16, at screen rows 0-15 and columns 0-15. Only the top-left
    // playfield cell is checked. A priority-2 cell masks with 0x04, which kM contains for sprite
    // priorities 0-2.
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        T11Board board(t11BoardBrisko);
        const int tile = 3;
        // Every cell: tile 3, priority 2.
        for (int i = 0; i < 8192; ++i)
            SetWord(board.videoRam.data() + kT11PlayfieldOffset, i, static_cast<uint16_t>(0x8000 | tile));
        Latch(board, 0, 0);
        for (auto &cap : board.spriteCapture)
            std::fill(cap.begin(), cap.end(), 0);
        SetEntry(board, 0, static_cast<uint16_t>((512 - 16) << 6), 0x0002, 0, static_cast<uint16_t>(s << 14));
        Planes planes(board);
        const Frame got = planes.Draw();
        ExpectSame(got, Reference(board), "priority");
        const uint8_t *pfTile = Gfx().pf.data() + 64 * tile;
        const uint8_t *img = Gfx().images.data() + 256 * 2;
        int shown = 0, hidden = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                if (!(pfTile[y * 8 + x] & 8) || img[y * 16 + x] == 0)
                    continue;
                (got.layer[1][y * W + x] ? shown : hidden)++;
            }
        EXPECT_GT(shown + hidden, 0);
        EXPECT_EQ(hidden, s < 3 ? shown + hidden : 0);
    }
}

// Every cell is tile 0 in bank 7 except cell 0, which is tile 1. Lit pixels must fall in the first
// cell and carry 4*7 = 28 in their upper bits.
TEST(T11Planes, AlphaTileZeroDrawsNothing) {
    T11Board board(t11BoardBrisko);
    for (int i = 0; i < 64 * 48; ++i)
        SetWord(board.videoRam.data(), i, 0xE000); // tile 0, bank 7
    SetWord(board.videoRam.data(), 0, 0xE001);
    Planes planes(board);
    const Frame got = planes.Draw();
    int lit = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (got.layer[2][y * W + x]) {
                ++lit;
                EXPECT_TRUE(x < 8 && y < 8) << x << "," << y;
                EXPECT_EQ(got.layer[2][y * W + x] & 0xFC, 28);
            }
    EXPECT_GT(lit, 0);
}

// The window at 1000/300 is four pieces of the plane; each lands where it belongs.
TEST(T11Planes, ScrollWindowWrapsBothWays) {
    // Column 64 and row 32 split the plane at x 512 and y 256. At scroll 1000/300, screen x 0-23
    // show plane x 1000-1023 and x 24 onward wrap to plane x 0. Screen rows 0-211 show plane rows
    // 300-511, and row 212 onward wrap to row 0. So (0,0) takes bank 3 and (511,383) takes bank 0.
    T11Board board(t11BoardBrisko);
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 128; ++col) // palette bank by quadrant of the plane
            SetWord(board.videoRam.data() + kT11PlayfieldOffset, row * 128 + col,
                    static_cast<uint16_t>(((col < 64 ? 0 : 1) + (row < 32 ? 0 : 2)) << 11));
    Latch(board, 1000 << 6, 300 << 6);
    Planes planes(board);
    const Frame got = planes.Draw();
    struct Case {
        int x, y, bank;
    } cases[] = {{0, 0, 3},   {23, 211, 3}, {24, 0, 2},   {511, 211, 2},
                 {0, 212, 1}, {23, 383, 1}, {24, 212, 0}, {511, 383, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(got.layer[0][c.y * W + c.x] & 0xF0, 0x20 + 0x10 * c.bank) << c.x << "," << c.y;
}
