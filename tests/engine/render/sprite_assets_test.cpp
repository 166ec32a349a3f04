/*
 * Checks how sprites are loaded through an AssetCache from a JSON sheet and the image that sheet
 * names. The fixture writes one small sheet with two frames into its own temporary folder before
 * each test, and the cache reads from that folder. The tests ask for frames as "sheet.json#frame"
 * and check the values read, the text of the errors, and a reflected SpriteRenderer that gives its
 * sprite back as the same path.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite.h"
#include "image_files.h"
#include "temp_folder.h"

namespace canopy {
namespace {

class SpriteAssets : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "sprites");
        ASSERT_TRUE(test::writePng(dir.file("sprites/hero.png"), 32, 16, [](int, int) { return 0xFFFFFFFFu; }));
        test::writeText(dir.file("sprites/hero.json"),
                        R"({"image": "hero.png", "pixelsPerUnit": 16,
                            "frames": {"idle_0": {"rect": [0, 0, 16, 16], "pivot": [0.5, 0]},
                                       "idle_1": {"rect": [16, 0, 16, 8]}}})");
    }
    testing::TempFolder dir;
    // Declared after dir because members are initialised in that order and this one needs dir's
    // path. The files themselves only appear in SetUp.
    AssetCache cache{dir.path()};
};

TEST_F(SpriteAssets, FramesComeFromTheSheet) {
    auto idle = cache.get<Sprite>("sprites/hero.json#idle_0");
    EXPECT_EQ(idle->frameName, "idle_0");
    EXPECT_EQ(idle->sheet->imagePath, "sprites/hero.png");
    EXPECT_EQ(idle->frame.pivot, (Vec2{0.5f, 0}));
    // 16 pixels at 16 pixels per unit make one unit each way.
    EXPECT_EQ(idle->size(), (Vec2{1, 1}));
    auto other = cache.get<Sprite>("sprites/hero.json#idle_1");
    EXPECT_EQ(other->sheet, idle->sheet);  // one sheet, loaded once
    EXPECT_EQ(other->frame.x, 16);
    // The sheet gives idle_1 no pivot, so it gets the centre.
    EXPECT_EQ(other->frame.pivot, (Vec2{0.5f, 0.5f}));
}

TEST_F(SpriteAssets, BadFilesNameTheFileAndTheFault) {
    test::writeText(dir.file("sprites/broken.json"), "{\"image\": ");
    // The image is looked up beside its sheet, hence sprites/gone.png in the expected message.
    test::writeText(dir.file("sprites/noimage.json"), R"({"image": "gone.png", "frames": {}})");
    test::writeText(dir.file("sprites/badrect.json"), R"({"image": "hero.png", "frames": {"a": {"rect": [0, 0, -1, 4]}}})");
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"sprites/missing.json#a", "sprites/missing.json"},
        {"sprites/broken.json#a", "sprites/broken.json: not valid JSON"},
        {"sprites/noimage.json#a", "sprites/gone.png is missing"},
        {"sprites/badrect.json#a", "frame \"a\""},
        {"sprites/hero.json#run_9", "sprites/hero.json has no frame \"run_9\""},
        {"sprites/hero.json", "expected \"sheet.json#frame\""},
    };
    for (const auto& c : cases) {
        try {
            cache.get<Sprite>(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.path << ": " << e.what();
        }
    }
}

TEST_F(SpriteAssets, SpriteRendererIsReflectedAndCopies) {
    const TypeInfo* info = TypeRegistry::instance().find("SpriteRenderer");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"sprite", "color", "flipX", "flipY", "sortingLayer", "sortingOrder"})
        EXPECT_NE(info->field(f), nullptr) << f;
    SpriteRenderer r;
    r.setSprite(cache.get<Sprite>("sprites/hero.json#idle_0"));
    r.flipX = true;
    r.sortingOrder = 4;
    auto copy = info->clone(r);
    auto& c = static_cast<SpriteRenderer&>(*copy);
    EXPECT_EQ(c.sprite(), r.sprite());
    EXPECT_TRUE(c.flipX);
    EXPECT_EQ(c.sortingOrder, 4);
    // Read through reflection, the field is the asset's path and frame, not a pointer.
    EXPECT_EQ(info->field("sprite")->get(c), "sprites/hero.json#idle_0");
}

}  // namespace
}  // namespace canopy
