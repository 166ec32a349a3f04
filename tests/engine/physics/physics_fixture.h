#pragma once
// Small worlds for the physics tests: tile ground, bodies and a behaviour
// that writes down every contact report it hears.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tilemap_collider.h"
#include "engine/tiles/tilemap.h"
#include "support/harness.h"

namespace canopy::test {

// The layers the physics tests use, named in a world's table the first time
// it is asked (a game names its layers in its scene list).
inline LayerTable& testLayers(World& w) {
    LayerTable& t = PhysicsWorld::of(w.engine).layers();
    if (t.index("Ground") < 0) t.setNames({"Default", "Ground", "Player", "Enemy"});
    return t;
}
inline int layerOf(World& w, std::string_view name) { return testLayers(w).index(name); }

// Local tile 0 is solid, 1 is a one-way floor, 2 is decoration.
inline std::shared_ptr<const Tileset> groundTiles() {
    auto ts = std::make_shared<Tileset>();
    ts->path = "tilesets/test.tsj";
    ts->tileCount = 3;
    ts->tiles.resize(3);
    ts->tiles[0].solid = true;
    ts->tiles[1].oneWay = true;
    return ts;
}

// A map whose rows are given as text: '#' solid, '=' one-way, '.' decoration, ' ' empty.
// Its top-left corner is at `topLeft`.
inline GameObject& tileGround(World& w, Vec2 topLeft, const std::vector<std::string>& rows,
                              std::string name = "Ground") {
    GameObject& o = w.create(std::move(name));
    o.layer = layerOf(w, "Ground");
    o.transform.setPosition({topLeft, 0});
    auto& map = o.addComponent<Tilemap>();
    map.height = static_cast<int>(rows.size());
    map.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    map.tilesets.push_back({1, groundTiles()});
    std::vector<std::uint32_t> cells;
    for (const auto& row : rows)
        for (char ch : row) cells.push_back(ch == '#' ? 1u : ch == '=' ? 2u : ch == '.' ? 3u : 0u);
    map.setCells(std::move(cells));
    o.addComponent<TilemapCollider>();
    return o;
}

inline GameObject& box(World& w, std::string name, Vec2 at, Vec2 size = {1, 1}, bool body = true) {
    GameObject& o = w.create(std::move(name));
    o.transform.setPosition({at, 0});
    if (body) o.addComponent<Rigidbody>();
    o.addComponent<BoxCollider>().size = size;
    return o;
}

struct Recorder : Behaviour {
    std::vector<std::string> log;
    std::function<void(Recorder&, const Contact&)> onEnter;
    void note(const char* what, const Contact& c) { log.push_back(std::string(what) + " " + c.gameObject->name); }
    void onTriggerEnter(const Contact& c) override {
        note("trigger-enter", c);
        if (onEnter) onEnter(*this, c);
    }
    void onTriggerStay(const Contact& c) override { note("trigger-stay", c); }
    void onTriggerExit(const Contact& c) override { note("trigger-exit", c); }
    void onCollisionEnter(const Contact& c) override {
        note("collision-enter", c);
        if (onEnter) onEnter(*this, c);
    }
    void onCollisionStay(const Contact& c) override { note("collision-stay", c); }
    void onCollisionExit(const Contact& c) override { note("collision-exit", c); }
    int count(const std::string& entry) const {
        int n = 0;
        for (auto& l : log) n += l == entry;
        return n;
    }
};

inline PhysicsWorld& physics(World& w) { return PhysicsWorld::of(w.engine); }

}  // namespace canopy::test
