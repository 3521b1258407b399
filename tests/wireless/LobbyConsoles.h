// Front ends as wireless consoles: each VOSH_FE starts as if a game had handed back to it, on the wheel at
// the game to play, opens the wireless lobby and, by its script, hosts or joins; the game module they
// launch is the framework's stand-in under the game's module name, which logs its pads every frame.
#pragma once

#include "tests/framework/testmodule/ConsoleProcesses.h"

class TestNetwork;

// The front end's part of a console's script: console 0 hosts and says "PLAY" at vertical blank
// `playAt`; the others scan, join and choose slots.
std::string lobbyScript(int console, int playAt);
// Console 0 hosts and says "PLAY" at vertical blank `playAt`; the others scan, join and choose slots.
ConsoleSetup frontEndSetup(const char *module, int game, int playAt);
// Starts the host, waits until it is in its lobby (false when it is not within 20 s), then the clients.
bool gather(ConsoleGroup &group, int players);
// The setup on the local network medium: each console in its namespace of `network`, on its eth0.
ConsoleSetup onLocalNetwork(ConsoleSetup setup, const TestNetwork &network);
