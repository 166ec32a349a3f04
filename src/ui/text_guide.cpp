/*
 * Destroys its own object at the first trigger contact tagged "Player"; other contacts change
 * nothing.
 */
#include "ui/text_guide.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace canopy::game {

void TextGuide::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") scene().destroy(gameObject());
}

CANOPY_REFLECT(TextGuide) {}

}  // namespace canopy::game
