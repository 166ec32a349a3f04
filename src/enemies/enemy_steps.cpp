/*
 * Holds the steps the enemy classes share: the readiness check, scene lookups, probes, facing,
 * body and sprite changes, health display and death. They keep no state of their own; callers pass
 * in their handles and fields. Most accept an empty handle and then do nothing or return a neutral
 * value, so an enemy can lose a part without each caller testing for it. The exception in shape is
 * dropLoot, a routine that spreads its work over time.
 */
#include "enemies/enemy_steps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "game/sound_manager.h"
#include "player/camera.h"

namespace canopy::game::enemy {

// Collects the unmet requirements from the type's reflection data and logs them as one line,
// parted by semicolons. Callers store the result and must stay idle on false, as the message says.
bool ready(const Behaviour& self) {
    const std::vector<Unmet> unmet = unmetRequirements(self, &self.scene());
    if (unmet.empty()) return true;
    const TypeInfo* type = TypeRegistry::instance().of(self);
    std::string line = std::string(type ? type->name : "enemy") + " \"" + self.gameObject().name + "\": ";
    for (std::size_t i = 0; i < unmet.size(); ++i) {
        if (i > 0) line += "; ";
        // A requirement on a scene object may carry no field name, in which case the problem text
        // stands alone.
        line += unmet[i].field.empty() ? unmet[i].problem : unmet[i].field + " " + unmet[i].problem;
    }
    logError(line + ". It stands still.");
    return false;
}

Handle<Camera> findCamera(const Scene& scene) {
    GameObject* view = scene.find("Main Camera");
    return view ? view->getComponent<Camera>() : nullptr;
}

Handle<GameObject> findHero(const Scene& scene) { return scene.find("Player"); }

bool probe(const Behaviour& self, const Handle<GameObject>& at, float radius, LayerMask mask) {
    const GameObject* centre = at.get();
    // An empty marker counts as touching nothing: no wall, but also no ground.
    if (!centre) return false;
    return PhysicsWorld::of(self.engine()).anyOverlapCircle(centre->transform.position2D(), radius, mask);
}

void mirror(Transform& t) {
    const Vec3 s = t.localScale();
    t.setLocalScale({-s.x, s.y, s.z});
}

float distanceXY(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A set flag means facing left. With the hero at 5 and the enemy at 2, a set flag gives true and
// an unset one false; equal positions give false, which avoids flipping back and forth.
bool mustTurn(float heroX, float ownX, bool facingFlag) {
    return (heroX > ownX && facingFlag) || (heroX < ownX && !facingFlag);
}

void tint(const Handle<SpriteRenderer>& sprite, Color color) {
    if (SpriteRenderer* s = sprite.get()) s->color = color;
}

void push(const Handle<Rigidbody>& body, Vec2 force) {
    if (Rigidbody* b = body.get()) b->addForce(force);
}

void constrain(const Handle<Rigidbody>& body, Constraints c) {
    if (Rigidbody* b = body.get()) b->setConstraints(c);
}

void setVelocityX(const Handle<Rigidbody>& body, float vx) {
    // Keeps the vertical part, so falling and upward pushes go on while the enemy walks.
    if (Rigidbody* b = body.get()) b->setVelocity({vx, b->velocity().y});
}

void showBar(const Handle<GameObject>& barrasHp, bool shown) {
    if (GameObject* bar = barrasHp.get()) bar->setActive(shown);
}

float showHealth(const Handle<GameObject>& hpBar, int atualHealth, int health) {
    // A designer's health of 0 counts as an empty bar rather than a division by zero.
    const float fraction = health > 0 ? static_cast<float>(atualHealth) / static_cast<float>(health) : 0.0f;
    // Health can go below zero, and a negative scale would draw the bar mirrored: -1 of 4 gives 0,
    // while 3 of 4 gives 0.75.
    const float percVida = std::max(fraction, 0.0f);
    if (GameObject* fill = hpBar.get()) fill->transform.setLocalScale({percVida, 1, 1});
    return percVida;
}

GameObject* spawnCopy(Scene& scene, const Handle<GameObject>& original, Vec3 at) {
    const GameObject* tpl = original.get();
    return tpl ? &scene.instantiate(*tpl, at, {}) : nullptr;
}

// The position is read once, before the enemy is destroyed, so blood and drop appear at the same
// place. An empty template is skipped and the rest still happens.
void dieDropping(Behaviour& self, const std::shared_ptr<const AudioClip>& fxHurt2,
                 const Handle<GameObject>& bloodParticle, const Handle<GameObject>& itemDrop) {
    SoundManager::play(self.engine(), fxHurt2);
    const Vec3 at = self.transform().position();
    spawnCopy(self.scene(), bloodParticle, at);
    spawnCopy(self.scene(), itemDrop, at);
    self.scene().destroy(self.gameObject());
}

// The list is taken by value so that it lives in the routine across its waits; owner is a
// reference and must outlive them.
Routine dropLoot(Behaviour& owner, std::vector<Handle<GameObject>> loots) {
    Random& random = owner.engine().random;
    // The upper bound is excluded, as in the 0..99 draw below, so this gives 1 to 4 rounds.
    const int qtdMoedas = random.range(1, 5);
    for (int L = 0; L < qtdMoedas; ++L) {
        // Above 74 of 0..99: the rare drop, one time in four.
        const std::size_t pick = random.range(0, 100) > 74 ? 1 : 0;
        // A list with one entry has no rare drop: pick 1 then yields nothing, but the round still
        // takes its 0.1 s.
        const GameObject* tpl = pick < loots.size() ? loots[pick].get() : nullptr;
        if (tpl) {
            // Read anew each round, so later drops appear where the owner is by then.
            Transform& at = owner.transform();
            GameObject& copy = owner.scene().instantiate(*tpl, at.position(), at.localEulerAngles());
            // From -250 to 499, so drops scatter both ways but more often to the right.
            const float x = static_cast<float>(random.range(-250, 500));
            if (Rigidbody* body = copy.getComponent<Rigidbody>()) body->addForce({x, 400});
        }
        co_await seconds(0.1f);
    }
}

}  // namespace canopy::game::enemy
