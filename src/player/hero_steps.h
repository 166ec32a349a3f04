#pragma once
// Steps that every hero controller takes, each on the fields of its own
// class: the ground probes, running and turning, jumps, the animator, the
// spawned punch, the damage flash and the reload after death. `Player`,
// `Player2`, `Player3` and `PlayerBackup` call them in their own order.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

namespace hero {

// The "Ground" layer of the scene list; an empty mask (a probe that never
// finds ground) when the list has none.
LayerMask groundMask(Engine& engine);

// The fixed rectangle 0.6 wide, 0.95 to 1.1 below the hero's origin.
bool groundUnderFeet(Engine& engine, const Transform& hero, LayerMask ground);
// The line from the hero's origin to the ground-check point; no point, no ground.
bool groundOnLine(Engine& engine, const Transform& hero, const GameObject* groundCheck, LayerMask ground);

// Mirrors the hero and every child to face the other way.
void flip(Transform& hero, bool& facingRight);
// Turns the hero when `command` points the other way; 0 never turns it.
void faceCommand(Transform& hero, bool& facingRight, float command);

// Sets the horizontal velocity, keeping the vertical one.
void setRunVelocity(Rigidbody& body, float vx);
// A ground jump asked for in an earlier frame: its force now, once.
void applyPendingJump(Rigidbody& body, bool& jumping, int jumpForce);
// Stops the fall or the rise and pushes up at once.
void jumpFromStill(Rigidbody& body, int jumpForce);

// The ground jump, else the air jump, else nothing; both play `fxJump`.
void jumpRule(Engine& engine, bool grounded, bool& jumping, bool& doubleJump, Rigidbody* body, int jumpForce,
              const std::shared_ptr<const AudioClip>& fxJump);

// "VelY", "JumpFall" and "Walk" from the body and the ground probe.
void setAnimations(Animator* anim, const Rigidbody* body, bool grounded);

// The punch that spawns an attack object: the trigger "Punch", the next
// cooldown, and a copy of the template at the spawn point, turned to fly
// left when the hero faces left. An unset template or spawn point spawns
// nothing.
void punchAndSpawn(Behaviour& hero, Animator* anim, float& nextAttack, float attackRate, const GameObject* attackPrefab,
                   const GameObject* spawnPoint, bool facingRight);

// A hit, unless `invunerable`: the hero becomes invulnerable, `health`
// becomes `newHealth`, the owner's routine "DamageEffect" begins, `fxHurt`
// plays and the life bar shows what is left. True when the hit leaves the
// hero at 0, so that it dies; a hit on a hero already below 0 leaves the
// bar alone.
bool hurt(Behaviour& hero, bool& invunerable, int& health, int newHealth, const std::shared_ptr<const AudioClip>& fxHurt);
// The hero falls dead where it stands: "Death", and no more motion of its own.
void die(bool& isAlive, Animator* anim, Rigidbody* body);

// After a hit: a short shake, ten hide-show passes of 0.2 s, and the end of
// the invulnerability at 2.0 s. `invunerable` is the owner's own field; the
// routine ends with its owner.
Routine damageFlash(Handle<Camera> camera, Handle<SpriteRenderer> sprite, bool& invunerable);

// Loads the level again, the hero at its checkpoint.
void reloadLevel(Engine& engine);

}  // namespace hero
}  // namespace canopy::game
