#pragma once
// The hero's test level with the game's real enemy prefabs: spawn an enemy
// by its prefab name where it stands on the ground, strike it with an
// attack of the hero's kind, count what it leaves behind.
#include <string>

#include "engine/core/reflection.h"
#include "enemies/porco_espinho.h"
#include "engine/scene/scene_files.h"
#include "hero_world.h"

namespace canopy::game::test {

inline EngineConfig realAssets() {
    EngineConfig c;
    c.assetsDir = CANOPY_SOURCE_DIR "/assets";
    return c;
}

class EnemyWorld : public HeroWorld {
public:
    EnemyWorld() : HeroWorld(Options{}, realAssets()) {
        parkHero({-18, 1.02f});
        step(2);
    }

    // Moves the hero (at rest) out of the way, or next to an enemy.
    void parkHero(Vec2 at) {
        hero().transform.setPosition({at, 0});
        body().setVelocity({0, 0});
    }

    GameObject& prefab(const std::string& name) {
        scene::Report report;
        GameObject* tpl = scene::SceneFiles::of(engine).prefabs().get(name, report);
        if (!tpl) throw std::runtime_error("no prefab " + name + ": " + report.summary());
        return *tpl;
    }

    // A copy of enemies/<name> whose lowest collider rests on ground whose
    // top is at `groundTop`, linked as a level would link it: a porcupine to
    // the hero, and a stomp zone's enemy named "Enemy".
    GameObject& spawn(const std::string& name, float x, float groundTop = 0, float lift = 0) {
        return spawnEdited(name, x, [](GameObject&) {}, groundTop + lift);
    }
    // The same, with a hook that may change the copy before it wakes.
    template <class F>
    GameObject& spawnEdited(const std::string& name, float x, F&& edit, float groundTop = 0) {
        Scene::BuildScope scope(scene());
        GameObject& e = scene().instantiate(prefab("enemies/" + name), {x, groundTop + footDepth(name) + 0.02f, 0}, {});
        if (auto* p = e.getComponent<PorcoEspinho>()) p->player = &hero();
        if (name == "EnemyPort") e.name = "Enemy";
        edit(e);
        return e;
    }
    // A solid block on the "Ground" layer from `bottom` to `top`.
    GameObject& addBlock(float left, float right, float bottom, float top, const std::string& name = "Wall") {
        auto& g = scene().createObject(name);
        g.layer = PhysicsWorld::of(engine).layers().index("Ground");
        g.transform.setPosition({(left + right) / 2, (bottom + top) / 2, 0});
        g.addComponent<BoxCollider>().size = {right - left, top - bottom};
        return g;
    }

    // An attack collider of the hero's kind (tagged "Attack", on a weightless
    // body, as the arrow is) over `target`; it meets it at the next physics
    // step. The default height meets every enemy's hit area and none of the
    // low body boxes, so one strike is one contact.
    GameObject& strike(const GameObject& target, Vec2 offset = {0, 0.35f}) {
        auto& a = scene().createObject("Strike");
        a.tag = "Attack";
        a.transform.setPosition({target.transform.position2D() + offset, 0});
        auto& rb = a.addComponent<Rigidbody>();
        rb.gravityScale = 0;
        auto& box = a.addComponent<BoxCollider>();
        box.size = {0.3f, 0.3f};
        box.isTrigger = true;
        scene().destroy(a, 0.05f);
        return a;
    }

    int countTagged(const std::string& tag) {
        int n = 0;
        for (auto& o : scene().objects()) n += o->alive() && !o->destroyPending() && o->tag == tag;
        return n;
    }
    int countNamed(const std::string& name) {
        int n = 0;
        for (auto& o : scene().objects()) n += o->alive() && !o->destroyPending() && o->name == name;
        return n;
    }
    int plays(const std::string& clip) {
        int n = 0;
        for (auto& p : engine.subsystem<Audio>()->plays()) n += p.clip == clip;
        return n;
    }

private:
    // How far each prefab's lowest collider reaches below its origin.
    static float footDepth(const std::string& name) {
        if (name == "Enemy2" || name == "EnemyPort" || name == "Skeleton") return 0.9f;
        if (name == "SnakeUpDown") return 1.0f;
        if (name == "EnemyFollow") return 0.75f;
        if (name == "PorcoEspinho") return 0.62f;
        return 0.5f;
    }
};

}  // namespace canopy::game::test
