// "Brisko.sr" and "delvi.sr": program images, graphics in each game's ROM form, and the samples.
#include "tools/DiscT11Games.h"

#include "games/ald/AldTables.h"
#include "games/brisko/BriskoTables.h"
#include "games/delvik/DelvikTables.h"
#include "tools/DiscT11Cart.h"
#include "tools/T11GfxEncoder.h"

// Brisko's archive lists its entries in this order: the fixed program, 48 paged banks (48 x 8 KB =
// 384 KB), alphanumeric tiles in two-plane form, playfield tiles in two-stream form, motion
// objects, then one tone per sample name.
std::vector<testkit::SrEntrySpec> makeBriskoArchiveEntries() {
    std::vector<testkit::SrEntrySpec> entries;
    entries.push_back({"fixedcpu.brs", t11DemoFixedImage(kT11DemoBrisko)});
    entries.push_back({"pagedmmu.brs", t11DemoPagedImage(48)});
    entries.push_back({"anrom.brs", t11EncodeTwoPlane(t11DemoAlphaTiles(1024))});
    entries.push_back({"pfrom.brs", t11EncodeTwoStream(t11DemoPlayfieldTiles(8192))});
    entries.push_back({"mobrom.brs", t11EncodeMotionObjects(t11DemoImages(8192))});
    // The table must be filled by the game's builder before t11DemoSamples reads its sample names.
    T11SoundTable sounds;
    briskoBuildSoundTable(sounds);
    for (auto &sample : t11DemoSamples(sounds))
        entries.push_back(std::move(sample));
    return entries;
}

std::vector<testkit::SrEntrySpec> makeDelvikArchiveEntries() {
    std::vector<testkit::SrEntrySpec> entries;
    entries.push_back({"fixedcpu.dlv", t11DemoFixedImage(kT11DemoDelvik)});
    entries.push_back({"pagedmmu.dlv", t11DemoPagedImage(16)});
    // Delvik's alphanumeric and motion-object entries stay decoded, one byte a pixel, with no
    // encoder applied.
    entries.push_back({"anrom.dlv", t11DemoAlphaTiles(512)});
    entries.push_back({"pfrom.dlv", t11EncodeInterleaved(t11DemoPlayfieldTiles(3072))});
    entries.push_back({"mobrom.dlv", t11DemoImages(2048)});
    T11SoundTable sounds;
    delvikBuildSoundTable(sounds);
    for (auto &sample : t11DemoSamples(sounds))
        entries.push_back(std::move(sample));
    return entries;
}

// ALD pages 64 banks of 8 KB and interleaves its playfield tiles low-first.
std::vector<testkit::SrEntrySpec> makeAldArchiveEntries() {
    std::vector<testkit::SrEntrySpec> entries;
    entries.push_back({"fixedcpu.ALD", t11DemoFixedImage(kT11DemoAld)});
    entries.push_back({"descrmmu.ALD", t11DemoPagedImage(64)});
    entries.push_back({"alpha.ALD", t11EncodeTwoPlane(t11DemoAlphaTiles(1024))});
    entries.push_back({"pfrom.ALD", t11EncodeInterleavedLowFirst(t11DemoPlayfieldTiles(16384))});
    // Stream 1 of the motion objects is the file's second half.
    const std::vector<uint8_t> streams = t11EncodeTwoStream(t11DemoImages(2048));
    // Halves swap: for a 10-byte stream, bytes 5-9 come first, then bytes 0-4. With an odd size
    // the back part holds the extra byte, since size / 2 rounds down.
    std::vector<uint8_t> motion(streams.begin() + long(streams.size() / 2), streams.end());
    motion.insert(motion.end(), streams.begin(), streams.begin() + long(streams.size() / 2));
    entries.push_back({"mobrom.ALD", std::move(motion)});
    T11SoundTable sounds;
    aldBuildSoundTable(sounds);
    for (auto &sample : t11DemoSamples(sounds))
        entries.push_back(std::move(sample));
    return entries;
}
