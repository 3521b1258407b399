/*
 * Defines the front end's sound table, its single player object and the test trace hook.
 * LoadSoundTable only hands the table to the base player; the hook stays null unless a test sets
 * it.
 */
#include "FrontEndSound.h"

const sSoundListEntry gFrontEndSoundTable[14] = {
    {0, "selectbutton.wav", 3, 0, 0}, {1, "backbutton.wav", 3, 0, 0}, {2, "dnaNGCPS2.wav", 3, 0, 0},
    {3, "scroll.wav", 3, 0, 0},       {6, "switch.wav", 3, 0, 0},     {7, "selectbutton.wav", 3, 0, 0},
    {8, "background.wav", 14, 0, 0},  {9, "tabs.wav", 3, 0, 0},       {10, "screendraw.wav", 3, 0, 0},
    {11, "screenwipe.wav", 3, 0, 0},  {12, "title.wav", 3, 0, 0},     {13, "vq.wav", 3, 0, 0},
    {255, nullptr, 27, 0, 0},         {-1, nullptr, 0, 0, 0},
};

cFrontEndSound gFrontEndSound;
FrontEndSoundCallHook gFrontEndSoundCallHook = nullptr;

cFrontEndSound::~cFrontEndSound() = default;

void cFrontEndSound::LoadSoundTable() {
    RegisterSoundTable(gFrontEndSoundTable);
}
