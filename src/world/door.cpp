#include "world/door.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/widgets.h"
#include "game/sound_manager.h"
#include "player/hud.h"
#include "player/inventory.h"

namespace canopy::game {

void Door::start() {
    boxCollider = gameObject().getComponent<BoxCollider>();
    anim = gameObject().getComponent<Animator>();
    GameObject* axe = scene().find("Axe");
    hudAxes = axe ? axe->getComponent<HUDaxe>() : nullptr;
}

void Door::onCollisionEnter(const Contact& other) {
    Inventory* ring = engine().registry.get<Inventory>();
    if (!other.gameObject || other.tag != "Player" || !ring || !ring->CheckKey(key)) return;
    ring->RemoveKey(key);
    if (Animator* a = anim.get()) a->setTrigger("FallTree");
    // The door's collider goes off as the tree lies down (its animation does
    // that), so only the opening contact hides the axe.
    BoxCollider* c = boxCollider.get();
    if (c && c->enabled()) {
        if (HUDaxe* h = hudAxes.get())
            if (UIImage* i = h->image.get()) i->setEnabled(false);
    }
    startRoutine(DoorSounds(), "DoorSounds");
}

void Door::CheckColetavel() {
    Inventory* ring = engine().registry.get<Inventory>();
    if (ring && ring->CheckKey(key)) ring->RemoveKey(key);
}

Routine Door::DoorSounds() {
    co_await seconds(0.5f);
    SoundManager::play(engine(), fxDoor);
    co_await seconds(0.2f);
    SoundManager::play(engine(), fxTreeFalling);
}

CANOPY_REFLECT(Door) {
    t.field("key", &Door::key).field("anim", &Door::anim).field("fxDoor", &Door::fxDoor).field("fxTreeFalling",
                                                                                                &Door::fxTreeFalling);
    t.method("CheckColetavel", &Door::CheckColetavel);
    t.routine("DoorSounds", &Door::DoorSounds);
}

}  // namespace canopy::game
