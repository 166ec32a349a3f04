#include "player/camera.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/smoothing.h"

namespace canopy::game {
namespace {
// Below the minimum gives the minimum, above the maximum the maximum, so a
// box drawn inside out still gives a definite answer.
float clampAxis(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

void Camera::start() {
    player = scene().findWithTag("Player");
}

void Camera::fixedUpdate() {
    GameObject* target = player.get();
    if (!target) return;
    const float dt = time().fixedDeltaTime;
    Vec3 pos = transform().position();
    const Vec3 goal = target->transform.position();
    pos.x = smoothDamp(pos.x, goal.x, velocity.x, smoothTimeX, dt);
    pos.y = smoothDamp(pos.y, goal.y, velocity.y, smoothTimeY, dt);
    transform().setPosition(pos);
    if (MaxMin) {
        pos.x = clampAxis(pos.x, minCameraPos.x, maxCameraPos.x);
        pos.y = clampAxis(pos.y, minCameraPos.y, maxCameraPos.y);
        pos.z = clampAxis(pos.z, minCameraPos.z, maxCameraPos.z);
        transform().setPosition(pos);
    }
}

void Camera::update() {
    if (shakeTimer < 0) return;
    const Vec2 offset = engine().random.insideUnitCircle() * shakeAmount;
    Vec3 pos = transform().position();
    pos.x += offset.x;
    pos.y += offset.y;
    transform().setPosition(pos);
    shakeTimer -= time().delta();
}

void Camera::ShakeCamera(float Timer, float Amount) {
    shakeTimer = Timer;
    shakeAmount = Amount;
}

void CameraStart::fixedUpdate() {
    if (placed_) return;
    placed_ = true;
    placeOnHero();
}

void CameraStart::placeOnHero() {
    auto* camera = gameObject().getComponent<Camera>();
    GameObject* hero = scene().findWithTag("Player");
    if (!camera || !hero) return;
    const Vec3 goal = hero->transform.position();
    Vec3 pos = transform().position();
    pos.x = goal.x, pos.y = goal.y;
    if (camera->MaxMin) {
        pos.x = clampAxis(pos.x, camera->minCameraPos.x, camera->maxCameraPos.x);
        pos.y = clampAxis(pos.y, camera->minCameraPos.y, camera->maxCameraPos.y);
        pos.z = clampAxis(pos.z, camera->minCameraPos.z, camera->maxCameraPos.z);
    }
    transform().setPosition(pos);
}

CANOPY_REFLECT(CameraStart) {}

CANOPY_REFLECT(Camera) {
    t.field("player", &Camera::player)
        .field("smoothTimeX", &Camera::smoothTimeX)
        .field("smoothTimeY", &Camera::smoothTimeY)
        .field("MaxMin", &Camera::MaxMin)
        .field("minCameraPos", &Camera::minCameraPos)
        .field("maxCameraPos", &Camera::maxCameraPos);
}

}  // namespace canopy::game
