#include "world/spikes_up_down.h"

namespace canopy::game {

void SpikesUpDown::start() {
    anim = gameObject().getComponent<Animator>();
    bc2d = gameObject().getComponent<BoxCollider>();
}

void SpikesUpDown::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") startRoutine(UpDown(), "UpDown");
}

Routine SpikesUpDown::UpDown() {
    // The sensing area is off for the whole cycle, so no second cycle begins.
    if (BoxCollider* c = bc2d.get()) c->setEnabled(false);
    if (Animator* a = anim.get()) a->setTrigger("Uping");
    co_await seconds(2);
    if (Animator* a = anim.get()) a->setTrigger("Downing");
    co_await seconds(2);
    if (BoxCollider* c = bc2d.get()) c->setEnabled(true);
}

CANOPY_REFLECT(SpikesUpDown) { t.routine("UpDown", &SpikesUpDown::UpDown); }

}  // namespace canopy::game
