// The opcode tables: which handler each opcode byte reaches on each of the nine pages, and the prefix
// handlers that move between pages.
#include "Z80Bus.h"
#include "Z80Core.h"

namespace {
// Indexed by X, with 0 for the DD prefix (IX) and 1 for FD (IY). The three arrays turn X into the
// page id that Index, IndexCb and IndexEd dispatch into.
constexpr Z80PageId kIndexPage[2] = {kZ80PageDD, kZ80PageFD};
constexpr Z80PageId kIndexCbPage[2] = {kZ80PageDDCB, kZ80PageFDCB};
constexpr Z80PageId kIndexEdPage[2] = {kZ80PageDDED, kZ80PageFDED};
} // namespace

// Second stage of a CB instruction: the opcode byte after the prefix is fetched and looked up on
// the CB page. The byte passed in is the prefix itself, so it is ignored.
template <class B> void Z80PrefixOps<B>::Cb(Z80State &s, uint8_t) {
    uint8_t op = z80Fetch(s);
    Z80Dispatch<B>::tables[kZ80PageCB][op](s, op);
}

template <class B> void Z80PrefixOps<B>::Ed(Z80State &s, uint8_t) {
    uint8_t op = z80Fetch(s);
    Z80Dispatch<B>::tables[kZ80PageED][op](s, op);
}

// Entered from the plain page for DD (X = 0) or FD (X = 1). The next byte is looked up on that
// prefix's page. There most entries are DropPrefix, and only the forms that use IX or IY do
// anything else.
template <class B> template <int X> void Z80PrefixOps<B>::Index(Z80State &s, uint8_t) {
    uint8_t op = z80Fetch(s);
    Z80Dispatch<B>::tables[kIndexPage[X]][op](s, op);
}

template <class B> template <int X> void Z80PrefixOps<B>::IndexCb(Z80State &s, uint8_t) {
    // In DD CB d op the displacement comes before the opcode, so the address has to be taken here,
    // before the fetch below. The index CB handlers read it back from s.indexAddress.
    s.indexAddress = z80IndexAddress<X>(s); // d is consumed by every form, even the register ones
    uint8_t op = z80Fetch(s);
    Z80Dispatch<B>::tables[kIndexCbPage[X]][op](s, op);
}

// DD ED or FD ED: the byte after ED is looked up on the index ED page. That page is the ED page
// with the HL forms overridden.
template <class B> template <int X> void Z80PrefixOps<B>::IndexEd(Z80State &s, uint8_t) {
    uint8_t op = z80Fetch(s);
    Z80Dispatch<B>::tables[kIndexEdPage[X]][op](s, op);
}

// The prefix is dropped and the byte after it runs as an ordinary instruction at the next dispatch, so
// a chain of prefixes leaves only the last in force. The prefix is charged the 4 T-states the processor
// spends on it: memory full of prefix bytes must still use up the slice.
template <class B> void Z80PrefixOps<B>::DropPrefix(Z80State &s, uint8_t) {
    // Rewinding PC by one makes the next dispatch fetch the byte again on the plain page. Example:
    // DD 41 at 8000h has fetched 41 and left PC at 8002h. The rewind sets PC back to 8001h, so LD
    // B,C runs on its own.
    s.pc = uint16_t(s.pc - 1);
    s.cycles -= 4;
}

// A two-byte no-operation. Charged 8 T-states, as the processor takes, so that it cannot stall a frame.
template <class B> void Z80PrefixOps<B>::EdUndefined(Z80State &s, uint8_t) {
    s.cycles -= 8;
}

namespace {

// The ALU handler for operation op in form 0 (r), 1 ((HL)) or 2 (n).
template <class B, int Op> constexpr Z80Handler AluForm(int form) {
    using O = Z80AluOps<B, Op>;
    return form == 0 ? O::R : form == 1 ? O::Hl : O::N;
}
// Maps an operation number, taken from opcode bits 5..3, to its handler for the given form. The &
// 7 keeps the index inside the eight-entry table whatever value is passed.
template <class B> constexpr Z80Handler AluPick(int op, int form) {
    constexpr Z80Handler (*kOps[8])(int) = {AluForm<B, 0>, AluForm<B, 1>, AluForm<B, 2>, AluForm<B, 3>,
                                            AluForm<B, 4>, AluForm<B, 5>, AluForm<B, 6>, AluForm<B, 7>};
    return kOps[op & 7](form);
}

// Each opcode is split into x (bits 7..6), y (bits 5..3) and z (bits 2..0), and the handler is
// chosen from those fields. Every path assigns h, so none of the 256 entries stays null. Example:
// 7E gives x = 1, y = 7, z = 6, which is LdRHl, LD A,(HL).
template <class B> constexpr Z80Page PlainPage() {
    using L = Z80LoadOps<B>;
    using A = Z80ArithOps<B>;
    using J = Z80JumpOps<B>;
    using C = Z80ControlOps<B>;
    using P = Z80PrefixOps<B>;
    Z80Page p{};
    for (int op = 0; op < 256; ++op) {
        const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
        Z80Handler h = nullptr;
        if (x == 1) {
            // 76 has to be tested first, because its fields (y = 6, z = 6) would otherwise select
            // a store of (HL) into itself. y == 6 is tested before z == 6, so 70..77 store to (HL)
            // and 46, 4E and so on load from it.
            h = op == 0x76 ? J::Halt : y == 6 ? L::LdHlR : z == 6 ? L::LdRHl : L::LdRR;
        } else if (x == 2) {
            // The operand is a register unless z is 6, which is (HL). So 80 is ADD A,B and 86 is
            // ADD A,(HL).
            h = z == 6 ? AluPick<B>(y, 1) : AluPick<B>(y, 0);
        } else if (x == 0) {
            switch (z) {
            case 0:
                // y from 4 to 7 gives JR NZ, Z, NC and C, opcodes 20, 28, 30 and 38.
                h = y == 0 ? L::Nop : y == 1 ? L::ExAf : y == 2 ? J::Djnz : y == 3 ? J::Jr : J::JrCc;
                break;
            case 1:
                // Odd y gives ADD HL,rr (09 19 29 39), and even y gives LD rr,nn (01 11 21 31).
                h = (y & 1) ? A::AddHlRr : L::LdRrNn;
                break;
            case 2:
                // For y below 4 the low bit of y sets the direction. 0A and 1A load A from (BC) or
                // (DE), and 02 and 12 store A there.
                h = y < 4    ? ((y & 1) ? L::LdAInd : L::LdIndA)
                    : y == 4 ? L::LdMemHl
                    : y == 5 ? L::LdHlMem
                    : y == 6 ? L::LdNnA
                             : L::LdANn;
                break;
            case 3:
                h = (y & 1) ? A::DecRr : A::IncRr;
                break;
            case 4:
                h = y == 6 ? A::IncHl : A::IncR;
                break;
            case 5:
                h = y == 6 ? A::DecHl : A::DecR;
                break;
            case 6:
                h = y == 6 ? L::LdHlN : L::LdRN;
                break;
            default:
                // RLCA, RRCA, RLA and RRA (07 0F 17 1F) share one handler, and the opcode is
                // passed to it.
                h = y < 4 ? A::RotateA : y == 4 ? A::Daa : y == 5 ? A::Cpl : y == 6 ? A::Scf : A::Ccf;
                break;
            }
        } else {
            switch (z) {
            case 0:
                h = J::RetCc;
                break;
            case 1: {
                // Even y is POP of BC, DE, HL or AF. Odd y gives C9 RET, D9 EXX, E9 JP (HL) and F9
                // LD SP,HL.
                constexpr Z80Handler kZ1[8] = {L::Pop, J::Ret,  L::Pop, L::Exx,
                                               L::Pop, J::JpHl, L::Pop, L::LdSpHl};
                h = kZ1[y];
                break;
            }
            case 2:
                h = J::JpCc;
                break;
            case 3: {
                // CB (y = 1) goes to the CB page through its prefix handler. D3 and DB are OUT
                // (n),A and IN A,(n).
                constexpr Z80Handler kZ3[8] = {
                    J::Jp, P::Cb, Z80IoOps<B>::OutNA, Z80IoOps<B>::InAN, L::ExSpHl, L::ExDeHl, C::Di, C::Ei};
                h = kZ3[y];
                break;
            }
            case 4:
                h = J::CallCc;
                break;
            case 5: {
                // DD (y = 3) and FD (y = 7) enter the index pages with X = 0 and 1, and ED (y = 5)
                // enters the ED page. The even rows are PUSH.
                constexpr Z80Handler kZ5[8] = {L::Push, J::Call, L::Push, P::template Index<0>,
                                               L::Push, P::Ed,   L::Push, P::template Index<1>};
                h = kZ5[y];
                break;
            }
            case 6:
                // In this row z = 6 is the immediate form, ADD A,n through CP n (C6, CE ... FE).
                h = AluPick<B>(y, 2);
                break;
            default:
                h = J::Rst;
                break;
            }
        }
        p[op] = h;
    }
    return p;
}

// Every entry is assigned. Group 0 is the eight shifts and rotates, group 1 is BIT, and groups 2
// and 3 are RES and SET. z = 6 picks the (HL) form. The opcode is passed on, so one handler per
// form covers a whole group.
template <class B> constexpr Z80Page CbPage() {
    using Bt = Z80BitOps<B>;
    Z80Page p{};
    for (int op = 0; op < 256; ++op) {
        const bool mem = (op & 7) == 6;
        switch (op >> 6) {
        case 0:
            p[op] = mem ? Bt::ShiftHl : Bt::ShiftR;
            break;
        case 1:
            p[op] = mem ? Bt::BitHl : Bt::BitR;
            break;
        default:
            p[op] = mem ? Bt::ResSetHl : Bt::ResSetR;
            break;
        }
    }
    return p;
}

template <class B> constexpr Z80Page EdPage() {
    using L = Z80LoadOps<B>;
    using A = Z80ArithOps<B>;
    using C = Z80ControlOps<B>;
    using K = Z80BlockOps<B>;
    Z80Page p{};
    // Every ED byte starts as the two-byte NOP, and the assignments below overwrite only the
    // defined ones.
    for (auto &h : p)
        h = Z80PrefixOps<B>::EdUndefined;
    for (int y = 0; y < 8; ++y) {
        // base is 40h + 8y. For example y = 2 gives 50h, so 50 is IN D,(C), 51 OUT (C),D, 52 SBC
        // HL,DE and 53 LD (nn),DE.
        const int base = 0x40 | y << 3;
        if (y != 6) { // ED 70 and ED 71 are not defined here
            p[base | 0] = Z80IoOps<B>::InRC;
            p[base | 1] = Z80IoOps<B>::OutCR;
        }
        // Even y subtracts and odd y adds: 42 is SBC HL,BC and 4A is ADC HL,BC.
        p[base | 2] = (y & 1) ? A::AdcHlRr : A::SbcHlRr;
        p[base | 3] = (y & 1) ? L::EdLdRrMem : L::EdLdMemRr;
    }
    p[0x44] = A::Neg;
    // 45 and 4D reach the same handler, so both only return.
    p[0x45] = Z80JumpOps<B>::Retn;
    p[0x4D] = Z80JumpOps<B>::Retn;
    // The three IM encodings share one handler, which receives the opcode.
    p[0x46] = p[0x56] = p[0x5E] = C::Im;
    p[0x47] = C::LdIA;
    p[0x4F] = C::LdRA;
    p[0x57] = C::LdAI;
    p[0x5F] = C::LdAR;
    p[0x67] = A::Rrd;
    p[0x6F] = A::Rld;
    // d = 08h sets bit 3, giving A8..AB and B8..BB. Those share handlers with the forms that have
    // bit 3 clear, and the opcode is passed in.
    for (int d : {0x00, 0x08}) {
        p[0xA0 | d] = K::Ldi;
        p[0xA1 | d] = K::Cpi;
        p[0xA2 | d] = K::Ini;
        p[0xA3 | d] = K::Outi;
        p[0xB0 | d] = K::Ldir;
        p[0xB1 | d] = K::Cpir;
        p[0xB2 | d] = K::Inir;
        p[0xB3 | d] = K::Otir;
    }
    return p;
}

// Every byte starts as DropPrefix, so the prefix has no effect unless the byte is one of the forms
// set below.
template <class B, int X> constexpr Z80Page IndexPage() {
    using I = Z80IndexOps<B, X>;
    Z80Page p{};
    for (auto &h : p)
        h = Z80PrefixOps<B>::DropPrefix;
    // ADD IX,rr: 09, 19, 29 and 39. 29 adds the index register to itself.
    for (int rr : {0x09, 0x19, 0x29, 0x39})
        p[rr] = I::AddRr;
    p[0x21] = I::LdNn;
    p[0x22] = I::LdMemIdx;
    p[0x2A] = I::LdIdxMem;
    p[0x23] = I::Inc;
    p[0x2B] = I::Dec;
    p[0x24] = p[0x2C] = I::IncHalf;
    p[0x25] = p[0x2D] = I::DecHalf;
    p[0x26] = p[0x2E] = I::LdHalfN;
    p[0x34] = I::IncMem;
    p[0x35] = I::DecMem;
    p[0x36] = I::LdMemN;
    // In 40..7F, z = 6 loads a plain register from (IX+d), and y = 6 stores a plain register
    // there. Any other form that names H or L moves through IXh or IXl. The rest, such as 41 LD
    // B,C, stay DropPrefix. 66 has both y = 4 and z = 6, and it becomes LD H,(IX+d) because z is
    // tested first.
    for (int op = 0x40; op < 0x80; ++op) {
        const int y = (op >> 3) & 7, z = op & 7;
        // 76 stays DropPrefix, so DD 76 runs HALT as a plain instruction.
        if (op == 0x76)
            continue;
        if (z == 6)
            p[op] = I::LdRMem;
        else if (y == 6)
            p[op] = I::LdMemR;
        else if (y == 4 || y == 5 || z == 4 || z == 5)
            p[op] = I::LdRR;
    }
    // In 80..BF only the (IX+d) column and the IXh and IXl columns change. For example 86 is ADD
    // A,(IX+d) and 84 is ADD A,IXh.
    for (int op = 0x80; op < 0xC0; ++op) {
        const int z = op & 7;
        if (z == 6)
            p[op] = I::AluMem;
        else if (z == 4 || z == 5)
            p[op] = I::AluHalf;
    }
    // CB and ED after DD or FD lead to the page pairs built for the same X.
    p[0xCB] = Z80PrefixOps<B>::template IndexCb<X>;
    p[0xED] = Z80PrefixOps<B>::template IndexEd<X>;
    p[0xE1] = I::Pop;
    p[0xE3] = I::ExSp;
    p[0xE5] = I::Push;
    p[0xE9] = I::Jp;
    p[0xEB] = I::ExDe;
    p[0xF9] = I::LdSp;
    return p;
}

// Every byte is set. Column 6 works on (IX+d), and columns 4 and 5 work on IXh and IXl. All of
// them come after the displacement that IndexCb has already consumed.
template <class B, int X> constexpr Z80Page IndexCbPage() {
    using I = Z80IndexOps<B, X>;
    using Bt = Z80BitOps<B>;
    Z80Page p{};
    for (int op = 0; op < 256; ++op) {
        const int z = op & 7, group = op >> 6;
        if (z == 6) {
            p[op] = group == 0 ? I::CbShiftMem : group == 1 ? I::CbBitMem : I::CbResSetMem;
        } else if (z == 4 || z == 5) {
            p[op] = group == 0 ? I::CbShiftHalf : group == 1 ? I::CbBitHalf : I::CbResSetHalf;
        } else { // B C D E A: the plain operation on the register alone
            p[op] = group == 0 ? Bt::ShiftR : group == 1 ? Bt::BitR : Bt::ResSetR;
        }
    }
    return p;
}

template <class B, int X> constexpr Z80Page IndexEdPage() {
    using I = Z80IndexOps<B, X>;
    // Starts from a copy of the ED page, so each ED form not overridden below runs as it does
    // without the prefix.
    Z80Page p = EdPage<B>();
    // 60 and 68 are IN H,(C) and IN L,(C); under the prefix they reach the index halves.
    p[0x60] = p[0x68] = I::EdInHalf;
    p[0x61] = p[0x69] = I::EdOutHalf;
    // All four rows are replaced, not only the HL one. The result goes to the index register, and
    // rr 2 is read as the index register through IndexRR. So DD ED 42 is SBC IX,BC.
    for (int op : {0x42, 0x52, 0x62, 0x72})
        p[op] = I::EdSbc;
    for (int op : {0x4A, 0x5A, 0x6A, 0x7A})
        p[op] = I::EdAdc;
    p[0x63] = I::EdLdMemIdx;
    p[0x6B] = I::EdLdIdxMem;
    return p;
}

// The handlers look up tables by page id (kZ80PageCB and the others), so this order has to follow
// the values of those ids.
template <class B> constexpr std::array<Z80Page, kZ80PageCount> BuildTables() {
    return {PlainPage<B>(),    CbPage<B>(),         EdPage<B>(),
            IndexPage<B, 0>(), IndexCbPage<B, 0>(), IndexEdPage<B, 0>(),
            IndexPage<B, 1>(), IndexCbPage<B, 1>(), IndexEdPage<B, 1>()};
}

} // namespace

// constinit requires the nine pages to be computed at compile time, so the tables are filled
// before any dynamic initializer can run a handler.
template <class B>
constinit const std::array<Z80Page, kZ80PageCount> Z80Dispatch<B>::tables = BuildTables<B>();

// Dispatch tables exist only for these four build types; a new build type needs its own line here.
template struct Z80Dispatch<Z80MazeBuild>;
template struct Z80Dispatch<Z80MainBuild>;
template struct Z80Dispatch<Z80SoundBuild>;
template struct Z80Dispatch<Z80TestBuild>;
