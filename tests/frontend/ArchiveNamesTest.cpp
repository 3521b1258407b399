// The generated archives: every name the front end looks up finds its own entry (archive names match by
// prefix, so the three highlight pictures are found by their bare names), and the animations index
// 9 and 189 frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "FrontEndHarness.h"
#include "framework/files/ResourceArchive.h"
#include "frontend/toolkit/FrontEndArchive.h"
#include "frontend/toolkit/Rl16.h"

// Each case pairs the name given to srOpen with the entry name expected back, so a prefix match
// that lands on the wrong entry fails.
TEST(FrontEndArchive, EveryLookedUpNameFindsItsOwnEntry) {
    // Every lookup runs inside FrontEndHarness::Run on the demo disc, so the archives checked are
    // that disc's.
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &) {
        struct Case {
            const char *lookedUp;
            const char *entry;
        };
        // The highlight pictures are looked up by bare names, yet must find their ".ia" entries.
        std::vector<Case> cases = {{"buttonhighlight", "buttonhighlight.ia"},
                                   {"ltriggerhighlight", "ltriggerhighlight.ia"},
                                   {"rtriggerhighlight", "rtriggerhighlight.ia"},
                                   {"dna.rl16", "dna.rl16"},
                                   {"marquee.rl16", "marquee.rl16"}};
        // Each picture name gets ".ia" added and is looked up by that full name, so the entry
        // found must equal it exactly; "options" must not find "optionsr.ia" or
        // "optionsave_hl.ia".
        for (const char *n : {"x_button",
                              "triangle_button",
                              "square_button",
                              "circle_button",
                              "r_trigger",
                              "l_trigger",
                              "dpad",
                              "analog",
                              "pressstartbutton",
                              "mmflash",
                              "commonflash",
                              "delvik",
                              "thuldra",
                              "ferrond",
                              "morvane",
                              "corvadine",
                              "rivulo",
                              "qll",
                              "ulthane",
                              "krellos",
                              "Brisko",
                              "dravenhall",
                              "aldovan",
                              "gridmoor",
                              "vexaris",
                              "ostrany",
                              "talmor",
                              "quib",
                              "sollumbra",
                              "sg1",
                              "sg2",
                              "sg3",
                              "optionsr",
                              "optionsl",
                              "contr",
                              "contl",
                              "optionsave_hl",
                              "orsolan_legal_uk",
                              "orsolan",
                              "fnmr",
                              "qvlumlogo",
                              "page01",
                              "page02",
                              "page03",
                              "page04",
                              "page05",
                              "page06",
                              "page07",
                              "page08",
                              "vq",
                              "main",
                              "cursor",
                              "arrow_up",
                              "arrow_down",
                              "bg1",
                              "particle1",
                              "particle2",
                              "particle3",
                              "options",
                              "controllersetup",
                              "highscore",
                              "liveup",
                              "livedown"}) {
            // Case holds raw pointers, so the built names must outlive the loop; a deque's
            // push_back leaves earlier elements in place, and static keeps them past the lambda.
            static std::deque<std::string> keep;
            keep.push_back(std::string(n) + ".ia");
            cases.push_back({keep.back().c_str(), keep.back().c_str()});
        }
        // The sound names already carry their extension and are string literals that live for the
        // whole program, so they go in as they are.
        for (const char *n :
             {"selectbutton.wav", "backbutton.wav", "dnaNGCPS2.wav", "scroll.wav", "switch.wav",
              "background.wav", "tabs.wav", "screendraw.wav", "screenwipe.wav", "title.wav", "vq.wav"})
            cases.push_back({n, n});
        for (const Case &c : cases) {
            // ASSERT ends the test at the first name not found and puts that name in the failure
            // message.
            const int handle = srOpen(c.lookedUp);
            ASSERT_GE(handle, 0) << c.lookedUp;
            sSrHandle *h = srGetHandle(handle);
            ASSERT_NE(h, nullptr);
            // STREQ compares the text, not the pointers, so an entry with an equal name passes.
            EXPECT_STREQ(h->entry->name, c.entry) << "looked up as " << c.lookedUp;
            // Each handle is closed before the next lookup, so the loop holds at most one open
            // handle.
            srClose(handle);
        }
        struct Animation {
            const char *name;
            int frames;
        };
        for (const Animation &a : {Animation{"dna.rl16", 9}, Animation{"marquee.rl16", 189}}) {
            int32_t size = 0;
            // The entry comes back as a buffer this test must release with std::free, and its byte
            // count in size.
            uint8_t *data = feLoadArchiveEntry(a.name, &size);
            ASSERT_NE(data, nullptr) << a.name;
            // 200 slots leave room for the larger animation's 189 frames.
            const uint8_t *frames[200] = {};
            // rl16IndexFrames returns the number of frames it indexed, which must match exactly: 9
            // for dna and 189 for marquee.
            EXPECT_EQ(rl16IndexFrames(data, size, frames, 200), a.frames) << a.name;
            std::free(data);
        }
    });
}

TEST(FrontEndArchive, UiArchiveHoldsWhatTheFrontEndReadsOnItsReturn) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &) {
        // UI.SR is opened first; ASSERT skips every lookup when the archive itself cannot be
        // opened.
        ASSERT_GE(srOpenArchive("UI.SR"), 0);
        for (const char *n :
             {"pausemenu.ia", "pausehighlight.ia", "backbutton.wav", "popup.wav", "selectbutton.wav",
              "scroll.wav", "loading.ia", "loadingfe.ia", "loadingicon.ia"}) {
            const int handle = srOpen(n);
            // EXPECT instead of ASSERT lets one run report every name that UI.SR lacks, not just
            // the first.
            EXPECT_GE(handle, 0) << n;
            srClose(handle);
        }
    });
}
