// The first game's hooks (ROM set 2): its object-blit chain, list sort, screen captures and waiting loop.
#include "games/kelvish/KelvishHookOps.h"
#include "games/kelvish/KelvishHookTables.h"

using namespace khook;

namespace {

// clang-format off
const KelvishHookSite kSites[] = {
    {0xFFC77BE0, [](uint32_t, uint32_t) { A(0) = 1; captureDirectColour(); }},
    {0xFFC79400, firstObjectSetup},
    {0xFFC798A0, firstRegisterStore},
    {0xFFC79900, firstNextObject},
    {0xFFC7CA90, [](uint32_t, uint32_t) { A(1) = 0x12340000; to(0xFFC7CAC0); }},
    {0xFFC7D380, listSort},
    {0xFFC9A730, [](uint32_t, uint32_t) { A(1) = 0x3F3F; skip(1); }},
    {0xFFCB5A50, [](uint32_t, uint32_t) { A(0) = A(11); state().blackClear = 0; }},
    {0xFFCE21D0, idleWaitA},
    {0xFFDE9620, [](uint32_t, uint32_t) { captureNextAddress(); captureDirectColour(); }},
    {0xFFDEAC80, [](uint32_t, uint32_t) { captureNextAddress(); captureDirectColour(); }},
    {0xFFDE96B0, retsHook},
    {0xFFDEAF40, [](uint32_t, uint32_t) { A(3) = 0x1F; skip(1); state().blackClear = 1; }},
};
// Each range is inclusive, and installProgramHooks puts a no-op in every 16-bit step from first to
// last.
const KelvishNopRange kNops[] = {
    {0xFFC8BB60, 0xFFC8BC90}, {0xFFC8BFC0, 0xFFC8C020}, {0xFFC8C5A0, 0xFFC8C600},
};
// clang-format on

} // namespace

// There are no reti slots, so for ROM set 2 the installer's reti loop does nothing. std::size
// keeps each count in step with its array.
const KelvishHookTable kFirstGameHooks = {
    kSites, int(std::size(kSites)), kNops, int(std::size(kNops)), nullptr, 0};
