#include "game/checkpoint.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "game/run_state.h"
#include "game/game_manager.h"

namespace canopy::game {
namespace {
GameManager* findGameManager(const Scene& scene) {
    GameObject* o = scene.findWithTag("GM");
    return o ? o->getComponent<GameManager>() : nullptr;
}
}  // namespace

void CheckPoint::start() { gm = findGameManager(scene()); }

void CheckPoint::onTriggerEnter(const Contact& other) {
    if (other.tag != "Player") return;
    const Vec2 here = transform().position2D();
    if (GameManager* g = gm.get()) g->lastCheckPoint = here;
    RunState::of(engine()).checkPoints.passed(engine().scenes.activeName(), here);
}

void PlayerCheckPoint::start() {
    gm = findGameManager(scene());
    GameManager* g = gm.get();
    if (!g) return;  // no game manager: the object stays where the designer put it
    transform().setPosition({g->lastCheckPoint.x, g->lastCheckPoint.y, 0});
}

CANOPY_REFLECT(CheckPoint) {}
CANOPY_REFLECT(PlayerCheckPoint) {}

}  // namespace canopy::game
