/*
 * Checks the class definitions made for Tiled from the prefabs: a prefab is written to disk,
 * makeTiledProject turns it into a project and an object types list, and both are searched by
 * name. The two outputs describe the same members in different spellings, so they have to agree.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_fixture.h"
#include "engine/scene/tiled_project.h"

namespace canopy::test {
namespace {

// Returns the first entry with the name, or null. The pointer leads into the list, so the list has
// to outlive it.
const Json* findNamed(const Json& list, const std::string& name) {
    for (const Json& e : list)
        if (e.value("name", "") == name) return &e;
    return nullptr;
}

// The project gives each prefab a class whose members are the fields a
// property can set, typed as Tiled types them, with the prefab's values.
TEST(TiledProject, EachPrefabIsAClassOfItsFieldsWithTheirTypesAndDefaults) {
    SceneFixture f;
    f.write("prefabs/Arrow.prefab.json", R"({"components": [{"type": "TestProp"}]})");
    // The subfolder becomes part of the class name, enemies/Hero. Two TestProp components make the
    // bare name weight ambiguous.
    f.write("prefabs/enemies/Hero.prefab.json", R"({"components": [
        {"type": "TestHero", "fields": {"speed": 2.45, "lives": 3, "brave": true, "title": "Sir", "tint": "#80ff0000",
                                        "offset": [5, 7], "arrow": {"prefab": "Arrow"}, "steps": [1, 2]}},
        {"type": "TestProp", "fields": {"weight": 1}}, {"type": "TestProp", "fields": {"weight": 2}}]})");
    scene::Report report;
    const scene::TiledProject p = scene::makeTiledProject(f.files->prefabs(), report);
    ASSERT_TRUE(report.ok()) << report.summary();

    const Json& types = p.project["propertyTypes"];
    for (const char* valueClass : {"Vector2", "Vector3", "PrefabRef", "ObjectRef"}) EXPECT_TRUE(findNamed(types, valueClass)) << valueClass;
    const Json* hero = findNamed(types, "enemies/Hero");
    ASSERT_TRUE(hero);
    EXPECT_EQ((*hero)["useAs"], Json::array({"object"}));
    struct Expect {
        const char* name;
        const char* type;
        Json value;
    };
    // Values are compared exactly, so speed must come out as 2.45 and not as 2.4500000477, its
    // nearest 32-bit float. The prefab reference and the list show no default: 0 and an empty text
    // stand in their place. TestProp.weight takes the first component's 1.
    const std::vector<Expect> expected = {
        {"speed", "float", 2.45},       {"lives", "int", 3},         {"brave", "bool", true},
        {"title", "string", "Sir"},     {"tint", "color", "#80ff0000"}, {"offset", "class", {{"x", 5.0}, {"y", 7.0}}},
        {"arrow", "object", 0},         {"steps", "string", ""},     {"note", "file", ""},
        {"TestProp.weight", "float", 1.0},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        const Json* m = findNamed((*hero)["members"], e.name);
        ASSERT_TRUE(m);
        EXPECT_EQ((*m)["type"], e.type);
        EXPECT_EQ((*m)["value"], e.value);
    }
    EXPECT_EQ((*findNamed((*hero)["members"], "offset"))["propertyType"], "Vector2");
    EXPECT_FALSE(findNamed((*hero)["members"], "weight")) << "two components have it: it is named with its class";

    // Tiled 1.8 reads the same members from the object types file.
    const Json* type = findNamed(p.objectTypes, "enemies/Hero");
    ASSERT_TRUE(type);
    EXPECT_EQ((*type)["properties"].size(), (*hero)["members"].size());
    // The key is all lower case here, but propertyType in the project.
    EXPECT_EQ((*findNamed((*type)["properties"], "offset"))["propertytype"], "Vector2");
    EXPECT_EQ(p.project["objectTypesFile"], scene::kTiledObjectTypesFile);
}

}  // namespace
}  // namespace canopy::test
