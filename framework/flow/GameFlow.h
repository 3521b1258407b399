// Game start, pause and exit: the power lock, the "Press START button" prompt, the thread statistics
// and the display titles of the games.
#pragma once

// The system power lock: held across disc access, saving, the prompt's end and every hand-over.
void PowerLock();
void PowerUnlock();
// The "Press START button" prompt of a game module entered from the front end.
void WaitForPressStart();
// Logs the threads with their priorities and the run time each gained since the last call.
void LogThreadStatistics();
// Display title of game 0..20 ("Delvik", ...), and the same in upper case; "" outside 0..20.
const char *GetGameTitle(int game);
const char *GetGameTitleUpper(int game);
// The loading screen's "loading" picture and its button-label text layer (null when not shown).
class Layer;
Layer *LoadingScreenPicture();
Layer *LoadingScreenLabels();
