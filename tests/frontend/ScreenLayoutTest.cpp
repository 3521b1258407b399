// Every screen of the front end read as a person would: from the text layers on screen (their characters,
// the font's glyph sizes and the layers' placed rectangles), no visible line of text leaves the 480 x 272
// screen and no two visible lines overlap. The walk covers the boot screens and the splash, the wheel at
// every game, the options screen with and without settings and each of its panes, the controller set-up
// (choosing a map and editing one), a page of high scores and every pane of the wireless lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "LobbyFake.h"
#include "framework/events/EventHandler.h"
#include "framework/flow/PSPFramework.h"
#include "framework/text/Font.h"
#include "framework/video/Layer.h"
#include "frontend/screens/GameOptionsPane.h"
#include "frontend/screens/GameOptionsScreen.h"
#include "frontend/screens/GameSettingsPane.h"
#include "frontend/screens/WirelessScreen.h"
#include "frontend/toolkit/ButtonList.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/Screen.h"
#include "frontend/toolkit/SettingsTable.h"
#include "host/Pad.h"
#include "wireless/WirelessGameInfo.h"

namespace {

constexpr int kScreenWidth = 480, kScreenHeight = 272;

// One line of a text layer as it lands on the screen.
struct TextLine {
    const Layer *layer;
    std::string text;
    int left, top, right, bottom; // right and bottom exclusive
};

std::string describe(const TextLine &line) {
    std::ostringstream out;
    out << '"' << line.text << "\" at (" << line.left << ", " << line.top << ")-(" << line.right << ", "
        << line.bottom << ")";
    return out.str();
}

// The visible lines: the characters of each visible text layer, placed as the drawing places them,
// gathered by the row they start on.
std::vector<TextLine> visibleLines(PSPFramework &fw) {
    std::vector<TextLine> lines;
    const Font *font = fw.font;
    if (!font || !font->glyphs)
        return lines;
    for (const Layer *layer = fw.GetLayerList(); layer; layer = layer->next) {
        if (!layer->isText || !layer->visible || !layer->textItems || layer->textCapacity <= 0)
            continue;
        float sx = 1, sy = 1, ox = 0, oy = 0;
        layer->GetPixelScale(sx, sy);
        layer->GetScreenOrigin(ox, oy);
        const float blank = float(font->glyphs[' '].width + 1) * sx;
        std::vector<TextLine> own;
        for (int i = layer->textFirst; i != layer->textNext; i = (i + 1) % layer->textCapacity) {
            const sTextItem &item = layer->textItems[i];
            const sFontGlyph &glyph = font->glyphs[item.character];
            const int x = int(ox + float(item.x) * sx), y = int(oy + float(item.y) * sy);
            const int r = int(float(x) + float(glyph.width) * sx),
                      b = int(float(y) + float(glyph.height) * sy);
            auto last = std::find_if(own.rbegin(), own.rend(), [&](const TextLine &l) { return l.top == y; });
            if (last == own.rend()) {
                own.push_back({layer, std::string(1, char(item.character)), x, y, r, b});
                continue;
            }
            // A gap wider than two blanks starts a column of its own (the score table's columns).
            auto same = std::prev(last.base());
            if (x - same->right > 2 * blank) {
                own.push_back({layer, std::string(1, char(item.character)), x, y, r, b});
                continue;
            }
            same->text += char(item.character);
            same->left = std::min(same->left, x);
            same->right = std::max(same->right, r);
            same->bottom = std::max(same->bottom, b);
        }
        lines.insert(lines.end(), own.begin(), own.end());
    }
    return lines;
}

bool overlap(const TextLine &a, const TextLine &b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Pairs of lines that may touch, each with why; keyed by the start of both texts.
struct Allowed {
    const char *first;
    const char *second;
    const char *why;
};
const std::vector<Allowed> kAllowed = {};

bool allowed(const TextLine &a, const TextLine &b) {
    for (const Allowed &entry : kAllowed)
        for (int swap = 0; swap < 2; ++swap) {
            const TextLine &x = swap ? b : a, &y = swap ? a : b;
            if (x.text.rfind(entry.first, 0) == 0 && y.text.rfind(entry.second, 0) == 0)
                return true;
        }
    return false;
}

// Checks the frame now on screen; `where` names it in the messages.
void expectReadable(FrontEndHarness &h, const std::string &where) {
    const std::vector<TextLine> lines = visibleLines(h.Framework());
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine &a = lines[i];
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= kScreenWidth && a.bottom <= kScreenHeight)
            << where << ": " << describe(a) << " leaves the screen";
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (overlap(a, lines[j]) && !allowed(a, lines[j]))
                ADD_FAILURE() << where << ": " << describe(a) << " overlaps " << describe(lines[j]);
    }
}

bool active(FrontEndHarness &h, int id) {
    return h.ScreenId() == id && h.Game().currentScreen &&
           h.Game().currentScreen->transition == cScreen::kActive;
}

void openFromTheWheel(FrontEndHarness &h, int event, int screen) {
    h.StepUntil([&] { return active(h, fe::kScreenMainMenu); }, 30);
    h.Send(event);
    ASSERT_LT(h.StepUntil([&] { return active(h, screen); }, 30), 30);
    h.Step(12); // the lists' repeat delay has passed
}

void down(FrontEndHarness &h, int times = 1) {
    for (int i = 0; i < times; ++i) {
        h.Send(fe::kEventHeldDown);
        h.Step(11);
    }
}

cGameOptionsScreen &options(FrontEndHarness &h) {
    return *static_cast<cGameOptionsScreen *>(h.Game().registry[fe::kScreenOptions]);
}

cWirelessScreen &lobby(FrontEndHarness &h) {
    return *static_cast<cWirelessScreen *>(h.Game().registry[fe::kScreenWireless]);
}

} // namespace

// From power-on: the legal notice, both logos, the splash and START into the wheel, every frame.
TEST(ScreenLayout, BootScreensAndTheSplash) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        for (int frame = 0; frame < 700 && !active(h, fe::kScreenMainMenu); ++frame) {
            if (h.ScreenId() == fe::kScreenSplash && frame % 40 == 0) {
                h.Press(host::kPadStart);
                h.Step();
                h.Release(host::kPadStart);
            }
            h.Step();
            expectReadable(h, "screen " + std::to_string(h.ScreenId()) + " frame " + std::to_string(frame));
            if (HasFailure())
                return;
        }
        EXPECT_TRUE(active(h, fe::kScreenMainMenu));
    });
}

// The wheel turned once round, resting on every game.
TEST(ScreenLayout, TheWheelAtEveryGame) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            h.StepUntil([&] { return active(h, fe::kScreenMainMenu); }, 30);
            for (int turn = 0; turn < fe::kGameCount && !HasFailure(); ++turn) {
                h.Step(2);
                expectReadable(h, "wheel at game " + std::to_string(h.Game().currentGame));
                h.Send(fe::kEventHeldDown);
                h.Step(12);
            }
        },
        FrontEndHarness::ReturningBlock(0));
}

// The options screen and its panes, on a game with settings and on one without.
TEST(ScreenLayout, OptionsAndEachPane) {
    struct Case {
        int game;
        const char *name;
        std::function<void(FrontEndHarness &)> reach;
    };
    const Case cases[] = {
        {12, "main list", [](FrontEndHarness &) {}},
        {10, "a game without settings", [](FrontEndHarness &) {}},
        {12, "settings pane", [](FrontEndHarness &h) { h.Send(fe::kEventCross), h.Step(4); }},
        {7, "settings pane with the starting character warning",
         [](FrontEndHarness &h) {
             h.Send(fe::kEventCross);
             h.Step(12);
             down(h, 3);
             cGameSettingsPane &pane = *options(h).optionsPane->settingsPane;
             for (int step = 0; step < 8 && pane.valueList->RowValue(3) != 0; ++step) {
                 h.Send(fe::kEventLeft);
                 h.Step(13);
             }
             h.Step();
             ASSERT_EQ(pane.valueList->RowValue(3), 0);
             EXPECT_FALSE(pane.warningLabel->hidden) << "the warning shows with the top player";
         }},
        {4, "reset pane",
         [](FrontEndHarness &h) {
             down(h, 5);
             h.Send(fe::kEventCross);
             h.Step(13);
         }},
        {4, "reset pane done",
         [](FrontEndHarness &h) {
             down(h, 5);
             h.Send(fe::kEventCross);
             h.Step(13);
             down(h);
             h.Send(fe::kEventCross);
             h.Step(4);
         }},
        {4, "autosave pane",
         [](FrontEndHarness &h) {
             down(h, 6);
             h.Send(fe::kEventCross);
             h.Step(13);
         }},
    };
    for (const Case &c : cases)
        FrontEndHarness::Run(
            FrontEndDisc::demo(),
            [&](FrontEndHarness &h) {
                CopySettingsToPersistentData(fe::kPlatformIndex);
                openFromTheWheel(h, fe::kEventSquare, fe::kScreenOptions);
                c.reach(h);
                h.Step(2);
                expectReadable(h, std::string("options, ") + c.name);
            },
            FrontEndHarness::ReturningBlock(c.game));
}

// The controller set-up: choosing a map, and editing a custom one.
TEST(ScreenLayout, ControllerSetUp) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            openFromTheWheel(h, fe::kEventSquare, fe::kScreenOptions);
            down(h);
            h.Send(fe::kEventCross);
            ASSERT_LT(h.StepUntil([&] { return active(h, fe::kScreenController); }, 30), 30);
            h.Step(12);
            expectReadable(h, "controller, maps");
            down(h);
            h.Send(fe::kEventSquare);
            h.Step(4);
            expectReadable(h, "controller, editing Custom1");
        },
        FrontEndHarness::ReturningBlock(7));
}

// A full page of high scores, with the longest initials and scores the table holds.
TEST(ScreenLayout, HighScores) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            for (int e = 0; e < 11; ++e)
                h.Framework().SetHighScore(9, 0, "WWW", e, 999999999u - uint32_t(e), 0);
            openFromTheWheel(h, fe::kEventR, fe::kScreenHighScores);
            expectReadable(h, "high scores");
        },
        FrontEndHarness::ReturningBlock(9));
}

// Every pane of the lobby: the choices, the games found, waiting, the player slots, the lobby of four
// players and the error pane.
TEST(ScreenLayout, EveryLobbyPane) {
    FakeLobbyNetwork network;
    SetLobbyNetworkForTest(&network);
    std::vector<FrontEndHarness::CapturedLaunch> launches;
    FrontEndHarness::ObserveLaunches(&launches);
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            openFromTheWheel(h, fe::kEventCircle, fe::kScreenWireless);
            cWirelessScreen &s = lobby(h);
            h.Step(2);
            expectReadable(h, "lobby, choices");
            h.Tap(host::kPadCross); // scan
            expectReadable(h, "lobby, scanning");
            network.SetGroups({"QUELLMAW", "ABCDEFGH", "x"});
            FrontEndHarness::PostEvent(64);
            h.Step(2);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kGroups);
            expectReadable(h, "lobby, games found");
            h.Tap(host::kPadCross); // join the first
            cWirelessGameInfoManager &info = *cWirelessGameInfoManager::GetInstance();
            info.currentGame = s.Game();
            network.freeMask = 0xd;
            FrontEndHarness::PostEvent(256);
            h.Step(2);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kSlots);
            expectReadable(h, "lobby, player slots");
            h.Tap(host::kPadCross);
            expectReadable(h, "lobby, waiting");
            const char *names[4] = {"WWWWWWWWWWWW", "second", "third", "fourth"};
            info.peerCount = 4;
            for (int i = 0; i < 4; ++i) {
                info.inUse[i] = 1;
                info.slot[i] = i;
                std::memset(info.playerNames[i], 0, sizeof info.playerNames[i]);
                std::snprintf(info.playerNames[i], sizeof info.playerNames[i], "%s", names[i]);
            }
            FrontEndHarness::PostEvent(0x8000);
            h.Step(4);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kLobby);
            expectReadable(h, "lobby, four players");
            FrontEndHarness::PostEvent(0x400000);
            h.Step(10);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kError);
            expectReadable(h, "lobby, error");
        },
        FrontEndHarness::ReturningBlock(6));
    FrontEndHarness::ObserveLaunches(nullptr);
    SetLobbyNetworkForTest(nullptr);
}
