// Pickups, the key ring and the sound player.
#include <gtest/gtest.h>

#include "hero_world.h"
#include "world/apple.h"
#include "world/coin.h"
#include "world/collectable.h"
#include "world/key_drop.h"
#include "world/potion_hp.h"

using namespace canopy;
using namespace canopy::game;
using canopy::game::test::HeroWorld;

namespace {
// Registers the key with the engine's assets under a path made from its name, "Axe" giving
// keys/Axe.key.json, and returns the shared pointer that drops, locks and the key ring are given.
std::shared_ptr<const game::Key> makeKey(HeroWorld& w, const std::string& name) {
    auto k = std::make_shared<game::Key>();
    k->keyName = name;
    return w.engine.assets.put<game::Key>("keys/" + name + ".key.json", k);
}
}  // namespace

TEST(Pickups, ACoinCountsOnceAndGoes) {
    HeroWorld w({.gameManager = true});
    w.step(20);
    // Placed 0.2 units beside the hero, so that their bodies overlap without him having to move.
    auto& coin = w.addTagged("Coin", w.hero().transform.position2D() + Vec2{0.2f, 0});
    coin.addComponent<Coin>();
    // Taken while the coin still exists. Once it is removed the reference dangles, whereas the
    // handle turns false and can be tested.
    Handle<GameObject> h(&coin);
    // Three frames, so a coin that lingered and counted in each of them would show as more than 1.
    w.step(3);
    EXPECT_EQ(w.engine.registry.get<GameManager>()->coins, 1);
    EXPECT_FALSE(h) << "the hero's trigger removes the coin at once";
    EXPECT_EQ(w.scene().find("CoinText")->getComponent<UIText>()->text, "1");
}

TEST(Pickups, AKeyDropTouchedTwiceGivesTheKeyTwice) {
    HeroWorld w;
    w.step(2);
    auto& ringObj = w.create("Inventory");
    auto& ring = ringObj.addComponent<Inventory>();
    auto axe = makeKey(w, "Axe");
    // Far from the hero, so the only touches are the two made by hand below.
    auto& drop = w.addTagged("Untagged", {20, 20});
    drop.addComponent<SpriteRenderer>();
    drop.addComponent<KeyDrop>().key = axe;
    w.step();
    // A hand-made contact with the hero's object and tag, enough to call the trigger hook without
    // the physics step.
    Contact c;
    c.gameObject = &w.hero();
    c.tag = "Player";
    Handle<GameObject> dropHandle(&drop);
    drop.getComponent<KeyDrop>()->onTriggerEnter(c);
    drop.getComponent<KeyDrop>()->onTriggerEnter(c);
    // The ring is a list that accepts duplicates, and the drop does not refuse a second touch
    // while it waits to disappear.
    EXPECT_EQ(ring.keys.size(), 2u);
    // The touch greys the sprite at once; 0.15 s later the colour is back, well before the drop
    // goes.
    EXPECT_EQ(drop.getComponent<SpriteRenderer>()->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    w.stepSeconds(0.15f);
    EXPECT_EQ(drop.getComponent<SpriteRenderer>()->color, Color::white());
    // The drop goes half a second after the touch.
    w.stepSeconds(0.3f);
    EXPECT_TRUE(dropHandle) << "still there at 0.45 s";
    w.stepSeconds(0.1f);
    EXPECT_FALSE(dropHandle) << "gone at 0.55 s";
    // Removing takes out one entry only, so the two axes become one and the ring still holds the
    // key.
    ring.RemoveKey(axe);
    EXPECT_TRUE(ring.CheckKey(axe)) << "a key added twice must be removed twice";
    // A key that is not on the ring is removed without effect: the count stays at the one axe.
    ring.RemoveKey(makeKey(w, "Other"));
    EXPECT_EQ(ring.keys.size(), 1u);
}

TEST(Pickups, AGateOpensOnlyWithItsKey) {
    HeroWorld w;
    auto& ring = w.create("Inventory").addComponent<Inventory>();
    auto key = makeKey(w, "Gate");
    auto& gate = w.create("Gate");
    auto& lock = w.create("Lock").addComponent<Collectable>();
    lock.key = key;
    // The lock's target is the object it switches off to open the way.
    lock.unlockedBoss = &gate;
    // The first try comes without the key and must leave the gate standing. After AddKey the same
    // call opens it and uses the key up, which the last check confirms.
    lock.CheckColetavel();
    EXPECT_TRUE(gate.activeSelf());
    ring.AddKey(key);
    lock.CheckColetavel();
    EXPECT_FALSE(gate.activeSelf());
    EXPECT_FALSE(ring.CheckKey(key));
}

TEST(Pickups, APotionNotDrunkShowsItsEffectOnEveryTouch) {
    HeroWorld w;
    w.step(20);
    // The effect is created among the templates, not in the scene, so the count below sees only
    // the copies made by the touches.
    auto& effect = w.engine.templates.createObject("Sparkle");
    auto& potion = w.addTagged("HP", {30, 30});
    potion.addComponent<PotionHP>().particle = &effect;
    Contact c;
    c.gameObject = &w.hero();
    c.tag = "Player";
    // The hero has his normal health of 3, at which a health potion is not taken. It therefore
    // stays for the second touch, and each touch leaves one effect behind.
    potion.getComponent<PotionHP>()->onTriggerEnter(c);
    potion.getComponent<PotionHP>()->onTriggerEnter(c);
    int sparkles = 0;
    for (auto& o : w.scene().objects()) sparkles += o->name == "Sparkle";
    EXPECT_EQ(sparkles, 2);
}

TEST(SoundManager, TheFirstRegisteredStaysAndEachPlayCutsTheLast) {
    HeroWorld w;
    // The world's own sound player gets a frame to register first; the test depends on that order,
    // as the later one is the one that goes.
    w.step();
    auto& second = w.create("Second sound player");
    second.addComponent<AudioChannel>();
    second.addComponent<SoundManager>();
    Handle<GameObject> h(&second);
    w.step();
    EXPECT_FALSE(h) << "the one created second destroys its own object";
    auto jump = w.clip("jump");
    SoundManager::play(w.engine, jump);
    SoundManager::play(w.engine, jump);
    auto* audio = w.engine.subsystem<Audio>();
    ASSERT_NE(audio, nullptr);
    ASSERT_EQ(audio->plays().size(), 2u);
    EXPECT_EQ(audio->plays()[0].clip, "sounds/jump.wav");
    EXPECT_EQ(audio->plays()[1].object, "SoundManager") << "both on the first sound player's one channel";
}

// Goes through three states in one world: no sound player, one without a channel, and a complete
// one. Only the last may produce a play.
TEST(SoundManager, NoSoundPlayerIsSilentNotAFailure) {
    canopy::test::World w;
    auto& audio = w.engine.addSubsystem<Audio>(w.engine);
    auto clip = w.engine.assets.put<AudioClip>("sounds/jump.wav", std::make_shared<AudioClip>());
    // Guards against play() picking up just any channel in the scene when no sound player is
    // registered.
    w.create("Radio").addComponent<AudioChannel>();  // a channel, but no sound player
    SoundManager::play(w.engine, clip);
    auto& mute = w.create("Mute sound player");
    mute.addComponent<SoundManager>();  // registered, without a channel
    w.step();
    SoundManager::play(w.engine, clip);
    EXPECT_TRUE(audio.plays().empty());
    // A destroyed sound player counts as absent: the next one registers.
    w.scene().destroy(mute);
    w.step();
    auto& next = w.create("SoundManager");
    auto& fx = next.addComponent<AudioChannel>();
    next.addComponent<SoundManager>().fxSource = &fx;
    w.step();
    SoundManager::play(w.engine, clip);
    ASSERT_EQ(audio.plays().size(), 1u);
    EXPECT_EQ(audio.plays()[0].object, "SoundManager");
}

// Both scenes build an apple of their own, so loading B brings a second one into conflict with the
// survivor from A.
TEST(Pickups, OneAppleLivesOnFromTheFirstSceneThatHasOne) {
    canopy::test::World w;
    w.engine.scenes.setSceneList({"A", "B"});
    for (const char* name : {"A", "B"})
        w.engine.scenes.addCodeScene(name, [](Engine& e, const std::string&) {
            e.scene.createObject("Apple").addComponent<Apple>();
        });
    w.engine.scenes.loadNow(w.engine, "A");
    Apple* first = w.engine.registry.get<Apple>();
    ASSERT_NE(first, nullptr);
    w.engine.scenes.load("B");
    w.step(2);
    EXPECT_EQ(w.engine.registry.get<Apple>(), first) << "the first apple survives the load";
    int apples = 0;
    // Objects that are destroyed but still listed are skipped through alive(), so only living
    // apples are counted.
    for (auto& o : w.scene().objects()) apples += o->alive() && o->name == "Apple";
    EXPECT_EQ(apples, 1) << "the new scene's apple destroyed itself";
}
