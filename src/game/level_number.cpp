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
    UIText* label = text.get();
    if (!label) return;
    if (words_.empty() || shownIndex_ != sceneIndex) {
        words_ = "Level " + std::to_string(sceneIndex);
        shownIndex_ = sceneIndex;
    }
    if (label->text != words_) label->text = words_;
}

CANOPY_REFLECT(LevelNumber) { t.field("text", &LevelNumber::text).field("sceneIndex", &LevelNumber::sceneIndex); }

}  // namespace canopy::game
