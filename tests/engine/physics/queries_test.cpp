// Queries against layer masks, tile geometry, bad settings and smoothing.
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/smoothing.h"
#include "engine/physics/tile_outline.h"

using namespace canopy;
using namespace canopy::test;

namespace {

struct QueryScene {
    World w;
    GameObject& ground = tileGround(w, {-10, 0}, {std::string(20, '#'), std::string(20, '#'), std::string(20, '#')});
    GameObject& enemy = box(w, "Snake", {4, 3}, {1, 1}, false);
    GameObject& wall = box(w, "Wall", {8, 3}, {1, 1}, false);
    Collider* groundC = ground.getComponent<Collider>();
    Collider* enemyC = enemy.getComponent<Collider>();
    Collider* wallC = wall.getComponent<Collider>();
    QueryScene() {
        enemy.layer = layerOf(w, "Enemy");
        wall.layer = layerOf(w, "Ground");
        w.step();
    }
};

}  // namespace

TEST(Queries, EachQueryHonoursItsMask) {
    QueryScene s;
    auto& p = physics(s.w);
    const LayerMask ground = testLayers(s.w).mask({"Ground"}), enemy = testLayers(s.w).mask({"Enemy"});
    const LayerMask none, both = ground | enemy;
    // The hero's ground probe: a flat rectangle just under the feet.
    EXPECT_EQ(p.overlapArea({-0.3f, 0.05f}, {0.3f, -0.1f}, ground), s.groundC);
    EXPECT_EQ(p.overlapArea({-0.3f, 0.05f}, {0.3f, -0.1f}, enemy), nullptr);
    EXPECT_EQ(p.overlapArea({3.9f, 3}, {4.1f, 3.2f}, ground), nullptr);
    EXPECT_EQ(p.overlapArea({3.9f, 3}, {4.1f, 3.2f}, enemy), s.enemyC);
    EXPECT_EQ(p.overlapAreaAll({3, 0.5f}, {9, 3}, both).size(), 2u);  // enemy and wall, not the ground below
    EXPECT_EQ(p.overlapAreaAll({3, -0.5f}, {9, 3}, both).size(), 3u);
    EXPECT_EQ(p.overlapArea({3, -0.5f}, {9, 3}, none), nullptr);
    // Enemy probes: circles.
    EXPECT_EQ(p.overlapCircle({4, 2.3f}, 0.4f, enemy), s.enemyC);
    EXPECT_EQ(p.overlapCircle({4, 2.3f}, 0.4f, ground), nullptr);
    EXPECT_EQ(p.overlapCircle({4, 2.3f}, 0.1f, enemy), nullptr);
    // Line casts: the closest hit on the mask's layers.
    RaycastHit hit = p.lineCast({0, 3}, {20, 3}, both);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, s.enemyC);
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    hit = p.lineCast({0, 3}, {20, 3}, ground);
    EXPECT_EQ(hit.collider, s.wallC);
    EXPECT_FALSE(p.lineCast({0, 3}, {20, 3}, none));
    auto all = p.lineCastAll({20, 3}, {0, 3}, both);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, s.wallC);
    EXPECT_EQ(all[1].collider, s.enemyC);
    hit = p.lineCast({0, 5}, {0, -5}, both);
    EXPECT_EQ(hit.collider, s.groundC);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
}

TEST(Queries, ProbesBuriedInTileGroundFindIt) {
    QueryScene s;
    auto& p = physics(s.w);
    const LayerMask ground = testLayers(s.w).mask({"Ground"});
    EXPECT_EQ(p.overlapArea({-0.3f, -1.2f}, {0.3f, -1.4f}, ground), s.groundC);
    EXPECT_EQ(p.overlapCircle({2, -1.5f}, 0.2f, ground), s.groundC);
    EXPECT_EQ(p.overlapPoint({-9.5f, -2.5f}, ground), s.groundC);
    EXPECT_EQ(p.overlapPoint({-10.5f, -2.5f}, ground), nullptr);
}

// Cells are merged into rectangles for queries: a probe on the line where
// two rectangles meet, or on a bucket's edge, finds the ground; one over
// the empty cells beside them does not.
TEST(Queries, ProbesOnTheSeamsOfMergedCellsFindTheGround) {
    World w;
    // Rectangles: the 3x2 block on the left, the 2x1 step right of it, the
    // lone cell at the far end.
    GameObject& g = tileGround(w, {0, 0}, {"###      #", "#####    #"});
    w.step();
    auto& p = physics(w);
    Collider* map = g.getComponent<Collider>();
    struct Probe {
        Vec2 at;
        float radius;
        bool hits;
    };
    const Probe probes[] = {
        {{3, -1.5f}, 0, true},       // where the block and the step meet
        {{3, -1}, 0, true},          // their shared corner, on the step's top
        {{3.5f, -0.5f}, 0.2f, false},  // over the step
        {{3.5f, -0.5f}, 0.51f, true},  // reaching down onto it
        {{5, -1.5f}, 0, true},       // the step's far end
        {{5.01f, -1.5f}, 0, false},
        {{9, -0.5f}, 0, true},       // the lone cell's edge
        {{8.99f, -0.5f}, 0, false},
        {{10.2f, -1}, 0.25f, true},  // from outside the map
        {{-0.3f, -1}, 0.25f, false},
    };
    for (const Probe& q : probes)
        EXPECT_EQ(p.overlapCircle(q.at, q.radius) == map, q.hits) << q.at.x << ", " << q.at.y << " r " << q.radius;
}

// A map of many separate cells, moved or turned after it was built: a probe
// finds the cell under it and not the gap beside it, at either end.
TEST(Queries, TileCellsAreFoundWhereverTheMapStands) {
    struct Case {
        const char* how;
        Vec2 moveTo;
        float turn;                 // degrees about z
        Vec2 hitFar, missFar, hitNear;
    };
    // Cells at x 0..1, 2..3, ... 198..199 of a 200-wide map, y -1..0.
    const Case cases[] = {
        {"in place", {0, 0}, 0, {198.5f, -0.5f}, {197.5f, -0.5f}, {0.5f, -0.5f}},
        {"moved", {100, 50}, 0, {298.5f, 49.5f}, {297.5f, 49.5f}, {100.5f, 49.5f}},
        {"turned", {0, 0}, 90, {0.5f, 198.5f}, {0.5f, 197.5f}, {0.5f, 0.5f}},
    };
    std::string row;
    for (int i = 0; i < 100; ++i) row += "# ";
    for (const Case& c : cases) {
        World w;
        GameObject& g = tileGround(w, {0, 0}, {row});
        w.step();
        g.transform.setPosition({c.moveTo, 0});
        g.transform.setLocalEulerAngles({0, 0, c.turn});
        w.step();
        auto& p = physics(w);
        Collider* map = g.getComponent<Collider>();
        EXPECT_EQ(p.overlapCircle(c.hitFar, 0.2f), map) << c.how;
        EXPECT_EQ(p.overlapCircle(c.missFar, 0.2f), nullptr) << c.how;
        EXPECT_EQ(p.overlapPoint(c.hitNear), map) << c.how;
        EXPECT_EQ(p.overlapAreaAll(c.hitNear, c.hitFar).size(), 1u) << c.how;
    }
}

// A probe on layers with a few colliders tests them one by one, with many it
// walks the broad phase: the answers are the same either way, also after
// colliders moved, fell, changed layer or were switched off.
TEST(Queries, FewOrManyCollidersOnALayerGiveTheSameAnswers) {
    for (int crates : {3, 60}) {
        World w;
        tileGround(w, {-10, 0}, {std::string(200, '#')});
        std::vector<GameObject*> c;
        for (int i = 0; i < crates; ++i) {
            c.push_back(&box(w, "Crate", {2.0f * static_cast<float>(i), 3}, {1, 1}, false));
            c.back()->layer = layerOf(w, "Enemy");
        }
        GameObject& faller = box(w, "Faller", {-5, 4}, {1, 1});
        faller.layer = layerOf(w, "Enemy");
        w.step();
        auto& p = physics(w);
        const LayerMask enemy = testLayers(w).mask({"Enemy"}), ground = testLayers(w).mask({"Ground"});
        const std::string at = std::to_string(crates) + " crates";
        auto found = [&](Vec2 pt, LayerMask m) { return p.overlapCircle(pt, 0.2f, m); };
        EXPECT_EQ(found({2, 3}, enemy), c[1]->getComponent<Collider>()) << at;
        EXPECT_EQ(found({3, 3}, enemy), nullptr) << at << ": between two crates";
        EXPECT_EQ(found({2, 3}, ground), nullptr) << at << ": a layer with the ground only";
        EXPECT_EQ(found({2, -0.5f}, ground), w.scene().find("Ground")->getComponent<Collider>()) << at;
        EXPECT_EQ(p.overlapAreaAll({-0.5f, 2.5f}, {4.5f, 3.5f}, enemy).size(), 3u) << at;

        c[1]->setLayer(layerOf(w, "Ground"));
        w.step();
        EXPECT_EQ(found({2, 3}, enemy), nullptr) << at << ": on another layer now";
        EXPECT_EQ(found({2, 3}, ground), c[1]->getComponent<Collider>()) << at << ": on the ground's layer";

        c[0]->transform.setPosition({100, 3, 0});
        c[2]->getComponent<Collider>()->setEnabled(false);
        w.stepSeconds(1.5f);  // the faller lands on the ground
        EXPECT_EQ(found({100, 3}, enemy), c[0]->getComponent<Collider>()) << at << ": moved";
        EXPECT_EQ(found({0, 3}, enemy), nullptr) << at << ": moved away";
        EXPECT_EQ(found({4, 3}, enemy), nullptr) << at << ": switched off";
        EXPECT_EQ(found({-5, 0.5f}, enemy), faller.getComponent<Collider>()) << at << ": where it fell";
        EXPECT_EQ(found({-5, 4}, enemy), nullptr) << at << ": where it was";
    }
}

// The yes/no forms the probes use answer as the single forms do, over a
// sweep of probes across crates (few on a layer and many), a trigger among
// them, tile cells with gaps and a turned map, with triggers counted or not.
TEST(Queries, YesNoFormsAgreeWithTheFirstHit) {
    for (int crates : {3, 60}) {
        World w;
        tileGround(w, {-6, 0}, {"## ### #  ####", "##############"});
        GameObject& turned = tileGround(w, {-6, 6}, {"# # #"});
        turned.transform.setLocalEulerAngles({0, 0, 30});
        for (int i = 0; i < crates; ++i) {
            GameObject& c = box(w, "Crate", {1.5f * static_cast<float>(i), 1.5f}, {1, 1}, false);
            c.layer = layerOf(w, "Enemy");
            if (i == 1) c.getComponent<Collider>()->isTrigger = true;
        }
        w.step();
        auto& p = physics(w);
        const LayerTable& layers = testLayers(w);
        const LayerMask masks[] = {layers.mask({"Ground"}), layers.mask({"Enemy"}),
                                   layers.mask({"Ground", "Enemy"}), LayerMask{}};
        int hits = 0, misses = 0;
        for (bool triggers : {true, false}) {
            p.queriesHitTriggers = triggers;
            for (float x = -7; x <= 9; x += 0.25f)
                for (float y = -2.5f; y <= 8; y += 0.25f)
                    for (float r : {0.0f, 0.3f})
                        for (const LayerMask& m : masks) {
                            const bool first = p.overlapCircle({x, y}, r, m) != nullptr;
                            ASSERT_EQ(p.anyOverlapCircle({x, y}, r, m), first)
                                << crates << " crates, circle at " << x << ", " << y << " r " << r;
                            ASSERT_EQ(p.anyOverlapArea({x - r, y - r}, {x + r, y}, m),
                                      p.overlapArea({x - r, y - r}, {x + r, y}, m) != nullptr)
                                << crates << " crates, area at " << x << ", " << y << " r " << r;
                            (first ? hits : misses)++;
                        }
        }
        EXPECT_GT(hits, 500) << "the sweep meets things";
        EXPECT_GT(misses, 500) << "and misses them";
    }
}

TEST(Queries, TriggersCountUnlessSwitchedOff) {
    QueryScene s;
    auto& p = physics(s.w);
    s.enemyC->setTrigger(true);
    EXPECT_EQ(p.overlapPoint({4, 3}), s.enemyC);
    p.queriesHitTriggers = false;
    EXPECT_EQ(p.overlapPoint({4, 3}), nullptr);
    s.enemyC->setEnabled(false);
    p.queriesHitTriggers = true;
    EXPECT_EQ(p.overlapPoint({4, 3}), nullptr);
}

TEST(Queries, ShapesFollowTurnsMirrorsAndScales) {
    World w;
    struct Case {
        Vec3 euler, scale;
        Vec2 hit, miss;
    };
    // A box of 0.5 with its offset (1, 0) on an object at the origin.
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, {1, 0}, {-1, 0}},
        {{0, 180, 0}, {1, 1, 1}, {-1, 0}, {1, 0}},    // the ghost's half turn
        {{0, 0, 0}, {-1, 1, 1}, {-1, 0}, {1, 0}},     // the hero turned round
        {{0, 0, 90}, {1, 1, 1}, {0, 1}, {1, 0}},
        {{0, 0, 0}, {3, 1, 1}, {3.6f, 0}, {1, 0}},    // stretched: offset and size scale
    };
    for (const Case& c : cases) {
        GameObject& o = w.create("Shape");
        o.transform.setLocalEulerAngles(c.euler);
        o.transform.setLocalScale(c.scale);
        auto& b = o.addComponent<BoxCollider>();
        b.size = {0.5f, 0.5f};
        b.offset = {1, 0};
        w.step();
        EXPECT_EQ(physics(w).overlapPoint(c.hit), &b) << c.euler.y << " " << c.euler.z << " " << c.scale.x;
        EXPECT_EQ(physics(w).overlapPoint(c.miss), nullptr) << c.euler.y << " " << c.euler.z << " " << c.scale.x;
        w.scene().destroy(o);
        w.step();
    }
}

TEST(Queries, LayerMasksReadFromData) {
    World w;
    struct NoRefs : FieldContext {
        Engine* e = nullptr;
        GameObject* resolveObject(const Json&) override { return nullptr; }
        AssetCache& assets() override { throw std::logic_error("no assets"); }
        Engine* engine() override { return e; }
    } ctx;
    ctx.e = &w.engine;
    const LayerTable& layers = testLayers(w);
    LayerMask m;
    FieldTraits<LayerMask>::fromJson(m, Json::array({"Ground", "Enemy"}), ctx);
    EXPECT_EQ(m, layers.mask({"Ground", "Enemy"}));
    FieldTraits<LayerMask>::fromJson(m, Json("Player"), ctx);
    EXPECT_EQ(m, LayerMask::layer(layers.index("Player")));
    FieldTraits<LayerMask>::fromJson(m, Json(6), ctx);
    EXPECT_EQ(m.bits, 6u);
    EXPECT_THROW(FieldTraits<LayerMask>::fromJson(m, Json("Lava"), ctx), FieldError);
    // Without an engine a name cannot be looked up; a number still can.
    ctx.e = nullptr;
    EXPECT_THROW(FieldTraits<LayerMask>::fromJson(m, Json("Ground"), ctx), FieldError);
    FieldTraits<LayerMask>::fromJson(m, Json(2), ctx);
    EXPECT_EQ(m.bits, 2u);
}

TEST(Queries, EachEngineNamesItsOwnLayers) {
    World a, b;
    LayerTable& ours = PhysicsWorld::of(a.engine).layers();
    EXPECT_EQ(ours.names(), std::vector<std::string>{"Default"}) << "only the engine's own layer before the scene list";
    EXPECT_TRUE(ours.setNames({"Ground", "Lava"}).empty());
    EXPECT_EQ(ours.index("Lava"), 2);
    EXPECT_EQ(ours.index("Default"), 0) << "\"Default\" is put first";
    EXPECT_EQ(PhysicsWorld::of(b.engine).layers().index("Lava"), -1) << "another engine's table is its own";
    // Naming again replaces the table; a name used twice is refused and reported.
    const auto problems = ours.setNames({"Default", "Water", "Water"});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"Water\" cannot be layer 2"), std::string::npos) << problems[0];
    EXPECT_EQ(ours.index("Lava"), -1);
    EXPECT_FALSE(ours.exists(2));
    EXPECT_FALSE(ours.define(0, "Floor")) << "layer 0 stays \"Default\"";
    std::vector<std::string> many;
    for (int i = 0; i < 33; ++i) many.push_back("L" + std::to_string(i));
    EXPECT_EQ(ours.setNames(many).size(), 2u) << "the 33rd name and the one pushed past the 32nd by \"Default\"";
    EXPECT_THROW((void)ours.mask({"Nowhere"}), FieldError);
}

TEST(Tiles, SolidRegionsBecomeOneOutlineEach) {
    TileCellGrid g;
    auto make = [&](std::vector<std::string> rows) {
        g.height = static_cast<int>(rows.size());
        g.width = static_cast<int>(rows[0].size());
        g.kinds.clear();
        for (auto& r : rows)
            for (char c : r) g.kinds.push_back(c == '#' ? 1 : c == '=' ? 2 : 0);
        return buildTileGeometry(g);
    };
    auto floor = make({std::string(100, '#'), std::string(100, '#')});
    ASSERT_EQ(floor.loops.size(), 1u);
    EXPECT_EQ(floor.loops[0].size(), 4u);  // one long edge on top, no seams
    EXPECT_EQ(floor.rects.size(), 1u);
    auto ring = make({"####", "#  #", "####"});
    EXPECT_EQ(ring.loops.size(), 2u);  // outside and the hole
    auto corner = make({"##  ", "  ##"});
    EXPECT_EQ(corner.loops.size(), 2u);  // touching at a corner only
    EXPECT_TRUE(corner.boxes.empty());
    // Tiles standing alone are boxes, also where they touch others at a
    // corner or stand beside a one-way floor; the regions beside them keep their
    // outlines, corner for corner.
    auto scattered = make({"#  # ", " ## #", "    #", "=#   "});
    ASSERT_EQ(scattered.boxes.size(), 3u);
    EXPECT_EQ(scattered.boxes[0].col, 0);
    EXPECT_EQ(scattered.boxes[1].col, 3);
    EXPECT_EQ(scattered.boxes[2].col, 1);
    EXPECT_EQ(scattered.boxes[2].row, 3);
    ASSERT_EQ(scattered.loops.size(), 2u);  // the pair in row 1, the column on the right
    EXPECT_EQ(scattered.loops[0], (std::vector<GridPoint>{{1, 2}, {3, 2}, {3, 1}, {1, 1}}));
    EXPECT_EQ(scattered.loops[1].size(), 4u);
    EXPECT_EQ(scattered.tops.size(), 1u);
    EXPECT_EQ(scattered.rects.size(), 5u);  // queries still see every cell
    auto steps = make({"#   ", "##  ", "####"});
    ASSERT_EQ(steps.loops.size(), 1u);
    EXPECT_EQ(steps.loops[0].size(), 8u);
    auto ledge = make({"  ===  ", "       ", "#######"});
    ASSERT_EQ(ledge.tops.size(), 1u);
    EXPECT_EQ(ledge.tops[0].i0, 2);
    EXPECT_EQ(ledge.tops[0].i1, 5);
    EXPECT_EQ(ledge.loops.size(), 1u);
}

TEST(Tiles, OneWayFloorsHoldFromAboveAndLetThroughFromBelow) {
    World w;
    tileGround(w, {-5, 0}, {"==========", "          ", "          ", "##########"});
    GameObject& faller = box(w, "Faller", {-2, 2}, {0.8f, 0.8f});
    GameObject& jumper = box(w, "Jumper", {2, -2.5f}, {0.8f, 0.8f});
    w.step();
    jumper.getComponent<Rigidbody>()->setVelocity({0, 9});
    w.stepSeconds(2.5f);
    EXPECT_NEAR(faller.transform.position().y, 0.4f, 0.03f);
    EXPECT_NEAR(jumper.transform.position().y, 0.4f, 0.03f);  // came up through and landed on top
}

TEST(Tiles, SwitchingTheColliderOffDropsBodiesThrough) {
    World w;
    GameObject& floor = tileGround(w, {-5, 0}, {"##########"}, "ChaoColisao");
    GameObject& hero = box(w, "Player", {0, 1});
    w.stepSeconds(1);
    EXPECT_NEAR(hero.transform.position().y, 0.5f, 0.03f);
    floor.getComponent<Collider>()->setEnabled(false);  // the resting body wakes and falls
    w.stepSeconds(0.6f);
    EXPECT_LT(hero.transform.position().y, -1.0f);
    floor.getComponent<Collider>()->setEnabled(true);
    w.stepSeconds(0.5f);
    EXPECT_LT(hero.transform.position().y, -1.5f);
}

// Cells written in play, through each way of writing them, change the ground
// by the next step. The map spans x -5 to 5; cell 5 is the one at x 0 to 1.
TEST(Tiles, CellsWrittenInPlayChangeTheGround) {
    struct Case {
        const char* what;
        std::function<void(World&, GameObject&, Tilemap&)> write;
        std::string solid;  // what is solid afterwards, from x -5 to 7: '#' or ' '
    };
    const Case cases[] = {
        {"one cell cleared", [](World&, GameObject&, Tilemap& m) { EXPECT_TRUE(m.setCell(5, 0, 0)); }, "##### ####  "},
        {"every cell replaced", [](World&, GameObject&, Tilemap& m) { m.setCells(std::vector<std::uint32_t>(10, 0u)); },
         "            "},
        {"cleared and written back",
         [](World& w, GameObject&, Tilemap& m) {
             m.setCell(5, 0, 0);
             w.step();
             m.setCell(5, 0, 1);
         },
         "##########  "},
        {"outside the map", [](World&, GameObject&, Tilemap& m) { EXPECT_FALSE(m.setCell(10, 0, 1)); }, "##########  "},
        {"map widened",
         [](World&, GameObject&, Tilemap& m) {
             m.width = 12;
             EXPECT_TRUE(m.setCell(11, 0, 1));
         },
         "########## #"},
        // The new map's cells have been written as often as the old one's.
        {"another map in its place",
         [](World& w, GameObject& g, Tilemap& m) {
             w.engine.scene.destroy(m);
             w.step();  // gone at the end of that frame
             auto& fresh = g.addComponent<Tilemap>();
             fresh.width = 10;
             fresh.height = 1;
             fresh.tilesets.push_back({1, groundTiles()});
             fresh.setCells({1, 1, 1, 1, 1, 0, 1, 1, 1, 1});
         },
         "##### ####  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        GameObject& g = tileGround(w, {-5, 0}, {"##########"});
        w.step();
        c.write(w, g, *g.getComponent<Tilemap>());
        w.step();
        for (size_t i = 0; i < c.solid.size(); ++i) {
            const float x = -4.5f + static_cast<float>(i);
            EXPECT_EQ(physics(w).overlapPoint({x, -0.5f}) != nullptr, c.solid[i] == '#') << "at x " << x;
        }
    }
}

TEST(BadInput, ClearErrorNamingTheObjectAndTheColliderStaysOff) {
    struct Case {
        const char* what;
        std::function<Collider&(GameObject&)> add;
        const char* message;
    };
    const Case cases[] = {
        {"zero box", [](GameObject& o) -> Collider& { auto& c = o.addComponent<BoxCollider>(); c.size = {0, 1}; return c; }, "size"},
        {"negative box", [](GameObject& o) -> Collider& { auto& c = o.addComponent<BoxCollider>(); c.size = {1, -2}; return c; }, "size"},
        {"zero circle", [](GameObject& o) -> Collider& { auto& c = o.addComponent<CircleCollider>(); c.radius = 0; return c; }, "radius"},
        {"two points", [](GameObject& o) -> Collider& { auto& c = o.addComponent<PolygonCollider>(); c.points = {{0, 0}, {1, 0}}; return c; }, "3 to 8"},
        {"nine points", [](GameObject& o) -> Collider& {
             auto& c = o.addComponent<PolygonCollider>();
             c.points.clear();
             for (int i = 0; i < 9; ++i) c.points.push_back({std::cos(i * 0.7f), std::sin(i * 0.7f)});
             return c;
         }, "3 to 8"},
        {"points on a line", [](GameObject& o) -> Collider& { auto& c = o.addComponent<PolygonCollider>(); c.points = {{0, 0}, {1, 0}, {2, 0}}; return c; }, "no area"},
        {"flattened", [](GameObject& o) -> Collider& { o.transform.setLocalScale({1, 0, 1}); return o.addComponent<BoxCollider>(); }, "scale"},
        {"unknown layer", [](GameObject& o) -> Collider& { o.layer = 23; return o.addComponent<BoxCollider>(); }, "layer 23"},
        {"no map", [](GameObject& o) -> Collider& { return o.addComponent<TilemapCollider>(); }, "Tilemap"},
        {"tiny cells", [](GameObject& o) -> Collider& {
             auto& map = o.addComponent<Tilemap>();
             map.width = map.height = 1;
             map.cellWidth = map.cellHeight = 0.001f;
             map.setCells({1});
             map.tilesets.push_back({1, groundTiles()});
             return o.addComponent<TilemapCollider>();
         }, "too small"},
    };
    for (const Case& c : cases) {
        World w;
        LogCapture log;
        GameObject& o = w.create("Broken");
        o.addComponent<Rigidbody>();
        Collider& col = c.add(o);
        w.step(2);
        EXPECT_FALSE(col.simulated()) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;  // once, not every step
        EXPECT_NE(log.lines[0].find("\"Broken\""), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.message), std::string::npos) << log.lines[0];
    }
}

TEST(BadInput, NumbersThatAreNotFiniteNeverReachTheSimulation) {
    World w;
    LogCapture log;
    const float nan = std::nanf("");
    GameObject& lost = box(w, "Lost", {nan, 0});
    GameObject& thrown = box(w, "Thrown", {0, 0});
    thrown.getComponent<Rigidbody>()->setVelocity({nan, 1});
    thrown.getComponent<Rigidbody>()->addForce({1, std::numeric_limits<float>::infinity()});
    GameObject& wall = box(w, "Wall", {0, 0}, {1, 1}, false);
    w.step();
    wall.transform.setPosition({nan, nan, 0});
    w.step(3);
    EXPECT_TRUE(log.contains("\"Lost\""));
    EXPECT_LE(log.lines.size(), 4u);  // said once each, not every step
    EXPECT_TRUE(std::isfinite(thrown.getComponent<Rigidbody>()->velocity().x));
    EXPECT_TRUE(std::isfinite(thrown.transform.position().y));
    EXPECT_TRUE(lost.getComponent<Rigidbody>()->simulated());
}

TEST(BadInput, FixedSettingsBringTheColliderBack) {
    World w;
    LogCapture log;
    GameObject& o = box(w, "Crate", {0, 0}, {0, 0});
    w.step();
    EXPECT_FALSE(o.getComponent<Collider>()->simulated());
    o.getComponent<BoxCollider>()->size = {1, 1};
    w.step();
    EXPECT_TRUE(o.getComponent<Collider>()->simulated());
}

TEST(Reflection, DesignerFieldsAreRegistered) {
    const std::pair<const char*, std::vector<const char*>> expected[] = {
        {"Rigidbody", {"bodyType", "mass", "gravityScale", "constraints", "interpolate"}},
        {"BoxCollider", {"offset", "isTrigger", "friction", "size"}},
        {"CircleCollider", {"offset", "isTrigger", "radius"}},
        {"PolygonCollider", {"offset", "isTrigger", "points"}},
        {"TilemapCollider", {"offset", "isTrigger", "allTiles", "oneWay"}},
    };
    for (auto& [type, fields] : expected) {
        const TypeInfo* t = TypeRegistry::instance().find(type);
        ASSERT_TRUE(t) << type;
        EXPECT_TRUE(t->create && t->clone) << type;
        for (const char* f : fields) EXPECT_TRUE(t->field(f)) << type << "." << f;
    }
}

TEST(Smoothing, ClosesOnTheTargetAndStopsThere) {
    float v = 0;
    EXPECT_EQ(smoothDamp(5, 5, v, 0.3f, 0.02f), 5.0f);  // on the target: stays
    EXPECT_EQ(v, 0.0f);
    v = 0;
    const float near = smoothDamp(0, 10, v, 0.0f, 0.02f);  // no smoothing time: almost all the way
    EXPECT_GT(near, 9.99f);
    EXPECT_LE(near, 10.0f);
    v = 0;
    float x = 0;
    for (int i = 0; i < 200; ++i) {
        const float before = x;
        x = smoothDamp(x, 10, v, 0.3f, 0.02f);
        ASSERT_GE(x, before);  // critically damped: never turns back
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    v = 50;  // fast enough to pass the target: stopped on it
    EXPECT_EQ(smoothDamp(9.9f, 10, v, 0.3f, 0.1f), 10.0f);
    EXPECT_EQ(v, 0.0f);
}
