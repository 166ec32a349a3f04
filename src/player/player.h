#pragma once
// The hero: reads the keyboard, joystick 1 and the touch buttons, probes the
// ground, runs, jumps and double-jumps, turns to face its way and drives its
// animation; punches and shoots arrows; takes hits, flashes, dies and
// reloads the level. Movement lives in player.cpp, attacks in
// player_attacks.cpp, health in player_health.cpp.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/smoothing.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;
class PotionHP;

class Player : public Behaviour {
    CANOPY_REFLECT_ACCESS(Player);

public:
    float speedX = 0;
    int jumpForce = 0;
private:
    bool facinRight = false;  // kept from the designer's data; never used
    bool Jumping = false;     // kept from the designer's data; never used
    float speed = 0;
public:
    int mana = 0;
private:
    Handle<PotionHP> PotionHpScript;
public:
    int health = 0;
    Handle<GameObject> groundCheck;
    bool doubleJump = false;
    bool isAlive = true;
    bool invunerable = false;
private:
    bool grounded = false;
public:
    bool jumping = false;
private:
    bool facingRight = true;
    Handle<SpriteRenderer> sprite;
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
public:
    float attackRate = 0;
    Handle<GameObject> spawnAttack;
    Handle<GameObject> attackPrefab;
    Handle<GameObject> crown;
    float nextAttack = 0;
    Handle<GameObject> arrowSpawn;
    Handle<GameObject> bulletObject;
    float fireRate = 0;
    float nextFire = 0;
    std::shared_ptr<const AudioClip> fxHurt;
    std::shared_ptr<const AudioClip> fxJump;
    std::shared_ptr<const AudioClip> fxAttack;
    std::shared_ptr<const AudioClip> fxAttackArrow;
private:
    Handle<Camera> cameraScript;

public:
    void start() override;
    void update() override;

    // Movement and the touch hooks.
    void Jump();
    void WalkLeft();
    void WalkRight();
    void StopMoving();
    void Flip();

    // Attacks.
    void Attack();
    void AttackDefault();
    void ArrowAttack();
    Routine ArrowTime();

    // Health, damage and death.
    void DamagePlayer();
    void DamagePlayerInstantDeath();
    void PlayerHP();
    void PlayerMana();
    void PlayerHpUpgrade() { health = 4; }
    void PlayerHpUpgrade2() { health = 5; }
    void PlayerHpUpgrade3() { health = 6; }
    void PlayerMpUpgrade() { mana = 6; }
    void PlayerMpUpgrade2() { mana = 7; }
    void PlayerMpUpgrade3() { mana = 8; }
    void AtualizaLifeUpdate();
    void AtualizaManaUpdate();

    // Read-outs for tests and tools.
    float commandedSpeed() const { return speed; }
    bool isGrounded() const { return grounded; }
    bool isFacingRight() const { return facingRight; }

private:
    void MovePlayer(float speed);
    void jumpRule();
    void SetAnimations();
    void Flip2() {}
    void damage(bool instantDeath);
    Routine DamageEffect();
    void ReloadLevel();
    float gameTime() const;
    void trackAssists(bool wasGrounded);

    LayerMask groundMask_;  // the "Ground" layer, looked up once
    // The player's jump assists (off unless chosen in the options): a ground
    // jump still allowed until coyoteUntil_ after walking off a ledge, and a
    // press that did nothing in the air kept until bufferedUntil_ for landing.
    float groundedSince_ = 0, groundJumpAt_ = -1, coyoteUntil_ = -1, bufferedUntil_ = -1;
};

}  // namespace canopy::game
