// The picture behind the main menu and every later screen, shown from its first update on, and the
// particle manager's three banks, switched on when the main menu becomes active.
#include "AnimatedBackground.h"

#include "framework/video/Layer.h"
#include "framework/tools/Particles.h"
#include "FrontEndArchive.h"

void cAnimatedLayer::Reset() {
    state = kStateIdle;
    if (layer)
        layer->visible = 0;
}

void cAnimatedLayer::Update() {
    if (state == kStateIdle) {
        state = kStateActive;
        if (layer && !hidden)
            layer->visible = 1;
    }
    cScreenObject::Update();
}

void cAnimatedLayer::OnActivated() {
    if (layer)
        layer->visible = 1;
    state = kStateActive;
}

cAnimatedBackGround::cAnimatedBackGround() = default;
cAnimatedBackGround::~cAnimatedBackGround() {
    delete picture;
}

void cAnimatedBackGround::Reset() {
    spare = 0;
    if (particles)
        particles->enabled = 0;
}

void cAnimatedBackGround::Update() {
    if (picture)
        picture->Update();
    if (particles)
        particles->Update();
}

void cAnimatedBackGround::OnActivated() {
    if (particles)
        particles->enabled = 1;
}

void cAnimatedBackGround::Init() {
    spare = 0;
    if (!picture) {
        picture = new cAnimatedLayer();
        picture->SetLayer(feCreateImageLayer("bg1.ia", 0, 2));
    }
    if (!gParticleManager) {
        gParticleManager = new cParticleManager(); // lives as long as the module
        gParticleManager->enabled = 0;
    }
    particles = gParticleManager;
    Layer *bank0 = feCreateImageLayer("particle2.ia", 2, 2);
    Layer *bank1 = feCreateImageLayer("particle1.ia", 3, 2);
    Layer *bank2 = feCreateImageLayer("particle3.ia", 4, 2);
    // Without all three pictures there is nothing to draw the particles with.
    if (bank0 && bank1 && bank2)
        particles->Init(bank0, bank1, bank2);
}
