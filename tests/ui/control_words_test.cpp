// Signs that name a control say what the player's own device does it with.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/components.h"
#include "engine/settings/settings.h"
#include "support/level_engine.h"
#include "ui/control_words.h"

using namespace canopy;
using namespace canopy::game;

namespace {

const TextMesh* signSaying(const Scene& scene, const std::string& start) {
    for (const TextMesh* t : scene.findObjectsOfType<TextMesh>())
        if (t->text.rfind(start, 0) == 0) return t;
    return nullptr;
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
        {Device::Joystick, "Pause: {Pause}", "Pause: Pause"},    // the pad's start is not remappable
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
