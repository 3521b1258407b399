// The full-screen picture with drifting particles behind the main menu and every later screen.
#pragma once

#include "ScreenObject.h"

class cParticleManager;

class cAnimatedLayer : public cScreenObject {
public:
    using cScreenObject::cScreenObject;
    void Reset() override;
    void Update() override;
    void OnActivated() override;
};

class cAnimatedBackGround : public cScreenObject {
public:
    cAnimatedBackGround();
    ~cAnimatedBackGround() override;
    void Reset() override;
    void Update() override;
    void OnActivated() override;
    void Init();

    cAnimatedLayer *picture = nullptr;
    cParticleManager *particles = nullptr;
    int32_t spare = 0;
};
