// What the player sees of a machine whose processor stopped on a fault it cannot go past (a damaged
// program): the reason, once in the console log and on a screen of its own over the game picture. The
// screen lies below the in-game menus, so the pause menu and EXIT GAME still work, and the machine is held
// (its sound paused; stopped in a module without a machine object) while it shows.
#pragma once

#include <cstdint>

// The hold reason the notice holds the current machine with.
constexpr uint32_t kHoldProcessorStopped = 0x8000;

// Called once a frame with the processor's reason (its text may hold line breaks), or null while the
// processor runs: a new reason is logged as "MODULE: reason" and shown; null takes the notice away.
void holdNoticeUpdate(const char *module, const char *reason);
