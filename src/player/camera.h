#pragma once
// The game's view: follows the hero with a critically damped glide, kept
// inside an optional box, and shakes on request.
#include "engine/core/component.h"

namespace canopy::game {

class Camera : public Behaviour {
public:
    Handle<GameObject> player;
    float smoothTimeX = 0;
    float smoothTimeY = 0;
    bool MaxMin = false;
    Vec3 minCameraPos;
    Vec3 maxCameraPos;

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void ShakeCamera(float Timer, float Amount);

    float remainingShake() const { return shakeTimer; }
    float shakeStrength() const { return shakeAmount; }

private:
    Vec2 velocity;
    float shakeTimer = 0;
    float shakeAmount = 0;
};

// Camera set-up: on the first physics step of a scene (a start or a respawn,
// after the hero has been placed at its checkpoint) the view is put on the
// hero, inside the camera's box, so it does not glide in from where the level
// designer left it. Goes before `Camera` on the same object, so its step runs
// first and the follow step then finds nothing to catch up.
// It also places the view at start-up, so a frame drawn before the first
// physics step already shows the hero (where it stands before any checkpoint).
class CameraStart : public Behaviour {
public:
    void start() override { placeOnHero(); }
    void fixedUpdate() override;

private:
    void placeOnHero();
    bool placed_ = false;
};

}  // namespace canopy::game
