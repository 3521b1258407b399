/*
 * Shows one game's high-score tables ten entries at a time. SelectGame picks a game with tables
 * and builds the labels and display flags of its pages, three variants per table; SelectPage picks
 * a page and clears the counts; Scroll moves the window. Each only sets redrawCountdown to 1, and
 * DrawTable, run from Update while active, then reads the entries into rows and prints the table
 * and page indicator once. Input passes through the static keyRepeat, which decides when held
 * events act and how far a scroll moves.
 */
#include "HighScoreScreen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "MainMenuGameInfo.h"
#include "ScreenLayout.h"
#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"
#include "frontend/toolkit/FrontEndArchive.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"

// One repeat state for every instance, so the last event carries over between visits to the
// screen.
hs::KeyRepeat cHighScoreScreen::keyRepeat;

namespace {

constexpr int kCentreX = 240;
constexpr int kHeadingY = 55;
constexpr int kFirstRowY = 75;
constexpr int kRowPitch = 16;
constexpr int kIndicatorY = 240;
// Indexed by page % kVariants, which is also the variant passed to GetHighScore.
const char *const kVariantNames[cHighScoreScreen::kVariants] = {"Normal", "Hardcore", "Custom"};

std::string upperTitle(int game) {
    // A game outside 0..kGameCount-1 gets an empty title.
    std::string title = game >= 0 && game < fe::kGameCount ? gMainMenuGameInfo[game].title : "";
    for (char &c : title)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return title;
}

// A small picture of the archive on its own layer, scaled `factor` times and hidden.
Layer *arrowLayer(const char *imageName, int depth, int x, int y, int factor) {
    int32_t size = 0;
    uint8_t *data = feLoadImage(imageName, &size);
    // A missing image or layer gives null; every use of the arrows checks for it.
    Layer *layer = data ? feCreateDataLayer(data, size, depth, 2) : nullptr;
    if (!layer)
        return nullptr;
    const int w = layer->source.right - layer->source.left, h = layer->source.bottom - layer->source.top;
    // The display keeps the top-left corner and scales the picture's size by factor, so a 7 × 5
    // picture at factor 2 covers 14 × 10.
    layer->display = LayerRect(x, y, x + w * factor, y + h * factor);
    layer->visible = 0;
    return layer;
}

// A screen-sized text layer drawn at 0.9 of its size. Scaling the layer scales the text's positions with
// its glyphs, so it is drawn about the screen's centre column and 9 lines lower: the table's heading row
// then starts below the page label and its tenth row ends above the button hints.
Layer *fullScreenText(int depth, int items) {
    if (!gFramework)
        return nullptr;
    Layer *layer = gFramework->CreateLayer(7, LayerRect(0, 0, 480, 272), depth, 0);
    if (!layer)
        return nullptr;
    // The layer holds `items` text items: 4096 for the table, 1024 for messages.
    layer->AllocTextItems(items);
    layer->display = LayerRect(24, 9, 24 + 432, 9 + 245);
    layer->visible = 0;
    return layer;
}

void hideLayer(Layer *layer) {
    if (layer)
        layer->visible = 0;
}

} // namespace

void cHighScoreScreen::Build() {
    cScreen::Build();
    nextScreen = fe::kNoScreen;
    width = 480;
    height = 272;
    screenId = fe::kScreenHighScores;
    depth = fe::kScreenHighScores * 20;
    timeout = 0;
    GameVoshFrontEnd &fe = *gFrontEnd;

    auto *pane = fe.Keep(new cScreenPane(kStateIdle, 240, 136, 240, 136, "highscore-bg", this));
    pane->SetTexture(fe.GetTexture("HIGHSCORE_MENU"));
    pane->SetLayer(feCreateImageLayer("highscore.ia", depth + 1, 2));
    if (pane->layer)
        pane->layer->display = LayerRect(0, 0, 480, 272);
    AddPane(pane);
    CreateFlash(fe.GetTexture("CommonFlash"), pane);

    fe.CreateButton(5, pane, 125, 29);
    fe.CreateButton(4, pane, 347, 29);
    fe.CreateButton(2, pane, 190, 235);
    fe.CreateButton(1, pane, 340, 235);
    titleLabel = CreateTextAt(pane, 155, 20, 200, 50, "gamename", "GAME NAME", 1.0f);
    pageLabel = CreateTextAt(pane, 115, 46, 400, 50, "leaderboard", "Score - Normal", 0.75f);
    CreateTextAt(pane, 200, 228, 150, 35, "", "TOP/BOTTOM");
    CreateTextAt(pane, 350, 228, 150, 35, "", "BACK");
    tableText = fullScreenText(depth + 8, 4096);
    messageText = fullScreenText(depth + 8, 1024);
    if (tableText)
        tableText->name = "Main_Menu_Label";
    // A first width only; SelectGame recomputes it from the game's name length.
    initialsWidth = tableText ? tableText->TextWidth("WWWWWWWWWWWWWWW") : 0;
    // Placed below the 272-line screen, as the original layout has them.
    upArrow = arrowLayer("liveup", depth + 4, 69, 373, 2);
    downArrow = arrowLayer("livedown", depth + 4, 69, 389, 2);
    // Rows start with the widest text each column is meant to hold.
    for (Row &row : rows)
        row = Row{"WWWWWWWWWWWWWWW", "8888", "888,888,888"};
    gameShown = 0;
    page = 0;
    scroll = 0;
    // SelectGame(0) keeps game 0 if it has tables, else moves forward to the first that does.
    SelectGame(0);
    SelectPage(0);
    Scroll(0);
}

void cHighScoreScreen::SetGame(int index) {
    // The given game is kept when it has tables, otherwise the next one that does is shown.
    gameShown = index;
    SelectGame(0);
    cScreen::SetGame(index);
}

void cHighScoreScreen::Update() {
    // Tables are drawn only while active; both text layers are hidden while the screen starts or
    // closes.
    if (transition == kActive)
        DrawTable();
    cScreen::Update();
    const bool shown = transition != kStart && transition != kClosing;
    if (tableText)
        tableText->visible = shown ? 1 : 0;
    if (messageText)
        messageText->visible = shown ? 1 : 0;
}

void cHighScoreScreen::Close() {
    if (gFrontEnd) {
        // The front end and the main menu move to the game last shown here.
        gFrontEnd->SetGame(gameShown);
        if (cScreen *menu = gFrontEnd->GetScreen(fe::kScreenMainMenu))
            menu->SetGameIndex(gameShown);
    }
    cScreen::Close();
    hideLayer(upArrow);
    hideLayer(downArrow);
    if (tableText) {
        tableText->ClearText();
        tableText->visible = 0;
    }
    if (messageText) {
        messageText->ClearText();
        messageText->visible = 0;
    }
}

void cHighScoreScreen::OnInput(int event, int argument) {
    // Feed sees every event, even while inactive, and the event is remembered after Feed, so Feed
    // compares against the previous one; back is never remembered.
    const bool repeat = keyRepeat.Feed(event);
    if (transition == kActive && event != fe::kEventTriangle && event != fe::kEventBackAlt)
        keyRepeat.Remember(event);
    if (transition != kActive)
        return;
    // Level 0 scrolls 10 entries, level 4 scrolls 250.
    const int step = 10 * hs::kScrollSteps[keyRepeat.level];
    auto play = [](int sound) {
        if (gFrontEnd)
            gFrontEnd->PlayUiSound(sound);
    };
    switch (event) {
    case fe::kEventHeldUp:
    case fe::kEventHeldStickUp:
        // Held events act only when Feed reports a repeat; presses act at once.
        if (!repeat)
            break;
        [[fallthrough]];
    case fe::kEventUp:
    case fe::kEventStickUp:
        if (Scroll(-step))
            play(fe::kSoundScroll);
        break;
    case fe::kEventHeldDown:
    case fe::kEventHeldStickDown:
        if (!repeat)
            break;
        [[fallthrough]];
    case fe::kEventDown:
    case fe::kEventStickDown:
        if (Scroll(step))
            play(fe::kSoundScroll);
        break;
    case fe::kEventHeldLeft:
    case fe::kEventHeldStickLeft:
        if (!repeat)
            break;
        [[fallthrough]];
    case fe::kEventLeft:
    case fe::kEventStickLeft:
        play(fe::kSoundPage);
        SelectPage(-1);
        break;
    case fe::kEventHeldRight:
    case fe::kEventHeldStickRight:
        if (!repeat)
            break;
        [[fallthrough]];
    case fe::kEventRight:
    case fe::kEventStickRight:
        play(fe::kSoundPage);
        SelectPage(1);
        break;
    case fe::kEventSquare: {
        // Square jumps to the nearer end: with 50 entries at scroll 0, 25 is not below 0 + 5, so
        // it scrolls 40 to the last full page; from 40, 25 < 45 and it scrolls back to 0.
        const int moved =
            entryCount / 2 < scroll + rowsShown / 2 ? Scroll(-scroll) : Scroll(entryCount - scroll - kRows);
        if (moved)
            play(fe::kSoundScroll);
        break;
    }
    case fe::kEventHeldL:
        if (!repeat)
            break;
        [[fallthrough]];
    case fe::kEventL:
        play(fe::kSoundPage);
        SelectGame(-1);
        break;
    case fe::kEventHeldR:
        if (!repeat)
            break;
        [[fallthrough]];
    case fe::kEventR:
        play(fe::kSoundPage);
        SelectGame(1);
        break;
    case fe::kEventTriangle:
    case fe::kEventBackAlt:
        // Back returns before cScreen::OnInput, so the base never sees it.
        nextScreen = fe::kScreenMainMenu;
        transition = kClosing;
        counter = 0;
        return;
    default:
        break;
    }
    cScreen::OnInput(event, argument);
}

void cHighScoreScreen::SelectGame(int delta) {
    cPersistentDataManager *data = gFramework;
    int tables = 0;
    // At most one round of the wheel: with no tables anywhere the page says so instead of turning for ever.
    for (int tries = 0; tries < fe::kGameCount; ++tries) {
        gameShown += delta;
        if (gameShown < 0)
            gameShown = fe::kGameCount - 1;
        else if (gameShown >= fe::kGameCount)
            gameShown = 0;
        tables = data ? data->GetHighScoreTableCount(gameShown) : 0;
        if (tables > 0)
            break;
        // With delta 0 the first try checks the current game; the search then moves forward by
        // one.
        if (delta == 0)
            delta = 1;
    }
    // Clamped so pageCount never exceeds kMaxPages.
    tables = std::clamp(tables, 0, kMaxPages / kVariants);
    pageCount = kVariants * tables;
    for (int i = 0; i < pageCount; ++i) {
        // Page i shows table i / 3 in variant i % 3: page 4 is table 1, "Hardcore".
        const char *title = data ? data->GetHighScoreTitle(gameShown, i / kVariants) : nullptr;
        char label[64];
        if (title)
            std::snprintf(label, sizeof label, "%s - %s", title, kVariantNames[i % kVariants]);
        else
            std::snprintf(label, sizeof label, "%s", kVariantNames[i % kVariants]);
        pageLabels[i] = label;
        pageFormats[i] = data ? data->GetHighScoreDisplayFlags(gameShown, i / kVariants) : 0;
    }
    if (titleLabel && titleLabel->layer) {
        Layer *l = titleLabel->layer;
        const std::string title = upperTitle(gameShown);
        // Centred on the label: the original's centre (x 320, y 35) lies outside the 200 x 50 label, where
        // the text would wrap to the label's left edge.
        l->ClearText();
        l->SetTextCursor((l->source.right - l->source.left) / 2 - l->TextWidth(title.c_str()) / 2, 0);
        l->PrintText(title.c_str());
    }
    // The initials column fits the longest name (at most 19 W's) but is never narrower than two
    // "INITIALS"; without tables or a name length it has width 0 and DrawRows leaves it out.
    initialsLength = data && tables > 0 ? data->GetHighScoreNameLength(gameShown) : 0;
    if (initialsLength > 0 && tableText) {
        const std::string ws(size_t(std::min(initialsLength, hs::kNameTextBytes - 1)), 'W');
        initialsWidth = std::max(tableText->TextWidth(ws.c_str()), 2 * tableText->TextWidth("INITIALS"));
    } else {
        initialsWidth = 0;
    }
    page = 0;
    SelectPage(0);
}

void cHighScoreScreen::SelectPage(int delta) {
    page += delta;
    // Pages wrap both ways; with no pages, page ends at 0.
    if (page >= pageCount)
        page = 0;
    else if (page < 0)
        page = std::max(pageCount - 1, 0);
    if (pageLabel && pageLabel->layer) {
        Layer *l = pageLabel->layer;
        const char *text = pageCount > 0 ? pageLabels[page].c_str() : "";
        l->ClearText();
        l->SetTextCursor(150 - l->TextWidth(text) / 2, 0);
        l->PrintText(text);
    }
    const char *tableHeading =
        gFramework && pageCount > 0 ? gFramework->GetHighScoreHeading(gameShown, page / kVariants) : nullptr;
    heading = tableHeading ? tableHeading : "SCORE";
    // Counts are cleared here and refilled by the next DrawTable.
    scroll = rowsShown = entryCount = 0;
    ClearShown();
    redrawCountdown = 1;
}

void cHighScoreScreen::ClearShown() {
    hideLayer(upArrow);
    hideLayer(downArrow);
    if (tableText)
        tableText->ClearText();
    if (messageText)
        messageText->ClearText();
}

int cHighScoreScreen::Scroll(int delta) {
    // Forward is refused once the last entry is shown, backward at the top; delta 0 passes both
    // tests.
    if ((delta >= 1 && scroll + rowsShown >= entryCount) || (delta < 0 && scroll == 0))
        return 0;
    scroll += delta;
    // The last page is a full one: it ends on the last entry.
    if (scroll + kRows > entryCount)
        scroll = entryCount - kRows;
    if (scroll < 0)
        scroll = 0;
    // A zero delta only clamps: no redraw, and no move reported.
    if (delta == 0)
        return 0;
    ClearShown();
    redrawCountdown = 1;
    return 1;
}

void cHighScoreScreen::DrawTable() {
    if (redrawCountdown == 1) {
        cPersistentDataManager *data = gFramework;
        entryCount = data && pageCount > 0 ? data->GetHighScoreEntryCount(gameShown) : 0;
        // A scroll at or past the entry count falls back to the last full page.
        if (scroll >= entryCount)
            scroll = entryCount - kRows;
        if (scroll < 0)
            scroll = 0;
        rowsShown = 0;
        const int end = std::min(scroll + kRows, entryCount);
        for (int entry = scroll; entry < end && data; ++entry) {
            char *name = nullptr;
            uint32_t score = 0, flags = 0;
            // Reading stops at the first failed read or zero score, so rowsShown can fall short of
            // the window.
            if (!data->GetHighScore(gameShown, page / kVariants, &name, entry, &score, page % kVariants,
                                    &flags) ||
                score == 0)
                break;
            score = std::min<uint32_t>(score, 0x3FFFFFFF);
            Row &row = rows[rowsShown++];
            row.initials = hs::NameText(name, data->GetHighScoreNameLength(gameShown));
            char rank[16];
            // Ranks count from 1 and are right-aligned in four places: entry 0 prints "   1".
            std::snprintf(rank, sizeof rank, "%4i", entry + 1);
            row.rank = rank;
            row.score = hs::ScoreText(score, pageFormats[page], heading.c_str());
        }
        // An empty window at the top means the table has no scores; an empty later window keeps
        // entryCount.
        if (rowsShown == 0 && scroll == 0)
            entryCount = 0;
        if (rowsShown == 0) {
            ShowNoScores();
            return;
        }
    }
    // At 1 the rows and indicator are drawn once and the countdown drops to 0, so later frames
    // print nothing until a page or scroll change sets it again.
    if (redrawCountdown != 0) {
        if (tableText)
            tableText->ClearText();
        if (messageText)
            messageText->ClearText();
        if (redrawCountdown == 1)
            DrawRows();
        DrawPageIndicator();
        --redrawCountdown;
    }
}

void cHighScoreScreen::ShowNoScores() {
    hideLayer(upArrow);
    hideLayer(downArrow);
    if (tableText)
        tableText->ClearText();
    if (messageText) {
        const char *text = "No Scores Available";
        messageText->ClearText();
        messageText->SetTextCursor(kCentreX - messageText->TextWidth(text) / 2, 90);
        messageText->PrintText(text);
    }
    // At 0 DrawTable leaves the message alone until a page or scroll change.
    redrawCountdown = 0;
}

void cHighScoreScreen::DrawRows() {
    Layer *t = tableText;
    if (!t)
        return;
    const int half = initialsWidth / 2;
    // The rank column ends 10 left of the initials column's left edge; with no initials column the
    // scores start at 250.
    int rankX = kCentreX - half - t->TextWidth("8888") - 10;
    // For game 12, pages whose index modulo 6 is 3 or more move the rank column 20 further left.
    if (gameShown == 12 && page % 6 >= 3)
        rankX -= 20;
    t->SetTextCursor(rankX, kHeadingY);
    t->PrintText("RANK");
    for (int r = 0; r < rowsShown; ++r) {
        t->SetTextCursor(rankX, kFirstRowY + kRowPitch * r);
        t->PrintText(rows[r].rank.c_str());
    }
    if (initialsWidth != 0) {
        t->SetTextCursor(kCentreX - t->TextWidth("INITIALS") / 2, kHeadingY);
        t->PrintText("INITIALS");
        for (int r = 0; r < rowsShown; ++r) {
            const std::string &name = rows[r].initials;
            const int y = kFirstRowY + kRowPitch * r;
            // Longer names start at the column's left edge.
            if (name.size() > 3) {
                t->SetTextCursor(kCentreX - half, y);
                t->PrintText(name.c_str());
                continue;
            }
            // Up to three initials sit in fixed columns, each centred.
            const int columns[3] = {kCentreX - t->TextWidth(".W"), kCentreX, kCentreX + t->TextWidth("W.")};
            for (size_t i = 0; i < name.size(); ++i) {
                const char one[2] = {name[i], 0};
                t->SetTextCursor(columns[i] - t->TextWidth(one) / 2, y);
                t->PrintText(one);
            }
        }
    }
    // When stored names can exceed 16 characters, the score column starts past the widest shown
    // name, 16 W's and "...", rather than at the initials column's right edge.
    const int scoreX = initialsLength > hs::kShownNameCharacters
                           ? kCentreX - half + t->TextWidth("WWWWWWWWWWWWWWWW...") + 10
                           : kCentreX + half + 10;
    t->SetTextCursor(scoreX, kHeadingY);
    t->PrintText(heading.c_str());
    for (int r = 0; r < rowsShown; ++r) {
        t->SetTextCursor(scoreX, kFirstRowY + kRowPitch * r);
        t->PrintText(rows[r].score.c_str());
    }
}

void cHighScoreScreen::DrawPageIndicator() {
    Layer *t = messageText;
    if (entryCount < 1 || !t) {
        hideLayer(upArrow);
        hideLayer(downArrow);
        return;
    }
    // current counts tens up to the window's end: scroll 0 gives 1, scroll 15 (last full page of
    // 25 entries) gives 3; total rounds up, so 25 entries give 3.
    const int current = (scroll + 19) / 10, total = (entryCount + 9) / 10;
    const char *word = total >= 100 ? "Pg" : "Page";
    const int slashHalf = t->TextWidth("/") / 2;
    char number[16];
    std::snprintf(number, sizeof number, "%d", current);
    const std::string wordAndBlank = std::string(word) + " ";
    // The number ends at x 138 less half the slash, "/total" starts at 140 less half the slash,
    // and the word sits left of one digit's width before the number.
    t->SetTextCursor(138 - t->TextWidth("9") - slashHalf - t->TextWidth(wordAndBlank.c_str()), kIndicatorY);
    t->PrintText(word);
    t->SetTextCursor(138 - t->TextWidth(number) - slashHalf, kIndicatorY);
    t->PrintText(number);
    t->SetTextCursor(140 - slashHalf, kIndicatorY);
    t->Printf("/%d", total);
    // Up shows past the first page, down while pages remain below.
    if (upArrow)
        upArrow->visible = current > 1 ? 1 : 0;
    if (downArrow)
        downArrow->visible = total > 1 && current < total ? 1 : 0;
}
