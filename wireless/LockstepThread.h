// The lock-step exchange's ties to the framework: the service thread, the local controller sample it
// sends, and the hand-over of complete input sets.
#pragma once

#include <cstdint>

#include "framework/input/Controller.h"
#include "LockstepMessages.h"

int GetInputToSend(sPadRecord *pad);
// Stages a complete set for the framework; 1 when taken, 0 while the framework still holds the last one.
int sLastFrameNum(int32_t target, const sPadRecord pads[4]);
void qzApplyPadInput(const ControllerSample &sample);
void qzNTServiceLoopThread();
bool qzSoloFlag();
