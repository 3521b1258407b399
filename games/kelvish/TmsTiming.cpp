// Reset, the scanline tick that counts display lines and ends frames, and one frame of the processor.
#include <cstdarg>
#include <cstdio>

#include "cpu/tms34010/Tms34010.h"
#include "games/kelvish/TmsBoard.h"
#include "machines/base/CGame.h"

void tmsLog(const char *format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (gTmsBoard.links.log)
        gTmsBoard.links.log(text);
}

void tmsReset() {
    TmsBoard &b = gTmsBoard;
    b.resetSeen = 1;
    tmsWriteSwitches(0xFFFF);
    tmsWriteInputs(0xFFFFFFFF, 0xFFFF);
    // Registers cleared, the reset vector taken when it lies inside the program, SP 0, ST reset value.
    em_reset();
    if (b.config.romSet == 4)
        *tmsHostByte(kTmsThirdGameFlag) |= 0x08;
}

void tmsRequestScreenErase() {
    if (gTmsBoard.links.setClearEachFrame)
        gTmsBoard.links.setClearEachFrame(true);
}

void tmsStop(const char * /*text*/) {
    // The machine's stop operation neither shows the text nor halts anything: the program runs on.
}

void tmsScanlineTick() {
    TmsBoard &b = gTmsBoard;
    const uint16_t vcount = uint16_t(tmsIoRead(kVCOUNT) + 1);
    tmsIoWrite(kVCOUNT, vcount);
    const uint32_t line = vcount & 0x1FF;
    const uint32_t dpyint = tmsIoRead(kDPYINT);
    const int set = b.config.romSet;
    if ((set == 3 || set == 4) && line + 1 == dpyint) {
        tmsConvertPalette(0, 254);
        em_frame_complete = 1;
    }
    if (line == dpyint) {
        if (set == 2) {
            tmsConvertPalette(0, 254);
            em_frame_complete = 1;
        }
        tmsRaiseInterrupt(kTmsIntDisplay);
    }
    if (line >= tmsIoRead(kVTOTAL)) {
        tmsIoWrite(kVCOUNT, 0);
        if (b.resetSeen || gHoldMask)
            if (b.links.framePausePoint)
                b.links.framePausePoint();
    }
}

bool tmsRunFrame() {
    em_run();
    if (em_frame_complete)
        return true;
    // The core ends a frame after its slice cap when the program never reaches its display line.
    if (gTmsBoard.capLogs++ == 0)
        tmsLog("tmsRunFrame: no display line within %d scanlines (VTOTAL %u, DPYINT %u); frame ended\n",
               kTmsFrameLineCap, unsigned(tmsIoRead(kVTOTAL)), unsigned(tmsIoRead(kDPYINT)));
    return false;
}
