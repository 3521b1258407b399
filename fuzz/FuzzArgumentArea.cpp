// The argument area a module starts with: split into strings, parsed, and the cross-launch block behind
// the strings checked and read. With bit 0 of the first input byte set, the block's header is made to
// match its data, so the readers of the persistent data behind it are reached as well.
#include <cstring>
#include <memory>

#include "FuzzSupport.h"
#include "framework/files/PlatformFile.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/PersistentData.h"
#include "host/Launch.h"

namespace {

// A launch area as the framework's Run writes it: strings, an extra NUL, the block and two NULs.
FuzzBytes launchArea(const std::vector<std::string> &strings, uint32_t role, bool damaged) {
    FuzzBytes area;
    for (const std::string &s : strings)
        area.insert(area.end(), s.c_str(), s.c_str() + s.size() + 1);
    area.push_back(0);
    cCrossLaunchBlock block(pd::kBlockSize);
    pd::WriteU32(block.GetData() + pd::kDataVersionOffset, pd::kDataVersion);
    pd::WriteU32(block.GetData() + pd::kLaunchAreaOffset + pd::kLaunchRoleOffset, role);
    std::memcpy(block.GetData() + pd::kButtonLabelsOffset, "Jump", 5);
    const size_t at = area.size();
    area.resize(at + block.GetBufferSize() + 2, 0);
    block.WriteTo(area.data() + at);
    if (damaged)
        area[at + 100] ^= 1;
    return area;
}

} // namespace

std::vector<FuzzBytes> qvlFuzzSeeds() {
    std::vector<FuzzBytes> seeds;
    auto add = [&seeds](uint8_t flags, const FuzzBytes &area) {
        FuzzBytes seed{flags};
        seed.insert(seed.end(), area.begin(), area.end());
        seeds.push_back(seed);
    };
    add(0, launchArea({"-dvd", "-game", "quellmaw", "-clb"}, 0, false));
    add(1, launchArea({"-host0", "-game", "sg2", "-clb", "-qz", "-pal"}, 1, true));
    add(0, launchArea({"-clb"}, 0, false));
    std::vector<std::string> many(22, "-nosettings");
    many.push_back("-clb");
    add(1, launchArea(many, 2, false));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size - 1 > host::kMaxArgumentArea)
        return 0;
    fuzz::setUp();
    const bool fixHeader = data[0] & 1;
    uint8_t *area = host::hostSetArgumentArea(data + 1, size - 1);
    const size_t length = size - 1;
    if (fixHeader) {
        // The block starts after the first pair of NUL bytes, as the parser finds it.
        size_t p = 0;
        while (p + 1 < length && !(area[p] == 0 && area[p + 1] == 0))
            ++p;
        const size_t block = p + 2;
        const size_t bytes = cCrossLaunchBlock::kHeaderBytes + size_t(pd::kBlockSize);
        if (block + bytes <= length) {
            uint32_t sum = 0;
            for (size_t i = 0; i < size_t(pd::kBlockSize); ++i)
                sum += area[block + 8 + i];
            pd::WriteU32(area + block, uint32_t(pd::kBlockSize));
            pd::WriteU32(area + block + 4, ~sum);
        }
    }
    char *argv[host::kMaxArguments + 1] = {};
    const int argc = host::hostSplitArguments(area, length, argv, host::kMaxArguments);
    FUZZ_CHECK(argc >= 0 && argc <= host::kMaxArguments);
    for (int i = 0; i < argc; ++i)
        FUZZ_CHECK(reinterpret_cast<uint8_t *>(argv[i]) >= area &&
                   reinterpret_cast<uint8_t *>(argv[i]) < area + length);

    auto framework = std::make_unique<PSPFramework>();
    Framework *saved = gFramework;
    gFramework = framework.get();
    bool crossLaunch = false, pal = false;
    ParseArguments(framework.get(), argc, argv, crossLaunch, pal);
    FUZZ_CHECK(framework->gameIndex >= -1 && framework->gameIndex <= 20);
    if (framework->memCardData.IsValid()) {
        framework->AttachToCrossLaunchBlock();
        fuzz::readPersistentBlock(*framework);
    }
    gFramework = saved;
    SetMediaType(0);
    return 0;
}
