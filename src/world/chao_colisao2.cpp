#include "world/chao_colisao2.h"

#include "engine/core/engine.h"
#include "ui/button_down_some.h"

namespace canopy::game {

void ChaoColisao2::awake() {
    GameObject* button = scene().find("ButtonDown");
    btSome = button ? button->getComponent<ButtonDownSome>() : nullptr;
}

void ChaoColisao2::start() { comTile = gameObject().getComponent<TilemapCollider>(); }

void ChaoColisao2::update() {
    // The drop key opens every drop-through floor of the scene at once.
    if (engine().input.world().virtualButtonDown("Drop")) startRoutine(DownEffect(), "DownEffect");
}

void ChaoColisao2::Down() { startRoutine(DownEffect(), "DownEffect"); }

Routine ChaoColisao2::DownEffect() {
    if (TilemapCollider* c = comTile.get()) c->setEnabled(false);
    co_await seconds(0.3f);
    if (ButtonDownSome* b = btSome.get()) b->Aparece();
    if (TilemapCollider* c = comTile.get()) c->setEnabled(true);
    co_await seconds(0.3f);
}

void ChaoColisao2::onTriggerStay(const Contact& other) {
    if (other.tag != "GroundCheckCollision") return;
    if (ButtonDownSome* b = btSome.get()) b->Some();
}

void ChaoColisao2::onTriggerExit(const Contact& other) {
    if (other.tag != "GroundCheckCollision") return;
    if (ButtonDownSome* b = btSome.get()) b->Aparece();
}

CANOPY_REFLECT(ChaoColisao2) {
    t.method("Down", &ChaoColisao2::Down);
    t.routine("DownEffect", &ChaoColisao2::DownEffect);
}

}  // namespace canopy::game
