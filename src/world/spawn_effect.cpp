#include "world/spawn_effect.h"

#include "engine/core/scene.h"

namespace canopy::game {

void spawnEffect(Scene& scene, const Handle<GameObject>& effect, Vec3 at) {
    if (GameObject* e = effect.get()) scene.instantiate(*e, at, {});
}

}  // namespace canopy::game
