/*
 * Runs the particle banks. Init creates and owns the particles and fills the banks. Update moves
 * every particle once per frame. Draw, when enabled, binds each bank's image as the texture and
 * draws its particles as two-vertex sprites. The banks hold plain pointers, so Add, Remove and
 * ClearBank only place or drop pointers.
 */
#include "Particles.h"

#include <cmath>

#include "framework/video/Layer.h"
#include "framework/flow/Services.h"

cParticleManager *gParticleManager = nullptr;
Layer *gParticleImages[cParticleManager::kBanks] = {};

namespace {
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 272;
constexpr int kSpriteSize = 16;
constexpr int kBankCounts[cParticleManager::kBanks] = {60, 40, 20};
unsigned long gRandomState = 1;
} // namespace

int ParticleRandom() {
    // The mask keeps the state within 32 bits whatever the width of unsigned long, so each host
    // gets the same sequence.
    gRandomState = (gRandomState * 1103515245ul + 12345ul) & 0xFFFFFFFFul;
    return int((gRandomState / 65536ul) % 32768ul);
}

void ParticleSeedRandom(unsigned seed) {
    gRandomState = seed;
}

// Respawn sets velocity and life and puts the particle on the top row; the constructor then
// scatters it over the whole 480 x 272 screen so the first frame does not start as a single line.
cParticle::cParticle(int particleKind) : kind(particleKind), sizeCode(2 * particleKind + 2) {
    Respawn();
    x = ParticleRandom() % kScreenWidth;
    y = ParticleRandom() % kScreenHeight;
}

// dx runs from -4 to 4, and draws of 0, 1 and 2 out of five take the negative side; dy runs from 1
// to 5, so particles only fall.
void cParticle::Respawn() {
    // Leftward drift is more likely than rightward.
    if (ParticleRandom() % 5 > 2)
        dx = float(ParticleRandom() % 5);
    else
        dx = -float(ParticleRandom() % 5);
    dy = float(ParticleRandom() % 5 + 1);
    life = 300;
    x = ParticleRandom() % kScreenWidth;
    y = 0;
    spare = 0;
}

void cParticle::Move() {
    // Starting from 300, life reaches -1 on the 301st move, and that move respawns the particle.
    life -= 1;
    x = int32_t(float(x) + dx);
    y = int32_t(float(y) + dy);
    // Only the right and bottom edges trigger a respawn; a particle that leaves on the left stays
    // off screen until its life runs out.
    if (x > kScreenWidth || y > kScreenHeight)
        Respawn();
    if (life < 0)
        Respawn();
}

void cParticle::Draw() {
    // Kinds 1 to 3 pick bank images 0 to 2 from the process-wide copy; any other kind, or a
    // missing image, draws nothing.
    Layer *image = (kind >= 1 && kind <= cParticleManager::kBanks) ? gParticleImages[kind - 1] : nullptr;
    if (!image)
        return;
    float sx = 1, sy = 1;
    image->GetPixelScale(sx, sy);
    vertices[0] = host::GeVertex{0, 0, int16_t(x), int16_t(y), 0};
    // The second corner is 16 texels into the texture, and on screen it is 16 pixels times the
    // image's pixel scale, rounded up.
    vertices[1] = host::GeVertex{kSpriteSize, kSpriteSize, int16_t(std::ceil(float(x) + kSpriteSize * sx)),
                                 int16_t(std::ceil(float(y) + kSpriteSize * sy)), 0};
    if (image->rotated)
        std::swap(vertices[0].y, vertices[1].y); // the quarter turn
    host::geDrawSprites(vertices, 2);
}

void cParticleManager::Init(Layer *bank0, Layer *bank1, Layer *bank2) {
    Layer *given[kBanks] = {bank0, bank1, bank2};
    for (int b = 0; b < kBanks; ++b) {
        images[b] = given[b];
        gParticleImages[b] = given[b];
    }
    enabled = 0;
    for (int b = 0; b < kBanks; ++b)
        ClearBank(b);
    for (int b = 0; b < kBanks; ++b) {
        for (int i = 0; i < kBankCounts[b]; ++i) {
            // Each particle's kind is its bank + 1; the 60, 40 and 20 particles each fit within a
            // bank's 75 places.
            owned.push_back(std::make_unique<cParticle>(b + 1));
            banks[b][i] = owned.back().get();
        }
    }
}

int cParticleManager::Add(cParticle *particle, int bank) {
    if (bank < 0 || bank >= kBanks)
        return -1;
    for (cParticle *&place : banks[bank]) {
        if (!place) {
            place = particle;
            return 0;
        }
    }
    return -1;
}

int cParticleManager::Remove(cParticle *particle, int bank) {
    if (bank < 0 || bank >= kBanks)
        return -1;
    for (cParticle *&place : banks[bank]) {
        // Checking place as well keeps a null particle from matching an empty place, so
        // Remove(nullptr) returns -1.
        if (place == particle && place) {
            place = nullptr;
            return 0;
        }
    }
    return -1;
}

void cParticleManager::ClearBank(int bank) {
    if (bank < 0 || bank >= kBanks)
        return;
    for (cParticle *&place : banks[bank])
        place = nullptr;
}

void cParticleManager::Update() {
    // A pointer placed in two banks, or twice in one bank, moves twice per frame.
    for (auto &bank : banks)
        for (cParticle *p : bank)
            if (p)
                p->Move();
}

void cParticleManager::PrepareBankDraw(int bank) {
    auto *image = static_cast<PSPLayer *>(images[bank]);
    if (!image || !image->pixels)
        return;
    host::geTexMode(host::GePixelFormat(image->engineFormat), image->swizzled != 0);
    if (image->palette && image->colourTable) {
        for (int i = 0; i < 256; ++i) {
            const PaletteEntry &e = image->palette[i];
            // Each palette entry is packed into 32 bits, with red in the low byte and alpha in the
            // high byte.
            image->colourTable[i] =
                uint32_t(e.r) | uint32_t(e.g) << 8 | uint32_t(e.b) << 16 | uint32_t(e.a) << 24;
        }
        host::geClutLoad(256 / 8, image->colourTable);
    } else {
        host::geEnable(host::kGeTexture2D);
        host::geTexFuncModulateRgba();
        host::geTexFilter(host::kGeFilterLinear, host::kGeFilterNearest);
        host::geTexWrapRepeat();
    }
    // The texture takes the image's full width but only 16 rows, so sprites sample its top strip.
    host::geTexImage(image->textureWidth, kSpriteSize, image->textureWidth, image->pixels, image->pixelBytes);
}

void cParticleManager::Draw() {
    if (!enabled)
        return;
    for (int b = 0; b < kBanks; ++b) {
        if (!images[b])
            continue;
        PrepareBankDraw(b);
        for (cParticle *p : banks[b])
            if (p)
                p->Draw();
    }
    host::geTexFlush();
}

bool fwDrawParticles() {
    // Returns whether particles were drawn: false when there is no manager or it is disabled.
    if (!gParticleManager || !gParticleManager->enabled)
        return false;
    gParticleManager->Draw();
    return true;
}
