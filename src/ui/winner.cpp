/*
 * Sets the animator's "Fadeu" flag on player contact or on a direct call to FadeInok.
 */
#include "ui/winner.h"

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

void Winner::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") FadeInok();
}

void Winner::FadeInok() {
    // Nothing here clears the flag, so repeated calls leave it true.
    if (Animator* a = anim.get()) a->setBool("Fadeu", true);
}

CANOPY_REFLECT(Winner) {
    t.field("black", &Winner::black).field("anim", &Winner::anim).field("sprite", &Winner::sprite);
    t.method("FadeInok", &Winner::FadeInok);
}

}  // namespace canopy::game
