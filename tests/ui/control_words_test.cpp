// Signs that name a control say what the player's own device does it with,
// in words and in the picture beside them.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/components.h"
#include "engine/render/sprite.h"
#include "engine/settings/settings.h"
#include "support/level_engine.h"
#include "ui/control_picture.h"
#include "ui/control_words.h"

using namespace canopy;
using namespace canopy::game;

namespace {

const TextMesh* signSaying(const Scene& scene, const std::string& start) {
    for (const TextMesh* t : scene.findObjectsOfType<TextMesh>())
        if (t->text.rfind(start, 0) == 0) return t;
    return nullptr;
}

InputEvent deviceEvent(InputEvent::Type type, int button = 0, KeyCode key = KeyCode::None) {
    InputEvent e;
    e.type = type;
    e.button = button;
    e.key = key;
    e.position = {5, 5};
    return e;
}

}  // namespace

TEST(ControlWords, ActionsInBracesReadAsTheDevicesControlsAsMapped) {
    canopy::test::LevelEngine w;
    const struct {
        Device device;
        const char* text;
        const char* reads;
    } cases[] = {
        {Device::Keyboard, "Jump: {Jump}", "Jump: Space"},
        {Device::Keyboard, "Run: {Move left} and {Move right}", "Run: Left arrow and Right arrow"},
        {Device::Keyboard, "Shoot back from afar: {Shoot}", "Shoot back from afar: Up arrow"},
        {Device::Joystick, "Jump: {Jump}", "Jump: East"},
        {Device::Joystick, "Punch: {Punch}", "Punch: South"},
        {Device::Touch, "Shoot an arrow: {Shoot}", "Shoot an arrow: bow button"},
        {Device::Keyboard, "{Fly} high", "Fly high"},            // no such action
        {Device::Joystick, "Pause: {Pause}", "Pause: Start"},    // fixed pad buttons: start,
        {Device::Joystick, "Drop: {Drop down}", "Drop: D-pad down"},  // the d-pad
        {Device::Keyboard, "Jump: {Jump", "Jump: {Jump"},        // no closing brace
        {Device::Keyboard, "Plank to plank", "Plank to plank"},
    };
    for (const auto& c : cases) EXPECT_EQ(withControlWords(w.engine, c.device, c.text), c.reads) << c.text;

    // Jump moved to X in the options: the keyboard's words follow.
    InputRemap remap = gameInputMap(w.engine).remap();
    remap.keys[KeyCode::Space] = KeyCode::X;
    w.engine.input.setRemap(remap);
    EXPECT_EQ(withControlWords(w.engine, Device::Keyboard, "Jump: {Jump}"), "Jump: X");
}

TEST(ControlWords, TheFirstLevelsJumpSignChangesWithTheDeviceLastUsed) {
    canopy::test::LevelEngine w;
    ASSERT_TRUE(w.load("Level01"));
    w.step(2);
    EXPECT_NE(signSaying(w.engine.scene, "Jump: Space"), nullptr) << "a desktop starts with the keys";

    InputEvent pad;
    pad.type = InputEvent::Type::ButtonDown;
    pad.button = 3;  // a button that does nothing in a level
    w.engine.input.queueDevice(pad);
    w.step(2);
    EXPECT_NE(signSaying(w.engine.scene, "Jump: East"), nullptr) << "a pad's button";
    EXPECT_EQ(signSaying(w.engine.scene, "Jump: Space"), nullptr);
}

TEST(ControlWords, TheKeyPictureBesideTheFirstJumpSignIsTheDevicesControl) {
    canopy::test::LevelEngine w;
    ASSERT_TRUE(w.load("Level01"));
    w.step(2);
    const SpriteRenderer* hint = nullptr;
    for (const ControlPicture* p : w.engine.scene.findObjectsOfType<ControlPicture>())
        if (p->action == "Jump") hint = p->gameObject().getComponent<SpriteRenderer>();
    ASSERT_NE(hint, nullptr) << "Level01 shows the jump's control beside its sign";
    auto picture = [&](const char* frame) { return w.engine.assets.get<Sprite>(std::string("sprites/ui.json#") + frame); };
    EXPECT_EQ(hint->sprite(), picture("key_space")) << "a desktop starts with the keys";

    // The player picks up a pad, then touches the screen, then presses a key
    // after moving the jump to X in the options.
    const struct {
        const char* what;
        InputEvent event;
        const char* frame;
    } steps[] = {
        {"a pad's button", deviceEvent(InputEvent::Type::ButtonDown, 3), "pad_1"},
        {"a finger", deviceEvent(InputEvent::Type::TouchDown), "button_jump"},
        {"a key, jump remapped to X", deviceEvent(InputEvent::Type::KeyDown, 0, KeyCode::Q), "key_x"},
    };
    for (const auto& s : steps) {
        if (s.event.type == InputEvent::Type::KeyDown) {
            InputRemap remap = gameInputMap(w.engine).remap();
            remap.keys[KeyCode::Space] = KeyCode::X;
            w.engine.input.setRemap(remap);
        }
        w.engine.input.queueDevice(s.event);
        w.step(2);
        EXPECT_EQ(hint->sprite(), picture(s.frame)) << s.what;
    }
    // Every control a level's picture can name has one, on every device,
    // and so has every key and pad button the jump can be moved to.
    auto hasPicture = [&](Device d, const char* action) {
        const std::string name = controlPictureName(w.engine, d, action);
        EXPECT_FALSE(name.empty()) << action;
        if (!name.empty()) {
            EXPECT_NO_THROW(w.engine.assets.get<Sprite>(name)) << name;
        }
    };
    w.engine.input.setRemap({});
    for (const char* action : {"Move left", "Move right", "Jump", "Punch", "Shoot", "Drop down"})
        for (const Device d : {Device::Keyboard, Device::Joystick, Device::Touch}) hasPicture(d, action);
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        InputRemap remap;
        remap.keys[KeyCode::Space] = static_cast<KeyCode>(k);
        w.engine.input.setRemap(remap);
        hasPicture(Device::Keyboard, "Jump");
    }
    for (int b = 0; b < kJoystickButtons; ++b) {
        InputRemap remap;
        remap.buttons[1] = b;
        w.engine.input.setRemap(remap);
        hasPicture(Device::Joystick, "Jump");
    }
}
