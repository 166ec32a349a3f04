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

}  // namespace canopy::game
