// A T-11 with eight plain 8 KB pages and a spy board, for the core's tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testkit/cpu/t11/T11Assembler.h"
#include "cpu/t11/T11Core.h"

// Records what reaches the board; addresses in `consumed` act as registers (RAM keeps its old value).
class T11SpyBoard : public T11BoardPort {
public:
    struct Write {
        uint16_t address;
        uint16_t value;
        bool operator==(const Write &) const = default;
    };
    std::vector<Write> writes;
    std::set<uint16_t> consumed;
    uint8_t reply = 0;
    int replies = 0;
    int slicesEnded = 0;
    int slicesPerFrame = 7;
    int32_t reload = 1200;
    T11State *state = nullptr;

    int BoardWriteIo(uint16_t address, uint16_t value) override {
        writes.push_back({address, value});
        return consumed.count(address) ? 0 : 1;
    }
    uint8_t ReadReply() override {
        ++replies;
        return reply;
    }
    int EndSlice() override {
        ++slicesEnded;
        state->budget = reload;
        return slicesEnded % slicesPerFrame == 0;
    }
};

struct T11TestMachine {
    std::array<std::array<uint8_t, 0x2000>, 8> pages{};
    T11State s;
    T11SpyBoard board;

    explicit T11TestMachine(const T11BuildConfig &build = t11BuildAld) {
        for (int i = 0; i < 8; ++i)
            s.t11PageTable[i] = pages[i].data();
        t11AttachTable(s, t11OpcodeTableFor(build));
        board.state = &s;
        s.board = &board;
        t11ResetCore(s);
    }

    uint16_t Word(uint16_t a) const { return t11PeekWord(s, a); }
    uint8_t Byte(uint16_t a) const { return t11PeekByte(s, a); }
    void SetWord(uint16_t a, uint16_t v) { t11PokeWord(s, a, v); }
    void SetByte(uint16_t a, uint8_t v) { t11PokeByte(s, a, v); }

    void Load(uint16_t origin, const std::vector<uint16_t> &words) {
        for (size_t i = 0; i < words.size(); ++i)
            SetWord(static_cast<uint16_t>(origin + 2 * i), words[i]);
    }
    // Assembles, loads at the assembler's origin and points R7 there.
    void Load(t11asm::T11Assembler &a) {
        Load(a.Origin(), a.Finish());
        s.r[7] = a.Origin();
    }

    void Step() { t11Execute(s); }
    // Runs until R7 reaches `stop` (not executing it); returns the instructions executed, or -1 when
    // the limit ran out first.
    long RunTo(uint16_t stop, long limit = 10'000'000) {
        for (long n = 0; n < limit; ++n) {
            if (s.r[7] == stop)
                return n;
            t11Execute(s);
        }
        return -1;
    }

    std::string Disasm(uint16_t pc) const { return t11DisassembleAt(s, pc); }
};
