// The T-11 board as a machine: CGameT11 starts, stops and resets the board and owns its machine switch;
// CGameCart adds the cartridge: program images and graphics from the module's archive, decoded once, and
// the four planes with their palettes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "machines/base/CGame.h"
#include "machines/t11/GamePropsT11.h"
#include "machines/t11/T11Board.h"
#include "machines/t11/T11GfxDecode.h"

class PriorityPlaneWrap;
class T11LayerPlane;
class metaPal8;
struct T11Graphics;

class CGameT11 : public CGame {
public:
    explicit CGameT11(const T11BoardConfig &config) : board(config) {}

    int Suspend() override { return 1; }
    void LoadCart() override {}
    void ResumeSound() override;
    void PauseSound() override;
    void Reset() override;
    void Start() override;
    void Stop() override;
    int GetMachineSwitch() override { return board.GetMachineSwitch(); }
    void SetMachineSwitch(int on) override { board.SetMachineSwitch(on); }
    // The slice budget is put back after a render, so drawing never counts against the emulation.
    void Render(int32_t mask) override;

    T11Board board;
    GamePropsT11 *props = nullptr; // the module's input and settings object

protected:
    void AfterRender() override { board.cpu.budget = renderBudget_; }

private:
    int32_t renderBudget_ = 0;
};

// How a cartridge's graphics ROMs are laid out.
enum class T11GraphicsFormat {
    Planar,  // alphanumerics two-plane, playfield two-stream, motion objects in sixteen blocks
    Decoded, // alphanumerics and motion objects one byte a pixel already, playfield interleaved
    // Alphanumerics two-plane, playfield interleaved with the low planes first, motion objects two-stream
    // with stream 1 in the second half and the images in file order.
    PlanarInterleaved,
};

struct T11CartConfig {
    const char *archive; // the module's resource archive, named in failure messages
    const char *fixedName;
    const char *pagedName;
    const char *alphaName;
    const char *playfieldName;
    const char *motionName;
    uint32_t alphaRomSize;
    uint32_t playfieldRomSize;
    uint32_t motionRomSize;
    T11GraphicsFormat format;
    int alphaTiles;
    int playfieldTiles;
    int motionImages;
    bool debugPokes;
    int hiscoreTables; // 0: the cartridge leaves the layout alone
    int hiscoreEntries;
};

inline constexpr T11CartConfig t11CartBrisko{"Brisko.sr",
                                             "fixedcpu.brs",
                                             "pagedmmu.brs",
                                             "anrom.brs",
                                             "pfrom.brs",
                                             "mobrom.brs",
                                             0x4000,
                                             0x40000,
                                             0x100000,
                                             T11GraphicsFormat::Planar,
                                             1024,
                                             8192,
                                             8192,
                                             true,
                                             0,
                                             0};
inline constexpr T11CartConfig t11CartDelvik{"delvi.sr",
                                             "fixedcpu.dlv",
                                             "pagedmmu.dlv",
                                             "anrom.dlv",
                                             "pfrom.dlv",
                                             "mobrom.dlv",
                                             0x8000,
                                             0x18000,
                                             0x80000,
                                             T11GraphicsFormat::Decoded,
                                             512,
                                             3072,
                                             2048,
                                             false,
                                             3,
                                             10};

class CGameCart : public CGameT11 {
public:
    // Reads a whole archive member; false when it is missing. The bytes may be fewer than asked for.
    using MemberReader = std::function<bool(const char *name, std::vector<uint8_t> &bytes)>;
    using LogLine = std::function<void(const std::string &line)>;

    CGameCart(const T11BoardConfig &board, const T11CartConfig &cart, T11HiscoreTable *store);
    ~CGameCart() override;

    void DebugKey(int key) override;
    void ClearDebugKeys() override { pokes_[0] = pokes_[1] = pokes_[2] = false; }
    void PreRender(int32_t mask) override;
    // Under the module glue each call draws the planes of `mask` into the glue's 8-bit render target.
    void Render(int32_t mask) override;
    void LoadCart() override;
    void ClearRam() override;
    void UnloadCart() override;

    // The three layers the planes draw into: playfield, sprites, alphanumerics.
    void SetLayers(uint8_t *playfieldLayer, uint8_t *spriteLayer, uint8_t *alphaLayer, int pitch, int height);
    // The decoded graphics, one byte a pixel (empty until the cartridge is loaded).
    std::span<const uint8_t> AlphaTiles() const { return alphaTiles_; }
    std::span<const uint8_t> PlayfieldTiles() const { return playfieldTiles_; }
    std::span<const uint8_t> MotionImages() const { return motionImages_; }
    // Why the program images could not be loaded; empty when they were.
    const std::string &LoadFailure() const { return loadFailure_; }

    MemberReader readMember;
    LogLine log;
    PriorityPlaneWrap *priority = nullptr;

protected:
    // The alphanumeric plane over video bank 0's cells; a build may draw it its own way.
    virtual std::unique_ptr<T11LayerPlane> MakeAlphaPlane(const uint8_t *cells, T11Graphics tiles,
                                                          std::unique_ptr<metaPal8> palette);

private:
    T11LayerPlane *playfieldPlane_ = nullptr;
    T11LayerPlane *spritePlane_ = nullptr;
    T11LayerPlane *alphaPlane_ = nullptr;
    uint8_t *layers_[3] = {};
    int layerPitch_ = 0;
    int layerHeight_ = 0;

    std::vector<uint8_t> ReadMember(const char *name, uint32_t size, bool *complete);
    void LoadProgramImages();
    void DecodeGraphics();
    void BuildPlanes();
    void ApplyLayers();

    T11CartConfig cart_;
    T11HiscoreTable *store_;
    std::vector<uint8_t> alphaTiles_, playfieldTiles_, motionImages_;
    bool pokes_[3] = {};
    uint16_t seenBankOffset0_ = 0, seenBankOffset1_ = 0;
    std::string loadFailure_;
};
