/*
 * Converts between three-character names and base-40 codes; after a NUL, encoding fills the
 * remaining digits with 0, the alphabet's first character.
 */
#include "Base40Name.h"

namespace {
int codeOf(char c, const char *alphabet) {
    for (int i = 0; i < 40; ++i)
        if (alphabet[i] == c)
            return i;
    return 0;
}
} // namespace

std::string base40Decode(uint16_t code, const char *alphabet) {
    std::string s(3, ' ');
    s[0] = alphabet[code / 1600 % 40];
    s[1] = alphabet[code / 40 % 40];
    s[2] = alphabet[code % 40];
    return s;
}

uint16_t base40Encode(const char *name, const char *alphabet) {
    // Alphabet positions 1, 2 and 3 give 1*1600 + 2*40 + 3 = 1683.
    unsigned code = 0;
    bool ended = false;
    for (int i = 0; i < 3; ++i) {
        ended = ended || name[i] == 0;
        code = code * 40 + unsigned(ended ? 0 : codeOf(name[i], alphabet));
    }
    return uint16_t(code);
}
