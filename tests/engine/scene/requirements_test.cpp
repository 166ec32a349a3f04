// Designer references a component requires: the checker names file, object
// and field of each one left out, and a live component can ask for its own.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/scene/scene_fixture.h"

namespace canopy::test {

// Needs a probe child and two loots of its prefab, a partner linked in the
// level, and a "Lookout" carrying a TestProp somewhere in the scene.
class TestGuard : public Behaviour {
public:
    Handle<GameObject> probe;
    std::vector<Handle<GameObject>> loots;
    Handle<GameObject> partner;
};

CANOPY_REFLECT(TestGuard) {
    t.field("probe", &TestGuard::probe).field("loots", &TestGuard::loots).field("partner", &TestGuard::partner);
    t.require("probe", &TestGuard::probe)
        .require("loots", &TestGuard::loots, 2)
        .requireInScene("partner", &TestGuard::partner)
        .requireObject("Lookout", "TestProp");
}

namespace {
using F = SceneFixture;

const std::string kCompleteGuard = R"({"components": [{"type": "TestGuard", "fields": {"probe": "Probe",
    "loots": [{"prefab": "Coin"}, {"prefab": "Coin"}]}}], "children": [{"name": "Probe"}]})";
const std::string kCoin = R"({"components": []})";

TEST(Requirements, CheckerNamesFileObjectAndFieldOfEachMissingReference) {
    SceneFixture f;
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "Camp"}]})");
    f.write("prefabs/Coin.prefab.json", kCoin);
    f.write("prefabs/Guard.prefab.json", kCompleteGuard);
    // Probe and one loot missing in the prefab itself; its partner is the level's to link.
    f.write("prefabs/Sloppy.prefab.json", R"({"components": [{"type": "TestGuard", "fields": {"loots": [{"prefab": "Coin"}]}}]})");
    // Object 3 links its partner, object 4 does not; the scene has no "Lookout".
    f.write("scenes/Camp.tmj", F::map(F::objectLayer(F::object(3, "Guard", "Left", 0, 0, "[" + F::prop("partner", "object", "4") + "]") +
                                                     "," + F::object(4, "Guard", "Right", 32, 0))));
    ASSERT_TRUE(f.files->install());
    std::ostringstream out;
    EXPECT_EQ(f.files->check(out), 1);
    const std::string text = out.str();
    for (const char* line : {
             "prefabs/Sloppy.prefab.json: object \"Sloppy\": missing reference: TestGuard.probe is not set",
             "prefabs/Sloppy.prefab.json: object \"Sloppy\": missing reference: TestGuard.loots needs at least 2 set entries, has 1",
             "scenes/Camp.tmj: object 4 \"Right\": missing reference: TestGuard.partner is not set",
             "scenes/Camp.tmj: object 3 \"Left\": missing reference: TestGuard: no object named \"Lookout\" with a TestProp in the scene",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("object 3 \"Left\": missing reference: TestGuard.partner"), std::string::npos) << text;
    EXPECT_EQ(text.find("Guard.prefab.json"), std::string::npos) << "a complete prefab passes\n" << text;
    EXPECT_EQ(text.find("Sloppy.prefab.json: object \"Sloppy\": missing reference: TestGuard.partner"), std::string::npos)
        << "a level's link is not asked of a prefab\n" << text;

    // With the lookout placed and both partners linked, nothing is left.
    f.write("prefabs/Lookout.prefab.json", R"({"components": [{"type": "TestProp"}]})");
    f.write("prefabs/Sloppy.prefab.json", kCompleteGuard);
    f.write("scenes/Camp.tmj", F::map(F::objectLayer(F::object(3, "Guard", "Left", 0, 0, "[" + F::prop("partner", "object", "4") + "]") +
                                                     "," + F::object(4, "Guard", "Right", 32, 0, "[" + F::prop("partner", "object", "3") + "]") +
                                                     "," + F::object(5, "Lookout", "Lookout", 64, 0))));
    f.restart();
    ASSERT_TRUE(f.files->install());
    std::ostringstream clean;
    EXPECT_EQ(f.files->check(clean), 0) << clean.str();
}

TEST(Requirements, LiveComponentSeesWhatIsMissingInItsScene) {
    Engine engine;
    GameObject& guard = engine.scene.createObject("Guard");
    auto& g = guard.addComponent<TestGuard>();
    auto text = [&] {
        std::string s;
        for (const Unmet& u : unmetRequirements(g, &engine.scene)) s += u.field + ": " + u.problem + "\n";
        return s;
    };
    EXPECT_EQ(text(), "probe: is not set\nloots: needs at least 2 set entries, has 0\npartner: is not set\n"
                      ": no object named \"Lookout\" with a TestProp in the scene\n");
    g.probe = &engine.scene.createObject("Probe", &guard);
    // An empty first entry counts as none set, however many follow.
    g.loots = {Handle<GameObject>(), Handle<GameObject>(&guard), Handle<GameObject>(&guard)};
    g.partner = &guard;
    GameObject& lookout = engine.scene.createObject("Lookout");
    EXPECT_EQ(text(), "loots: needs at least 2 set entries, has 0\n: no object named \"Lookout\" with a TestProp in the scene\n");
    lookout.addComponent<TestProp>();
    g.loots[0] = &guard;
    EXPECT_EQ(text(), "");
    lookout.setActive(false);  // the live lookup sees active objects only
    EXPECT_NE(text().find("Lookout"), std::string::npos);
    EXPECT_TRUE(unmetRequirements(g, nullptr).empty()) << "without a scene only fields are tested";
}

}  // namespace
}  // namespace canopy::test
