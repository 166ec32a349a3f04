#include "game/next_level.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "game/game_manager.h"
#include "game/run_state.h"
#include "game/level_stats.h"
#include "game/level_unlocked.h"
#include "player/player.h"

namespace canopy::game {

namespace {
void saveGame(Engine& engine) {
    if (GameManager* g = engine.registry.get<GameManager>()) g->Save();
}
}  // namespace

int& NextLevel::thelevel(Engine& engine) { return RunState::of(engine).thelevel; }

void NextLevel::start() {
    player = scene().findObjectOfType<Player>();
    int& level = thelevel(engine());
    level = Platform::of(engine()).prefs().get("thelevel", level);
}

void NextLevel::_level() { startRoutine(DelayWaitingFade(), "DelayWaitingFade"); }

Routine NextLevel::DelayWaitingFade() {
    co_await seconds(1);
    the_level(engine(), t);
    engine().scenes.load(num_level);  // an unknown name is logged and nothing loads
}

void NextLevel::the_level(Engine& engine, int t) {
    thelevel(engine) = t;
    Platform::of(engine).prefs().set("thelevel", t);
}

void NextLevel::onTriggerEnter(const Contact& other) {
    if (other.tag == "TriggerLevel") levelEnded();
}

void NextLevel::DiedBoss() { levelEnded(); }

void NextLevel::levelEnded() {
    // The run's clock stops here, at the end itself, not when the panel shows.
    if (LevelStats* stats = scene().findObjectOfType<LevelStats>()) stats->LevelEnded();
    saveGame(engine());
    startRoutine(Delay(), "Delay");
}

Routine NextLevel::Delay() {
    if (Player* p = player.get()) p->setEnabled(false);
    co_await seconds(2);
    if (GameObject* panel = Next_Level.get()) panel->setActive(true);
    else logError("NextLevel on \"" + gameObject().name + "\": no level-complete panel (Next_Level) to show");
}

void NextLevel::exitTo(const std::string& scene) {
    saveGame(engine());
    LevelUnlocked::NextLeveled(engine());
    engine().scenes.load(scene);
}

CANOPY_REFLECT(NextLevel) {
    t.field("gm", &NextLevel::gm)
        .field("player", &NextLevel::player)
        .field("Next_Level", &NextLevel::Next_Level)
        .field("num_level", &NextLevel::num_level)
        .field("t", &NextLevel::t);
    t.method("NextLevel1", &NextLevel::NextLevel1)
        .method("NextLevel2", &NextLevel::NextLevel2)
        .method("NextLevel3", &NextLevel::NextLevel3)
        .method("NextLevel4", &NextLevel::NextLevel4)
        .method("NextLevel5", &NextLevel::NextLevel5)
        .method("NextLevel6", &NextLevel::NextLevel6)
        .method("NextLevel7", &NextLevel::NextLevel7)
        .method("NextLevel8", &NextLevel::NextLevel8)
        .method("NextLevel9", &NextLevel::NextLevel9)
        .method("NextLevel10", &NextLevel::NextLevel10)
        .method("NextLevel11", &NextLevel::NextLevel11)
        .method("SelectLevel", &NextLevel::SelectLevel)
        .method("_level", &NextLevel::_level)
        .method("DiedBoss", &NextLevel::DiedBoss);
    t.routine("DelayWaitingFade", &NextLevel::DelayWaitingFade).routine("Delay", &NextLevel::Delay);
}

}  // namespace canopy::game
