// A fixed-size array whose every index is checked. A bad index is a programming error: the program stops
// after the log line, as the console build does, instead of reading or writing outside the table.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "host/Log.h"

[[noreturn]] inline void SwapArrayBoundsViolation() {
    host::hostLog("Bounds Violation Attempted in SwapArray.\n");
    host::hostLogFlush();
    // The program stops here: say why where a crash report looks too.
    std::fputs("Bounds Violation Attempted in SwapArray.\n", stderr);
    std::abort();
}

template <typename T, std::size_t N> class SwapArray {
public:
    T &operator[](long index) {
        if (index < 0 || std::size_t(index) >= N)
            SwapArrayBoundsViolation();
        return items[index];
    }
    const T &operator[](long index) const {
        if (index < 0 || std::size_t(index) >= N)
            SwapArrayBoundsViolation();
        return items[index];
    }
    static constexpr std::size_t Size() { return N; }

private:
    T items[N] = {};
};
