// The loading screen's game variant: the title, the button labels of the default configuration beside
// the console picture and the line groups of the labels that are absent.
#include <cstring>
#include <string>

#include "ServicesFixture.h"
#include "framework/text/Font.h"
#include "framework/flow/GameFlow.h"
#include "framework/state/PersistentData.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/Services.h"
#include "host/GraphicsEngine.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/FrontEndFixtures.h"

namespace {

// Selects media type 0, resets the graphics engine, starts video and attaches the font, so the
// screen can build its text layers; TearDown closes whatever archive a test opened.
class LoadingScreen : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        SetMediaType(0);
        host::geReset();
        framework->InitVideo();
        fwAttachFont();
    }
    void TearDown() override {
        srCloseArchive();
        ServicesFixture::TearDown();
    }
    // Passing false writes only the title picture. Passing true adds the console picture and its
    // line picture, which is what makes the screen draw labels.
    void writeArchive(bool console) {
        std::vector<testkit::SrEntrySpec> entries = {
            {"loading.ia", testkit::makeNamedPicture("loading.ia", 160, 32, true)}};
        if (console) {
            entries.push_back({"psploading.ia", testkit::makeNamedPicture("psploading.ia", 320, 160, true)});
            entries.push_back({"psplines.ia", testkit::makeNamedPicture("psplines.ia", 320, 160, false)});
        }
        testkit::writeSrArchive((root / "disc" / "classic" / "UI.SR").string(), entries);
        ASSERT_GT(srOpenArchive("UI.SR"), 0);
    }
    static std::string text(const Layer *layer) {
        std::string s;
        // The text items form a ring buffer: the walk starts at textFirst and wraps modulo
        // textCapacity until it reaches textNext.
        for (int i = layer->textFirst; i != layer->textNext; i = (i + 1) % layer->textCapacity)
            s += char(layer->textItems[i].character);
        return s;
    }
    Layer *find(const char *name) {
        for (Layer *l = framework->GetLayerList(); l; l = l->next)
            if (std::strcmp(l->name, name) == 0)
                return l;
        return nullptr;
    }
};

} // namespace

TEST_F(LoadingScreen, LabelsBesideTheConsoleAndAbsentLinesCleared) {
    writeArchive(true);
    framework->BeginGameLaunch();
    framework->SetCurrentGame(4);
    // "", "EMPTY", " " and "Not Used" all count as absent, so only Jump, Start, Fire, Bomb and
    // Coin are printed, in spot order.
    const char *labels[11] = {"Jump", "", "EMPTY", " ", "Start", "Not Used", "Fire", "Bomb", "", "", "Coin"};
    for (int n = 0; n < 11; ++n)
        framework->SetButtonLabel(0, n, labels[n]);
    runOnMainThread([&] { framework->ShowLoadingScreen(); });

    Layer *title = find("Loading Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(text(title), "Corvadine-DEFAULT");
    Layer *labelLayer = find("Loading Labels");
    ASSERT_NE(labelLayer, nullptr);
    EXPECT_EQ(text(labelLayer), "JumpStartFireBombCoin");
    // "Fire" sits at spot 6 (x 110, left half): right-aligned 10 pixels left of the spot.
    int fireAt = int(std::string("JumpStart").size());
    int fireWidth = labelLayer->TextWidth("Fire");
    EXPECT_EQ(labelLayer->textItems[fireAt].x, 110 - 10 - fireWidth);
    // "Jump" at spot 0 (x 360): 10 pixels right of it.
    EXPECT_EQ(labelLayer->textItems[0].x, 370);

    Layer *lines = find("Loading Lines");
    ASSERT_NE(lines, nullptr);
    // Spot n lights the 16 palette entries of group groupOfSpot[n]. The group of a present label
    // must equal group 0, while an absent label's group is zeroed.
    const int groupOfSpot[11] = {8, 7, 5, 6, 0, 10, 1, 4, 2, 3, 9};
    for (int n = 0; n < 11; ++n) {
        bool present = std::string(labels[n]) != "" && std::string(labels[n]) != "EMPTY" &&
                       std::string(labels[n]) != " " && std::string(labels[n]) != "Not Used";
        for (int i = 0; i < 16; ++i) {
            const PaletteEntry &e = lines->palette[16 * groupOfSpot[n] + i];
            const PaletteEntry &c = lines->palette[i];
            if (present) {
                EXPECT_TRUE(e.r == c.r && e.g == c.g && e.b == c.b && e.a == c.a)
                    << "spot " << n << " entry " << i;
            } else {
                EXPECT_TRUE(e.r == 0 && e.g == 0 && e.b == 0 && e.a == 0) << "spot " << n << " entry " << i;
            }
        }
    }
    framework->RemoveLoadingScreen();
    // RemoveLoadingScreen takes the loading layers out of the framework's list.
    EXPECT_EQ(find("Loading Lines"), nullptr);
    EXPECT_EQ(find("Loading Title"), nullptr);
}

// Without the console picture: the plain title; a current game outside the table gives no title.
TEST_F(LoadingScreen, PlainTitleAndAGameOutsideTheTable) {
    writeArchive(false);
    framework->BeginGameLaunch();
    framework->SetCurrentGame(9);
    runOnMainThread([&] { framework->ShowLoadingScreen(); });
    EXPECT_EQ(text(find("Loading Title")), "Brisko");
    EXPECT_EQ(find("Loading Labels"), nullptr);
    framework->RemoveLoadingScreen();
    // Writing the record directly puts the current game at 4000, which is outside the title table,
    // so the title comes out empty rather than being read out of range.
    pd::WriteU32(block() + pd::kCurrentGameOffset, 4000);
    runOnMainThread([&] { framework->ShowLoadingScreen(); });
    EXPECT_EQ(text(find("Loading Title")), "");
    framework->RemoveLoadingScreen();
}
