#include "enemies/enemy_trigger.h"

#include "enemies/enemy_port.h"
#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"

namespace canopy::game {

void EnemyTrigger::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    anim = gameObject().getComponent<Animator>();
    if (GameObject* e = scene().find("Enemy")) enemyScript = e->getComponent<EnemyPort>();
}

void EnemyTrigger::onTriggerEnter(const Contact& other) {
    if (!ready_ || other.tag != "Player") return;
    // The enemy may be gone already; the zone still answers the hero.
    if (EnemyPort* e = enemyScript.get()) e->DamageEnemy();
    // Off and on again: the hero's contact is reported anew while it stays,
    // so a hero standing in the zone keeps stomping once the flash is over.
    if (other.collider) {
        other.collider->setEnabled(false);
        other.collider->setEnabled(true);
    }
    if (Animator* a = anim.get()) a->setTrigger("Attacked");
}

CANOPY_REFLECT(EnemyTrigger) {
    t.field("fxCoin", &EnemyTrigger::fxCoin).field("fxHP", &EnemyTrigger::fxHP);
    t.requireObject("Enemy", "EnemyPort");
}

}  // namespace canopy::game
