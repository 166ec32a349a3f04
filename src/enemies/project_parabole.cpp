/*
 * Answers a bump from the hero with a delayed lob: the contact sets off the animation and starts
 * ThrowDelay(), which copies the ball and gives the copy its velocity.
 */
#include "enemies/project_parabole.h"

#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"

namespace canopy::game {

void ProjectParabole::start() { anim = gameObject().getComponent<Animator>(); }

// Every bump begins one more throw: three quick bumps give three balls.
void ProjectParabole::onCollisionEnter(const Contact& other) {
    if (other.tag != "Player") return;
    if (Animator* a = anim.get()) a->setTrigger("Attacking");
    startRoutine(ThrowDelay(), "ThrowDelay");
}

Routine ProjectParabole::ThrowDelay() {
    co_await seconds(0.8f);
    // Looked up after the wait, so the ball leaves from where the point is by then, and no ball
    // comes if the point has gone.
    const GameObject* at = throwPoint.get();
    if (!at) co_return;
    // The velocity is used as set, whichever side the hero bumped from.
    if (GameObject* copy = enemy::spawnCopy(scene(), ball, at->transform.position()))
        if (Rigidbody* body = copy->getComponent<Rigidbody>()) body->setVelocity({xVelo, yVelo});
}

CANOPY_REFLECT(ProjectParabole) {
    t.field("throwPoint", &ProjectParabole::throwPoint)
        .field("ball", &ProjectParabole::ball)
        .field("Attacking", &ProjectParabole::Attacking)
        .field("xVelo", &ProjectParabole::xVelo)
        .field("yVelo", &ProjectParabole::yVelo);
    t.routine("ThrowDelay", &ProjectParabole::ThrowDelay);
    t.require("throwPoint", &ProjectParabole::throwPoint).require("ball", &ProjectParabole::ball);
}

}  // namespace canopy::game
