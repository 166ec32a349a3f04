#pragma once
// Steps the world objects share: spawning an effect where something stands,
// finding the game's camera, and the red hit flash of boxes and blocks. Each
// object calls them in its own order with its own numbers.
#include "engine/core/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

// A copy of `effect` at `at` with the given rotation; nullptr when the
// template is unset.
GameObject* spawnCopy(Scene& scene, const Handle<GameObject>& effect, Vec3 at, Vec3 eulerAngles = {});

// The game's camera on the object named "Main Camera", if the scene has one.
Camera* findGameCamera(Scene& scene);

// Shakes the view when there is a camera to shake.
void shakeView(const Handle<Camera>& camera, float timer, float amount);

// The start of a hit: a light shake, the sprite tinted red and the body
// pushed up by (0, 200) for one physics step.
void beginHitFlash(const Handle<Camera>& camera, const Handle<SpriteRenderer>& sprite, const Handle<Rigidbody>& body);

// Tints the sprite, if there is one.
void tint(const Handle<SpriteRenderer>& sprite, Color color);

}  // namespace canopy::game
