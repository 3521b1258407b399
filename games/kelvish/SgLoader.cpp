/*
 * Manages the image memory of games 18 to 20 as fixed-size slots inside one buffer. Setup must run
 * first: it clears all state, sizes the buffer from the game's layout, and splits it into general
 * slots, character slots just below them, and hole slots at the top. LoadImageIndex reads the
 * ordered index of image entries and, for game 18, loads the whole image data at once.
 * LoadImageHoles copies hole data into the hole slots and points 64 KB ROM pages into it. FindBank
 * then finds a bank's memory in the slots or the volatile cache.
 */
#include "games/kelvish/SgLoader.h"

#include <algorithm>
#include <cstring>

#include "framework/files/ResourceArchive.h"
#include "games/kelvish/TmsBoard.h"
#include "machines/base/ResourceFile.h"

namespace {

// The slot layout of each game.
struct Layout {
    // imageSpace is in bytes, and holeSlots and characterSlots are slot counts. index, holeIndex
    // and holeData are file names; holeIndex and holeData are null when a game has no holes.
    int game;
    uint32_t imageSpace;
    int holeSlots, characterSlots;
    bool levelBuffers;
    const char *index, *holeIndex, *holeData;
};
// Game 18's 9257232 bytes match kFirstImageSpace in the bank table, and that game has no hole
// slots, character slots or level buffers.
constexpr Layout kLayouts[] = {
    {18, 9257232, 0, 0, false, "SG1IMAGEDATA.IDX", nullptr, nullptr},
    {19, 0x680000, 8, 3, true, "SG2.IDX", "sg2imageholes.idx", "sg2imageholes.gfx"},
    {20, 0x900000, 12, 4, true, "SG3.IDX", "sg3imageholes.idx", "sg3imageholes.gfx"},
};
// In game 20's bank table, index 85 is "textcharsa".
constexpr int kTextCharsBank = 85;
// One 64 KB page past the image space, so that a hole page mapped near its end never reads past it.
constexpr size_t kImageSpacePadding = 0x10000;

const Layout *LayoutOf(int game) {
    for (const Layout &l : kLayouts)
        if (l.game == game)
            return &l;
    return nullptr;
}

// Created on first use by sgLoader.
std::unique_ptr<cSG_Loader> gLoader;

// A whole file of 8-byte records, sized from its entry; false when missing, empty or not whole records.
bool ReadRecords(const char *file, std::vector<uint8_t> *bytes) {
    // The file is opened only to learn its size; ReadResourceFile does the reading.
    const int handle = srOpen(file);
    if (handle < 0) {
        tmsLog("Failed to load %s \n", file);
        return false;
    }
    const int size = srSize(handle);
    srClose(handle);
    // For example, a 20-byte file is rejected because it is not a whole number of 8-byte records.
    if (size <= 0 || size % 8 != 0) {
        tmsLog("%s: %d bytes is not a whole number of 8-byte entries\n", file, size);
        return false;
    }
    bytes->assign(size_t(size), 0);
    return ReadResourceFile(file, bytes->data(), size, bytes->size());
}

uint32_t Word(const std::vector<uint8_t> &bytes, size_t at) {
    uint32_t v;
    // memcpy avoids any alignment requirement and reads the word in host byte order.
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

} // namespace

void cSG_Loader::Setup(int g) {
    game = g;
    banks = &sgBankNames(g);
    const Layout *layout = LayoutOf(g);
    general.clear();
    character.clear();
    holes.clear();
    index.clear();
    level[0] = level[1] = sSlot{};
    nextSlot = usedSlots = currentLevel = nextHole = 0;
    holeRomStart = holeRomEnd = 0;
    busy = clearWhenDone = recovering = 0;
    waitingTop = 0;
    cacheActive = cacheStarted = 0;
    cacheCount = cacheCapacity = 0;
    cache.clear();
    // For a game without a layout the loader stays empty, with no image space and zero slots of
    // every kind.
    if (!layout) {
        imageSpace.reset();
        imageSpaceBytes = 0;
        generalSlots = holeSlots = totalSlots = characterSlots = 0;
        return;
    }
    imageSpaceBytes = layout->imageSpace;
    imageSpace = std::make_unique<uint8_t[]>(imageSpaceBytes + kImageSpacePadding);
    // Level buffers are allocated only for layouts that ask for them (games 19 and 20).
    for (auto &buffer : levelBuffers)
        buffer = layout->levelBuffers ? std::make_unique<uint8_t[]>(kLevelBufferBytes) : nullptr;
    totalSlots = int32_t(imageSpaceBytes / kSlotBytes);
    holeSlots = layout->holeSlots;
    characterSlots = layout->characterSlots;
    // The character slots sit inside this general range: character slot i lives at slot
    // generalSlots - characterSlots + i.
    generalSlots = totalSlots - holeSlots;
    general.assign(size_t(totalSlots), sSlot{});
    character.assign(size_t(characterSlots), sSlot{});
    holes.assign(size_t(holeSlots), sSlot{});
    if (g == 20) {
        // The font bank stays for the whole game in the four slots below the character slots.
        const int slots = int((959456 + kSlotBytes - 1) / kSlotBytes);
        // generalSlots is still totalSlots - holeSlots here, so the font lands just below the hole
        // slots. Shrinking generalSlots afterwards moves the character slots down below the font.
        LoadPermanent(kTextCharsBank, generalSlots - slots, slots);
        generalSlots -= slots;
    }
}

bool cSG_Loader::LoadPermanent(int bank, int firstSlot, int slots) {
    const std::string &file = (*banks)[size_t(bank)].fileName;
    // Only the first slot records the bank, and every slot is marked state 3 even when the read
    // fails.
    sSlot &slot = general[size_t(firstSlot)];
    slot.bank = bank;
    const bool ok = ReadResourceFile(file.c_str(), SlotMemory(firstSlot), 0, size_t(slots) * kSlotBytes);
    if (!ok)
        tmsLog("Failed to load %s \n", file.c_str());
    for (int i = 0; i < slots; ++i)
        general[size_t(firstSlot + i)].state = 3;
    return ok;
}

uint8_t *cSG_Loader::FindBank(int bank) {
    return FindBank(bank, nullptr);
}

uint8_t *cSG_Loader::FindBank(int bank, size_t *bytes) {
    size_t extent = 0;
    uint8_t *found = nullptr;
    // A negative bank finds nothing and reports 0 bytes.
    if (bank < 0) {
    } else if (game == 18 && !general.empty() && general[0].bank == bank) {
        found = imageSpace.get(); // the first game's whole image data
        extent = imageSpaceBytes;
    } else {
        // Searches in this order: general slots, character slots, hole slots, then the cache. The
        // first match wins, and slots in state 1 are skipped.
        for (size_t i = 0; !found && i < general.size(); ++i)
            if (general[i].bank == bank && general[i].state != 1) {
                found = SlotMemory(int(i));
                size_t slots = 1; // a permanent bank runs over the slots that follow it
                // A state-3 slot's extent grows over each following slot that is also state 3 and
                // carries a negative bank.
                while (general[i].state == 3 && i + slots < general.size() && general[i + slots].state == 3 &&
                       general[i + slots].bank < 0)
                    ++slots;
                extent = slots * kSlotBytes;
            }
        for (size_t i = 0; !found && i < character.size(); ++i)
            if (character[i].bank == bank && character[i].state != 1) {
                found = SlotMemory(generalSlots - characterSlots + int(i));
                extent = kSlotBytes;
            }
        for (size_t i = 0; !found && i < holes.size(); ++i)
            if (holes[i].bank == bank && holes[i].state != 1) {
                found = SlotMemory(totalSlots - holeSlots + int(i));
                extent = kSlotBytes;
            }
        uint8_t *base = links.volatileBase ? links.volatileBase() : nullptr;
        const size_t volatileBytes = links.volatileSize ? links.volatileSize() : 0;
        // The cache is searched only while active and when links supply a base. Cache entry i is
        // used only if its whole slot ends within the volatile size.
        if (cacheActive && base)
            for (size_t i = 0; !found && i < cache.size(); ++i)
                if (cache[i].bank == bank && (i + 1) * kSlotBytes <= volatileBytes) {
                    found = base + i * kSlotBytes;
                    extent = kSlotBytes;
                }
    }
    if (bytes)
        *bytes = found ? extent : 0;
    return found;
}

bool cSG_Loader::LoadImageIndex(const char *file, uint32_t imageRomStart, uint32_t imageRomEnd) {
    index.clear();
    std::vector<uint8_t> bytes;
    bool ok = ReadRecords(file, &bytes);
    // Each 8-byte record holds a start word and an info word, and the bank number is info >> 25.
    // For example, 0x0A000000 names bank 5.
    for (size_t at = 0; ok && at < bytes.size(); at += 8) {
        const sImageIndexEntry e{Word(bytes, at), Word(bytes, at + 4)};
        // One out-of-order entry or out-of-range bank discards the whole index.
        if (!index.empty() && e.start < index.back().start) {
            tmsLog("%s: entry %zu is out of order; index not used\n", file, at / 8);
            ok = false;
        } else if ((e.info >> 25) >= banks->size()) {
            tmsLog("%s: entry %zu names bank %u of %zu; index not used\n", file, at / 8,
                   unsigned(e.info >> 25), banks->size());
            ok = false;
        }
        index.push_back(e);
    }
    if (!ok)
        index.clear();
    // A final entry is always added whose start is the image ROM length. This holds even when the
    // index fails, so the index is never empty after this call.
    index.push_back(sImageIndexEntry{imageRomEnd - imageRomStart, 0});
    if (game == 18 && imageSpace) {
        // The first game holds its whole image data in the image space.
        const char *data = (*banks)[0].fileName.c_str();
        if (!ReadResourceFile(data, imageSpace.get(), 0, imageSpaceBytes)) {
            tmsLog("Failed to load %s \n", data);
            ok = false;
        }
        // Resets the general slots and then sets general[0].bank = 0, which routes FindBank(0) to
        // the whole-space branch.
        general.assign(size_t(totalSlots), sSlot{});
        general[0].bank = 0;
    }
    return ok;
}

bool cSG_Loader::LoadImageHoles(const char *indexFile, const char *dataFile, uint32_t imageRomStart,
                                uint32_t imageRomEnd) {
    tmsLog("Loading Image Holes\n");
    // Set before ClearImageHoles, so the clear resets the pages of the new range to the filler.
    holeRomStart = imageRomStart;
    holeRomEnd = imageRomEnd;
    ClearImageHoles();
    holeRomStart = imageRomStart;
    holeRomEnd = imageRomEnd;
    std::vector<uint8_t> bytes;
    // Fails with no index file, an unreadable index, or a game with no hole slots (game 18).
    if (!indexFile || !ReadRecords(indexFile, &bytes) || holeSlots == 0)
        return false;
    uint8_t *memory = SlotMemory(totalSlots - holeSlots);
    const size_t capacity = size_t(holeSlots) * kSlotBytes;
    const int handle = srOpen(dataFile);
    const size_t dataBytes = handle >= 0 ? size_t(std::max(0, srSize(handle))) : 0;
    if (handle >= 0)
        srClose(handle);
    // The data file must fit in the hole slots' capacity; the read fills that capacity.
    if (handle < 0 || dataBytes > capacity || !ReadResourceFile(dataFile, memory, 0, capacity)) {
        tmsLog("%s: missing or larger than the %zu bytes of the hole slots\n", dataFile, capacity);
        return false;
    }
    // The image ROM bounds are bit addresses, so dividing by 8 gives the ROM length in bytes, and
    // >> 19 gives its first 64 KB page.
    const uint32_t romBytes = (imageRomEnd - imageRomStart) / 8;
    const uint32_t romPage = imageRomStart >> 19;
    const size_t count = bytes.size() / 8;
    for (size_t h = 0; h < count; ++h) {
        const uint32_t offset = Word(bytes, 8 * h), data = Word(bytes, 8 * h + 4);
        // Hole sizes are not stored: a hole runs to the next hole's data, the last to the end of the data.
        const uint32_t next = h + 1 < count ? Word(bytes, 8 * (h + 1) + 4) : uint32_t(dataBytes);
        // A hole is skipped if its data runs backwards or past the data file, or if it starts or
        // ends outside the image ROM.
        if (data > next || next > dataBytes || offset >= romBytes || next - data > romBytes - offset) {
            tmsLog("%s: hole %zu (offset %u, data %u) lies outside the image ROM or its data; not mapped\n",
                   indexFile, h, unsigned(offset), unsigned(data));
            continue;
        }
        const uint32_t size = next - data;
        // Each 64 KB page the hole touches is mapped. For example, offset 0x12340 with size
        // 0x20000 covers pages 1 to 3, since (0x12340 + 0x1FFFF) >> 16 is 3.
        for (uint32_t p = offset >> 16; size && p <= (offset + size - 1) >> 16; ++p) {
            // Aligned so that the hole's first byte lands on its address.
            const int64_t at = int64_t(memory - imageSpace.get()) + data + (int64_t(p) << 16) - offset;
            if (at < 0 || at + 0x10000 > int64_t(imageSpaceBytes + kImageSpacePadding)) {
                tmsLog("%s: hole %zu page %u falls outside the image space; not mapped\n", indexFile, h,
                       unsigned(p));
                continue;
            }
            // With data 0x100 and offset 0x12340, page 1's host address is memory + 0x100 +
            // 0x10000 - 0x12340. ROM byte 0x12340 therefore reads memory + 0x100.
            uint8_t *host = imageSpace.get() + at;
            // When two holes share a page, the hole mapped later replaces the earlier mapping.
            tmsSetPage(romPage + p, host);
        }
    }
    for (sSlot &slot : holes)
        slot.bank = -2; // held by the hole data
    return true;
}

void cSG_Loader::ClearImageHoles() {
    tmsLog("***************Clearing Image Holes*******************\n");
    // Only an ascending range is cleared, and never past kTmsPageCount pages.
    if (holeRomEnd > holeRomStart)
        for (uint32_t p = holeRomStart >> 19; p < (holeRomEnd >> 19) && p < kTmsPageCount; ++p)
            tmsSetPage(p, gTmsBoard.filler);
    nextHole = 0;
    for (sSlot &slot : holes)
        slot = sSlot{};
}

cSG_Loader &sgLoader() {
    if (!gLoader)
        gLoader = std::make_unique<cSG_Loader>();
    return *gLoader;
}

void blitLoadImageIndex() {
    const sTmsBoardConfig &c = gTmsBoard.config;
    // ROM sets 2, 3 and 4 become games 18, 19 and 20.
    const Layout *layout = LayoutOf(17 + c.romSet - 1);
    cSG_Loader &loader = sgLoader();
    // Setup runs even for a game with no layout, which leaves the loader empty.
    loader.Setup(17 + c.romSet - 1);
    if (layout)
        loader.LoadImageIndex(layout->index, c.imageRomStart, c.imageRomEnd);
}

void blitLoadImageHoles(uint8_t ** /*pageTable*/, uint32_t start, uint32_t end) {
    // Uses the game from the last Setup; only games 19 and 20 have a hole index.
    const Layout *layout = LayoutOf(sgLoader().game);
    if (layout && layout->holeIndex)
        sgLoader().LoadImageHoles(layout->holeIndex, layout->holeData, start, end);
}
