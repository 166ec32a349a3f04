#include "player/player_trigger.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/smoothing.h"
#include "game/sound_manager.h"
#include "player/player.h"

namespace canopy::game {

void PlayerTrigger::awake() {
    if (GameObject* hero = scene().find("Player")) playerScript = hero->getComponent<Player>();
}

void PlayerTrigger::onTriggerEnter(const Contact& other) {
    Player* hero = playerScript.get();
    GameObject* obj = other.gameObject;
    // Off and on again: the contact is reported anew while the two still
    // overlap, so a hero that stays inside is met again next step.
    auto reportAgain = [&other] {
        if (other.collider) {
            other.collider->setEnabled(false);
            other.collider->setEnabled(true);
        }
    };
    // Each rule is tried in turn, as a tag may match only one of them.
    if (other.tag == "InstantDeath" && hero) {
        // A hero still flashing from a hit when it falls into a pit ignores
        // the pit; with nothing left to touch down there it would lie on the
        // thorns for ever. Reported anew while it stays inside (as spikes
        // are), the pit takes it the moment the flash ends. A dead hero is
        // left alone, so its death plays once.
        const bool ignored = hero->isAlive && hero->invunerable;
        hero->DamagePlayerInstantDeath();
        if (ignored) reportAgain();
    }
    if (other.tag == "Enemy" || other.tag == "Spikes") {
        if (hero) hero->DamagePlayer();
        // Standing on spikes or an enemy hurts again after the flash.
        reportAgain();
    }
    if (other.tag == "Coin") {
        SoundManager::play(engine(), fxCoin);
        if (obj) scene().destroy(*obj);
    }
    if (other.tag == "HP" && hero && hero->health <= 2) {
        hero->PlayerHP();
        SoundManager::play(engine(), fxHP);
        if (obj) scene().destroy(*obj);
    }
    if (other.tag == "Collectable") {
        SoundManager::play(engine(), fxCoin);
        if (obj) scene().destroy(*obj);
    }
    if (other.tag == "MP" && hero && hero->mana <= 4) {
        hero->PlayerMana();
        SoundManager::play(engine(), fxMP);
        if (obj) scene().destroy(*obj);
    }
}

CANOPY_REFLECT(PlayerTrigger) {
    t.field("fxCoin", &PlayerTrigger::fxCoin).field("fxHP", &PlayerTrigger::fxHP).field("fxMP", &PlayerTrigger::fxMP);
}

}  // namespace canopy::game
