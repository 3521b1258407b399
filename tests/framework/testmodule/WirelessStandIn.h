// The stand-in module's wireless play, switched on by the environment:
//   QVL_TEST_WIRELESS    "host" or "client": gathers a lobby as the front end's wireless screen would
//   QVL_TEST_PLAYERS     consoles the host waits for (2..4)
//   QVL_TEST_SLOT        the player slot this console asks for
//   QVL_TEST_GAME_KEY    the game launched with "-qz" ("Talmor": 2 players, "ostrany": 4)
//   QVL_TEST_INPUT_LOG   file that receives one line per emulated frame with the four pads
#pragma once

#include <cstdint>

void WirelessStandInUpdate(uint32_t update);
