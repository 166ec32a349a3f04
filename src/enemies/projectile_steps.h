#pragma once
// What the enemies' projectiles and their throwers have in common: the hit
// on the hero, the straight flight and the monkeys' straight throw.
#include "engine/core/component.h"

namespace canopy::game::enemy {

// One hit on the hero when the other collider's object carries the hero's
// `Player` behaviour; a collider tagged "Player" without it hurts nobody.
void hitHero(const Contact& other);

// Moves `self` by `speed` x frame time along its own right axis (its
// rotation applied, so a half-turned projectile flies the other way).
void flyAlongRight(Behaviour& self, float speed);

// The monkeys' throw: the launch point put 0.55 to the side the thrower
// faces, a copy of `ataque` spawned there with the launch point's rotation,
// and half turned when the thrower faces right, so it flies that way.
void throwStraight(Behaviour& self, const Handle<GameObject>& arrowSpawn, const Handle<GameObject>& ataque,
                   bool facingRight);

}  // namespace canopy::game::enemy
