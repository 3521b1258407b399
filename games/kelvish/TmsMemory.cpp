// The board's memory: two pools of 64 KB pages handed out in mapping order, the page table over them and
// the image-ROM page sets the board latch switches between.
#include <cstring>

#include "games/kelvish/TmsBoard.h"
#include "machines/base/ProgramImage.h"

namespace {

constexpr uint32_t kPage = kTmsPageBytes;
// Each pool is padded so that an eight-byte window at the very end of its last page stays inside it.
constexpr size_t kPoolPadding = 16;

struct Pool {
    uint8_t *base = nullptr; // null while counting
    size_t pages = 0;
    size_t used = 0;
};

// Gives every page of [addr, addr + bytes] that has none yet the next page of the pool. The end is
// included, so a range that ends on a page boundary also claims the next page.
void MapRange(std::array<uint8_t *, kTmsPageCount> &table, std::array<bool, kTmsPageCount> &claimed,
              uint32_t addr, uint32_t bytes, Pool &pool) {
    const uint32_t first = addr >> 19;
    const uint64_t last = (uint64_t(addr >> 3) + bytes) >> 16;
    for (uint64_t p = first; p <= last && p < kTmsPageCount; ++p) {
        if (claimed[p])
            continue;
        claimed[p] = true;
        if (pool.base) {
            if (pool.used >= pool.pages)
                continue; // counted and mapped from the same list, so this cannot happen
            table[p] = pool.base + pool.used * kPage;
        }
        ++pool.used;
    }
}

// The ranges of the main pool in mapping order.
template <typename F> void ForMainRanges(const sTmsBoardConfig &c, F map) {
    const uint64_t programEnd = c.programEnd ? c.programEnd : (uint64_t(1) << 32);
    map(c.programStart, uint32_t((programEnd - c.programStart) / 8));
    map(c.ramStart, (c.ramEnd - c.ramStart) / 8);
    map(kTmsCmosStart, 0x4200);
    map(kTmsCmosBanks, 0x4000);
    map(kTmsIoStart, 576);
    map(c.dmaStart, (c.dmaEnd - c.dmaStart) / 8);
    map(c.inputPort, (c.inputEnd - c.inputPort) / 8);
}

template <typename F> void ForVideoRanges(const sTmsBoardConfig &c, F map) {
    map(0, 0x40000);
    map(kTmsVideoUpperView, 0x40010);
    map(c.paletteStart, (c.paletteEnd - c.paletteStart) / 8);
}

std::unique_ptr<uint8_t[]> NewPool(size_t pages) {
    const size_t bytes = pages * kPage + kPoolPadding;
    auto pool = std::make_unique<uint8_t[]>(bytes); // value-initialised: zero
    return pool;
}

void LoadProgram() {
    const sTmsBoardConfig &c = gTmsBoard.config;
    const uint64_t programEnd = c.programEnd ? c.programEnd : (uint64_t(1) << 32);
    const size_t bytes = size_t((programEnd - c.programStart) / 8);
    uint8_t *start = gTmsBoard.pageTable[c.programStart >> 19];
    // The program pages were mapped first and in order, so they are contiguous in the main pool.
    // A short program would run into zero words where its vectors should be: none of it is loaded.
    gTmsBoard.programLoaded = LoadProgramImage(c.programFile, start, bytes, gTmsBoard.programFailure);
    if (!gTmsBoard.programLoaded)
        tmsLog("tmsMapMemory: %s; the processor stays halted\n", gTmsBoard.programFailure.c_str());
}

} // namespace

uint32_t tmsPageOf(uint32_t addr) {
    return addr >> 19;
}

uint8_t *tmsHostByte(uint32_t addr) {
    return gTmsBoard.pageTable[(addr >> 19) & 0x1FFF] + ((addr >> 3) & 0xFFFF);
}

void tmsSetPage(uint32_t page, uint8_t *host) {
    TmsBoard &b = gTmsBoard;
    if (page >= kTmsPageCount)
        return;
    b.pageTable[page] = host;
    const sTmsBoardConfig &c = b.config;
    const bool rom = (c.programStart != 0 && page >= (c.programStart >> 19)) ||
                     (page >= (c.imageRomStart >> 19) && page < (c.imageRomEnd >> 19));
    b.writePages[page] = (host == b.filler || rom) ? b.discard : host;
}

void tmsReleaseMemory() {
    TmsBoard &b = gTmsBoard;
    b.mainPool.reset();
    b.videoPool.reset();
    b.mainPoolBytes = b.videoPoolBytes = 0;
    b.filler = b.discard = b.videoRam = b.ioPage = nullptr;
    b.pageTable.fill(nullptr);
    b.writePages.fill(nullptr);
}

void tmsMapMemory() {
    TmsBoard &b = gTmsBoard;
    const sTmsBoardConfig &c = b.config;
    tmsReleaseMemory();

    std::array<uint8_t *, kTmsPageCount> table{};
    std::array<bool, kTmsPageCount> claimed{};
    // Counting pass: the main pool's ranges plus the filler page.
    Pool count;
    ForMainRanges(c, [&](uint32_t a, uint32_t n) { MapRange(table, claimed, a, n, count); });
    const size_t mainPages = count.used + 1;
    Pool video;
    ForVideoRanges(c, [&](uint32_t a, uint32_t n) { MapRange(table, claimed, a, n, video); });

    b.mainPool = NewPool(mainPages);
    b.mainPoolBytes = mainPages * kPage;
    b.videoPool = NewPool(video.used);
    b.videoPoolBytes = video.used * kPage;
    if (!b.discardPool)
        b.discardPool = NewPool(1);
    b.discard = b.discardPool.get();

    claimed.fill(false);
    Pool main{b.mainPool.get(), mainPages, 0};
    ForMainRanges(c, [&](uint32_t a, uint32_t n) { MapRange(table, claimed, a, n, main); });
    tmsLog("pool remaining = %d (%d KB)\n", int((mainPages - main.used) * kPage),
           int((mainPages - main.used) * kPage / 1024));
    Pool vpool{b.videoPool.get(), video.used, 0};
    ForVideoRanges(c, [&](uint32_t a, uint32_t n) { MapRange(table, claimed, a, n, vpool); });
    b.videoRam = table[0];
    MapRange(table, claimed, kTmsFillerAddress, 0xFFFF, main);
    b.filler = table[kTmsFillerAddress >> 19];
    std::memset(b.filler, 0xFF, kPage);
    tmsLog("pool remaining = %d (%d KB)\n", int((mainPages - main.used) * kPage),
           int((mainPages - main.used) * kPage / 1024));
    for (uint8_t *&p : table)
        if (!p)
            p = b.filler;
    if (c.boardType == 3)
        table[(c.dmaStart & c.dmaMirrorMask) >> 19] = table[c.dmaStart >> 19];
    for (uint32_t p = 0; p < kTmsPageCount; ++p)
        tmsSetPage(p, table[p]);
    b.ioPage = b.pageTable[kTmsIoStart >> 19];

    LoadProgram();

    // Image ROM: the loader's index and holes; then the page sets of the switchable banks.
    if (b.links.loadImageIndex)
        b.links.loadImageIndex();
    if (b.links.loadImageHoles)
        b.links.loadImageHoles(b.pageTable.data(), c.imageRomStart, c.imageRomEnd);
    for (uint32_t p = 0; p < kTmsPageCount; ++p)
        tmsSetPage(p, b.pageTable[p]); // the loader may have moved image pages
    const int banks = c.imageBankCount < 0
                          ? 0
                          : (c.imageBankCount > kTmsMaxImageBanks ? kTmsMaxImageBanks : c.imageBankCount);
    for (int i = 0; i < banks; ++i) {
        const uint32_t first = (c.imageRomStart + uint32_t(i) * 0x4000000) >> 19;
        for (int k = 0; k < kTmsImageBankPages; ++k)
            b.imageBankPages[size_t(i)][size_t(k)] =
                first + k < kTmsPageCount ? b.pageTable[first + k] : b.filler;
    }
}
