/*
 * Keeps a name-to-bytes map that static registrars fill, and copies a named program into a
 * caller's image. The map holds spans over the registrar's bytes, and registering a name a second
 * time replaces the earlier span.
 */
#include "Z80Program.h"

#include <cstring>
#include <map>
#include <string>

namespace {
// Function-local so that registrars in other files may run first.
std::map<std::string, std::span<const uint8_t>, std::less<>> &Registry() {
    static std::map<std::string, std::span<const uint8_t>, std::less<>> programs;
    return programs;
}
} // namespace

Z80ProgramRegistrar::Z80ProgramRegistrar(const char *name, const unsigned char *bytes, size_t size) {
    Registry()[name] = std::span<const uint8_t>(bytes, size);
}

std::span<const uint8_t> z80FindProgram(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? std::span<const uint8_t>() : it->second;
}

bool z80LoadProgram(uint8_t *image, size_t imageSize, std::string_view name, uint16_t origin) {
    std::span<const uint8_t> program = z80FindProgram(name);
    // The origin is checked first so that imageSize - origin cannot wrap; with a 0x10000-byte
    // image and origin 0xFFF0, at most 16 bytes fit.
    if (program.empty() || origin > imageSize || program.size() > imageSize - origin)
        return false;
    std::memcpy(image + origin, program.data(), program.size());
    return true;
}
