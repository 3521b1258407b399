// The high-score screen (id 18): the score tables the game modules keep in the persistent-data block, a
// game at a time (L and R skip games without tables), each table in its three variants as pages (left
// and right), ten entries at a time (up and down with accelerating repeat, square to the top or bottom).
// Triangle returns to the main menu with the wheel on the last game shown.
#pragma once

#include <string>

#include "HighScoreFormat.h"
#include "frontend/toolkit/Screen.h"

class cHighScoreScreen : public cScreen {
public:
    static constexpr int kRows = 10;
    static constexpr int kMaxPages = 12;
    static constexpr int kVariants = 3;

    struct Row {
        std::string initials, rank, score;
    };

    void OnInput(int event, int argument) override;
    void Close() override;
    void Update() override;
    void SetGame(int index) override;
    void Build() override;

    void SelectGame(int delta);
    void SelectPage(int delta);
    // 1 when the shown entries moved.
    int Scroll(int delta);
    void DrawTable();

    int32_t gameShown = 0;
    int32_t page = 0;
    int32_t pageCount = 0;
    int32_t scroll = 0;
    int32_t rowsShown = 0;
    int32_t entryCount = 0;
    int32_t redrawCountdown = 0;
    std::string pageLabels[kMaxPages];
    int32_t pageFormats[kMaxPages] = {};
    Row rows[kRows];
    std::string heading = "SCORE";
    int32_t initialsWidth = 0;
    int32_t initialsLength = 0;

    Layer *tableText = nullptr;
    Layer *messageText = nullptr;
    Layer *upArrow = nullptr;
    Layer *downArrow = nullptr;
    cScreenButton *titleLabel = nullptr;
    cScreenButton *pageLabel = nullptr;

    // Shared by every instance, as the pad is.
    static hs::KeyRepeat keyRepeat;

private:
    void ClearShown();
    void DrawRows();
    void DrawPageIndicator();
    void ShowNoScores();
};
