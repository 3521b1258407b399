# Writes a C++ source that registers the bytes of INPUT under NAME (see Z80Program.h).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#include \"testkit/cpu/z80/Z80Program.h\"\n\nnamespace {\n"
    "const unsigned char kBytes[${size} + 1] = {\n${bytes}0};\n"
    "const Z80ProgramRegistrar kRegistrar(\"${NAME}\", kBytes, ${size});\n}  // namespace\n")
