// Binds the board and the image-bank loader to the module: the sound player, the loader, the framework's
// clear-each-frame, busy-indicator and volatile-memory state, the machine's frame pause point, the log.
#pragma once

void kelvishBindBoard();
