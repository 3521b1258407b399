// Windowed mode: the message dialog drawn into the draw buffer over the caller's picture.
#pragma once

#include "Dialog.h"

namespace host {

// Draws the box, the text (upper case, wrapped) and the button line into the current draw buffer.
void dialogDraw(const MsgDialogParams &params);

} // namespace host
