// qvl_mkfont OUT.cpp: writes the project's font block as a C++ array for the framework to link.
#include <cstdio>
#include <exception>
#include <fstream>

#include "testkit/common/FontBlock.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvl_mkfont OUT.cpp\n");
        return 2;
    }
    try {
        const std::vector<uint8_t> block = testkit::buildFontBlock(testkit::makeProjectFont());
        std::ofstream out(argv[1], std::ios::trunc);
        out << "// Written by qvl_mkfont from testkit/common/ProjectFont.cpp; do not edit.\n"
               "#include \"framework/text/FontData.h\"\n\n"
               "alignas(16) uint8_t gFontBlock["
            << block.size() << "] = {";
        for (size_t i = 0; i < block.size(); ++i)
            out << (i % 24 == 0 ? "\n   " : "") << ' ' << unsigned(block[i]) << ',';
        out << "\n};\nconst uint32_t gFontBlockSize = " << block.size() << ";\n";
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "qvl_mkfont: %s\n", e.what());
        return 1;
    }
    return 0;
}
