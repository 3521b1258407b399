/*
 * Executes the XY arithmetic, window compare, pixel transfer, binary pattern expansion and fill
 * instructions. XY values hold X in the low 16 bits and Y in the high 16 bits. DestinationXY and
 * SourceXY turn them into linear bit addresses using OFFSET and the pitch shifts held in
 * tms_pixel. Pixel accesses go through emPixelRead and emPixelWrite, which align the address to
 * the pixel size and mask the value. The block operations limit how many rows they draw through
 * BlockRows.
 */
#include "Tms34010Exec.h"

// Pixel instructions: plain transfers without pixel processing or window checks, except where noted.

namespace {

// Each half is added on its own, so a carry out of X never reaches Y. For example, 0x0001FFFF +
// 0x00000001 gives 0x00010000.
uint32_t AddHalves(uint32_t a, uint32_t b) { return ((a + b) & 0xFFFF) | (((a >> 16) + (b >> 16)) << 16); }

// Computes d - s in each half, so a borrow in X never reaches Y.
uint32_t SubtractHalves(uint32_t d, uint32_t s) {
    return ((d - s) & 0xFFFF) | (((d >> 16) - (s >> 16)) << 16);
}

// Flags are taken from X in the low half and Y in the high half.
void SetXYFlags(uint32_t xy) { aluSetXYFlags(uint16_t(xy), uint16_t(xy >> 16)); }

constexpr uint32_t kVideoMemoryTop = 0x1FFFFF;
constexpr uint32_t kControlTransparency = 1u << 5;
constexpr uint32_t kPixelProcessingMax = 20;

// A shift-register transfer needs the mode to be on and the address to be at or below 0x1FFFFF.
// Otherwise the instruction performs an ordinary pixel access.
bool ShiftRegisterTransferAt(uint32_t addr) { return tms_pixel.shiftRegisterTransfer && addr <= kVideoMemoryTop; }

uint32_t DestinationXY(uint32_t xy) { return emXYToLinear(xy, tms_pixel.convdpShift); }
uint32_t SourceXY(uint32_t xy) { return emXYToLinear(xy, tms_pixel.convspShift); }

// V is set when the loaded pixel is nonzero.
void LoadPixel(uint32_t rd, uint32_t pixel) {
    Reg(rd) = pixel;
    em_v = pixel != 0;
}

} // namespace

// ---- XY arithmetic ----

void em_op_addxy(uint32_t rs, uint32_t rd) { SetXYFlags(Reg(rd) = AddHalves(Reg(rd), Reg(rs))); }
void em_op_subxy(uint32_t rs, uint32_t rd) { SetXYFlags(Reg(rd) = SubtractHalves(Reg(rd), Reg(rs))); }

void em_op_cmpxy(uint32_t rs, uint32_t rd) {
    // Charges two more cycles and sets only the flags, leaving Rd unchanged.
    emCharge(2);
    SetXYFlags(SubtractHalves(Reg(rd), Reg(rs)));
}

// Window code of a point against WSTART and WEND (signed coordinates).
void em_op_cpw(uint32_t rs, uint32_t rd) {
    // The code bits are set as follows: bit 5 when x < WSTART.x, bit 6 when x > WEND.x, bit 7 when
    // y < WSTART.y, and bit 8 when y > WEND.y. For example, the point x = -1, y = 0 with WSTART =
    // 0 gives 0x20 and sets V.
    const uint32_t p = Reg(rs), ws = em_regs[kWSTART], we = em_regs[kWEND];
    const int16_t x = int16_t(p), y = int16_t(p >> 16);
    uint32_t code = 0;
    if (x < int16_t(ws)) code |= 1u << 5;
    if (x > int16_t(we)) code |= 1u << 6;
    if (y < int16_t(ws >> 16)) code |= 1u << 7;
    if (y > int16_t(we >> 16)) code |= 1u << 8;
    Reg(rd) = code;
    em_v = code != 0;
}

// Uses the destination pitch and OFFSET.
void em_op_cvxyl(uint32_t rs, uint32_t rd) { Reg(rd) = DestinationXY(Reg(rs)); }

void em_op_drav(uint32_t rs, uint32_t rd) {
    // Plots COLOR1 at the XY point in Rd, then steps Rd by Rs in each half separately.
    emByteWrite(DestinationXY(Reg(rd)), em_regs[kCOLOR1]);
    Reg(rd) = AddHalves(Reg(rd), Reg(rs));
}

// ---- Pixel transfers ----

void em_op_pixt_rs_ind(uint32_t rs, uint32_t rd) {
    const uint32_t addr = Reg(rd);
    // In shift-register mode no pixel moves. The bus transfers at the address instead.
    if (ShiftRegisterTransferAt(addr))
        tms_bus.shiftRegisterToMemory(addr, 0);
    else
        emPixelWrite(addr, Reg(rs));
}

void em_op_pixt_rs_indxy(uint32_t rs, uint32_t rd) { emPixelWrite(DestinationXY(Reg(rd)), Reg(rs)); }

void em_op_pixt_ind_rd(uint32_t rs, uint32_t rd) {
    const uint32_t addr = Reg(rs);
    if (ShiftRegisterTransferAt(addr))
        tms_bus.memoryToShiftRegister(addr, 0);
    else
        LoadPixel(rd, emPixelRead(addr));
}

void em_op_pixt_ind_ind(uint32_t rs, uint32_t rd) { emPixelWrite(Reg(rd), emPixelRead(Reg(rs))); }
void em_op_pixt_indxy_rd(uint32_t rs, uint32_t rd) { LoadPixel(rd, emPixelRead(SourceXY(Reg(rs)))); }

void em_op_pixt_indxy_indxy(uint32_t rs, uint32_t rd) {
    emPixelWrite(DestinationXY(Reg(rd)), emPixelRead(SourceXY(Reg(rs))));
}

// ---- Blocks and fills ----

void em_op_pixblt_ll(uint32_t, uint32_t) { tms_bus.stop("Unimplemented PIXBLT LL"); }
void em_op_pixblt_lxy(uint32_t, uint32_t) { tms_bus.stop("Unimplemented PIXBLT LXY"); }
void em_op_pixblt_xyl(uint32_t, uint32_t) { tms_bus.stop("Unimplemented PIXBLT XYL"); }
void em_op_pixblt_xyxy(uint32_t, uint32_t) { tms_bus.stop("Unimplemented PIXBLT XYXY"); }
void em_op_pixblt_bl(uint32_t, uint32_t) { tms_bus.stop("Unimplemented PIXBLT BL"); }

// Rows of a block that fit the per-instruction pixel cap; the rows past it are not drawn.
static uint32_t BlockRows(uint32_t width, uint32_t height) {
    // A width of 0, or a product that fits the cap, draws every row. The product is computed in 64
    // bits so it cannot wrap. Otherwise the number of rows is the cap divided by the width,
    // rounded down, and any partial row is dropped.
    if (width == 0 || uint64_t(width) * height <= kEmMaxBlockPixels) return height;
    return uint32_t(kEmMaxBlockPixels / width);
}

// Expands a 1-bit pattern: COLOR1 for a 1, COLOR0 for a 0; with T set a colour of 0 is not written.
void em_op_pixblt_bxy(uint32_t, uint32_t) {
    // DYDX holds the width in its low half and the height in its high half.
    const uint32_t width = em_regs[kDYDX] & 0xFFFF, height = em_regs[kDYDX] >> 16;
    const uint32_t src0 = em_regs[kSADDR], dst0 = DestinationXY(em_regs[kDADDR]);
    const uint32_t color0 = em_regs[kCOLOR0] & tms_pixel.psizeMask;
    const uint32_t color1 = em_regs[kCOLOR1] & tms_pixel.psizeMask;
    const bool transparent = tmsIoRead(kIoCONTROL) & kControlTransparency;
    const uint32_t rows = BlockRows(width, height);
    for (uint32_t y = 0; y < rows; ++y) {
        // The source is a 1-bit pattern, so bit x of each row gives pixel x. Rows advance by SPTCH
        // bits.
        const uint32_t src = src0 + y * em_regs[kSPTCH];
        const uint32_t dst = dst0 + y * em_regs[kDPTCH];
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t colour = tmsReadBits(src + x, 1) ? color1 : color0;
            // With transparency on, a colour of 0 leaves the destination pixel unchanged.
            if (transparent && colour == 0) continue;
            emPixelWrite(dst + (x << tms_pixel.psizeShift), colour);
        }
    }
}

// With DPYCTL bit 11 set the fill is the board's screen erase. Of the pixel-processing operations only
// MAX is honoured: a pixel is written only while it is below the fill colour.
void em_op_fill_xy(uint32_t, uint32_t) {
    // Nothing is drawn here. The bus performs the erase.
    if (tms_pixel.shiftRegisterTransfer) {
        tms_bus.requestScreenErase();
        return;
    }
    const uint32_t width = em_regs[kDYDX] & 0xFFFF, height = em_regs[kDYDX] >> 16;
    const uint32_t dst0 = DestinationXY(em_regs[kDADDR]);
    const uint32_t colour = em_regs[kCOLOR1] & tms_pixel.psizeMask;
    // Bits 10-14 of CONTROL select the pixel-processing operation, and 20 selects MAX.
    const bool max = ((tmsIoRead(kIoCONTROL) >> 10) & 0x1F) == kPixelProcessingMax;
    const uint32_t rows = BlockRows(width, height);
    for (uint32_t y = 0; y < rows; ++y) {
        const uint32_t row = dst0 + y * em_regs[kDPTCH];
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t addr = row + (x << tms_pixel.psizeShift);
            // Under MAX, a pixel that is already at or above the fill colour is kept.
            if (max && emPixelRead(addr) >= colour) continue;
            emPixelWrite(addr, colour);
        }
    }
}
