// The reflection table: fields from data, entry points and routines by name.
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "support/harness.h"

using namespace canopy;
using canopy::test::World;

namespace {

enum class Mode { Walk, Fly };

struct Tuned : Behaviour {
    int health = 3;
    float speed = 1.5f;
    bool flag = false;
    std::string label;
    Color tint;
    Vec2 offset;
    Mode mode = Mode::Walk;
    std::vector<int> values;
    Handle<GameObject> target;
    int pings = 0;
    int lastArg = 0;
    bool routineRan = false;
    void Ping() { ++pings; }
    void Take(int v) { lastArg = v; }
    Routine Work() {
        routineRan = true;
        co_return;
    }
};
CANOPY_REFLECT(Tuned) {
    t.field("health", &Tuned::health).field("speed", &Tuned::speed).field("flag", &Tuned::flag);
    t.field("label", &Tuned::label).field("tint", &Tuned::tint).field("offset", &Tuned::offset);
    t.field("mode", &Tuned::mode).field("values", &Tuned::values).field("target", &Tuned::target);
    t.method("Ping", &Tuned::Ping).method("Take", &Tuned::Take).routine("Work", &Tuned::Work);
}

struct DerivedTuned : Tuned {
    int extra = 1;
};
CANOPY_REFLECT(DerivedTuned) { t.base<Tuned>().field("extra", &DerivedTuned::extra); }

class MapContext : public FieldContext {
public:
    explicit MapContext(Scene& s) : scene_(s) {}
    GameObject* resolveObject(const Json& ref) override {
        return ref.is_string() ? scene_.find(ref.get<std::string>()) : nullptr;
    }
    AssetCache& assets() override { return cache_; }

private:
    Scene& scene_;
    AssetCache cache_;
};

}  // namespace

TEST(Reflection, SetsEveryKindOfFieldFromData) {
    World w;
    auto& target = w.create("Target");
    auto& t = w.add<Tuned>("tuned");
    MapContext ctx(w.scene());
    const TypeInfo* type = TypeRegistry::instance().find("Tuned");
    ASSERT_NE(type, nullptr);
    const Json values = {{"health", 5}, {"speed", 2.25}, {"flag", true}, {"label", "héllo"},
                         {"tint", "#80FF0000"}, {"offset", {1, -2}}, {"mode", 1}, {"values", {4, 5, 6}},
                         {"target", "Target"}};
    for (auto& [name, value] : values.items()) type->field(name)->set(t, value, ctx);
    EXPECT_EQ(t.health, 5);
    EXPECT_FLOAT_EQ(t.speed, 2.25f);
    EXPECT_TRUE(t.flag);
    EXPECT_EQ(t.label, "héllo");
    EXPECT_NEAR(t.tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(t.tint.r, 1.0f);
    EXPECT_EQ(t.offset, (Vec2{1, -2}));
    EXPECT_EQ(t.mode, Mode::Fly);
    EXPECT_EQ(t.values, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(t.target.get(), &target);
    EXPECT_EQ(type->field("health")->get(t), Json(5));
}

TEST(Reflection, WrongTypesAreRefusedWithAReason) {
    World w;
    auto& t = w.add<Tuned>("tuned");
    MapContext ctx(w.scene());
    const TypeInfo* type = TypeRegistry::instance().find("Tuned");
    const std::pair<const char*, Json> bad[] = {
        {"health", "three"}, {"health", 2.5}, {"speed", true}, {"flag", 1}, {"tint", "red"},
        {"offset", {1}}, {"values", 3}, {"target", "Nobody"},
    };
    for (auto& [field, value] : bad) {
        EXPECT_THROW(type->field(field)->set(t, value, ctx), FieldError) << field << " = " << value.dump();
    }
    EXPECT_EQ(t.health, 3) << "a refused value changes nothing";
}

TEST(Reflection, EntryPointsAndRoutinesByNameIncludingTheBaseClass) {
    World w;
    auto& d = w.add<DerivedTuned>("derived");
    EXPECT_TRUE(d.call("Ping"));
    EXPECT_EQ(d.pings, 1);
    const TypeInfo* type = TypeRegistry::instance().find("DerivedTuned");
    type->method("Take")->call(d, 42);
    EXPECT_EQ(d.lastArg, 42);
    EXPECT_TRUE(d.startRoutine("Work"));
    EXPECT_TRUE(d.routineRan);
    test::LogCapture log;
    EXPECT_FALSE(d.call("Missing"));
    EXPECT_TRUE(log.contains("Missing"));
    ASSERT_EQ(type->allFields().size(), 10u);
    EXPECT_EQ(type->allFields().back()->name, "extra");
}
