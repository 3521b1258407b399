// A Z80 of the test build over a zeroed 64 KB image, with ports recorded, for the core's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cpu/z80/Z80Core.h"

struct Z80PortEvent {
    bool out;
    uint8_t port;
    uint8_t value;
    uint16_t position;
    bool operator==(const Z80PortEvent &) const = default;
};

// Port hooks have no context pointer; the machine under test registers itself here.
class Z80TestMachine {
public:
    Z80TestMachine() : image(0x10000, 0) {
        s.mem = image.data();
        BindPorts();
        current_ = this;
    }
    void BindPorts() {
        s.portIn = &PortIn;
        s.portOut = &PortOut;
    }
    ~Z80TestMachine() {
        if (current_ == this)
            current_ = nullptr;
    }
    Z80TestMachine(const Z80TestMachine &) = delete;
    Z80TestMachine &operator=(const Z80TestMachine &) = delete;

    void Load(uint16_t address, const std::vector<uint8_t> &bytes) {
        for (size_t n = 0; n < bytes.size(); ++n)
            image[uint16_t(address + n)] = bytes[n];
    }

    // Runs exactly one dispatch from a zero counter with no interrupt: one instruction, one repeat of a
    // repeating block instruction, or one dropped prefix. Returns the T-states charged.
    int Step() {
        s.cycles = 0;
        Z80Slice frame[] = {{1, 0}, {0, 0}};
        s.sliceList = frame;
        z80RunFrame<Z80TestBuild>(s);
        s.sliceList = nullptr;
        return 1 - s.cycles;
    }

    std::string Disassemble(uint16_t address) const { return z80Disassemble(image.data(), address); }

    Z80State s;
    std::vector<uint8_t> image;
    std::vector<Z80PortEvent> ports;
    std::vector<uint8_t> inputs; // values for IN, in order; 0xFF when used up

private:
    static uint8_t PortIn(uint8_t port, uint16_t position) {
        Z80TestMachine *m = current_;
        uint8_t v = 0xFF;
        if (!m->inputs.empty()) {
            v = m->inputs.front();
            m->inputs.erase(m->inputs.begin());
        }
        m->ports.push_back({false, port, v, position});
        return v;
    }
    static void PortOut(uint8_t port, uint8_t value, uint16_t position) {
        current_->ports.push_back({true, port, value, position});
    }
    static inline Z80TestMachine *current_ = nullptr;
};
