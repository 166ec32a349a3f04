/*
 * Builds a small level in code inside a test engine and hands its parts to the tests. The
 * constructor sets up layers and subsystems, registers build() as the scene's builder and loads
 * the scene, so the hero exists once the constructor returns. Each later load runs build() again
 * with the same stored options and makes new objects; only the options and the arrow template are
 * carried over. The accessors find objects by name in the current scene, so references taken
 * before a reload must not be used after it.
 */
#pragma once
// A small level built in code for the hero's tests: flat ground on the
// "Ground" layer, the hero with its body, colliders, trigger and arrow, the
// camera, a sound player and both bars. It is a scene of its own, so a death
// reloads it like a real level.
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/scene/scene_list.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/widgets.h"
#include "game/checkpoint.h"
#include "game/game_manager.h"
#include "game/sound_manager.h"
#include "player/camera.h"
#include "player/hud.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/player_trigger.h"
#include "player/projectiles.h"
#include "support/harness.h"

namespace canopy::game::test {

// Names the physics layers, and which of them meet, as the game does: from
// the real scene list.
inline void nameGameLayers(Engine& engine) {
    const AssetCache real(std::filesystem::path(CANOPY_SOURCE_DIR) / "assets");
    scene::Report report;
    const auto list = scene::SceneList::read(real, report);
    // Stops at once, because without the layer names the tests would fail later in collisions, far
    // from the cause.
    if (!list) throw std::runtime_error("the game's scene list does not read: " + report.summary());
    list->installLayers(PhysicsWorld::of(engine));
}

class HeroWorld : public canopy::test::World {
public:
    struct Options {
        // The defaults are what the upgrade tests count from: one mana level bought makes 5 into
        // 6.
        int health = 3;
        int mana = 5;
        float speedX = 2.45f;
        bool gameManager = false;
        bool checkPoints = false;  // checkpoints A at x 3 and B at x 6, and the hero placed by them
    };

    explicit HeroWorld(Options options, EngineConfig config = {}) : World(std::move(config)), options_(options) {
        // The layers must be named before the load below, since build() lays ground that looks up
        // "Ground" by name.
        nameGameLayers(engine);
        engine.addSubsystem<Audio>(engine);
        engine.addSubsystem<Animation>();
        engine.scenes.setSceneList({"HeroTest"});
        // The builder keeps `this` and runs again on every reload, so a HeroWorld must stay at the
        // address where it was constructed.
        engine.scenes.addCodeScene("HeroTest", [this](Engine&, const std::string&) { build(); });
        engine.scenes.loadNow(engine, "HeroTest");
    }
    // A constructor of its own, because a default argument of Options{} above would need the
    // nested struct's member initializers before the class is complete.
    HeroWorld() : HeroWorld(Options{}) {}

    // The hero of the scene as it is now (a reload makes a new one).
    Player& player() { return *scene().find("Player")->getComponent<Player>(); }
    // The accessors dereference what they find without a check, so they need a loaded scene with
    // these objects in it.
    Rigidbody& body() { return *scene().find("Player")->getComponent<Rigidbody>(); }
    GameObject& hero() { return *scene().find("Player"); }
    Camera& camera() { return *scene().find("Main Camera")->getComponent<Camera>(); }

    // A static box on the "Ground" layer; its top edge at `top`.
    GameObject& addGround(float left, float right, float top, const std::string& name = "Ground") {
        auto& g = scene().createObject(name);
        g.layer = PhysicsWorld::of(engine).layers().index("Ground");
        g.tag = "Ground";
        // The box is 1 high, so its centre lies half a unit below the top. For left 2, right 6 and
        // top 1.2 the centre is (4, 0.7) and the box spans y 0.2 to 1.2.
        g.transform.setPosition({(left + right) / 2, top - 0.5f, 0});
        g.addComponent<BoxCollider>().size = {right - left, 1};
        return g;
    }
    // A static trigger box carrying `tag`, centred at `at`.
    GameObject& addTagged(const std::string& tag, Vec2 at, Vec2 size = {0.5f, 0.5f}) {
        auto& o = scene().createObject(tag + " object");
        o.tag = tag;
        o.transform.setPosition({at, 0});
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = true;
        return o;
    }

    std::shared_ptr<const AudioClip> clip(const std::string& name) {
        // An empty clip under the sound's path gives the hero something to play without reading a
        // file.
        return engine.assets.put<AudioClip>("sounds/" + name + ".wav", std::make_shared<AudioClip>());
    }
    std::shared_ptr<const Sprite> barSprite(int i) {
        return engine.assets.put<Sprite>("bar#" + std::to_string(i), std::make_shared<Sprite>());
    }
    int arrowsInFlight() {
        int n = 0;
        // Inactive arrows are left out, and so is the template, which lives in engine.templates
        // and not in the scene.
        for (auto* f : scene().findObjectsOfType<Flecha>()) n += f->gameObject().activeInHierarchy() ? 1 : 0;
        return n;
    }

private:
    void build() {
        addGround(-20, 20, 0);

        auto& cam = scene().createObject("Main Camera");
        cam.tag = "MainCamera";
        auto& c = cam.addComponent<Camera>();
        c.smoothTimeX = 0.15f;
        c.smoothTimeY = 0.3f;

        auto& sound = scene().createObject("SoundManager");
        auto& fx = sound.addComponent<AudioChannel>();
        // A plain pointer will do, as the channel sits on the same object and goes with it.
        sound.addComponent<SoundManager>().fxSource = &fx;

        auto& hud = scene().createObject("LifeBar");
        auto& lifeImage = hud.addComponent<UIImage>();
        auto& life = hud.addComponent<HUD>();
        life.lifeBar = &lifeImage;
        // Pictures 0 to 6 cover the default 3 life points plus three bought levels; the mana bar's
        // 0 to 8 cover 5 plus three.
        for (int i = 0; i <= 6; ++i) life.sprites.push_back(barSprite(i));
        auto& manaObj = scene().createObject("ManaBar");
        auto& manaImage = manaObj.addComponent<UIImage>();
        auto& mana = manaObj.addComponent<HUDMana>();
        mana.manaBar = &manaImage;
        for (int i = 0; i <= 8; ++i) mana.sprites.push_back(barSprite(i));

        // The template is kept apart from the scene, so it is made on the first build only;
        // otherwise every reload would add another.
        if (!arrow_) {
            arrow_ = &engine.templates.createObject("Arrow");
            arrow_->tag = "Attack";
            // As the prefab: a weightless body, so the arrow touches static enemies too.
            auto& arb = arrow_->addComponent<Rigidbody>();
            arb.gravityScale = 0;
            arb.constraints = Constraints::FreezeRotation;
            auto& ac = arrow_->addComponent<BoxCollider>();
            ac.size = {0.6f, 0.2f};
            ac.isTrigger = true;
            arrow_->addComponent<Flecha>().speed = 10;
        }

        auto& hero = scene().createObject("Player");
        hero.tag = "Player";
        hero.transform.setPosition({0, 1.02f, 0});
        auto& rb = hero.addComponent<Rigidbody>();
        rb.gravityScale = 2.5f;
        rb.constraints = Constraints::FreezeRotation;
        auto& box = hero.addComponent<BoxCollider>();
        // With the offset the box reaches from 1.02 - 0.05 - 0.95 = 0.02 up to 1.92, so the hero
        // starts just above the ground at 0 and drops onto it.
        box.size = {0.8f, 1.9f};
        box.offset = {0, -0.05f};
        hero.addComponent<SpriteRenderer>();
        auto& p = hero.addComponent<Player>();
        p.speedX = options_.speedX;
        p.jumpForce = 730;
        p.health = options_.health;
        p.mana = options_.mana;
        p.attackRate = 0.3f;
        p.fireRate = 0.5f;
        p.bulletObject = arrow_;
        p.fxJump = clip("jump");
        p.fxAttack = clip("punch");
        p.fxAttackArrow = clip("arrow");
        p.fxHurt = clip("hurt");
        auto& spawn = scene().createObject("ArrowSpawn", &hero);
        // The spawn point is a child and moves with the hero, 0.15 beyond the body's edge at 0.4.
        spawn.transform.setLocalPosition({0.55f, 0.1f, 0});
        p.arrowSpawn = &spawn;
        auto& trigger = scene().createObject("Trigger", &hero);
        auto& tc = trigger.addComponent<BoxCollider>();
        // Slightly smaller than the body and without its offset: it ends at y 0.12 at the start,
        // clear of the ground.
        tc.size = {0.7f, 1.8f};
        tc.isTrigger = true;
        auto& pt = trigger.addComponent<PlayerTrigger>();
        pt.fxCoin = clip("coin");
        pt.fxHP = clip("life_potion");
        pt.fxMP = clip("mana_potion");

        if (options_.gameManager) {
            auto& gmObj = scene().createObject("GameManager");
            gmObj.tag = "GM";
            // The same point as the hero's start above; change both together, since a death before
            // any checkpoint must restart there.
            gmObj.addComponent<GameManager>().lastCheckPoint = {0, 1.02f};
            scene().createObject("CoinText").addComponent<UIText>();
        }
        if (options_.checkPoints) {
            hero.addComponent<PlayerCheckPoint>();
            for (auto [name, x] : {std::pair{"A", 3.0f}, std::pair{"B", 6.0f}}) {
                // Each box spans y -0.5 to 2.5, taller than the hero, so walking past cannot miss
                // it. A covers x 2.75 to 3.25.
                auto& cp = addTagged("Untagged", {x, 1.0f}, {0.5f, 3});
                // Replaces the name addTagged gave, which would be the same for both.
                cp.name = name;
                cp.addComponent<CheckPoint>();
            }
        }
    }

    Options options_;
    // Owned by engine.templates; this only remembers it between builds.
    GameObject* arrow_ = nullptr;
};

}  // namespace canopy::game::test
