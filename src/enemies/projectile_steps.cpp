/*
 * Stateless steps for projectiles and their throwers: a throw copies the shot, the flight step
 * moves it by frame time, and a contact passes the damage to the hero.
 */
#include "enemies/projectile_steps.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "player/player.h"

namespace canopy::game::enemy {

void hitHero(const Contact& other) {
    if (!other.gameObject) return;
    if (Player* hero = other.gameObject->getComponent<Player>()) hero->DamagePlayer();
}

void flyAlongRight(Behaviour& self, float speed) {
    Transform& t = self.transform();
    t.translate(t.right() * (speed * self.time().delta()));
}

void throwStraight(Behaviour& self, const Handle<GameObject>& arrowSpawn, const Handle<GameObject>& ataque,
                   bool facingRight) {
    GameObject* spawn = arrowSpawn.get();
    const GameObject* shot = ataque.get();
    if (!spawn || !shot) return;
    Vec3 at = spawn->transform.position();
    at.x = self.transform().position().x + (facingRight ? 0.55f : -0.55f);
    // The launch point itself is moved, keeping its height: a thrower at x 3 puts it at 3.55
    // facing right, 2.45 facing left.
    spawn->transform.setPosition(at);
    GameObject& copy = self.scene().instantiate(*shot, at, spawn->transform.eulerAngles());
    // This replaces the whole rotation, so the launch point's own angles last only on a throw to
    // the left.
    if (facingRight) copy.transform.setEulerAngles({0, 180, 0});
}

}  // namespace canopy::game::enemy
