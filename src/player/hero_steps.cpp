#include "player/hero_steps.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "game/run_state.h"
#include "game/sound_manager.h"
#include "player/camera.h"
#include "player/hud.h"

namespace canopy::game::hero {

LayerMask groundMask(Engine& engine) {
    return LayerMask::layer(PhysicsWorld::of(engine).layers().index("Ground"));
}

bool groundUnderFeet(Engine& engine, const Transform& hero, LayerMask ground) {
    const Vec2 p = hero.position2D();
    return PhysicsWorld::of(engine).anyOverlapArea({p.x - 0.3f, p.y - 0.95f}, {p.x + 0.3f, p.y - 1.1f}, ground);
}

bool groundOnLine(Engine& engine, const Transform& hero, const GameObject* groundCheck, LayerMask ground) {
    if (!groundCheck) return false;
    return static_cast<bool>(PhysicsWorld::of(engine).lineCast(hero.position2D(), groundCheck->transform.position2D(), ground));
}

void flip(Transform& hero, bool& facingRight) {
    facingRight = !facingRight;
    const Vec3 s = hero.localScale();
    hero.setLocalScale({-s.x, s.y, s.z});
}

void faceCommand(Transform& hero, bool& facingRight, float command) {
    if ((command < 0 && facingRight) || (command > 0 && !facingRight)) flip(hero, facingRight);
}

void setRunVelocity(Rigidbody& body, float vx) { body.setVelocity({vx, body.velocity().y}); }

void applyPendingJump(Rigidbody& body, bool& jumping, int jumpForce) {
    if (!jumping) return;
    body.addForce({0, static_cast<float>(jumpForce)});
    jumping = false;
}

void jumpFromStill(Rigidbody& body, int jumpForce) {
    body.setVelocity({body.velocity().x, 0});
    body.addForce({0, static_cast<float>(jumpForce)});
}

void jumpRule(Engine& engine, bool grounded, bool& jumping, bool& doubleJump, Rigidbody* body, int jumpForce,
              const std::shared_ptr<const AudioClip>& fxJump) {
    if (grounded) {
        // The force follows in the next frame's movement step.
        jumping = true;
        doubleJump = true;
        SoundManager::play(engine, fxJump);
    } else if (doubleJump) {
        doubleJump = false;
        if (body) jumpFromStill(*body, jumpForce);
        SoundManager::play(engine, fxJump);
    }
}

void setAnimations(Animator* anim, const Rigidbody* body, bool grounded) {
    if (!anim || !body) return;
    const Vec2 v = body->velocity();
    anim->setFloat("VelY", v.y);
    anim->setBool("JumpFall", !grounded);
    anim->setBool("Walk", grounded && v.x != 0);
}

void punchAndSpawn(Behaviour& hero, Animator* anim, float& nextAttack, float attackRate, const GameObject* attackPrefab,
                   const GameObject* spawnPoint, bool facingRight) {
    if (anim) anim->setTrigger("Punch");
    nextAttack = hero.time().now() + attackRate;
    if (!attackPrefab || !spawnPoint) return;
    GameObject& copy =
        hero.scene().instantiate(*attackPrefab, spawnPoint->transform.position(), spawnPoint->transform.eulerAngles());
    // Turned over about both axes, its right axis points to -x.
    if (!facingRight) copy.transform.setEulerAngles({180, 0, 180});
}

bool hurt(Behaviour& hero, bool& invunerable, int& health, int newHealth, const std::shared_ptr<const AudioClip>& fxHurt) {
    if (invunerable) return false;
    invunerable = true;
    health = newHealth;
    hero.startRoutine("DamageEffect");
    SoundManager::play(hero.engine(), fxHurt);
    if (health < 0) return false;  // a hit on a hero already dead: the bar stays as it is
    HUD::refresh(hero.engine(), health);
    return health <= 0;
}

void die(bool& isAlive, Animator* anim, Rigidbody* body) {
    isAlive = false;
    if (anim) anim->setTrigger("Death");
    if (body) body->setVelocity({0, 0});
}

Routine damageFlash(Handle<Camera> camera, Handle<SpriteRenderer> sprite, bool& invunerable) {
    if (Camera* c = camera.get()) c->ShakeCamera(0.3f, 0.1f);
    // A float count from 0 by 0.1 while below 1: ten passes of 0.2 s.
    for (float i = 0; i < 1; i += 0.1f) {
        if (SpriteRenderer* s = sprite.get()) s->setEnabled(false);
        co_await seconds(0.1f);
        if (SpriteRenderer* s = sprite.get()) s->setEnabled(true);
        co_await seconds(0.1f);
    }
    invunerable = false;
}

void reloadLevel(Engine& engine) {
    RunState::of(engine).checkPoints.armRespawn(engine.scenes);
    RunState::of(engine).levelRun.died(engine.scenes);
    engine.scenes.load(engine.scenes.activeBuildIndex());
}

}  // namespace canopy::game::hero
