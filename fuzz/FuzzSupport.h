// What every fuzz target shares: one temporary disc, host and Memory Stick root per process (removed at
// exit), host options pointing at it, a quiet console log, one framework object, a way to run code on the
// module's main thread, and a reader that splits an input into the values a target needs.
//
// A target file defines LLVMFuzzerTestOneInput and qvlFuzzSeeds (its starting corpus, made with the
// project's own fixture writers). Its invariants use FUZZ_CHECK, so that the replay programs built
// without sanitizers still stop on a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PSPFramework;

using FuzzBytes = std::vector<uint8_t>;

// The starting corpus of the target (defined in the target's file).
std::vector<FuzzBytes> qvlFuzzSeeds();

namespace fuzz {

// Sets everything up once; later calls do nothing. The console log goes to /dev/null unless QVL_LOG
// names a file.
void setUp();
PSPFramework &framework();
std::string discFile(const std::string &name); // under the disc root's "classic" folder
std::string memoryStickRoot();
void writeFile(const std::string &path, const uint8_t *data, size_t size);
// Runs `body` as the module's main thread on the virtual clock, as a module does.
void runOnMainThread(const std::function<void()> &body);

// Reads everything a module reads from its persistent-data block after receiving or loading it: settings,
// display rectangles, button labels, the launch role and every high-score entry of every game.
void readPersistentBlock(PSPFramework &fw);

[[noreturn]] void checkFailed(const char *condition, const char *file, int line);

// Takes values from the front of an input; an exhausted input gives zeros and empty chunks.
class Input {
public:
    Input(const uint8_t *data, size_t size) : at(data), end(data + size) {}
    bool empty() const { return at >= end; }
    size_t left() const { return size_t(end - at); }
    uint8_t byte();
    uint32_t u32();
    // A chunk with a one-byte length in front (at most what is left).
    FuzzBytes chunk();
    FuzzBytes rest();

private:
    const uint8_t *at;
    const uint8_t *end;
};

// A chunk as Input::chunk reads it: the length byte, then the bytes (at most 255).
void appendChunk(FuzzBytes &out, const FuzzBytes &bytes);

} // namespace fuzz

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            fuzz::checkFailed(#condition, __FILE__, __LINE__);                                               \
    } while (0)
