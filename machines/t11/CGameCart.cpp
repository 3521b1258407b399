// CGameCart: program images and graphics from the archive, the planes, debug pokes and RAM clearing.
#include <algorithm>

#include "machines/base/ProgramImage.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/t11/CGameT11.h"
#include "machines/t11/T11GfxDecode.h"
#include "machines/t11/T11Planes.h"

// The high-score store may be null; LoadCart then leaves the table layout alone.
CGameCart::CGameCart(const T11BoardConfig &board, const T11CartConfig &cart, T11HiscoreTable *store)
    : CGameT11(board), cart_(cart), store_(store) {}

// Unloading drops the planes together with the graphics buffers they read.
CGameCart::~CGameCart() {
    UnloadCart();
}

// Always returns exactly size bytes: a longer member is cut, and a short or missing one is padded
// with zeros. A null reader counts as missing. A 0x3000-byte member asked for as 0x4000 logs
// "short, 12288 of 16384 bytes" and ends in 0x1000 zero bytes.
std::vector<uint8_t> CGameCart::ReadMember(const char *name, uint32_t size, bool *complete) {
    std::vector<uint8_t> bytes;
    const bool found = readMember && readMember(name, bytes);
    *complete = found && bytes.size() >= size;
    if (!*complete && log)
        log(std::string("CGameCart: ") + cart_.archive + ": " + name +
            (found ? ": short, " + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes"
                   : ": missing"));
    bytes.resize(size, 0);
    return bytes;
}

// The paged image spans pagedBanks pages of t11PageSize bytes. When either image is incomplete,
// the board is not touched and keeps what it held: the 0xFF fill or the last complete load.
void CGameCart::LoadProgramImages() {
    const uint32_t pagedSize = board.Config().pagedBanks * t11PageSize;
    bool fixedComplete = false, pagedComplete = false;
    std::vector<uint8_t> fixed = ReadMember(cart_.fixedName, kT11FixedRomSize, &fixedComplete);
    std::vector<uint8_t> paged = ReadMember(cart_.pagedName, pagedSize, &pagedComplete);
    // Cleared first, so a later complete load reports no failure.
    loadFailure_.clear();
    if (!fixedComplete || !pagedComplete) {
        loadFailure_ = fixedComplete ? ProgramImageFailure(cart_.archive, cart_.pagedName, pagedSize)
                                     : ProgramImageFailure(cart_.archive, cart_.fixedName, kT11FixedRomSize);
        return;
    }
    board.SetProgramImages(fixed, paged);
}

// Each output buffer is sized from the cartridge's tile or image count and zeroed, so a missing
// member decodes to blank graphics rather than stale ones.
void CGameCart::DecodeGraphics() {
    alphaTiles_.assign(static_cast<size_t>(cart_.alphaTiles) * kT11TileBytes, 0);
    playfieldTiles_.assign(static_cast<size_t>(cart_.playfieldTiles) * kT11TileBytes, 0);
    motionImages_.assign(static_cast<size_t>(cart_.motionImages) * kT11ImageBytes, 0);
    bool complete = false;
    const std::vector<uint8_t> alpha = ReadMember(cart_.alphaName, cart_.alphaRomSize, &complete);
    const std::vector<uint8_t> playfield = ReadMember(cart_.playfieldName, cart_.playfieldRomSize, &complete);
    const std::vector<uint8_t> motion = ReadMember(cart_.motionName, cart_.motionRomSize, &complete);
    if (cart_.format == T11GraphicsFormat::Planar) {
        t11DecodeTwoPlane(alpha, alphaTiles_);
        // Planar playfield: the first half of the ROM is one stream and the second half the other.
        const std::span<const uint8_t> pf(playfield);
        t11DecodeTwoStream(pf.first(pf.size() / 2), pf.subspan(pf.size() / 2), playfieldTiles_);
        t11DecodeMotionObjects(motion, motionImages_);
    } else if (cart_.format == T11GraphicsFormat::PlanarInterleaved) {
        t11DecodeTwoPlane(alpha, alphaTiles_);
        t11DecodeInterleavedLowFirst(playfield, playfieldTiles_);
        const std::span<const uint8_t> mo(motion);
        // Here the second half of the motion ROM is passed as the first stream.
        t11DecodeTwoStream(mo.subspan(mo.size() / 2), mo.first(mo.size() / 2), motionImages_);
    } else {
        // Already one byte a pixel: copied up to the shorter of ROM and buffer, leaving any rest
        // zero.
        std::copy_n(alpha.begin(), std::min(alpha.size(), alphaTiles_.size()), alphaTiles_.begin());
        t11DecodeInterleaved(playfield, playfieldTiles_);
        std::copy_n(motion.begin(), std::min(motion.size(), motionImages_.size()), motionImages_.begin());
    }
}

// Each palette reads its colours from work RAM: the playfield at 0x1100, the alphanumerics at
// 0x1080 and the motion objects at 0x1000. The sprite plane is handed the priority plane.
void CGameCart::BuildPlanes() {
    const T11PlaneSource source{&board};
    const uint8_t *ram = board.workRam.data();
    const T11Graphics pfTiles{playfieldTiles_.data(), cart_.playfieldTiles};
    auto pf = std::make_unique<metaTilePlane8H>(source, pfTiles,
                                                std::make_unique<metaPal8>(ram + 0x1100, colours, 8, 16, 32));
    auto prio = std::make_unique<PriorityPlaneWrap>(source, pfTiles);
    auto text = MakeAlphaPlane(board.videoRam.data(), T11Graphics{alphaTiles_.data(), cart_.alphaTiles},
                               std::make_unique<metaPal8>(ram + 0x1080, colours, 8, 4, 0));
    auto objects = std::make_unique<D_SpritePlane8H>(
        source, T11Graphics{motionImages_.data(), cart_.motionImages},
        std::make_unique<metaPal8I>(ram + 0x1000, colours, 4, 160), prio.get());
    // Raw pointers are taken before the unique_ptrs move into the members, after which the locals
    // are null.
    priority = prio.get();
    playfieldPlane_ = pf.get();
    spritePlane_ = objects.get();
    alphaPlane_ = text.get();
    playfield = std::move(pf);
    shadow = std::move(prio);
    alpha = std::move(text);
    sprites = std::move(objects);
    // Layers set earlier through SetLayers or Render reach the fresh planes only through this
    // call.
    ApplyLayers();
}

std::unique_ptr<T11LayerPlane> CGameCart::MakeAlphaPlane(const uint8_t *cells, T11Graphics tiles,
                                                         std::unique_ptr<metaPal8> palette) {
    return std::make_unique<metaAlphaPlaneH>(cells, tiles, std::move(palette));
}

// Planes need the decoded graphics, so they are built last. The bank offsets are recorded so that
// PreRender invalidates only on a later change.
void CGameCart::LoadCart() {
    if (cart_.hiscoreTables > 0 && store_)
        store_->SetLayout(cart_.hiscoreTables, cart_.hiscoreEntries);
    LoadProgramImages();
    DecodeGraphics();
    BuildPlanes();
    seenBankOffset0_ = board.latch.bankOffset0;
    seenBankOffset1_ = board.latch.bankOffset1;
}

// The planes read the graphics buffers, so they go with them.
void CGameCart::UnloadCart() {
    playfield.reset();
    sprites.reset();
    alpha.reset();
    shadow.reset();
    priority = nullptr;
    playfieldPlane_ = spritePlane_ = alphaPlane_ = nullptr;
    alphaTiles_ = {};
    playfieldTiles_ = {};
    motionImages_ = {};
}

// Index 0 is the playfield, 1 the sprites and 2 the alphanumerics, matching ApplyLayers and the
// bits of Render's mask.
void CGameCart::SetLayers(uint8_t *playfieldLayer, uint8_t *spriteLayer, uint8_t *alphaLayer, int pitch,
                          int height) {
    layers_[0] = playfieldLayer;
    layers_[1] = spriteLayer;
    layers_[2] = alphaLayer;
    layerPitch_ = pitch;
    layerHeight_ = height;
    ApplyLayers();
}

void CGameCart::ApplyLayers() {
    T11LayerPlane *planes[3] = {playfieldPlane_, spritePlane_, alphaPlane_};
    for (int i = 0; i < 3; ++i)
        if (planes[i])
            planes[i]->SetTarget(layers_[i], layerPitch_, layerHeight_);
}

// With an 8-bit target that has pixels, each layer whose mask bit is set is pointed at that one
// surface. Mask 5 redirects the playfield and alphanumerics and leaves the sprite layer as it was;
// otherwise no layer changes.
void CGameCart::Render(int32_t mask) {
    const TrobRenderSurface &target = TrobRenderTarget;
    if (target.bytesPerPixel == 1 && target.pixels) {
        uint8_t *pixels = reinterpret_cast<uint8_t *>(target.pixels);
        for (int i = 0; i < 3; ++i)
            if (mask & (int32_t(1) << i))
                layers_[i] = pixels;
        layerPitch_ = target.pitch;
        layerHeight_ = target.height;
        ApplyLayers();
    }
    CGameT11::Render(mask);
}

// Keys 9 to 11 toggle the three pokes applied in PreRender; key 12 writes its word once.
void CGameCart::DebugKey(int key) {
    if (!cart_.debugPokes)
        return;
    if (key >= 9 && key <= 11)
        pokes_[key - 9] = !pokes_[key - 9];
    else if (key == 12)
        t11WriteWord(board.cpu, 0x0F34, 0x1400);
}

void CGameCart::PreRender(int32_t /*mask*/) {
    // Toggled pokes are written again before every render, so they hold while the toggle is on.
    if (cart_.debugPokes) {
        static constexpr struct {
            uint16_t address, value;
        } kPokes[3] = {{0x0F1C, 30}, {0x0254, 100}, {0x0F20, 80}};
        for (int i = 0; i < 3; ++i)
            if (pokes_[i])
                t11WriteWord(board.cpu, kPokes[i].address, kPokes[i].value);
    }
    // Cells name their tiles through the latched bank offsets, which the mirrors do not see.
    if (board.latch.bankOffset0 != seenBankOffset0_ || board.latch.bankOffset1 != seenBankOffset1_) {
        // The cached cells no longer match their tiles, so both tile planes must redraw.
        if (playfield)
            playfield->Invalidate();
        if (shadow)
            shadow->Invalidate();
        seenBankOffset0_ = board.latch.bankOffset0;
        seenBankOffset1_ = board.latch.bankOffset1;
    }
}

void CGameCart::ClearRam() {
    // The input word survives the clear, so the inputs and the machine switch in bit 15 keep their
    // state.
    const uint16_t inputs = board.RamWord(kT11InputWord);
    board.workRam.fill(0);
    board.SetRamWord(kT11InputWord, inputs);
    board.videoRam.fill(0);
}
