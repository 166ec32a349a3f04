#include "game/level_run.h"

#include "engine/core/scene_manager.h"

namespace canopy::game {

void LevelRun::sceneStarted(const SceneManager& scenes, double now) {
    const bool deathsReload = reloadLoad_ != 0 && scenes.loadCount() == reloadLoad_ && scene_ == scenes.activeName();
    reloadLoad_ = 0;
    if (deathsReload) return;
    scene_ = scenes.activeName();
    startedAt_ = now;
    finishedAt_.reset();
    deaths_ = 0;
}

void LevelRun::died(const SceneManager& scenes) {
    ++deaths_;
    reloadLoad_ = scenes.loadCount() + 1;
}

void LevelRun::finish(double now) {
    if (!finishedAt_) finishedAt_ = now;
}

double LevelRun::seconds(double now) const { return (finishedAt_ ? *finishedAt_ : now) - startedAt_; }

}  // namespace canopy::game
