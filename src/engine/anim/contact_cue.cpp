#include "engine/anim/contact_cue.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace canopy {

void ContactCue::onTriggerEnter(const Contact& other) {
    if (other.tag != tag || (once && fired_)) return;
    fired_ = true;
    if (!trigger.empty())
        if (auto* animator = gameObject().getComponent<Animator>()) animator->setTrigger(trigger);
    if (AudioChannel* channel = sound.get()) channel->play();
}

CANOPY_REFLECT(ContactCue) {
    t.field("tag", &ContactCue::tag).field("trigger", &ContactCue::trigger);
    t.field("sound", &ContactCue::sound).field("once", &ContactCue::once);
}

}  // namespace canopy
