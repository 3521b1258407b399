// Z80 programs assembled at build time (qvl_z80_programs in this folder's CMakeLists.txt), found by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The bytes of an assembled program, or an empty span when no program of that name was linked in.
std::span<const uint8_t> z80FindProgram(std::string_view name);

// Copies program `name` into a 64 KB image at origin. False (image untouched) when the program is
// unknown or would run past the end of the image.
bool z80LoadProgram(uint8_t *image, size_t imageSize, std::string_view name, uint16_t origin);

// Registers a program; the generated source of each program holds one of these.
struct Z80ProgramRegistrar {
    Z80ProgramRegistrar(const char *name, const unsigned char *bytes, size_t size);
};
