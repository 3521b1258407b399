// The seams between the framework core and the services it drives: sound output, save data, events and
// dialogs, in-game menus, the game flow screens, archives, the loading icon, the font and wireless play.
// Each service implements its functions in its own files.
#pragma once

#include <cstdint>

// Managers (save data, event handler, network manager).
void fwStartManagers();
void fwUpdateManagers();
void fwStopManagers();
void fwSaveDataInitialize();

// Sound output.
void fwStartSound();
void fwUpdateSound();
void fwStopSound();

// Events and the system message dialog.
void fwPostEvent(uint32_t code);
void fwShowMessage(const char *text);
bool fwMessageDialogShowing();
bool fwMessageWaiting(); // a message is queued or its dialog is still open
void fwEventUpdate();
bool fwSystemDialogActive(); // a save-data or message dialog draws the screen

// Wireless play.
void fwNetworkStartManager();  // creates the network manager (initialised when a role is set)
void fwNetworkUpdateManager(); // its per-frame step, after the save-data manager's
void fwNetworkStopManager();   // before a hand-over
void fwNetworkStartSession(int role);
void fwNetworkTerm();
int fwWirelessLocalPort();
bool fwLockstepWaitFlag();        // the lock-step service asks the main loop to wait
void fwLockstepServiceLoop();     // body of the lock-step service thread "qzWOCEP"
void fwWaitControllerSample();    // waits for the next controller sample

// In-game menus and the game flow screens.
void fwCreateMenus();
void fwUpdateMenus(bool lockstep);
void fwShowLoadingScreen();
void fwHideLoadingScreen();
void fwWaitForPressStart();

// Archives, the loading icon and the font.
bool fwOpenUiArchive();
void fwSetArchiveAsyncMode(bool keepScreenAlive);
void fwLoadingIconStart();
void fwLoadingIconAdvance();
void fwLoadingIconStop();
void fwAttachFont();
bool fwDrawParticles(); // draws the particle manager's particles when it exists and is enabled
