// Front ends as wireless consoles: each VOSH_FE starts as if a game had handed back to it, on the wheel at
// the game to play, opens the wireless lobby and, by its script, hosts or joins; the game module they
// launch is the framework's stand-in under the game's module name, which logs its pads every frame.
#pragma once

#include "tests/framework/testmodule/ConsoleProcesses.h"

class TestNetwork;

// The front end's part of a console's script: console 0 hosts and says "PLAY" once the test signals
// "play" (see playWhenSeated); the others scan, join and choose slots.
std::string lobbyScript(int console);
ConsoleSetup frontEndSetup(const char *module, int game);
// Two front ends that launch QUELLMAW from the demo disc and play it in lock step, QUELLMAW logging a sum
// of its board's memory each frame. `faults`: the medium's own loss, duplication and delay settings.
ConsoleSetup quellmawSetup(const std::map<std::string, std::string> &faults);
// Starts the host, waits until it is in its lobby (false when it is not within a minute), then the clients.
bool gather(ConsoleGroup &group, int players);
// Waits until the host's lobby shows `players` players, each with a slot, then lets the host say "PLAY".
// False when they are not seated within a minute.
bool playWhenSeated(ConsoleGroup &group, int players);
// The host's newest lobby row of the player in place `place` (1 = the host), "" before it has one.
std::string lobbyRow(const ConsoleGroup &group, int place);
// The setup on the local network medium: each console in its namespace of `network`, on its eth0.
ConsoleSetup onLocalNetwork(ConsoleSetup setup, const TestNetwork &network);
