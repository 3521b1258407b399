// A sender of announcements from made-up consoles, each with a MAC of its own, as a hostile machine on the
// network could send them: broadcast from a namespace of a test network to every console on it.
#pragma once

class TestNetwork;

// Sends `count` announcements from the namespace of `console`, at about `perSecond`. False when the sender
// cannot be made there.
bool broadcastMadeUpConsoles(const TestNetwork &network, int console, int count, int perSecond);
