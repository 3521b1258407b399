// Loss, duplication and delay put on the medium's datagrams for tests, the same on every transport:
// QVL_ADHOC_LOSS and QVL_ADHOC_DUP in percent of the datagrams sent, QVL_ADHOC_DELAY_US before a received
// datagram is handed to the console, QVL_ADHOC_SEED for the random rolls.
#pragma once

#include <cstdint>
#include <random>

#include "Adhoc.h"

namespace host {

class AdhocFaultInjector {
public:
    void ReadEnvironment();
    void Set(const AdhocFaults &faults);
    // Rolled once per datagram sent.
    bool Lose();
    bool Duplicate();
    uint32_t DelayUs() const { return faults_.delayUs; }

private:
    bool Roll(uint32_t percent);

    AdhocFaults faults_;
    std::mt19937 random_{1};
};

} // namespace host
