// The three games' hook tables, one file each.
#pragma once

#include <iterator>

#include "games/kelvish/KelvishHooks.h"

extern const KelvishHookTable kFirstGameHooks;
extern const KelvishHookTable kSecondGameHooks;
extern const KelvishHookTable kThirdGameHooks;
