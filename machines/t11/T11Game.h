// The Game of the T-11 modules on the module glue: the 68000 adapter without the volatile-memory request
// and idle work (the interpreter keeps no predecode), and a cartridge whose program images are missing
// or short stops on the framework's fatal error screen.
#pragma once

#include <string>
#include <vector>

#include "machines/m68k/TrobGame.h"

class CGameCart;
class T11Board;

class T11Game : public TrobGame {
public:
    T11Game(const GlueConfig &config, CGameCart &cart);

    void Init() override;
    // Every 60 frames the debug log gets the program's RAM mailbox (the demo cartridge's report).
    void Update() override;
    int IdleFrame() override { return 0; }
    void UpdateWhileIdle() override {}

private:
    CGameCart &cart_;
    int frames_ = 0;
};

// Reads a whole member of the framework's open archive (at most 4 MB); false when it is missing.
bool t11ReadArchiveMember(const char *name, std::vector<uint8_t> &bytes);
// The demo cartridge's RAM mailbox as one debug line ("T11 frame N mail ...").
void t11LogMailbox(const T11Board &board, int frame);
// The cartridge's log lines and the sound calls go to the framework's debug output.
void t11LogLine(const std::string &line);
void t11LogSoundCall(int call);
