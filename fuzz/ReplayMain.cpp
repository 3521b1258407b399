// A fuzz target as a plain program: runs the target's seeds, then every file named on the command line or
// found in a named folder (the reproducers of mended faults, a fuzzer's corpus). A fault stops the program
// (FUZZ_CHECK, or a sanitizer when built with one). "--write-seeds DIR" writes the seeds as the fuzzer's
// starting corpus instead.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

void runOne(const FuzzBytes &bytes) {
    // A copy of exactly the input's size, so that a read past its end is a read past an allocation.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), bytes.size());
}

FuzzBytes readAll(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return FuzzBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char **argv) {
    const std::vector<FuzzBytes> seeds = qvlFuzzSeeds();
    if (argc == 3 && std::string(argv[1]) == "--write-seeds") {
        std::filesystem::create_directories(argv[2]);
        for (size_t i = 0; i < seeds.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "seed-%03zu", i);
            std::ofstream out(std::filesystem::path(argv[2]) / name, std::ios::binary);
            out.write(reinterpret_cast<const char *>(seeds[i].data()), std::streamsize(seeds[i].size()));
        }
        return 0;
    }
    int runs = 0;
    for (const FuzzBytes &seed : seeds) {
        runOne(seed);
        ++runs;
    }
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto &entry : std::filesystem::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else if (std::filesystem::exists(argv[i])) {
            files.push_back(argv[i]);
        }
        std::sort(files.begin(), files.end());
        for (const auto &file : files) {
            std::fprintf(stderr, "replay %s\n", file.string().c_str());
            runOne(readAll(file));
            ++runs;
        }
    }
    std::printf("%d inputs replayed\n", runs);
    return 0;
}
