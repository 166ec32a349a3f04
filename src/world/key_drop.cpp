#include "world/key_drop.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "game/sound_manager.h"
#include "player/inventory.h"
#include "player/player.h"

namespace canopy::game {

void KeyDrop::start() {
    anim = gameObject().getComponent<Animator>();
    sprite = gameObject().getComponent<SpriteRenderer>();
}

void KeyDrop::onTriggerEnter(const Contact& other) {
    if (!other.gameObject || !other.gameObject->getComponent<Player>()) return;
    startRoutine(KeyEffect(), "KeyEffect");
    SoundManager::play(engine(), fxPickKey);
    if (Animator* a = anim.get()) a->setTrigger("AxeAnim");
    if (Inventory* ring = engine().registry.get<Inventory>()) ring->AddKey(key);
    scene().destroy(gameObject(), 0.5f);
}

Routine KeyDrop::KeyEffect() {
    if (SpriteRenderer* s = sprite.get()) s->color = {0.5f, 0.5f, 0.5f, 1};
    co_await seconds(0.1f);
    if (SpriteRenderer* s = sprite.get()) s->color = {1, 1, 1, 1};
}

CANOPY_REFLECT(KeyDrop) {
    t.field("axe", &KeyDrop::axe).field("key", &KeyDrop::key).field("fxPickKey", &KeyDrop::fxPickKey);
    t.routine("KeyEffect", &KeyDrop::KeyEffect);
}

}  // namespace canopy::game
