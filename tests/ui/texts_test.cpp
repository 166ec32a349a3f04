// In-level texts: fading signs, blinking labels, area panels, guides and
// tips, and the win fade.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/level_manager.h"
#include "engine/render/components.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"
#include "player/inventory.h"
#include "support/harness.h"
#include "ui/beside_sign.h"
#include "ui/blink_text.h"
#include "ui/gives_way.h"
#include "ui/fade_button.h"
#include "ui/text_blink.h"
#include "ui/text_fade.h"
#include "ui/text_guide.h"
#include "ui/text_trigger.h"
#include "ui/tip_text.h"
#include "ui/winner.h"

using namespace canopy;
using namespace canopy::game;

namespace {

// Only the tag is filled in. The tests pass this contact straight to the trigger handlers, so no
// colliders or physics are needed to bring the hero or an enemy into an area.
Contact touching(const char* tag) {
    Contact c;
    c.tag = tag;
    return c;
}

// The value a ramp leaves after `steps` single-precision additions.
float ramp(float from, float step, int steps) {
    // `from` counts as the first value and the loop starts at 1, so ramp(0.05f, 0.05f, 19) adds 18
    // times and ends near 0.95. Repeated adding gathers the same rounding as a fade that moves by
    // a fixed step, which lets the tests compare exactly; from + n * step could differ in the last
    // bits.
    float a = from;
    for (int i = 1; i < steps; ++i) a += step;
    return a;
}

}  // namespace

TEST(TextFade, TheSignRisesToPointNineFiveAndAQuickLeaveEndsTransparent) {
    canopy::test::World w;
    auto& sign = w.create("Sign");
    auto& text = sign.addComponent<TextMesh>();
    text.color = {0.2f, 0.4f, 0.6f, 1};
    auto& fade = sign.addComponent<TextFade>();
    w.step();
    EXPECT_EQ(text.color, (Color{0.2f, 0.4f, 0.6f, 0})) << "transparent at start, colour kept";

    fade.onTriggerEnter(touching("Enemy"));
    w.stepSeconds(0.5f);
    EXPECT_EQ(text.color.a, 0.0f) << "only the hero shows it";

    fade.onTriggerEnter(touching("Player"));
    w.stepSeconds(2);
    // The exact check pins the number of steps in the rise, while the next one states the
    // resulting alpha in plain figures.
    EXPECT_EQ(text.color.a, ramp(0.05f, 0.05f, 19));
    EXPECT_NEAR(text.color.a, 0.95f, 1e-5f);

    // Enter, and leave 0.3 s later: both ramps run; the fall ends last.
    fade.onTriggerExit(touching("Player"));
    // The fall of the first visit has to run out here, so that only the two ramps started below
    // overlap.
    w.stepSeconds(3);
    fade.onTriggerEnter(touching("Player"));
    w.stepSeconds(0.3f);
    fade.onTriggerExit(touching("Player"));
    w.stepSeconds(3);
    // The fall starts from 1.0, not from the alpha reached when the hero left. Fifty steps of 0.02
    // bring it to about 0 and the 51st to about -0.02, so the sign ends slightly below zero.
    EXPECT_EQ(text.color.a, ramp(1.0f, -0.02f, 52));
    EXPECT_LT(text.color.a, 0.0f);
}

TEST(FadeButton, ThePictureStaysHiddenUntilTheHeroFirstComes) {
    canopy::test::World w;
    auto& sign = w.create("KeyPicture");
    auto& picture = sign.addComponent<SpriteRenderer>();
    auto& fade = sign.addComponent<FadeButton>();
    w.step();
    EXPECT_FALSE(picture.enabled());
    fade.onTriggerExit(touching("Player"));
    w.stepSeconds(2);
    EXPECT_FALSE(picture.enabled()) << "leaving does not switch it on";

    fade.onTriggerEnter(touching("Player"));
    // Checked without a step in between: the handler itself must switch the renderer on, before
    // the fade has moved at all.
    EXPECT_TRUE(picture.enabled());
    w.stepSeconds(2);
    EXPECT_NEAR(picture.color.a, 0.95f, 1e-5f);
    fade.onTriggerExit(touching("Player"));
    w.stepSeconds(2);
    // This fall ends at zero, unlike the one of TextFade, which goes a step below it.
    EXPECT_NEAR(picture.color.a, 0.0f, 1e-6f);
    EXPECT_TRUE(picture.enabled()) << "the renderer stays on";
}

TEST(BesideSign, AKeyPictureGoesWithTheNearestSignWhoseWordsStayInViewWithinReach) {
    struct Sign {
        Vec2 at;
        bool staysInView;
    };
    struct Case {
        const char* what;
        std::vector<Sign> signs;
        int kept;  // which sign the picture goes with, -1 none
    };
    // The key is never moved, so with it at the origin the signs of the first case are 5 and about
    // 3.2 units away and the second wins. A sign at 6 is accepted and one at 7.5 is not, so the
    // reach lies between them.
    const Case cases[] = {
        {"the nearer of two", {{{5, 0}, true}, {{-3, 1}, true}}, 1},
        {"none within reach", {{{7.5f, 0}, true}}, -1},
        {"a nearer guide whose words stay put is passed by", {{{1, 0}, false}, {{0, 6}, true}}, 1},
    };
    for (const Case& c : cases) {
        canopy::test::World w;
        // Filled in the order of c.signs, so that `kept` can index it.
        std::vector<TextMesh*> words;
        for (const Sign& s : c.signs) {
            auto& o = w.create("Sign");
            o.transform.setPosition({s.at, 0});
            words.push_back(&o.addComponent<TextMesh>());
            words.back()->text = "Jump";
            words.back()->stayInView = s.staysInView;
        }
        auto& key = w.create("Key");
        auto& picture = key.addComponent<SpriteRenderer>();
        key.addComponent<BesideSign>();
        // The first step comes after all signs and the key exist, so the order in which they were
        // created does not decide what the key can find.
        w.step();
        // The test for a negative `kept` comes before the cast, as -1 turned into size_t would
        // index far outside the vector.
        EXPECT_EQ(picture.keptBeside(), c.kept < 0 ? nullptr : words[static_cast<std::size_t>(c.kept)]) << c.what;
    }
}

TEST(GivesWay, SignWordsGiveWayToEveryOtherWordsWithinReach) {
    canopy::test::World w;
    // Uses the name as the text too, and leaves stayInView at its default.
    auto words = [&](const char* name, Vec2 at) -> TextMesh& {
        auto& o = w.create(name);
        o.transform.setPosition({at, 0});
        auto& t = o.addComponent<TextMesh>();
        t.text = name;
        return t;
    };
    TextMesh& sign = words("Run", {0, 0});
    // Added before the other words exist. They only have to be in the scene by the first step.
    sign.gameObject().addComponent<GivesWay>();
    TextMesh& next = words("Jump", {12, 0});
    // About 20.6 units from the sign, so inside the reach of 30; the words at 31 are just outside
    // it.
    TextMesh& guide = words("Guide", {-20, 5});
    TextMesh& far = words("Far", {31, 0});
    w.step();
    EXPECT_TRUE(sign.givesWayTo(next));
    EXPECT_TRUE(sign.givesWayTo(guide)) << "any words, also those that do not stay in view";
    EXPECT_FALSE(sign.givesWayTo(far)) << "beyond its reach of 30 units";
    EXPECT_FALSE(next.givesWayTo(sign)) << "only words with the behaviour give way";
}

TEST(BlinkText, HiddenHalfASecondShownASecondThenInHalfSecondTurns) {
    canopy::test::World w;
    auto& label = w.create("Press").addComponent<UIText>();
    w.scene().find("Press")->addComponent<BlinkText>();
    struct Probe { float at; bool shown; };
    float t = 0;
    // The turns change at 0.5, 1.5, 2.0 and 2.5 s. Each probe lies a quarter of a second from the
    // nearest change, so a frame more or less cannot alter the result.
    for (const Probe p : {Probe{0.25f, false}, {0.75f, true}, {1.25f, true}, {1.75f, false}, {2.25f, true},
                          {2.75f, false}}) {
        // stepSeconds takes a duration, not a point in time, so only the gap since the last probe
        // is passed: 0.5 s from 0.25 to 0.75.
        w.stepSeconds(p.at - t);
        t = p.at;
        EXPECT_EQ(label.enabled(), p.shown) << "at " << p.at << " s";
    }
}

TEST(TextBlink, TheLabelBlinksAndTheSceneMovesOnToTheNextInBuildOrder) {
    for (const bool last : {true, false}) {
        canopy::test::World w;
        std::vector<std::string> list{"Intro"};
        // As the last scene of the list it has nowhere to go, so the blink can be watched.
        if (!last) list.push_back("Next");
        w.engine.scenes.setSceneList(list);
        w.engine.scenes.addCodeScene("Intro", [](Engine& e, const std::string&) {
            auto& o = e.scene.createObject("Title");
            auto& blink = o.addComponent<TextBlink>();
            // The fields are set while the scene is being built, before the first frame runs the
            // behaviour.
            blink.flashingMenu = &o.addComponent<UIText>();
            blink.flashingMenu->text = "x";
            blink.textMenu = "Press start";
            blink.timeFlashing = 0.5f;
        });
        if (!last) w.engine.scenes.addCodeScene("Next", [](Engine&, const std::string&) {});
        w.engine.scenes.loadNow(w.engine, "Intro");
        canopy::test::LogCapture quiet;  // each frame asks for the next scene
        // Belongs to the Intro scene, so it must not be read once another scene has replaced it.
        // The run with a next scene leaves the loop before any such use.
        UIText& label = *w.scene().find("Title")->getComponent<UIText>();
        w.step();
        if (!last) {
            EXPECT_EQ(w.engine.scenes.activeName(), "Next") << "left from the first frame on";
            continue;
        }
        // One frame is enough to replace the initial "x": the blink begins with its empty turn.
        EXPECT_EQ(label.text, "");
        // Goes 0.05 s past the 0.5 s turn to stay clear of its edge. The next wait ends near 1.05
        // s, just inside the following empty turn.
        w.stepSeconds(0.55f);
        EXPECT_EQ(label.text, "Press start");
        w.stepSeconds(0.5f);
        EXPECT_EQ(label.text, "");
        // Intro has index 0, so the scene asked for is 1, which a list of one scene does not have.
        EXPECT_TRUE(quiet.contains("no scene with build index 1"));
    }
}

TEST(TextTrigger, ThePanelShowsWhileTheHeroIsInside) {
    canopy::test::World w;
    auto& image = w.create("Board").addComponent<UIImage>();
    auto& text = w.create("Words").addComponent<UIText>();
    // Both start switched off, so that finding them on later can only be the work of the trigger.
    image.setEnabled(false);
    text.setEnabled(false);
    auto& area = w.add<TextTrigger>("Area");
    area.customImage = &image;
    area.text = &text;
    area.onTriggerEnter(touching("Enemy"));
    EXPECT_FALSE(image.enabled());
    // No step follows the calls from here on: the panel must change within the handler, picture
    // and words together.
    area.onTriggerEnter(touching("Player"));
    EXPECT_TRUE(image.enabled());
    EXPECT_TRUE(text.enabled());
    area.onTriggerExit(touching("Player"));
    EXPECT_FALSE(image.enabled());
    EXPECT_FALSE(text.enabled());
}

TEST(TextGuideAndTipText, GuidesGoWhenTheHeroArrivesTipsOnlyWithTheirKey) {
    canopy::test::World w;
    // The tip below is given a key but never this inventory, so it has to find it by itself.
    auto& ring = w.add<Inventory>("Player");
    w.step();
    auto& guide = w.add<TextGuide>("Guide");
    guide.onTriggerEnter(touching("Enemy"));
    w.step();
    // An assertion rather than an expectation, because `guide` is used again below and would refer
    // to a destroyed object if the enemy had removed it.
    ASSERT_TRUE(w.scene().find("Guide"));
    guide.onTriggerEnter(touching("Player"));
    w.step();
    EXPECT_FALSE(w.scene().find("Guide"));

    auto axe = std::make_shared<canopy::game::Key>();
    auto& tip = w.add<TipText>("Tip");
    // The tip and later the inventory share this one key object.
    tip.key = axe;
    tip.onTriggerEnter(touching("Player"));
    w.step();
    ASSERT_TRUE(w.scene().find("Tip")) << "without the key the tip stays";
    ring.AddKey(axe);
    // The hero touches the tip again, since the earlier touch, made without the key, had no
    // lasting effect.
    tip.onTriggerEnter(touching("Player"));
    w.step();
    EXPECT_FALSE(w.scene().find("Tip"));
}

TEST(Winner, TouchingItOrTheBossArenaStartsTheClosingFade) {
    canopy::test::World w;
    auto controller = std::make_shared<AnimatorController>();
    // The name has to match the one Winner sets, spelling included. It starts as false.
    controller->parameters.push_back({"Fadeu", AnimatorController::ParamType::Bool, 0});
    auto& veil = w.create("Veil").addComponent<Animator>();
    veil.setController(controller);
    auto& end = w.add<Winner>("End");
    end.anim = &veil;
    end.onTriggerEnter(touching("Enemy"));
    EXPECT_FALSE(veil.getBool("Fadeu"));
    end.onTriggerEnter(touching("Player"));
    // A second touch must leave the parameter true, which rules out a toggle.
    end.onTriggerEnter(touching("Player"));
    EXPECT_TRUE(veil.getBool("Fadeu"));
    // Cleared so that the last check can be met only by FadeInok, the way in that needs no
    // contact.
    veil.setBool("Fadeu", false);
    end.FadeInok();
    EXPECT_TRUE(veil.getBool("Fadeu"));
}

TEST(Winner, TheClosingFadeEndsOnTheWinTextAndTheNextScene) {
    // The veil as the ui/WinFade prefab has it: the game's animator file,
    // whose fade calls YouWin on the level manager beside it once dark.
    EngineConfig config;
    // An absolute path from the build, so the real animator file is found whatever the working
    // directory is.
    config.assetsDir = CANOPY_SOURCE_DIR "/assets";
    canopy::test::World w(config);
    // Needed to play the clip and fire its event; the test above only reads a parameter.
    w.engine.addSubsystem<Animation>();
    // SelectLevel comes right after Level11 and gets an empty scene below, so there is something
    // to move on to.
    w.engine.scenes.setSceneList({"Level11", "SelectLevel"});
    w.engine.scenes.addCodeScene("SelectLevel", [](Engine&, const std::string&) {});
    w.engine.scenes.addCodeScene("Level11", [](Engine& e, const std::string&) {
        e.scene.createObject("LevelNumber").addComponent<UIText>();
        e.scene.createObject("YouWinText").addComponent<UIText>();
        auto& veil = e.scene.createObject("Veil");
        veil.addComponent<UIImage>();
        veil.addComponent<Animator>().setController(e.assets.get<AnimatorController>("anim/winner.anim.json"));
        veil.addComponent<LevelManager>();
        e.scene.createObject("End").addComponent<Winner>().anim = veil.getComponent<Animator>();
    });
    w.engine.scenes.loadNow(w.engine, "Level11");
    w.step();
    // The scene did create this object, but after the first frame find no longer returns it. It
    // turns up again once YouWin has run.
    ASSERT_FALSE(w.scene().find("YouWinText"));
    w.scene().find("End")->getComponent<Winner>()->onTriggerEnter(touching("Player"));
    // Long enough for the fade and its event, yet short enough that Level11 is still loaded and
    // its objects can be looked up.
    w.stepSeconds(1.2f);
    EXPECT_TRUE(w.scene().find("YouWinText")) << "the fade has played and called YouWin";
    EXPECT_FALSE(w.scene().find("LevelNumber"));
    // Covers the pause between the win text and the change of scene.
    w.stepSeconds(5);
    EXPECT_EQ(w.engine.scenes.activeName(), "SelectLevel");
}
