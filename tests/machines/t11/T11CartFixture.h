// A cartridge over in-memory archive members: program images from the T-11 assembler, graphics made of
// simple patterns and written in ROM form by the encoders.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "machines/t11/CGameT11.h"
#include "machines/t11/T11GfxDecode.h"
#include "testkit/cpu/t11/T11Assembler.h"
#include "tools/T11GfxEncoder.h"

// The cart reads its ROM members from the members map and sends log lines to logLines, so tests
// fill members through AddBriskoGraphics or AddProgram before the cart loads.
struct T11CartFixture {
    std::map<std::string, std::vector<uint8_t>> members;
    std::vector<std::string> logLines;
    // The order of these fields matters: defaults is built before store, which copies it, and
    // store is built before cart, which is given its address.
    std::vector<T11HiscoreEntry> defaults =
        std::vector<T11HiscoreEntry>(30, T11HiscoreEntry{100, {'A', 'B', 'C'}});
    T11HiscoreTable store{defaults, 15};
    CGameCart cart;

    explicit T11CartFixture(const T11BoardConfig &board = t11BoardBrisko,
                            const T11CartConfig &config = t11CartBrisko)
        : cart(board, config, &store) {
        // A name that is not in the map returns false and leaves bytes unchanged. A found member
        // is copied out.
        cart.readMember = [this](const char *name, std::vector<uint8_t> &bytes) {
            auto it = members.find(name);
            if (it == members.end())
                return false;
            bytes = it->second;
            return true;
        };
        cart.log = [this](const std::string &line) { logLines.push_back(line); };
    }

    // Alpha tile n: a frame of colour (n & 3) with a diagonal; playfield tile n: stripes by n; image n:
    // a diamond of colour (n & 15) with a border of colour 15.
    static std::vector<uint8_t> PatternTiles(int count, int maxValue) {
        // With maxValue 3, each tile is a frame plus a diagonal in colour n & 3. Otherwise the
        // pixel is (x + y + n) mod (maxValue + 1); for example, maxValue 15, n 2, x 1 and y 3 give
        // 6.
        std::vector<uint8_t> t(static_cast<size_t>(count) * 64);
        for (int n = 0; n < count; ++n)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    t[n * 64 + y * 8 + x] =
                        static_cast<uint8_t>(maxValue == 3 ? ((x == 0 || y == 0 || x == y) ? (n & 3) : 0)
                                                           : ((x + y + n) % (maxValue + 1)));
        return t;
    }
    static std::vector<uint8_t> PatternImages(int count) {
        std::vector<uint8_t> img(static_cast<size_t>(count) * 256);
        for (int n = 0; n < count; ++n)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    // d is the distance from (8, 8) counted in steps. d below 6 takes colour n &
                    // 15, d 6 or 7 takes 15, and the rest is 0; for example, (8, 2) has d 6 and
                    // gets 15.
                    const int d = std::abs(x - 8) + std::abs(y - 8);
                    img[n * 256 + y * 16 + x] = static_cast<uint8_t>(d < 6 ? (n & 15) : d < 8 ? 15 : 0);
                }
        return img;
    }

    // The three graphics ROMs are 1024 two-bit alpha tiles, 8192 four-bit playfield tiles and 8192
    // motion-object images, each written in ROM form by its encoder.
    void AddBriskoGraphics() {
        members["anrom.brs"] = t11EncodeTwoPlane(PatternTiles(1024, 3));
        members["pfrom.brs"] = t11EncodeTwoStream(PatternTiles(8192, 15));
        members["mobrom.brs"] = t11EncodeMotionObjects(PatternImages(8192));
    }
    void AddProgram(t11asm::T11Assembler &a, const char *fixed = "fixedcpu.brs",
                    const char *paged = "pagedmmu.brs", size_t pagedSize = 0x60000) {
        // The code is copied at its origin offset into a 32 KB fixed image, and the paged image is
        // all zero. Unlike T11BoardFixture's banks, these banks carry no signature words.
        std::vector<uint8_t> image(0x8000, 0);
        const std::vector<uint8_t> code = a.FinishBytes();
        std::copy(code.begin(), code.end(), image.begin() + (a.Origin() - 0x8000));
        members[fixed] = image;
        members[paged] = std::vector<uint8_t>(pagedSize, 0);
    }
};
