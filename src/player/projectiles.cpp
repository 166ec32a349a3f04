#include "player/projectiles.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "game/sound_manager.h"
#include "player/hud.h"

namespace canopy::game {

void Flecha::start() {
    timeDestroy = 1;
    scene().destroy(gameObject(), timeDestroy);
}

void Flecha::update() { transform().translate(transform().right() * (speed * time().delta())); }

void Flecha::onTriggerEnter(const Contact& other) {
    if (other.tag != "Enemy" && other.tag != "Box") return;
    if (GameObject* effect = particle.get()) scene().instantiate(*effect, transform().position(), {});
    scene().destroy(gameObject());
}

void Attack::start() { scene().destroy(gameObject(), timeDestroy); }

void Attack::update() { transform().translate(transform().right() * (speed * time().delta())); }

void ManaArrow::update() {
    if (engine().input.world().keyDown(canopy::KeyCode::Space)) ManaPlayer();
}

void ManaArrow::ManaPlayer() {
    mana -= 1;
    SoundManager::play(engine(), fxMana);
    HUDMana::refresh(engine(), mana);
}

void ManaArrow::PlayerMana() {
    mana += 1;
    HUDMana::refresh(engine(), mana);
}

CANOPY_REFLECT(Flecha) {
    t.field("particle", &Flecha::particle).field("speed", &Flecha::speed).field("damage", &Flecha::damage);
}
CANOPY_REFLECT(Attack) { t.field("speed", &Attack::speed).field("timeDestroy", &Attack::timeDestroy); }
CANOPY_REFLECT(ManaArrow) {
    t.field("mana", &ManaArrow::mana).field("fxMana", &ManaArrow::fxMana);
    t.method("ManaPlayer", &ManaArrow::ManaPlayer).method("PlayerMana", &ManaArrow::PlayerMana);
}

}  // namespace canopy::game
