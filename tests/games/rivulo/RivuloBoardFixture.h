// A RIVULO board bound to a zeroed 16 MB image with a predecode table of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/rivulo/RivuloBoard.h"
#include "testkit/cpu/m68k/M68kCode.h"

// Every member the board's hooks touch is static, so the lambdas handed over in SetUp can reach
// them without capturing anything.
class RivuloBoardFixture : public ::testing::Test {
protected:
    static inline std::vector<uint8_t> image;
    static inline std::vector<OpcodeHandler> predecode;
    static inline std::string printed;
    // Decides whether volatileBlock hands out the predecode table or nullptr; tests set it false
    // to make the board drop its block for a frame.
    static inline bool held = true;

    void SetUp() override {
        image.assign(kRivuloImageBytes, 0);
        predecode.assign(kRivuloPredecodeEnd / 2, nullptr);
        printed.clear();
        held = true;
        RivuloBoard::volatileHeld = [] { return held; };
        RivuloBoard::volatileBlock = [] { return held ? predecode.data() : nullptr; };
        RivuloBoard::print = [](const char *text) { printed += text; };
        RivuloBoard::Bind(image.data());
        RivuloBoard::sound = &sound;
        RivuloBoard::nativeRoutines = true;
    }
    void TearDown() override {
        RivuloBoard::volatileHeld = nullptr;
        RivuloBoard::volatileBlock = nullptr;
        RivuloBoard::print = nullptr;
        // sound lives in this fixture object, so the board's pointer to it must not outlive the
        // test.
        RivuloBoard::sound = nullptr;
        RivuloBoard::Bind(nullptr);
    }
    void Load(const char *program) {
        const auto bytes = ReadM68kBinary(std::string(RIVULO_TEST_PROGRAMS) + "/" + program + ".bin");
        ASSERT_TRUE(bytes.has_value()) << program;
        // The program is copied to address 0 over the zeroed image, and the board is reset only
        // once it is in place.
        std::copy(bytes->begin(), bytes->end(), image.begin());
        RivuloBoard::ResetBoard();
    }
    // Reads big-endian, as the 68000 stores words: the bytes 0x12, 0x34 read back as 0x1234.
    static uint32_t wordAt(uint32_t a) { return uint32_t(image[a]) << 8 | image[a + 1]; }
    static uint32_t longAt(uint32_t a) { return wordAt(a) << 16 | wordAt(a + 2); }
    static void putWord(uint32_t a, uint32_t w) {
        image[a] = uint8_t(w >> 8);
        image[a + 1] = uint8_t(w);
    }
    static void putLong(uint32_t a, uint32_t l) {
        putWord(a, l >> 16);
        putWord(a + 2, l);
    }
    // Built from the board's own hooks; SetUp hands its address to the board as the sound
    // substitute.
    machine6502 sound{RivuloBoard::hooks, nullptr};
};
