#include "machines/t11/T11Game.h"

#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"
#include "machines/t11/CGameT11.h"

namespace {

// The largest member of a T-11 cartridge is 1 MB of motion-object graphics.
constexpr int kMaxMemberBytes = 4 << 20;
// The demo cartridge's mailbox: status, frame and slice interrupts, input, buttons, sprite X and Y, the
// bank signature, the sound board's reply and the option word it reported.
constexpr uint16_t kMailbox = 0x0400;

} // namespace

T11Game::T11Game(const GlueConfig &config, CGameCart &cart) : TrobGame(config), cart_(cart) {}

void T11Game::Init() {
    unit.Start(config.gameId);
    // Without its program the board would run an empty image: say which member is at fault and stop.
    if (!cart_.LoadFailure().empty() && gFramework)
        gFramework->FatalErrorScreen(cart_.LoadFailure().c_str(), 1, 0, config.name, -1);
}

void T11Game::Update() {
    TrobGame::Update();
    if (++frames_ % 60 == 0)
        t11LogMailbox(cart_.board, frames_);
}

void t11LogMailbox(const T11Board &b, int frame) {
    if (!gFramework)
        return;
    gFramework->DebugPrintf("T11 frame %d mail %04x %u %u %04x %04x %u %u %04x %02x %04x\n", frame,
                            b.RamWord(kMailbox), b.RamWord(kMailbox + 2), b.RamWord(kMailbox + 4),
                            b.RamWord(kMailbox + 6), b.RamWord(kMailbox + 8), b.RamWord(kMailbox + 10),
                            b.RamWord(kMailbox + 12), b.RamWord(kMailbox + 14), b.RamWord(kMailbox + 16),
                            b.RamWord(kMailbox + 18));
}

bool t11ReadArchiveMember(const char *name, std::vector<uint8_t> &bytes) {
    bytes.clear();
    const int handle = srOpen(name);
    if (handle < 0)
        return false;
    const int size = srSize(handle);
    if (size > 0 && size <= kMaxMemberBytes) {
        bytes.resize(size_t(size));
        const int read = srRead(handle, bytes.data(), size);
        bytes.resize(read > 0 ? size_t(read) : 0);
    }
    srClose(handle);
    return true;
}

void t11LogLine(const std::string &line) {
    if (gFramework)
        gFramework->DebugPrintf("%s\n", line.c_str());
}

void t11LogSoundCall(int call) {
    if (gFramework)
        gFramework->DebugPrintf("T11 sound call %d\n", call);
}
