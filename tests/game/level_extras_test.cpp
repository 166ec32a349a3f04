// Pieces the levels and rooms place around the hero, played in the real
// scenes: the glow the hero comes in with, the mana panel of Level04 and the
// mana counter of the Player3 room.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "player/player.h"
#include "support/level_engine.h"

using namespace canopy;

namespace {

int glowCopies(const Engine& engine) {
    int n = 0;
    for (const auto& o : engine.scene.objects())
        if (o->name.rfind("Respawn", 0) == 0 && o->name != "RespawnGlow") ++n;
    return n;
}

void key(test::LevelEngine& game, KeyCode k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    game.engine.input.queue(e);
}

}  // namespace

// One copy of the glow a frame for the level's first second, at the hero;
// each lives two seconds, so three seconds in nothing is left of it. The same
// when a death brings the hero back.
TEST(LevelExtras, TheHeroComesInAGlowThatEndsByItself) {
    test::LevelEngine game;
    ASSERT_TRUE(game.load("Level01"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "at the start" : "after a death");
        auto* hero = game.engine.scene.findObjectOfType<game::Player>();
        ASSERT_NE(hero, nullptr);
        if (attempt == 1) {
            hero->DamagePlayerInstantDeath();  // the level starts again 3 s later
            ASSERT_TRUE(game.until([&] { return game.engine.scene.find("RespawnGlow") != nullptr; }, 4));
            hero = game.engine.scene.findObjectOfType<game::Player>();
            ASSERT_NE(hero, nullptr);
        }
        game.stepSeconds(0.5f);
        EXPECT_GE(glowCopies(game.engine), 25);
        for (const auto& o : game.engine.scene.objects())
            if (o->name.rfind("Respawn", 0) == 0 && o->name != "RespawnGlow") {
                EXPECT_NEAR(o->transform.position2D().x, hero->transform().position2D().x, 0.5f);
                break;
            }
        game.stepSeconds(1.0f);
        EXPECT_EQ(game.engine.scene.find("RespawnGlow"), nullptr) << "the spawner outlived its second";
        EXPECT_GT(glowCopies(game.engine), 0) << "the glow went with its spawner";
        game.stepSeconds(1.6f);
        EXPECT_EQ(glowCopies(game.engine), 0);
    }
}

// The panel beside the mana bar shows, board and text, only while the hero
// stands where the first blue potion is.
TEST(LevelExtras, Level04sManaPanelShowsWhileTheHeroIsInItsArea) {
    test::LevelEngine game;
    ASSERT_TRUE(game.load("Level04"));
    game.step(2);
    const GameObject* panel = game.engine.scene.find("Mana panel");
    ASSERT_NE(panel, nullptr);
    const GameObject* board = panel->findChild("Panel/Board");
    const GameObject* text = panel->findChild("Panel/Board/Text");
    ASSERT_TRUE(board && text);
    auto shown = [&] {
        return board->getComponent<UIImage>()->enabled() && text->getComponent<UIText>()->enabled();
    };
    auto hidden = [&] {
        return !board->getComponent<UIImage>()->enabled() && !text->getComponent<UIText>()->enabled();
    };
    EXPECT_TRUE(hidden());
    EXPECT_NE(text->getComponent<UIText>()->text.find("mana"), std::string::npos);
    auto* hero = game.engine.scene.findObjectOfType<game::Player>();
    ASSERT_NE(hero, nullptr);
    const Vec2 start = hero->transform().position2D();
    hero->transform().setPosition2D({34, start.y});
    game.step(3);
    EXPECT_TRUE(shown());
    hero->transform().setPosition2D({44, start.y});
    game.step(3);
    EXPECT_TRUE(hidden());
}

// In the Player3 room the mana bar is the counter's: every press of Space
// takes a point off it, and the hero (which jumps with the up arrow) stays on
// the ground.
TEST(LevelExtras, SpaceCountsDownTheManaBarOfThePlayer3Room) {
    test::LevelEngine game;
    ASSERT_TRUE(game.load("Player3Test"));
    game.stepSeconds(0.5f);
    const GameObject* bar = game.engine.scene.find("ManaBar");
    ASSERT_NE(bar, nullptr);
    const GameObject* hero = game.engine.scene.find("Player");
    ASSERT_NE(hero, nullptr);
    const float groundY = hero->transform.position2D().y;
    for (int press = 0; press < 2; ++press) {
        key(game, KeyCode::Space, true);
        game.step();
        key(game, KeyCode::Space, false);
        game.step(10);
    }
    const auto& sprite = bar->getComponent<UIImage>()->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->frameName, "mana_3");
    EXPECT_NEAR(hero->transform.position2D().y, groundY, 0.05f);
}

// Level03's stone plate: stood on, it sends the boulder out of the ledge's
// face along the trench floor; it takes the small snakes there with it and
// ends at the rock on the far side. Stood on again, it sends nothing more.
TEST(LevelExtras, Level03sPlateRollsTheBoulderThroughTheTrenchSnakes) {
    test::LevelEngine game;
    ASSERT_TRUE(game.load("Level03"));
    game.step(2);
    ASSERT_NE(game.engine.scene.find("Small snake 1"), nullptr);
    ASSERT_NE(game.engine.scene.find("Small snake 2"), nullptr);
    EXPECT_EQ(game.engine.scene.find("Boulder"), nullptr) << "the boulder waits out of sight";
    auto* hero = game.engine.scene.findObjectOfType<game::Player>();
    ASSERT_NE(hero, nullptr);
    hero->transform().setPosition2D({180.5f, 10.2f});
    game.step(3);
    const GameObject* boulder = game.engine.scene.find("Boulder");
    ASSERT_NE(boulder, nullptr) << "the plate sent no boulder";
    const float startX = boulder->transform.position2D().x;
    game.stepSeconds(1.0f);
    ASSERT_NE(game.engine.scene.find("Boulder"), nullptr);
    EXPECT_NEAR(game.engine.scene.find("Boulder")->transform.position2D().x - startX, 6.0f, 0.3f);
    game.stepSeconds(3.0f);
    EXPECT_EQ(game.engine.scene.find("Boulder"), nullptr) << "the boulder outlived its roll";
    EXPECT_TRUE(game.until(
        [&] { return !game.engine.scene.find("Small snake 1") && !game.engine.scene.find("Small snake 2"); }, 2));
    EXPECT_TRUE(hero->isAlive);
    EXPECT_EQ(hero->health, 3) << "the boulder is no danger to the hero";
    // Off the plate and on again: the trigger is gone with the first boulder.
    hero->transform().setPosition2D({177.5f, 10.2f});
    game.step(10);
    hero->transform().setPosition2D({180.5f, 10.2f});
    game.step(10);
    EXPECT_EQ(game.engine.scene.find("Boulder"), nullptr);
    EXPECT_FALSE(game.log.contains("contact \"")) << "a call of the plate named nothing";
}
