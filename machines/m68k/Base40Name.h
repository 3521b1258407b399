// Three-character names packed into 16 bits in base 40, first character most significant, over a
// 40-character alphabet (each board has its own). Codes come from game RAM and saved images, so every
// digit is taken modulo 40: a code of 64,000 or more decodes without leaving the alphabet.
#pragma once

#include <cstdint>
#include <string>

// The boards' alphabets: space, A-Z, 0-9, then three marks.
inline constexpr char kBase40Punctuation[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!";
inline constexpr char kBase40Colons[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:;<";

std::string base40Decode(uint16_t code, const char *alphabet);
// Reads up to three characters, stopping at a NUL (the rest are spaces); a character outside the
// alphabet is stored as a space.
uint16_t base40Encode(const char *name, const char *alphabet);
