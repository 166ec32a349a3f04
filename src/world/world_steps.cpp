#include "world/world_steps.h"

#include "engine/core/scene.h"
#include "player/camera.h"

namespace canopy::game {

GameObject* spawnCopy(Scene& scene, const Handle<GameObject>& effect, Vec3 at, Vec3 eulerAngles) {
    GameObject* e = effect.get();
    return e ? &scene.instantiate(*e, at, eulerAngles) : nullptr;
}

Camera* findGameCamera(Scene& scene) {
    GameObject* view = scene.find("Main Camera");
    return view ? view->getComponent<Camera>() : nullptr;
}

void shakeView(const Handle<Camera>& camera, float timer, float amount) {
    if (Camera* c = camera.get()) c->ShakeCamera(timer, amount);
}

void tint(const Handle<SpriteRenderer>& sprite, Color color) {
    if (SpriteRenderer* s = sprite.get()) s->color = color;
}

void beginHitFlash(const Handle<Camera>& camera, const Handle<SpriteRenderer>& sprite, const Handle<Rigidbody>& body) {
    shakeView(camera, 0.05f, 0.03f);
    tint(sprite, Color::red());
    if (Rigidbody* rb = body.get()) rb->addForce({0, 200});
}

}  // namespace canopy::game
