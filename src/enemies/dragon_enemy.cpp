/*
 * Walks a dragon back and forth along its ledge and takes a point of health per hit from objects
 * tagged Attack. The awake step looks up components and camera once, and ready_ gates what
 * follows: the patrol in each fixed step, and the damage path from trigger to DamageEnemy to
 * DamageEffect. Both paths share speed, whose sign is the walking direction: Flip reverses it
 * until the next turn, a hit for 0.1 s.
 */
#include "enemies/dragon_enemy.h"

#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "player/camera.h"

namespace canopy::game {

void DragonEnemy::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    player = enemy::findHero(scene());
    // Set here whatever the field held before, so the flag starts as facing right.
    viradoParaDireita = true;
    cameraScript = enemy::findCamera(scene());
}

void DragonEnemy::fixedUpdate() {
    if (ready_) EnemyMovements();
}

// The template's patrol rule: turn at walls and edges, walk while grounded.
void DragonEnemy::EnemyMovements() {
    estaNoChao = enemy::probe(*this, groundCheck, raioValidaChao, solido);
    estaNaParede = enemy::probe(*this, wallCheck, raioValidaParede, solido);
    // One test for both reasons, so a wall met right at an edge still gives a single turn; two
    // would cancel out.
    if (estaNaParede || !estaNoChao) Flip();
    if (!estaNoChao) return;
    enemy::setVelocityX(rb2d, speed);
}

// Flag, mirrored scale and sign of speed change together; changing one alone would have the dragon
// walk backwards.
void DragonEnemy::Flip() {
    viradoParaDireita = !viradoParaDireita;
    enemy::mirror(transform());
    speed = -speed;
}

void DragonEnemy::onTriggerEnter(const Contact& other) {
    if (ready_ && other.tag == "Attack") DamageEnemy();
}

// The last hit still shakes the view, but the dragon leaves nothing behind.
void DragonEnemy::DamageEnemy() {
    // Tests ready_ again because this method is public and reflected, so a call need not come
    // through the trigger.
    if (!ready_ || invunerable) return;
    invunerable = true;
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    // With health 2, the first hit leaves 1 and the second reaches 0 and removes the dragon.
    if (health <= 0) scene().destroy(gameObject());
}

Routine DragonEnemy::DamageEffect() {
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.07f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 200});
    co_await seconds(0.1f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    invunerable = false;
}

CANOPY_REFLECT(DragonEnemy) {
    t.field("speed", &DragonEnemy::speed)
        .field("health", &DragonEnemy::health)
        .field("grounded", &DragonEnemy::grounded)
        .field("estaNaParede", &DragonEnemy::estaNaParede)
        .field("estaNoChao", &DragonEnemy::estaNoChao)
        .field("raioValidaChao", &DragonEnemy::raioValidaChao)
        .field("raioValidaParede", &DragonEnemy::raioValidaParede)
        .field("viradoParaDireita", &DragonEnemy::viradoParaDireita)
        .field("groundCheck", &DragonEnemy::groundCheck)
        .field("wallCheck", &DragonEnemy::wallCheck)
        .field("solido", &DragonEnemy::solido)
        .field("invunerable", &DragonEnemy::invunerable);
    t.method("Flip", &DragonEnemy::Flip).method("DamageEnemy", &DragonEnemy::DamageEnemy);
    t.routine("DamageEffect", &DragonEnemy::DamageEffect);
    t.require("groundCheck", &DragonEnemy::groundCheck)
        .require("wallCheck", &DragonEnemy::wallCheck)
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game
