#include "world/coin.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "game/game_manager.h"
#include "world/spawn_effect.h"

namespace canopy::game {

void Coin::start() { col = gameObject().getComponent<CircleCollider>(); }

void Coin::onTriggerEnter(const Contact& other) {
    if (!other.gameObject || other.gameObject->tag != "Player") return;
    spawnEffect(scene(), bloodParticle, transform().position());
    if (GameManager* g = engine().registry.get<GameManager>()) g->SetCoins(1);
    if (CircleCollider* c = col.get()) c->setEnabled(false);
    scene().destroy(gameObject(), 0.5f);
}

CANOPY_REFLECT(Coin) { t.field("bloodParticle", &Coin::bloodParticle); }

}  // namespace canopy::game
