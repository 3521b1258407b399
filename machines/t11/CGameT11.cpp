// CGameT11: the board's start, stop and reset around the machine base.
#include "machines/t11/CGameT11.h"

void CGameT11::ResumeSound() {
    if (board.soundBoard)
        board.soundBoard->ResumeSound();
}

void CGameT11::PauseSound() {
    if (board.soundBoard)
        board.soundBoard->PauseSound();
}

// The board resets first, then the sound board, then the base.
void CGameT11::Reset() {
    board.Reset();
    if (board.soundBoard)
        board.soundBoard->ResetSound();
    CGame::Reset();
}

void CGameT11::Start() {
    // The cartridge loads before MachineReset, so the reset's restore of the program images picks
    // up the freshly loaded ones.
    LoadCart();
    if (props) {
        props->ResetTablesAtStart();
        props->Restart();
        props->LatchInputs();
    }
    board.MachineReset();
}

void CGameT11::Stop() {
    UnloadCart();
    board.MachineStop();
    CGame::Stop();
}

void CGameT11::Render(int32_t mask) {
    renderBudget_ = board.cpu.budget;
    CGame::Render(mask);
}
