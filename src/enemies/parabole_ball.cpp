#include "enemies/parabole_ball.h"

#include "enemies/enemy_steps.h"
#include "enemies/projectile_steps.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/sound_manager.h"

namespace canopy::game {

// On the hero it leaves two blood effects and one ball effect. Every contact
// of the step that burst it counts: the ball is removed at the end of the frame.
void ParaboleBall::onTriggerEnter(const Contact& other) {
    const Vec3 at = transform().position();
    if (other.tag == "Player") {
        enemy::spawnCopy(scene(), bloodParticle, at);
        enemy::hitHero(other);
    }
    if (other.tag == "Ground") SoundManager::play(engine(), fxHurt1);
    enemy::spawnCopy(scene(), bloodParticle, at);
    enemy::spawnCopy(scene(), BallParticle, at);
    scene().destroy(gameObject());
}

CANOPY_REFLECT(ParaboleBall) {
    t.field("bloodParticle", &ParaboleBall::bloodParticle)
        .field("BallParticle", &ParaboleBall::BallParticle)
        .field("fxHurt1", &ParaboleBall::fxHurt1);
}

}  // namespace canopy::game
