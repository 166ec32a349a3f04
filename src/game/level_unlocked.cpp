#include "game/level_unlocked.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"
#include "game/run_state.h"
#include "game/next_level.h"

namespace canopy::game {

int& LevelUnlocked::level(Engine& engine) { return RunState::of(engine).level; }

void LevelUnlocked::start() {
    int& l = level(engine());
    l = Platform::of(engine()).prefs().get("level", l);
}

void LevelUnlocked::update() {
    const int l = level(engine());
    const int last = std::min<int>(max_level, static_cast<int>(levelUnlocked.size()));
    for (int i = 1; i < last; ++i)
        if (GameObject* cover = levelUnlocked[static_cast<size_t>(i)].get()) cover->setActive(i > l);
}

void LevelUnlocked::NextLeveled(Engine& engine) {
    auto& prefs = Platform::of(engine).prefs();
    int& l = level(engine);
    // The stored counter is read first: a level reached without passing the
    // level select (so without a LevelUnlocked having read it) would otherwise
    // compare with the program-start value and store 2 over higher progress.
    l = prefs.get("level", l);
    if (l == NextLevel::thelevel(engine)) {
        ++l;
        prefs.set("level", l);
    }
}

void LevelUnlocked::Reset() {
    level(engine()) = 1;
    Platform::of(engine()).prefs().set("level", 1);
}

CANOPY_REFLECT(LevelUnlocked) {
    t.field("max_level", &LevelUnlocked::max_level).field("levelUnlocked", &LevelUnlocked::levelUnlocked);
    t.method("Reset", &LevelUnlocked::Reset);
}

}  // namespace canopy::game
