// A deliberately plain T-11 interpreter for differential tests: flat 64 KB memory, decoding by ranges in
// an if-chain, operands by a switch on the mode, flags from the reference ALU model. Written from the
// instruction-set rules without the core's table, forms or host pointers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "T11RefAlu.h"
#include "cpu/t11/T11State.h"

namespace t11ref {

class T11Reference {
public:
    std::vector<uint8_t> mem = std::vector<uint8_t>(0x10000);
    std::array<uint16_t, 8> r{};
    uint16_t psw = 0;
    Flags f{};
    int32_t budget = 0;
    uint8_t reply = 0;
    int replies = 0;
    std::vector<std::pair<uint16_t, uint16_t>> io; // write-map stores into 0x1400-0x1FFF
    std::vector<uint16_t> stores;                  // every byte address written, for comparisons
    T11BuildConfig build{};

    uint16_t W(uint16_t a) const {
        return static_cast<uint16_t>(mem[a & 0xFFFE] | mem[(a & 0xFFFE) + 1] << 8);
    }
    uint8_t B(uint16_t a) const { return mem[a]; }
    void SetW(uint16_t a, uint16_t v) {
        SetB(a & 0xFFFE, static_cast<uint8_t>(v));
        SetB((a & 0xFFFE) + 1, static_cast<uint8_t>(v >> 8));
    }
    void SetB(uint16_t a, uint8_t v) {
        mem[a] = v;
        stores.push_back(a);
    }

    void Step();

private:
    uint16_t &pc() { return r[7]; }
    uint16_t Ext();
    uint16_t Ea(unsigned spec, bool byte);
    uint16_t Fetch(unsigned spec, bool byte);
    uint16_t Address(unsigned spec, bool byte);
    void MapW(uint16_t a, uint16_t v);
    void MapB(uint16_t a, uint16_t v);
    void SetFlags(const RefOut &o) { f = o.f; }
    void LoadPsw(uint16_t w);
    uint16_t PackPsw();
    bool Branch(unsigned cond) const;
};

} // namespace t11ref
