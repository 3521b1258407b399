// A whole "FE.SR" through the front end: start-up, the build of every screen from the archive's pictures,
// animations and sound table, then the boot screens running for 24 frames with START pressed now and then.
#include <cstdlib>

#include "FuzzSupport.h"
#include "host/Pad.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/FrontEndFixtures.h"
#include "tests/frontend/FrontEndHarness.h"

std::vector<FuzzBytes> qvlFuzzSeeds() {
    return {testkit::buildSrArchive(testkit::makeFrontEndArchiveEntries())};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    setenv("QVL_LOG", "/dev/null", 0);
    static const FrontEndDisc demo = FrontEndDisc::demo();
    FrontEndDisc disc;
    disc.ui = demo.ui;
    disc.feBytes.assign(data, data + size);
    disc.writeFe = size > 0;
    FrontEndHarness::Run(disc, [](FrontEndHarness &fe) {
        for (int frame = 0; frame < 24; ++frame) {
            if (frame % 12 == 6)
                fe.Press(host::kPadStart);
            if (frame % 12 == 9)
                fe.Release(host::kPadStart);
            fe.Step();
        }
    });
    return 0;
}
