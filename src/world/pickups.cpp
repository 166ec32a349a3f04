#include "world/pickups.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "game/sound_manager.h"
#include "player/hud.h"
#include "player/inventory.h"
#include "player/player.h"

namespace canopy::game {
namespace {
void spawnEffect(Scene& scene, const Handle<GameObject>& effect, Vec3 at) {
    if (GameObject* e = effect.get()) scene.instantiate(*e, at, {});
}
}  // namespace

void Coin::start() { col = gameObject().getComponent<CircleCollider>(); }

void Coin::onTriggerEnter(const Contact& other) {
    if (!other.gameObject || other.gameObject->tag != "Player") return;
    spawnEffect(scene(), bloodParticle, transform().position());
    if (GameManager* g = engine().registry.get<GameManager>()) g->SetCoins(1);
    if (CircleCollider* c = col.get()) c->setEnabled(false);
    scene().destroy(gameObject(), 0.5f);
}

void Collectable::CheckColetavel() {
    Inventory* ring = engine().registry.get<Inventory>();
    if (!ring || !ring->CheckKey(key)) return;
    if (GameObject* gate = unlockedBoss.get()) gate->setActive(false);
    ring->RemoveKey(key);
}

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

void PotionHP::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") spawnEffect(scene(), particle, transform().position());
}

void PotionMP::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") spawnEffect(scene(), particle, transform().position());
}

void PotionAxe::start() {
    GameObject* axe = scene().find("Axe");
    hudAxes = axe ? axe->getComponent<HUDaxe>() : nullptr;
}

void PotionAxe::onTriggerEnter(const Contact& other) {
    if (other.tag != "Player") return;
    spawnEffect(scene(), bloodParticle, transform().position());
    if (HUDaxe* h = hudAxes.get())
        if (UIImage* i = h->image.get()) i->setEnabled(true);
}

CANOPY_REFLECT(Coin) { t.field("bloodParticle", &Coin::bloodParticle); }
CANOPY_REFLECT(Collectable) {
    t.field("key", &Collectable::key).field("unlockedBoss", &Collectable::unlockedBoss);
    t.method("CheckColetavel", &Collectable::CheckColetavel).method("UnlockLevel", &Collectable::UnlockLevel);
}
CANOPY_REFLECT(Apple) {}
CANOPY_REFLECT(Loot) {}
CANOPY_REFLECT(KeyDrop) {
    t.field("axe", &KeyDrop::axe).field("key", &KeyDrop::key).field("fxPickKey", &KeyDrop::fxPickKey);
    t.routine("KeyEffect", &KeyDrop::KeyEffect);
}
CANOPY_REFLECT(PotionHP) { t.field("particle", &PotionHP::particle); }
CANOPY_REFLECT(PotionMP) { t.field("particle", &PotionMP::particle); }
CANOPY_REFLECT(PotionAxe) { t.field("bloodParticle", &PotionAxe::bloodParticle); }

}  // namespace canopy::game
