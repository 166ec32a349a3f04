/*
 * Runs the `onEnter` calls in order when a collider whose tag equals `tag` enters, with this
 * object as the caller.
 */
#include "engine/ui/contact_call.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace canopy {

void ContactCall::onTriggerEnter(const Contact& other) {
    if (other.tag != tag) return;
    for (const UICall& call : onEnter) call.invoke(gameObject(), "contact");
}

CANOPY_REFLECT(ContactCall) { t.field("tag", &ContactCall::tag).field("onEnter", &ContactCall::onEnter); }

}  // namespace canopy
