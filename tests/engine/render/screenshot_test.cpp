#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/core/draw_position.h"
#include "engine/render/components.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/tiles/tilemap.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "image_files.h"
#include "support/harness.h"
#include "temp_folder.h"

namespace canopy {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u, kMagenta = 0xFFFF00FFu;

// Smoothing as a moving body would offer it.
class FixedOffset : public DrawPositionSource {
public:
    Vec2 drawOffset(float) const override { return {1, 0}; }
};

// 1280x720 showing 11.25 units: 64 pixels a unit, the camera at the origin,
// so world (x, y) is screen (640 + 64x, 360 - 64y).
class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "sprites");
        ASSERT_TRUE(test::writePng(dir.file("sprites/parts.png"), 32, 16, [](int x, int) {
            return x < 8 ? kRed : x < 16 ? kBlue : 0xFFFFFFFFu;
        }));
        test::writeText(dir.file("sprites/parts.json"),
                        R"({"image": "parts.png", "pixelsPerUnit": 16,
                            "frames": {"two": {"rect": [0, 0, 16, 16]}, "white": {"rect": [16, 0, 16, 16]}}})");
        ASSERT_TRUE(test::writePng(dir.file("tiles.png"), 32, 16, [](int x, int) { return x < 16 ? kGreen : kMagenta; }));
        tileset = std::make_shared<Tileset>();
        tileset->imagePath = "tiles.png";
        tileset->columns = 2;
        tileset->tileCount = 2;
        tileset->imageWidth = 32;
        tileset->imageHeight = 16;
        tileset->tiles.resize(2);

        world.engine.addSubsystem<UISystem>();
        renderer = &world.engine.addSubsystem<Renderer>();
        world.create("Main Camera").addComponent<CameraView>().background = Color::black();
    }

    SpriteRenderer& sprite(const char* name, Vec2 at, const char* frame, GameObject* parent = nullptr) {
        GameObject& o = world.create(name, parent);
        o.transform.setPosition({at, 0});
        auto& r = o.addComponent<SpriteRenderer>();
        r.setSprite(world.engine.assets.get<Sprite>(std::string("sprites/parts.json#") + frame));
        return r;
    }
    Tilemap& tiles(Vec2 at, std::vector<std::uint32_t> cells, Color color) {
        GameObject& o = world.create("Tiles");
        o.transform.setPosition({at, 0});
        auto& map = o.addComponent<Tilemap>();
        map.width = static_cast<int>(cells.size());
        map.height = 1;
        map.setCells(std::move(cells));
        map.tilesets.push_back({1, tileset});
        o.addComponent<TilemapRenderer>().color = color;
        return map;
    }
    std::string shoot() {
        const std::string file = dir.file("shot.png");
        std::string error;
        EXPECT_TRUE(renderer->saveCapture(file, error)) << error;
        return file;
    }

    testing::TempFolder dir;
    test::World world{EngineConfig{.headless = true, .assetsDir = dir.path(), .dataDir = dir.path() / "data"}};
    Renderer* renderer = nullptr;
    std::shared_ptr<Tileset> tileset;
};

TEST_F(Screenshot, ParallaxLayersFollowPartOfTheCameraAndRepeatSideways) {
    // A one-unit sprite, red then blue, at the origin, following a quarter of
    // the camera's motion and repeated: with the camera at x = 10 the copies
    // stand at 7.5 + k (without the shift they would stand at whole numbers).
    auto& quarter = sprite("Quarter", {0, 0}, "two");
    quarter.gameObject().addComponent<ParallaxLayer>().follow = 0.25f;
    auto& fixed = sprite("Fixed", {0, 3}, "white");
    auto& layer = fixed.gameObject().addComponent<ParallaxLayer>();
    layer.follow = 0;
    layer.repeatX = false;
    world.scene().find("Main Camera")->transform.setPosition({10, 0, 0});
    world.step();
    test::Picture pic(shoot());
    ASSERT_TRUE(pic.valid());
    auto screenX = [](float worldX) { return static_cast<int>(640 + 64 * (worldX - 10)); };
    EXPECT_EQ(pic.hex(screenX(7.25f), 360), "#FF0000");   // the left half of the copy at 7.5
    EXPECT_EQ(pic.hex(screenX(7.75f), 360), "#0000FF");
    EXPECT_EQ(pic.hex(screenX(1.25f), 360), "#FF0000");   // a copy far to the left, at 1.5
    EXPECT_EQ(pic.hex(screenX(18.75f), 360), "#0000FF");  // and to the right, at 18.5
    EXPECT_EQ(pic.hex(640, 360 - 192), "#FFFFFF");        // follow 0: it stays on screen
    EXPECT_EQ(pic.hex(640 + 96, 360 - 192), "#000000");   // and is not repeated
}

TEST_F(Screenshot, SpritesTilesTextAndAButton) {
    sprite("Plain", {-4, 0}, "two");
    sprite("Flipped", {-6, 0}, "two").flipX = true;
    sprite("Tinted", {-4, 3}, "white").color = {1, 0, 0, 0.5f};
    auto& front = sprite("Front", {-2, 0}, "white");
    front.color = {0, 0, 1, 1};
    front.sortingOrder = 1;
    sprite("Middle", {-2, 0}, "white").color = {0, 1, 0, 1};
    auto& back = sprite("Back", {-2, 0}, "white");
    back.color = {1, 1, 0, 1};
    back.sortingLayer = "Background";
    back.sortingOrder = 100;
    sprite("Hidden", {-2, -3}, "white").setEnabled(false);
    sprite("Mirrored", {-6, -3}, "two").transform().setLocalScale({-1, 1, 1});
    sprite("Turned", {-4, -3}, "two").transform().setLocalEulerAngles({0, 0, 90});
    GameObject& body = world.create("Body");
    body.transform.setPosition({0, -3, 0});
    body.addComponent<FixedOffset>();
    sprite("Smoothed", {0, -3}, "white", &body);
    tiles({2, 1}, {1, 2}, Color::white());
    tiles({2, -1}, {1}, Color{1, 1, 1, 0.5f});
    GameObject& label = world.create("Label");
    label.transform.setPosition({4, 3, 0});
    auto& text = label.addComponent<TextMesh>();
    text.text = "MMMM";
    text.size = 1;

    GameObject& canvas = world.create("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& button = world.create("Button", &canvas);
    auto& rect = button.addComponent<UIRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {1, 0};
    rect.anchoredPosition = {-20, 20};
    rect.size = {100, 60};
    button.addComponent<UIImage>().color = {1, 1, 0, 1};
    button.addComponent<UIButton>();

    world.step();
    test::Picture pic(shoot());
    ASSERT_TRUE(pic.valid());
    ASSERT_EQ(pic.width(), 1280);
    ASSERT_EQ(pic.height(), 720);
    EXPECT_EQ(pic.hex(360, 360), "#FF0000");   // plain: red half on the left
    EXPECT_EQ(pic.hex(408, 360), "#0000FF");
    EXPECT_EQ(pic.hex(232, 360), "#0000FF");   // flipped: blue half on the left
    EXPECT_EQ(pic.hex(280, 360), "#FF0000");
    EXPECT_NEAR(static_cast<int>((pic.at(384, 168) >> 16) & 0xFF), 128, 2);  // half-transparent red over black
    EXPECT_EQ(pic.hex(512, 360), "#0000FF");   // higher order on top; the back layer below all
    EXPECT_EQ(pic.hex(512, 552), "#000000");   // switched off
    EXPECT_EQ(pic.hex(232, 552), "#0000FF");   // mirrored by a negative scale
    EXPECT_EQ(pic.hex(280, 552), "#FF0000");
    EXPECT_EQ(pic.hex(384, 578), "#FF0000");   // a quarter turn: the left half now below
    EXPECT_EQ(pic.hex(384, 526), "#0000FF");
    EXPECT_EQ(pic.hex(704, 552), "#FFFFFF");   // drawn one unit along its body's smoothing
    EXPECT_EQ(pic.hex(630, 552), "#000000");
    EXPECT_EQ(pic.hex(800, 328), "#00FF00");   // tile map cells
    EXPECT_EQ(pic.hex(864, 328), "#FF00FF");
    EXPECT_EQ(pic.hex(900, 328), "#000000");
    EXPECT_NEAR(static_cast<int>((pic.at(800, 456) >> 8) & 0xFF), 128, 2);  // the faded map
    int lit = 0;
    for (int y = 136; y < 200; ++y)
        for (int x = 800; x < 992; ++x) lit += (pic.at(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_GT(lit, 200);                        // the world text's strokes
    EXPECT_EQ(pic.hex(1210, 670), "#FFFF00");  // the button, bottom right
    EXPECT_EQ(pic.hex(1270, 670), "#000000");
    EXPECT_GT(renderer->stats().sprites, 10);
}

TEST_F(Screenshot, BakedTileLayersKeepFlipsAndFollowChangedCells) {
    // One tile, red on its left half and blue on its right, placed plain,
    // mirrored, and turned by the diagonal flip (left becomes top).
    ASSERT_TRUE(test::writePng(dir.file("halves.png"), 16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; }));
    auto halves = std::make_shared<Tileset>();
    halves->imagePath = "halves.png";
    halves->columns = 1;
    halves->tileCount = 1;
    halves->imageWidth = halves->imageHeight = 16;
    halves->tiles.resize(1);
    GameObject& o = world.create("Tiles");
    o.transform.setPosition({0, 1, 0});  // cells span x 0..3, y 0..1
    auto& map = o.addComponent<Tilemap>();
    map.width = 3;
    map.height = 1;
    map.setCells({1u, 1u | Tilemap::kFlipH, 1u | Tilemap::kFlipD});
    map.tilesets.push_back({1, halves});
    o.addComponent<TilemapRenderer>();
    world.step();
    {
        test::Picture pic(shoot());
        EXPECT_EQ(pic.hex(640 + 16, 360 - 32), "#FF0000");   // plain: red left
        EXPECT_EQ(pic.hex(640 + 48, 360 - 32), "#0000FF");
        EXPECT_EQ(pic.hex(704 + 16, 360 - 32), "#0000FF");   // mirrored: blue left
        EXPECT_EQ(pic.hex(704 + 48, 360 - 32), "#FF0000");
        EXPECT_EQ(pic.hex(768 + 32, 360 - 48), "#FF0000");   // diagonal: red on top
        EXPECT_EQ(pic.hex(768 + 32, 360 - 16), "#0000FF");
    }
    // A cell written in play shows on the next frame.
    map.setCell(0, 0, 0);
    world.step();
    test::Picture pic(shoot());
    EXPECT_EQ(pic.hex(640 + 16, 360 - 32), "#000000");
    EXPECT_EQ(pic.hex(704 + 16, 360 - 32), "#0000FF");
}

TEST_F(Screenshot, OffScreenPicturesAreCulled) {
    sprite("Near", {0, 0}, "white");
    sprite("Far", {40, 0}, "white");
    renderer->setDrawEveryFrame(true);
    world.step();
    EXPECT_EQ(renderer->stats().culled, 1);
}

// Pictures that stand still rest where a frame does not look at them; any
// change must bring them back: a move of their own or of a parent, a larger
// picture, a flip about an off-centre pivot, and going away.
TEST_F(Screenshot, PicturesAtRestShowAgainWhenAnythingAboutThemChanges) {
    ASSERT_TRUE(test::writePng(dir.file("sprites/long.png"), 64, 16, [](int, int) { return kRed; }));
    test::writeText(dir.file("sprites/long.json"),
                    R"({"image": "long.png", "pixelsPerUnit": 16,
                        "frames": {"stub": {"rect": [0, 0, 16, 16], "pivot": [0, 0.5]},
                                   "ahead": {"rect": [0, 0, 64, 16], "pivot": [0, 0.5]},
                                   "behind": {"rect": [0, 0, 64, 16], "pivot": [1, 0.5]}}})");
    auto longSprite = [&](const char* name, Vec2 at, const char* frame) -> SpriteRenderer& {
        GameObject& o = world.create(name);
        o.transform.setPosition({at, 0});
        auto& r = o.addComponent<SpriteRenderer>();
        r.setSprite(world.engine.assets.get<Sprite>(std::string("sprites/long.json#") + frame));
        return r;
    };
    renderer->setDrawEveryFrame(true);
    SpriteRenderer& moved = sprite("Moved", {30, 0}, "white");
    GameObject& holder = world.create("Holder");
    holder.transform.setPosition({30, 3});
    sprite("Child", {30, 3}, "white", &holder);
    SpriteRenderer& grown = longSprite("Grown", {12, -3}, "stub");      // 12..13: out of view
    SpriteRenderer& flipped = longSprite("Flipped", {11.5f, 2}, "ahead");  // 11.5..15.5: out of view
    SpriteRenderer& gone = sprite("Gone", {6, 0}, "white");
    world.step(40);  // long enough for all of them to rest
    {
        test::Picture pic(shoot());
        EXPECT_EQ(pic.hex(1024, 360), "#FFFFFF");  // Gone, in view
        EXPECT_EQ(pic.hex(256, 360), "#000000");
        EXPECT_EQ(pic.hex(1216, 552), "#000000");
        EXPECT_EQ(pic.hex(1216, 232), "#000000");
    }
    moved.transform().setPosition({-6, 0, 0});
    holder.transform.setPosition({-3, 3, 0});
    grown.setSprite(world.engine.assets.get<Sprite>("sprites/long.json#behind"));  // now 8..12
    flipped.flipX = true;                                                         // now 7.5..11.5
    world.scene().destroy(gone.gameObject());
    world.step();
    test::Picture pic(shoot());
    EXPECT_EQ(pic.hex(256, 360), "#FFFFFF") << "moved into view";
    EXPECT_EQ(pic.hex(448, 168), "#FFFFFF") << "its parent moved into view";
    EXPECT_EQ(pic.hex(1216, 552), "#FF0000") << "a larger picture reaching into view";
    EXPECT_EQ(pic.hex(1216, 232), "#FF0000") << "flipped into view";
    EXPECT_EQ(pic.hex(1024, 360), "#000000") << "destroyed";
}

TEST_F(Screenshot, TheViewHeightHoldsForAnyShape) {
    // 11.25 units high whatever the window's shape: fit fills the height;
    // whole-number scaling fills k * 180 pixels of it, centred, k as large as
    // fits, but fills it as fit does on a screen under 2 * 180 pixels high.
    using Scaling = RenderSettings::Scaling;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{800, 800}, std::pair{1366, 768},
                        std::pair{568, 320}, std::pair{480, 270}}) {
        for (Scaling given : {Scaling::Fit, Scaling::Integer}) {
            const Scaling scaling = h < 360 ? Scaling::Fit : given;
            Renderer r(RenderSettings{.offscreenWidth = w, .offscreenHeight = h, .scaling = given});
            r.setDrawEveryFrame(true);
            r.endFrame(world.engine);
            const int k = h / 180;
            const float top = scaling == Scaling::Fit ? 0.0f : (h - k * 180) / 2;
            const float bottom = scaling == Scaling::Fit ? static_cast<float>(h) : top + k * 180;
            const float artPixel = scaling == Scaling::Fit ? h / 180.0f : static_cast<float>(k);
            EXPECT_NEAR(r.worldToScreen({0, 11.25f / 2}).y, top, 1e-3) << w << "x" << h;
            EXPECT_NEAR(r.worldToScreen({0, -11.25f / 2}).y, bottom, 1e-3) << w << "x" << h;
            EXPECT_NEAR(r.worldToScreen({0, 0}).x, w / 2.0f, artPixel / 2 + 1e-3) << w << "x" << h;
            EXPECT_NEAR(r.screenToWorld(r.worldToScreen({3, 2})).x, 3, 1e-4);
        }
    }
}

TEST_F(Screenshot, PixelArtScalesByWholeNumbersWithBordersOrFitsTheWindow) {
    world.scene().find("Main Camera")->getComponent<CameraView>()->background = {0, 0, 1, 1};
    renderer->settings().offscreenWidth = 1366;
    renderer->settings().offscreenHeight = 768;
    world.step();
    {
        // 4x: 1364 x 720 of picture, borders of 24 pixels above and below and one at each side.
        test::Picture pic(shoot());
        ASSERT_EQ(pic.width(), 1366);
        EXPECT_EQ(pic.hex(683, 10), "#000000");
        EXPECT_EQ(pic.hex(683, 30), "#0000FF");
        EXPECT_EQ(pic.hex(683, 757), "#000000");
        EXPECT_EQ(pic.hex(0, 384), "#000000");
        EXPECT_EQ(pic.hex(2, 384), "#0000FF");
    }
    renderer->settings().scaling = RenderSettings::Scaling::Fit;
    world.step();
    test::Picture pic(shoot());
    EXPECT_EQ(pic.hex(683, 2), "#0000FF");
    EXPECT_EQ(pic.hex(0, 384), "#0000FF");
}

TEST_F(Screenshot, APictureAsWideAsTheWindowHasNoSideBorders) {
    // 800x800 at 4x: the picture spans the whole width, so no border at the
    // sides, not even a line at the window's edges; bands of 40 above and below.
    world.scene().find("Main Camera")->getComponent<CameraView>()->background = {0, 0, 1, 1};
    renderer->settings().offscreenWidth = 800;
    renderer->settings().offscreenHeight = 800;
    world.step();
    test::Picture pic(shoot());
    ASSERT_EQ(pic.width(), 800);
    for (int x : {0, 1, 798, 799}) EXPECT_EQ(pic.hex(x, 400), "#0000FF") << x;
    EXPECT_EQ(pic.hex(400, 39), "#000000");
    EXPECT_EQ(pic.hex(400, 40), "#0000FF");
    EXPECT_EQ(pic.hex(400, 759), "#0000FF");
    EXPECT_EQ(pic.hex(400, 760), "#000000");
}

TEST_F(Screenshot, TheCamerasPartOfAnArtPixelShiftsThePicture) {
    // A one-unit white square at the origin, the camera 0.1 units right of it:
    // its left edge belongs at 640 - 0.6 * 64 = 601.6. Drawn from the camera
    // snapped to an art pixel (1/16 unit) it would start at 604; the shift of
    // the final copy puts it at 602.
    sprite("Square", {0, 0}, "white");
    world.scene().find("Main Camera")->transform.setPosition({0.1f, 0, 0});
    world.step();
    test::Picture pic(shoot());
    EXPECT_EQ(pic.hex(601, 360), "#000000");
    EXPECT_EQ(pic.hex(602, 360), "#FFFFFF");
    EXPECT_EQ(pic.hex(665, 360), "#FFFFFF");
    EXPECT_EQ(pic.hex(666, 360), "#000000");
}

TEST_F(Screenshot, ABrokenImageIsReportedOnceAndNotDrawn) {
    // A PNG whose header claims 30000x30000 pixels: a file of 100 KB can
    // carry that, and decoding it would take gigabytes. It is refused first.
    const std::string huge = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x01\0\0\0\0", 29);
    const std::pair<std::string, std::string> cases[] = {{"not a picture", "sprites/bad.png: cannot be read"},
                                                         {huge, "30000x30000 pixels, more than"}};
    // Read in the frame that first draws it, or decoded ahead (as a window
    // that is still opening has it done): the same single report.
    for (const bool ahead : {false, true})
    for (const auto& [bytes, says] : cases) {
        SCOPED_TRACE(says + (ahead ? ", decoded ahead" : ""));
        test::World fresh{EngineConfig{.headless = true, .assetsDir = dir.path(), .dataDir = dir.path() / "data"}};
        fresh.engine.addSubsystem<UISystem>();
        Renderer& r = fresh.engine.addSubsystem<Renderer>();
        fresh.create("Main Camera").addComponent<CameraView>().background = Color::black();
        test::writeText(dir.file("sprites/bad.png"), bytes);
        test::writeText(dir.file("sprites/bad.json"), R"({"image": "bad.png", "frames": {"a": {"rect": [0, 0, 4, 4]}}})");
        test::LogCapture log;
        GameObject& o = fresh.create("Bad");
        o.addComponent<SpriteRenderer>().setSprite(fresh.engine.assets.get<Sprite>("sprites/bad.json#a"));
        if (ahead) r.decodeAhead(fresh.engine);
        r.setDrawEveryFrame(true);
        fresh.step(3);
        int reports = 0;
        for (auto& line : log.lines) reports += line.find("sprites/bad.png") != std::string::npos;
        EXPECT_EQ(reports, 1);
        EXPECT_TRUE(log.contains(says));
        std::string error;
        ASSERT_TRUE(r.saveCapture(dir.file("shot.png"), error)) << error;
        test::Picture pic(dir.file("shot.png"));
        EXPECT_EQ(pic.hex(640, 360), "#000000");
    }
}

TEST_F(Screenshot, PicturesDecodedAheadDrawAsPicturesReadInTheFrame) {
    sprite("Plain", {-4, 0}, "two");
    tiles({2, 1}, {1, 2}, Color::white());
    world.step();
    const std::string inFrame = test::readText(shoot());
    test::World again{EngineConfig{.headless = true, .assetsDir = dir.path(), .dataDir = dir.path() / "data"}};
    again.engine.addSubsystem<UISystem>();
    Renderer& r = again.engine.addSubsystem<Renderer>();
    again.create("Main Camera").addComponent<CameraView>().background = Color::black();
    GameObject& plain = again.create("Plain");
    plain.transform.setPosition({-4, 0, 0});
    plain.addComponent<SpriteRenderer>().setSprite(again.engine.assets.get<Sprite>("sprites/parts.json#two"));
    GameObject& o = again.create("Tiles");
    o.transform.setPosition({2, 1, 0});
    auto& map = o.addComponent<Tilemap>();
    map.width = 2;
    map.height = 1;
    map.setCells({1, 2});
    map.tilesets.push_back({1, tileset});
    again.engine.assets.put<Tileset>("tiles.tsj", tileset);
    o.addComponent<TilemapRenderer>();
    r.decodeAhead(again.engine);
    again.step();
    std::string error;
    ASSERT_TRUE(r.saveCapture(dir.file("ahead.png"), error)) << error;
    EXPECT_EQ(test::readText(dir.file("ahead.png")), inFrame);
}

TEST_F(Screenshot, CaptureByNameLandsInTheDataFolder) {
    namespace fs = std::filesystem;
    // A link planted at the capture's name is replaced, never written through.
    fs::create_directories(dir.path() / "data");
    test::writeText(dir.file("victim.txt"), "keep");
    fs::create_symlink(dir.path() / "victim.txt", dir.path() / "data" / "SomeLevel.png");
    renderer->setDrawEveryFrame(true);
    test::LogCapture log;
    EXPECT_FALSE(captureScreen(world.engine, "../outside"));
    EXPECT_TRUE(captureScreen(world.engine, "SomeLevel"));
    world.step();
    renderer->finishCaptures();
    const fs::path shot = dir.path() / "data" / "SomeLevel.png";
    EXPECT_EQ(fs::symlink_status(shot).type(), fs::file_type::regular);
    test::Picture pic(shot.string());
    EXPECT_TRUE(pic.valid());
    EXPECT_EQ(test::readText(dir.file("victim.txt")), "keep");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "outside.png"));
    // Written whole through a temporary file, which is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "data"), fs::directory_iterator()), 1);
}

TEST_F(Screenshot, ACaptureHoldsTheFrameThatAskedForItWhateverComesNext) {
    // The picture is taken at the end of the frame that asks; the file is
    // written later, while the game plays on and the sprite moves away.
    renderer->setDrawEveryFrame(true);
    auto& moving = sprite("Moving", {0, 0}, "white");
    const std::string shot = dir.file("data/SomeLevel.png");
    ASSERT_TRUE(captureScreen(world.engine, "SomeLevel"));
    world.step();
    moving.gameObject().transform.setPosition({5, 0, 0});
    for (int i = 0; i < 5; ++i) world.step();
    renderer->finishCaptures();
    {
        test::Picture pic(shot);
        EXPECT_EQ(pic.hex(640, 360), "#FFFFFF");
        EXPECT_EQ(pic.hex(640 + 5 * 64, 360), "#000000");
    }
    // Three frames asking in a row, then the game stopped at once: the file
    // ends with the last frame's picture, nothing left unwritten.
    {
        test::World fresh{EngineConfig{.headless = true, .assetsDir = dir.path(), .dataDir = dir.path() / "data"}};
        fresh.engine.addSubsystem<Renderer>().setDrawEveryFrame(true);
        fresh.create("Main Camera").addComponent<CameraView>().background = Color::black();
        GameObject& o = fresh.create("Moving");
        o.addComponent<SpriteRenderer>().setSprite(fresh.engine.assets.get<Sprite>("sprites/parts.json#white"));
        for (float x : {1.0f, 2.0f, 3.0f}) {
            o.transform.setPosition({x, 0, 0});
            ASSERT_TRUE(captureScreen(fresh.engine, "SomeLevel"));
            fresh.step();
        }
    }
    test::Picture last(shot);
    EXPECT_EQ(last.hex(640 + 3 * 64, 360), "#FFFFFF");
    EXPECT_EQ(last.hex(640 + 2 * 64, 360), "#000000");
}

TEST_F(Screenshot, ACaptureThatCannotBeWrittenIsLoggedWithItsFile) {
    namespace fs = std::filesystem;
    // A folder in the capture's place: the file cannot be replaced.
    fs::create_directories(dir.path() / "data" / "SomeLevel.png");
    renderer->setDrawEveryFrame(true);
    test::LogCapture log;
    ASSERT_TRUE(captureScreen(world.engine, "SomeLevel"));
    world.step();
    renderer->finishCaptures();
    EXPECT_TRUE(log.contains("screen capture " + dir.file("data/SomeLevel.png") + ": ")) << ::testing::PrintToString(log.lines);
}

TEST_F(Screenshot, AHeadlessRunThatDrawsNothingSavesNoCaptureAndSaysSoOnce) {
    test::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(captureScreen(world.engine, "SomeLevel"));
        world.step();
    }
    renderer->finishCaptures();
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/SomeLevel.png")));
    int notes = 0;
    for (auto& line : log.lines) notes += line.find("a headless run draws no screen") != std::string::npos;
    EXPECT_EQ(notes, 1) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(Screenshot, AFailedSceneShowsItsError) {
    world.engine.scenes.addCodeScene("Broken", [](Engine&, const std::string&) { throw std::runtime_error("no ground"); });
    test::LogCapture log;
    EXPECT_FALSE(world.engine.scenes.loadNow(world.engine, "Broken"));
    world.step();
    test::Picture pic(shoot());
    EXPECT_EQ(pic.hex(2, 2), "#300C0C");
}

// Moves its object one unit along x in every physics step.
class StepMover : public Behaviour {
public:
    void fixedUpdate() override { transform().translate({1, 0, 0}); }
};

TEST_F(Screenshot, TheCameraGlidesBetweenPhysicsSteps) {
    GameObject* cam = world.scene().find("Main Camera");
    auto& mover = cam->addComponent<StepMover>();
    renderer->setDrawEveryFrame(true);
    // 120 frames a second over 60 physics steps: every other frame lies halfway.
    world.step(4, 1.0f / 120);
    EXPECT_FLOAT_EQ(renderer->cameraPosition().x, 1.0f);  // last two steps at 1 and 2, no time since
    world.step(1, 1.0f / 120);
    EXPECT_FLOAT_EQ(renderer->cameraPosition().x, 1.5f);
    // A cut outside the steps shows at once.
    mover.setEnabled(false);
    cam->transform.setPosition({10, 0, 0});
    world.step(1, 1.0f / 120);
    EXPECT_FLOAT_EQ(renderer->cameraPosition().x, 10.0f);
}

TEST(Runner, HeadlessScreenshotWritesAPicture) {
    testing::TempFolder dir;
    const std::string file = dir.file("frame.png");
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy ") + CANOPY_BINARY + " --headless --scene Empty --frames 3 --screenshot 1 " +
                            file + " --data-dir " + dir.file("data") + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    test::Picture pic(file);
    ASSERT_TRUE(pic.valid());
    EXPECT_EQ(pic.width(), 1280);
    EXPECT_EQ(pic.height(), 720);
}


TEST_F(Screenshot, APixelFontDrawsWholeGlyphPixelsAndAHeldButtonShowsItsPressedPicture) {
    // Three glyphs of 2x3 pixels: A white, B red, ? blue.
    std::filesystem::create_directories(dir.path() / "fonts");
    ASSERT_TRUE(test::writePng(dir.file("fonts/tiny.png"), 6, 3, [](int x, int) {
        return x < 2 ? 0xFFFFFFFFu : x < 4 ? kRed : kBlue;
    }));
    test::writeText(dir.file("fonts/tiny.font.json"),
                    R"({"image": "tiny.png", "height": 3, "glyphs": {"A": [0, 0, 2], "B": [2, 0, 2], "?": [4, 0, 2]}})");
    GameObject& canvas = world.create("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& label = world.create("Label", &canvas);
    auto& rect = label.addComponent<UIRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.size = {200, 20};
    auto& text = label.addComponent<UIText>();
    text.font = world.engine.assets.get<Font>("fonts/tiny.font.json");
    text.text = "aBZ";  // a small letter takes its capital, a missing one the "?"
    text.size = 14;     // four times the glyphs' height fits, five does not
    text.alignment = TextAnchor::UpperLeft;
    renderer->settings().minTextHeight = 0;  // these glyphs are tiny on purpose

    GameObject& button = world.create("Button", &canvas);
    auto& at = button.addComponent<UIRect>();
    at.anchorMin = at.anchorMax = at.pivot = {1, 0};
    at.anchoredPosition = {-20, 20};
    at.size = {100, 60};
    button.addComponent<UIImage>().sprite = world.engine.assets.get<Sprite>("sprites/parts.json#white");
    button.addComponent<UIButton>().pressedSprite = world.engine.assets.get<Sprite>("sprites/parts.json#two");
    InputEvent down;
    down.type = InputEvent::Type::TouchDown;
    down.touchId = 1;
    down.position = {1200, 670};
    world.engine.input.queue(down);

    world.step();
    test::Picture pic(shoot());
    ASSERT_TRUE(pic.valid());
    EXPECT_EQ(pic.hex(0, 0), "#FFFFFF");
    EXPECT_EQ(pic.hex(7, 11), "#FFFFFF");  // 2x3 pixels at 4x: 8 by 12
    EXPECT_EQ(pic.hex(8, 0), "#FF0000");
    EXPECT_EQ(pic.hex(16, 11), "#0000FF");
    EXPECT_EQ(pic.hex(24, 0), "#000000");   // three glyphs, no more
    EXPECT_EQ(pic.hex(0, 12), "#000000");
    EXPECT_EQ(pic.hex(1190, 670), "#FF0000") << "the pressed picture, not the image drawn darker";
    EXPECT_EQ(pic.hex(1250, 670), "#0000FF");
}

// World text set in a one-glyph pixel font: "L", three pixels wide and five
// high, drawn at one art pixel a glyph pixel (0.3125 units is 5 art pixels).
class WorldText : public Screenshot {
protected:
    static constexpr std::uint32_t kSky = 0xDDE6EEu, kCream = 0xFBEFC8u, kInk = 0x18121Eu;  // RGB
    static std::uint32_t rgb(const test::Picture& pic, int x, int y) { return pic.at(x, y) & 0xFFFFFFu; }

    void SetUp() override {
        Screenshot::SetUp();
        std::filesystem::create_directories(dir.path() / "fonts");
        ASSERT_TRUE(test::writePng(dir.file("fonts/l.png"), 3, 5, [](int x, int y) {
            return x == 0 || y == 4 ? 0xFFFFFFFFu : 0u;
        }));
        test::writeText(dir.file("fonts/l.font.json"),
                        R"({"image": "l.png", "height": 5, "spacing": 1, "glyphs": {"L": [0, 0, 3]}})");
        world.scene().find("Main Camera")->getComponent<CameraView>()->background = colour(kSky);
    }
    static Color colour(std::uint32_t argb) {
        auto c = [&](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
        return {c(16), c(8), c(0), 1};
    }
    TextMesh& sign(const std::string& words, Vec2 at) {
        GameObject& o = world.create("Sign");
        o.transform.setPosition({at, 0});
        auto& text = o.addComponent<TextMesh>();
        text.font = world.engine.assets.get<Font>("fonts/l.font.json");
        text.text = words;
        text.size = 0.3125f;
        text.color = colour(kCream);
        text.outline = colour(kInk);
        return text;
    }
    // The window pixels that are not sky: left, top, right, bottom (inclusive).
    static std::array<int, 4> drawnBox(const test::Picture& pic) {
        std::array<int, 4> box{pic.width(), pic.height(), -1, -1};
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                if (rgb(pic, x, y) != kSky) box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        return box;
    }
};

TEST_F(WorldText, LettersHaveARimOneArtPixelWideInTheOutlineColourThatFadesWithThem) {
    sign("LL", {0, 0});
    world.step();
    test::Picture pic(shoot());
    const std::array<int, 4> box = drawnBox(pic);
    ASSERT_GE(box[2], box[0]);
    // Read at the art's resolution (4 window pixels an art pixel), one art
    // pixel of sky beyond what was drawn on every side.
    const int cols = (box[2] - box[0] + 1) / 4 + 2, rows = (box[3] - box[1] + 1) / 4 + 2;
    ASSERT_EQ(cols, 7 + 2 + 2) << "two glyphs of 3 and a gap of 1, a rim each side";
    ASSERT_EQ(rows, 5 + 2 + 2);
    std::vector<std::string> grid(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), ' '));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const std::uint32_t p = rgb(pic, box[0] - 4 + 4 * c + 2, box[1] - 4 + 4 * r + 2);
            grid[r][c] = p == kCream ? 'L' : p == kInk ? 'o' : p == kSky ? '.' : '?';
        }
    // Every letter pixel is the text's colour; every pixel next to a letter
    // (sideways or corner to corner) is the rim's; nothing further is drawn.
    int letters = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            bool nearLetter = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int rr = r + dr, cc = c + dc;
                    nearLetter |= rr >= 0 && cc >= 0 && rr < rows && cc < cols && grid[rr][cc] == 'L';
                }
            const char want = grid[r][c] == 'L' ? 'L' : nearLetter ? 'o' : '.';
            EXPECT_EQ(grid[r][c], want) << "art pixel " << c << "," << r << "\n" << [&] {
                std::string all;
                for (const std::string& row : grid) all += row + "\n";
                return all;
            }();
            letters += grid[r][c] == 'L';
        }
    EXPECT_EQ(letters, 2 * 7);

    // Half faded, the rim is half over the sky too.
    world.scene().find("Sign")->getComponent<TextMesh>()->color.a = 0.5f;
    world.step();
    test::Picture faded(shoot());
    const std::uint32_t rim = rgb(faded, box[0] + 2, box[1] + 2);
    for (int shift : {0, 8, 16}) {
        const int half = (static_cast<int>((kSky >> shift) & 0xFF) + static_cast<int>((kInk >> shift) & 0xFF)) / 2;
        EXPECT_NEAR(static_cast<int>((rim >> shift) & 0xFF), half, 3) << shift;
    }
}

TEST_F(WorldText, ATrueTypeSignHasADarkRimOnlyWhenItAsksForOne) {
    // The signs' own font: pale words over a pale sky gain dark pixels round them.
    auto count = [&](bool rimmed) {
        TextMesh& text = sign("Walk", {0, 0});
        text.font = nullptr;
        text.size = 0.55f;
        text.outline.a = rimmed ? 1.0f : 0.0f;
        world.step();
        test::Picture pic(shoot());
        int dark = 0;
        for (int y = 300; y < 420; ++y)
            for (int x = 500; x < 780; ++x) dark += (pic.at(x, y) & 0xFF) < 0x50;  // blue: the sky's is 0xEE
        world.scene().destroy(text.gameObject());
        world.step();
        return dark;
    };
    EXPECT_EQ(count(false), 0);
    EXPECT_GT(count(true), 100);
}

TEST_F(WorldText, WordsThatStayInViewAreKeptInsideItWhereverTheirAnchorIs) {
    // The view is 20 units wide and 11.25 high about the origin.
    struct Case {
        Vec2 anchor;
        int edge;  // which side of the window they come to rest against: 0 left, 1 top, 2 right, 3 bottom, -1 none
    };
    const Case cases[] = {{{-12, 0}, 0}, {{-40, 0}, 0}, {{12, 0}, 2}, {{0, 7}, 1}, {{0, -7}, 3}, {{-12, -7}, 0}, {{2, 1}, -1}};
    for (const Case& c : cases) {
        TextMesh& text = sign("LLLLLLLLLL", c.anchor);
        text.stayInView = true;
        world.step();
        test::Picture pic(shoot());
        const std::array<int, 4> box = drawnBox(pic);
        const std::string where = std::to_string(c.anchor.x) + "," + std::to_string(c.anchor.y);
        ASSERT_GE(box[2], box[0]) << where << ": nothing drawn";
        // Inside the window, a little in from its edges; the letters whole (10 glyphs, a rim each side).
        EXPECT_GE(box[0], 8) << where;
        EXPECT_GE(box[1], 8) << where;
        EXPECT_LE(box[2], 1280 - 8) << where;
        EXPECT_LE(box[3], 720 - 8) << where;
        EXPECT_EQ(box[2] - box[0] + 1, (10 * 4 - 1 + 2) * 4) << where;
        const int gap[4] = {box[0], box[1], 1279 - box[2], 719 - box[3]};
        if (c.edge >= 0) EXPECT_LE(gap[c.edge], 24) << where << ": held against its edge";
        else EXPECT_NEAR(box[0] + box[2], 2 * (640 + 2 * 64), 8) << where << ": in view, where it stands";
        text.stayInView = false;
        world.step();
        if (c.edge >= 0) {
            test::Picture loose(shoot());
            const std::array<int, 4> cut = drawnBox(loose);
            EXPECT_TRUE(cut[2] < cut[0] || cut[2] - cut[0] + 1 < (10 * 4 + 1) * 4) << where << ": without it the words leave the screen";
        }
        world.scene().destroy(text.gameObject());
        world.step();
    }
}

TEST_F(WorldText, APictureBesideWordsThatStayInViewIsHeldWithThemWhereItStandsBesideThem) {
    // The view is 20 units wide and 11.25 high about the origin; the picture
    // (one unit square, red and blue) stands three units right of the words'
    // anchor and a little above it.
    const Vec2 beside{3, 1};
    auto boxOfColour = [](const test::Picture& pic, auto&& match) {
        std::array<int, 4> box{pic.width(), pic.height(), -1, -1};
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                if (match(rgb(pic, x, y))) box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        return box;
    };
    auto isPicture = [](std::uint32_t p) { return p == (kRed & 0xFFFFFFu) || p == (kBlue & 0xFFFFFFu); };
    auto isWords = [](std::uint32_t p) { return p == kCream || p == kInk; };
    struct Case {
        Vec2 anchor;
        bool shown;  // the picture faded in
    };
    // In view; off the left, where the hero leaves a sign behind; off the
    // right, where the picture itself would be out of view; off the top;
    // and off the left with the picture faded out.
    const Case cases[] = {{{-2, 0}, true}, {{-14, 0}, true}, {{11, 0}, true}, {{-2, 7}, true}, {{-14, 0}, false}};
    std::array<int, 2> together{};  // the picture's corner from the words' corner, in view
    for (const Case& c : cases) {
        TextMesh& text = sign("LLLLLLLLLL", c.anchor);
        text.stayInView = true;
        SpriteRenderer& picture = sprite("Key", c.anchor + beside, "two");
        picture.color.a = c.shown ? 1.0f : 0.0f;
        text.keepBeside(picture);
        world.step();
        test::Picture pic(shoot());
        const std::string where = std::to_string(c.anchor.x) + "," + std::to_string(c.anchor.y);
        const std::array<int, 4> words = boxOfColour(pic, isWords), key = boxOfColour(pic, isPicture);
        ASSERT_GE(words[2], words[0]) << where << ": no words";
        EXPECT_EQ(words[2] - words[0] + 1, (10 * 4 - 1 + 2) * 4) << where << ": the words whole";
        EXPECT_GE(words[0], 8) << where;
        EXPECT_LE(words[2], 1280 - 8) << where;
        if (!c.shown) {
            EXPECT_LT(key[2], key[0]) << where << ": a faded picture is not drawn";
            EXPECT_LE(words[0], 24) << where << ": nor does it move the words";
        } else {
            ASSERT_GE(key[2], key[0]) << where << ": no picture";
            EXPECT_EQ(key[2] - key[0] + 1, 64) << where << ": the picture whole";
            EXPECT_GE(key[0], 8) << where;
            EXPECT_GE(key[1], 8) << where;
            EXPECT_LE(key[2], 1280 - 8) << where;
            const std::array<int, 2> offset{key[0] - words[0], key[1] - words[1]};
            if (&c == &cases[0]) {
                together = offset;
                EXPECT_NEAR(key[0], 640 + (c.anchor.x + beside.x - 0.5f) * 64, 4) << "in view, where it stands";
            } else {
                EXPECT_NEAR(offset[0], together[0], 4) << where << ": beside the words as in view";
                EXPECT_NEAR(offset[1], together[1], 4) << where;
            }
        }
        world.scene().destroy(text.gameObject());
        world.scene().destroy(picture.gameObject());
        world.step();
    }
}

TEST_F(WorldText, WordsHeldAtTheEdgeStopShortOfOtherWordsTheyGiveWayTo) {
    // A sign fading out off the left of the view and the next one standing
    // in view just right of where it would be held, on the same row, as when
    // the hero reaches the next sign.
    TextMesh& old = sign("LLLLLLLLLL", {-11, 0});
    old.stayInView = true;
    TextMesh& next = sign("LL", {-8, 0});
    // The next words' columns: two glyphs and a gap, a rim each side (9 art pixels of 4).
    const int nextLeft = 640 - 8 * 64 - 18, nextRight = nextLeft + 9 * 4 - 1;
    struct Case {
        bool givesWay, nextShown;
        const char* what;
    };
    for (const Case& c : {Case{false, true, "without giving way"}, Case{true, true, "giving way"},
                          Case{true, false, "giving way to words not shown"}}) {
        if (c.givesWay) old.giveWayTo(next);
        next.color.a = c.nextShown ? 1.0f : 0.0f;
        world.step();
        test::Picture pic(shoot());
        std::vector<bool> drawn(static_cast<std::size_t>(pic.width()));
        for (int x = 0; x < pic.width(); ++x)
            for (int y = 0; y < pic.height(); ++y) drawn[static_cast<std::size_t>(x)] = drawn[static_cast<std::size_t>(x)] || rgb(pic, x, y) != kSky;
        const int first = static_cast<int>(std::find(drawn.begin(), drawn.end(), true) - drawn.begin());
        const int last = static_cast<int>(drawn.rend() - std::find(drawn.rbegin(), drawn.rend(), true)) - 1;
        if (!c.givesWay || !c.nextShown) {
            EXPECT_GE(first, 8) << c.what << ": held whole at the edge";
            EXPECT_LE(first, 24) << c.what;
            EXPECT_GT(last, nextRight + 8) << c.what << ": reaching past where the next words stand";
        } else {
            EXPECT_EQ(first, 0) << c.what << ": the first letters leave the view instead";
            EXPECT_NEAR(last, nextRight, 4) << c.what << ": the next words end the row";
            for (int x = nextLeft - 12; x < nextLeft; ++x) EXPECT_FALSE(drawn[static_cast<std::size_t>(x)]) << c.what << ": a gap before the next words at " << x;
        }
    }
}

TEST_F(Screenshot, ABlankFrameOverTheScreenIsNotBlendedButAFaintOneIs) {
    // A veil waiting to fade in shows a blank frame over the whole screen:
    // drawing it would blend every pixel of the screen for nothing.
    ASSERT_TRUE(test::writePng(dir.file("sprites/veil.png"), 8, 4,
                               [](int x, int y) { return x == 7 && y == 3 ? 0x01000000u : 0u; }));
    test::writeText(dir.file("sprites/veil.json"),
                    R"({"image": "veil.png", "pixelsPerUnit": 16,
                        "frames": {"blank": {"rect": [0, 0, 4, 4]}, "faint": {"rect": [4, 0, 4, 4]}}})");
    GameObject& canvas = world.create("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& veil = world.create("Veil", &canvas);
    auto& rect = veil.addComponent<UIRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    auto& image = veil.addComponent<UIImage>();
    image.sprite = world.engine.assets.get<Sprite>("sprites/veil.json#blank");
    world.step();
    shoot();
    const int withBlank = renderer->stats().sprites;
    image.sprite = world.engine.assets.get<Sprite>("sprites/veil.json#faint");
    world.step();
    shoot();
    EXPECT_EQ(renderer->stats().sprites, withBlank + 1) << "one faint pixel in its corner: the frame is drawn";
}

TEST_F(Screenshot, APictureWithClearHalfAndSolidRowsDrawsEachBandInPlace) {
    // Eight rows clear, eight red at half alpha, eight solid green: the
    // software renderer skips, blends and copies them as separate pieces,
    // which must land where one copy would, faded pictures blending all.
    ASSERT_TRUE(test::writePng(dir.file("sprites/bands.png"), 16, 24, [](int, int y) {
        return y < 8 ? 0u : y < 16 ? 0x80FF0000u : 0xFF00FF00u;
    }));
    test::writeText(dir.file("sprites/bands.json"),
                    R"({"image": "bands.png", "pixelsPerUnit": 16, "frames": {"all": {"rect": [0, 0, 16, 24]}}})");
    auto& plain = sprite("Plain", {0, 0}, "two");
    plain.setSprite(world.engine.assets.get<Sprite>("sprites/bands.json#all"));
    auto& faded = sprite("Faded", {3, 0}, "two");
    faded.setSprite(plain.sprite());
    faded.color = {1, 1, 1, 0.5f};
    world.step();
    test::Picture pic(shoot());
    auto channels = [&](int x, int y) {
        const std::uint32_t c = pic.at(x, y);
        return std::array<int, 3>{static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
    };
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 8) return false;
        return true;
    };
    // 24 art rows at 4x, centred on y 360: clear 312-343, half red 344-375, green 376-407.
    for (int x : {640, 832}) {
        EXPECT_TRUE(near(channels(x, 311), {0, 0, 0})) << x;
        EXPECT_TRUE(near(channels(x, 330), {0, 0, 0})) << x;
        EXPECT_TRUE(near(channels(x, 408), {0, 0, 0})) << x;
    }
    EXPECT_TRUE(near(channels(640, 345), {128, 0, 0}));
    EXPECT_TRUE(near(channels(640, 376), {0, 255, 0}));
    EXPECT_TRUE(near(channels(640, 407), {0, 255, 0}));
    EXPECT_TRUE(near(channels(832, 345), {64, 0, 0}));
    EXPECT_TRUE(near(channels(832, 400), {0, 128, 0})) << "a faded picture blends its solid rows too";
}

TEST_F(Screenshot, TheFocusFrameIsAsThickOnAButtonDrawnAtAScaleOfItsOwn) {
    GameObject& canvas = world.create("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<UINavigation>();
    // 25 x 15 art pixels at four times: 100 x 60 in the middle of the screen.
    GameObject& button = world.create("Button", &canvas);
    auto& rect = button.addComponent<UIRect>();
    rect.size = {25, 15};
    rect.localScale = {4, 4, 1};
    button.addComponent<UIImage>().color = {0, 0, 1, 1};
    button.addComponent<UIButton>();
    world.step();
    world.tap(KeyCode::Down);  // shows the focus
    world.step();

    test::Picture pic(shoot());
    ASSERT_TRUE(pic.valid());
    EXPECT_EQ(pic.hex(595, 360), "#0000FF");  // the button, from x 590
    EXPECT_EQ(pic.hex(587, 360), "#000000");  // a gap of 5
    EXPECT_NE(pic.hex(582, 360), "#000000");  // the frame, 5 thick
    EXPECT_EQ(pic.hex(577, 360), "#000000");
}

TEST(PixelFontFile, ABrokenFontNamesTheFileAndTheProblem) {
    testing::TempFolder dir;
    std::filesystem::create_directories(dir.path() / "fonts");
    ASSERT_TRUE(test::writePng(dir.file("fonts/f.png"), 4, 3, [](int, int) { return 0xFFFFFFFFu; }));
    const std::pair<std::string, std::string> cases[] = {
        {R"({"height": 3, "glyphs": {"A": [0, 0, 2]}})", "\"image\""},
        {R"({"image": "none.png", "height": 3, "glyphs": {"A": [0, 0, 2]}})", "none.png"},
        {R"({"image": "f.png", "height": 0, "glyphs": {"A": [0, 0, 2]}})", "\"height\""},
        {R"({"image": "f.png", "height": 3, "glyphs": {}})", "\"glyphs\""},
        {R"({"image": "f.png", "height": 3, "glyphs": {"AB": [0, 0, 2]}})", "one character"},
        {R"({"image": "f.png", "height": 3, "glyphs": {"A": [0, -1, 2]}})", "[x, y, width]"},
        {R"({"image": "f.png", "height": 3)", "fonts/f.font.json"},
    };
    for (const auto& [text, needle] : cases) {
        SCOPED_TRACE(text);
        AssetCache cache(dir.path());
        test::writeText(dir.file("fonts/f.font.json"), text);
        try {
            cache.get<Font>("fonts/f.font.json");
            ADD_FAILURE() << "accepted a broken font";
        } catch (const AssetError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("fonts/f.font.json"), std::string::npos) << m;
            EXPECT_NE(m.find(needle), std::string::npos) << m;
        }
    }
}

}  // namespace
}  // namespace canopy
