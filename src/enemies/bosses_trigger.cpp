#include "enemies/bosses_trigger.h"

#include "enemies/hp_bar.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/next_level.h"
#include "ui/winner.h"

namespace canopy::game {

void BossesTrigger::start() {
    if (GameObject* boss = scene().find("SnakeBoss")) hpBoss = boss->getComponent<HpBar>();
    bossFound_ = static_cast<bool>(hpBoss);
    if (GameObject* black = scene().find("Black")) {
        winner = black->getComponent<Winner>();
        nextLevel = black->getComponent<NextLevel>();
    }
    if (!bossFound_) logError("BossesTrigger \"" + gameObject().name + "\": no HpBar on an object named \"SnakeBoss\"");
    if (!winner || !nextLevel)
        logError("BossesTrigger \"" + gameObject().name + "\": no Winner and NextLevel on an object named \"Black\"");
}

// Begun while the boss still has health, it ends at once and is not retried.
// A boss already removed (0.2 s after its death) counts as beaten.
Routine BossesTrigger::Died() {
    if (!bossFound_) co_return;
    if (const HpBar* boss = hpBoss.get(); boss && boss->atualHealth > 0) co_return;
    co_await seconds(3.0f);
    // Saved here and once more by the level's exit.
    if (GameManager* gm = engine().registry.get<GameManager>()) gm->Save();
    if (NextLevel* exit = nextLevel.get()) exit->DiedBoss();
    if (Winner* fade = winner.get()) fade->FadeInok();
}

CANOPY_REFLECT(BossesTrigger) {
    t.routine("Died", &BossesTrigger::Died);
    t.requireObject("SnakeBoss", "HpBar").requireObject("Black", "Winner").requireObject("Black", "NextLevel");
}

}  // namespace canopy::game
