#pragma once
// The steps that the enemy classes have in common: the designer check at
// creation, the ground and wall probes, mirroring, the hit flash's tint and
// push, the health bar, freezing the body, spawning the death effects and
// the loot drop. Each enemy calls the ones it uses in its own order, with its
// own numbers, so what differs between two enemies reads in their own files.
// src/enemies/README.md tells how a new enemy is put together from them.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {
class Camera;
}

namespace canopy::game::enemy {

// At creation: whether every designer reference the class requires (its
// `t.require` and `t.requireObject` lines) is there. If not, the problems are
// logged in one line naming the object, and the caller stands still for the
// rest of its life instead of failing on the first missing piece.
bool ready(const Behaviour& self);

// The game's camera on the object named "Main Camera" (none if absent).
Handle<Camera> findCamera(const Scene& scene);
// The hero's object, named "Player" (none if absent).
Handle<GameObject> findHero(const Scene& scene);

// A probe: whether any collider on a layer of `mask` overlaps the circle of
// `radius` around `at`'s world position. No probe object finds nothing.
bool probe(const Behaviour& self, const Handle<GameObject>& at, float radius, LayerMask mask);

// Mirrors an object by its scale, (x, y) to (-x, y): the sprite turns and the
// probe children move to the other side.
void mirror(Transform& t);

// Straight-line distance in the x-y plane, the chasers' wake distance.
float distanceXY(Vec3 a, Vec3 b);
// The chasers' turn rule: an enemy whose facing flag is clear faces +x (as
// drawn), one with it set faces -x; it turns when the hero is on the other
// side, and never with the hero straight above or below (equal x).
bool mustTurn(float heroX, float ownX, bool facingFlag);

void tint(const Handle<SpriteRenderer>& sprite, Color color);
// A continuous force over the next physics step (never an impulse).
void push(const Handle<Rigidbody>& body, Vec2 force);
// Replaces the body's whole set of constraints, rotation included.
void constrain(const Handle<Rigidbody>& body, Constraints c);
void setVelocityX(const Handle<Rigidbody>& body, float vx);

// The health bar: its root shown or hidden, and its fill scaled to the
// health left. Returns the fraction shown: atual / health, never below 0.
void showBar(const Handle<GameObject>& barrasHp, bool shown);
float showHealth(const Handle<GameObject>& hpBar, int atualHealth, int health);

// A copy of `original` at `at`, with no rotation; none without a template.
GameObject* spawnCopy(Scene& scene, const Handle<GameObject>& original, Vec3 at);

// The short pattern's death: the death sound, the blood effect and the one
// drop at the enemy's position, and the enemy removed at the end of the frame.
void dieDropping(Behaviour& self, const std::shared_ptr<const AudioClip>& fxHurt2,
                 const Handle<GameObject>& bloodParticle, const Handle<GameObject>& itemDrop);

// The loot drop of a dying enemy (or a broken box): one to four pickups, one
// every 0.1 s, each the rare `loots[1]` one time in four and else the common
// `loots[0]`, spawned at the owner with its local rotation and flung up by a
// force (x, 400), x from -250 to 499. Awaited inside the owner's own "Loot"
// routine, so it ends when the owner is destroyed and later pickups are lost.
Routine dropLoot(Behaviour& owner, std::vector<Handle<GameObject>> loots);

}  // namespace canopy::game::enemy
