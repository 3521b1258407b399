// Sprite particles of the front end's animated menu background: up to three banks of drifting 16 x 16
// sprites, each bank textured from the top-left corner of its own indexed image layer. DrawLayers draws
// them right after the second layer in depth order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/GraphicsEngine.h"

class Layer;

// The language's standard generator as the C standard describes it (non-negative, at most 32767), kept
// here so that the same seed gives the same particles on every host.
int ParticleRandom();
void ParticleSeedRandom(unsigned seed);

class cParticle {
public:
    explicit cParticle(int kind);
    virtual void Draw();
    virtual ~cParticle() = default;
    virtual void Move();
    void Respawn();

    host::GeVertex vertices[2] = {}; // filled at each draw
    int32_t kind = 1;                // bank image kind - 1
    int32_t life = 300;              // frames left
    int32_t x = 0, y = 0;            // screen pixels
    int32_t sizeCode = 4;
    float dx = 0, dy = 0; // pixels per frame
    int32_t spare = 0;
};

class cParticleManager {
public:
    static constexpr int kBanks = 3;
    static constexpr int kPlaces = 75;

    // Stores the images, clears enabled, empties the banks and creates 60, 40 and 20 particles of kinds
    // 1, 2 and 3 in banks 0, 1 and 2.
    void Init(Layer *bank0, Layer *bank1, Layer *bank2);
    int Add(cParticle *particle, int bank);    // 0, or -1 when the bank is full
    int Remove(cParticle *particle, int bank); // 0, or -1 when the particle is not in the bank
    void ClearBank(int bank);                  // the particles are not deleted
    void Update();
    void PrepareBankDraw(int bank);
    void Draw();

    uint8_t enabled = 0;
    Layer *images[kBanks] = {};
    cParticle *banks[kBanks][kPlaces] = {};

private:
    std::vector<std::unique_ptr<cParticle>> owned; // the particles Init made live as long as the manager
};

// The one manager (null until the front end creates it); DrawLayers draws through it.
extern cParticleManager *gParticleManager;
// Process-wide copy of the bank images the particles draw with.
extern Layer *gParticleImages[cParticleManager::kBanks];
