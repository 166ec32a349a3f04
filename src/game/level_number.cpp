#include "game/level_number.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

void LevelNumber::start() {
    text = gameObject().getComponent<UIText>();
    sceneIndex = engine().scenes.activeBuildIndex();
}

void LevelNumber::update() {
    if (UIText* label = text.get()) label->text = "Level " + std::to_string(sceneIndex);
}

CANOPY_REFLECT(LevelNumber) { t.field("text", &LevelNumber::text).field("sceneIndex", &LevelNumber::sceneIndex); }

}  // namespace canopy::game
