/*
 * Builds the options screen in code and keeps it in step with the current settings. A press on a
 * button calls a method of this class by name; the method edits the settings in place, and
 * changed() applies them, saves them and rewrites the labels. Remapping takes two steps: a pick
 * starts a capture, and update() then polls the input until a press binds or cancels it. The
 * labels hold no state of their own: refresh() derives their text from the settings, the capture
 * and the last message.
 */
#include "ui/options_menu.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/settings/settings.h"
#include "ui/remapping.h"

namespace canopy::game {
namespace {

constexpr Color kTitle{1.0f, 0.83f, 0.35f, 1};  // the panels' gold
constexpr Color kText{0.98f, 0.94f, 0.78f, 1};
constexpr Color kQuiet{0.80f, 0.86f, 0.78f, 1};

// The sizes the touch buttons come in, as a factor of their drawn size.
constexpr float kTouchSizes[] = {1.0f, 1.25f, 1.5f};
// Matched to kTouchSizes by position: refresh() uses the index of a size to pick its name, so both
// arrays must keep the same length and order.
constexpr const char* kTouchSizeNames[] = {"Normal", "Large", "Largest"};

// Only a failed asset is turned into a null sprite; other exceptions pass through to the caller.
std::shared_ptr<const Sprite> sprite(Engine& engine, const std::string& name) {
    try {
        return engine.assets.get<Sprite>(name);
    } catch (const AssetError&) {
        return nullptr;  // a plain panel: the screen still works
    }
}

// Rounds to the nearest whole percent, so a float error just below a whole number does not show
// one too few: 0.8 gives "80%".
std::string percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }
std::string onOff(bool on) { return on ? "On" : "Off"; }

// Does nothing for a label that is unset or gone, which lets refresh() and update() write their
// labels without checking them first.
void say(Handle<UIText>& label, const std::string& text) {
    if (UIText* t = label.get()) t->text = text;
}

std::string padLine(const Engine& engine) {
    const std::string& pad = engine.input.joystickName();
    return pad.empty() ? "No pad plugged in" : "Pad in use: " + pad;
}

}  // namespace

GameObject& OptionsMenu::add(const std::string& name, GameObject& parent, Vec2 at, Vec2 size) {
    GameObject& o = scene().createObject(name, &parent);
    UIRect& r = o.addComponent<UIRect>();
    r.anchoredPosition = at;
    r.size = size;
    return o;
}

// Gives the text the common colour; callers that want another one, such as the title, set it on
// the returned text.
UIText& OptionsMenu::addText(const std::string& name, GameObject& parent, Vec2 at, Vec2 size, float textSize,
                             TextAnchor alignment) {
    UIText& t = add(name, parent, at, size).addComponent<UIText>();
    t.size = textSize;
    t.color = kText;
    t.alignment = alignment;
    return t;
}

// Returns the label's text, not the button, so that callers can write on it directly. Whoever
// needs the button goes up to the label's parent, as build() does for the first selected ones. The
// method is kept as a name and called on this menu's object, so it must be registered at the end
// of the file.
UIText& OptionsMenu::addButton(const std::string& name, GameObject& parent, Vec2 at, Vec2 size,
                               const std::string& method, Json argument) {
    GameObject& o = add(name, parent, at, size);
    o.addComponent<UIImage>().sprite = sprite(engine(), "sprites/ui.json#menu_button");
    UIButton& b = o.addComponent<UIButton>();
    b.pressedSprite = sprite(engine(), "sprites/ui.json#menu_button_pressed");
    b.onClick.push_back(UICall::on(gameObject(), method, std::move(argument)));
    GameObject& label = scene().createObject("Label", &o);
    UIRect& fill = label.addComponent<UIRect>();
    // Anchors at both corners with no extra size make the label cover its button, whatever size
    // the button has.
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.size = {0, 0};
    UIText& t = label.addComponent<UIText>();
    t.size = 24;
    t.color = kText;
    return t;
}

// The screen, laid out on the game's 1280 by 720 reference screen: a dimmed
// backdrop, the board, and the two pages.
void OptionsMenu::build() {
    // Open() and showPage() both call this; the flag lets only the first call lay the screen out,
    // so no object is made twice.
    if (built_) return;
    built_ = true;
    GameObject& root = gameObject();
    UIRect* rootRect = root.getComponent<UIRect>();
    if (!rootRect) rootRect = &root.addComponent<UIRect>();
    rootRect->anchorMin = {0, 0};
    rootRect->anchorMax = {1, 1};
    rootRect->size = {0, 0};
    // Parts already on the object are kept and used; only missing ones are added, so an image set
    // up beforehand keeps its own colour.
    if (!root.getComponent<UIImage>()) root.addComponent<UIImage>().color = {0.02f, 0.05f, 0.04f, 0.75f};
    group_ = root.getComponent<UIGroup>() ? root.getComponent<UIGroup>() : &root.addComponent<UIGroup>();
    navigation_ = root.getComponent<UINavigation>() ? root.getComponent<UINavigation>() : &root.addComponent<UINavigation>();

    GameObject& board = add("Board", root, {0, 0}, {1200, 700});
    board.addComponent<UIImage>().sprite = sprite(engine(), "sprites/ui.json#panel_pause");
    UIText& title = addText("Title", board, {0, 270}, {800, 60}, 44);
    title.text = "Options";
    title.color = kTitle;

    // The first page: sound, screen, touch and jump assists.
    GameObject& general = add("General", board, {0, 0}, {1200, 700});
    general_ = &general;
    // One settings row: value points at the member handle that receives the button's label,
    // through which refresh() later writes the setting's state.
    struct Row {
        const char* label;
        Handle<UIText>* value;
        const char* method;
    };
    const Row rows[] = {{"Full screen", &fullscreen_, "ToggleFullscreen"},
                        {"Touch buttons", &touchButtons_, "NextTouchButtons"},
                        {"Touch button size", &touchSize_, "NextTouchSize"},
                        {"Coyote time (late jumps)", &coyote_, "ToggleCoyoteTime"},
                        {"Jump buffer (early jumps)", &buffer_, "ToggleJumpBuffer"}};
    // The rows go down in steps of 60: the volumes stand at 196 and 136, the five rows below at
    // 76, 16, -44, -104 and -164. That leaves the pad line at -214 and the page's buttons at -268
    // clear; a further row would land on them.
    float y = 196;
    for (auto [label, value, softer, louder] :
         {std::tuple{"Music", &music_, "MusicSofter", "MusicLouder"},
          std::tuple{"Effects", &effects_, "EffectsSofter", "EffectsLouder"}}) {
        addText(std::string(label) + "Label", general, {-245, y}, {550, 52}, 28, TextAnchor::MiddleLeft).text = label;
        UIText& minus = addButton(std::string(label) + "Softer", general, {90, y}, {90, 52}, softer);
        minus.text = "-";
        // Only the first pass sets this, so the music's softer button becomes the page's first
        // selected one.
        if (!firstGeneral_) firstGeneral_ = minus.gameObject().parent()->getComponent<UIButton>();
        *value = &addText(std::string(label) + "Value", general, {210, y}, {150, 52}, 28);
        addButton(std::string(label) + "Louder", general, {330, y}, {90, 52}, louder).text = "+";
        y -= 60;
    }
    for (const Row& r : rows) {
        addText(std::string(r.label) + " label", general, {-245, y}, {550, 52}, 28, TextAnchor::MiddleLeft).text = r.label;
        *r.value = &addButton(r.method, general, {210, y}, {330, 52}, r.method);
        y -= 60;
    }
    pad_ = &addText("Pad", general, {0, -214}, {1000, 44}, 24);
    pad_->color = kQuiet;
    UIText& toControls = addButton("Controls", general, {-170, -268}, {300, 60}, "ShowControls");
    toControls.text = "Controls";
    addButton("Back", general, {170, -268}, {300, 60}, "Back").text = "Back";

    // The second page: the keyboard's actions on the left, the pad's on the right.
    GameObject& controls = add("ControlsPage", board, {0, 0}, {1200, 700});
    // The rows of keys and pad buttons, under the page's two titles and above
    // its status line.
    constexpr float kFirstRow = 172, kRowStep = 42;
    controls_ = &controls;
    addText("KeyboardTitle", controls, {-290, 214}, {500, 40}, 30, TextAnchor::MiddleCenter).text = "Keyboard";
    addText("PadTitle", controls, {300, 214}, {500, 40}, 30, TextAnchor::MiddleCenter).text = "Pad";
    const InputMap& map = gameInputMap(engine());
    for (size_t i = 0; i < map.keys.size(); ++i) {
        const float rowY = kFirstRow - kRowStep * static_cast<float>(i);
        addText(map.keys[i].action + " label", controls, {-410, rowY}, {240, 40}, 24, TextAnchor::MiddleLeft).text =
            map.keys[i].action;
        // The index travels with the button as the argument of PickKey. A row's place in keyRows_
        // is thus also its action's place in the map, which refresh() relies on; skipping or
        // sorting rows here would break both.
        keyRows_.push_back(&addButton("Key " + map.keys[i].action, controls, {-160, rowY}, {240, 40}, "PickKey",
                                      static_cast<int>(i)));
    }
    for (size_t i = 0; i < map.joystickButtons.size(); ++i) {
        const float rowY = kFirstRow - kRowStep * static_cast<float>(i);
        addText(map.joystickButtons[i].action + " pad label", controls, {130, rowY}, {240, 40}, 24,
                TextAnchor::MiddleLeft)
            .text = map.joystickButtons[i].action;
        buttonRows_.push_back(&addButton("Pad " + map.joystickButtons[i].action, controls, {400, rowY}, {290, 40},
                                         "PickButton", static_cast<int>(i)));
    }
    // Takes the slot one step below the last pad row: with four buttons that is 172 - 42 * 4 = 4.
    padControls_ = &addText("PadName", controls,
                            {300, kFirstRow - kRowStep * static_cast<float>(map.joystickButtons.size())},
                            {500, 40}, 22);
    padControls_->color = kQuiet;
    status_ = &addText("Status", controls, {0, -224}, {1100, 32}, 24);
    status_->color = kTitle;
    addButton("Reset", controls, {-190, -268}, {340, 60}, "ResetControls").text = "Reset to defaults";
    addButton("Back", controls, {190, -268}, {340, 60}, "Back").text = "Back";
    // With no keys to remap there is no row to select, and the handle stays unset.
    if (!keyRows_.empty()) firstControls_ = keyRows_.front()->gameObject().parent()->getComponent<UIButton>();
}

// Starts on the first page, whichever page was showing when the screen was last closed.
void OptionsMenu::Open() {
    build();
    gameObject().setActive(true);
    showPage(false);
}

void OptionsMenu::Close() {
    // Ends a running capture before the object is hidden. If hiding it calls onDisable again, the
    // capture is already over and nothing more happens.
    onDisable();
    // Lets holdsKeys() stay true for the rest of this frame, so the press that closed the screen
    // is not also taken as a pause press.
    closedFrame_ = time().frame();
    gameObject().setActive(false);
}

void OptionsMenu::onDisable() {
    if (capture_ != Capture::None) finishCapture("");
}

void OptionsMenu::Back() {
    if (controlsPage_) showPage(false);
    else Close();
}

bool OptionsMenu::holdsKeys() const { return gameObject().activeInHierarchy() || closedFrame_ == time().frame(); }

void OptionsMenu::showPage(bool controls) {
    build();
    controlsPage_ = controls;
    if (GameObject* g = general_.get()) g->setActive(!controls);
    if (GameObject* c = controls_.get()) c->setActive(controls);
    // The other page is inactive, so the navigation has to start from a button on the page now
    // shown.
    if (UINavigation* n = navigation_.get()) n->firstSelected = controls ? firstControls_ : firstGeneral_;
    // A message belongs to the page visit in which it arose; it is cleared before refresh() so
    // that the status line empties too.
    message_.clear();
    refresh();
}

// Names the pad anew each frame, so plugging one in or out shows without a change of settings.
void OptionsMenu::update() {
    say(pad_, padLine(engine()));
    say(padControls_, padLine(engine()));
    if (capture_ != Capture::None) {
        listen();
        // Returns even when listen() has just ended the capture: an Escape that keeps the old key
        // must not also go back a page in the same frame.
        return;
    }
    // The pause key (Escape, Caps Lock, the pad's start) goes back a page.
    if (engine().input.virtualButtonDown("Pause")) Back();
}

// Steps from the nearest tenth and clamps to 0..1: 0.7 louder gives round(8) / 10 = 0.8, an odd
// 0.33 louder gives round(4.3) / 10 = 0.4, and 1.0 louder stays at 1.0.
void OptionsMenu::stepVolume(bool music, int tenths) {
    Settings& s = Settings::current(engine());
    float& v = music ? s.musicVolume : s.effectsVolume;
    // Whole tenths, so that ten presses always reach silence or full volume.
    v = std::clamp(std::round(v * 10 + static_cast<float>(tenths)) / 10, 0.0f, 1.0f);
    changed();
}

void OptionsMenu::ToggleFullscreen() {
    Settings& s = Settings::current(engine());
    s.window.fullscreen = !s.window.fullscreen;
    changed();
}

void OptionsMenu::NextTouchButtons() {
    TouchButtonsMode& m = Settings::current(engine()).touchButtons;
    // Goes round from Auto to On to Off and back, shown as "Once touched", "Always" and "Never".
    m = m == TouchButtonsMode::Auto ? TouchButtonsMode::On
        : m == TouchButtonsMode::On ? TouchButtonsMode::Off
                                    : TouchButtonsMode::Auto;
    changed();
}

void OptionsMenu::NextTouchSize() {
    float& size = Settings::current(engine()).touchButtonSize;
    // Takes the first size clearly above the current one, and wraps to the smallest when there is
    // none: 1.0 gives 1.25, 1.5 gives 1.0. The margin of 0.01 keeps a stored 1.2499 from counting
    // as below 1.25 and being stepped to the same size again.
    const auto next = std::find_if(std::begin(kTouchSizes), std::end(kTouchSizes), [&](float s) { return s > size + 0.01f; });
    size = next == std::end(kTouchSizes) ? kTouchSizes[0] : *next;
    changed();
}

void OptionsMenu::ToggleCoyoteTime() {
    Settings::current(engine()).coyoteTime = !Settings::current(engine()).coyoteTime;
    changed();
}

void OptionsMenu::ToggleJumpBuffer() {
    Settings::current(engine()).jumpBuffer = !Settings::current(engine()).jumpBuffer;
    changed();
}

void OptionsMenu::PickKey(int index) {
    const InputMap& map = gameInputMap(engine());
    // The index arrives as a button's argument, so it is checked here; one out of range starts no
    // capture. listen() then uses it without checking again.
    if (index >= 0 && static_cast<size_t>(index) < map.keys.size())
        startCapture(Capture::Key, index, "key for " + map.keys[index].action);
}

void OptionsMenu::PickButton(int index) {
    const InputMap& map = gameInputMap(engine());
    if (index >= 0 && static_cast<size_t>(index) < map.joystickButtons.size())
        startCapture(Capture::Button, index, "pad button for " + map.joystickButtons[index].action);
}

// Turns the screen from a menu into a listener. The group and the input's listening state changed
// here are both put back by finishCapture(), so a capture must end through that method.
void OptionsMenu::startCapture(Capture capture, int index, const std::string& what) {
    capture_ = capture;
    captureIndex_ = index;
    message_ = "Press the new " + what + " (Escape keeps it)";
    // No button works, and the arrows move no focus, while the screen listens.
    if (UIGroup* g = group_.get()) g->interactable = false;
    engine().input.setListening(true);
    // A pick made in frame 100 is first listened to in frame 101.
    listenFrom_ = time().frame() + 1;
    refresh();
}

// The press after the pick: a key (or pad button) becomes the action's,
// Escape or a touch of the screen keeps what was there.
void OptionsMenu::listen() {
    if (time().frame() < listenFrom_) return;
    const Input& in = engine().input;
    const InputMap& map = gameInputMap(engine());
    // Works on a copy: a binding that is refused leaves the current settings as they were.
    InputRemap remap = Settings::current(engine()).remap;
    const auto& keys = in.physicalKeysDown();
    const bool escape = std::find(keys.begin(), keys.end(), KeyCode::Escape) != keys.end();
    const bool touched = std::any_of(in.touches().begin(), in.touches().end(),
                                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
    // Tested before any binding, so Escape cannot become an action's key here, and it also cancels
    // a wait for a pad button.
    if (escape || touched) {
        const std::string action =
            capture_ == Capture::Key ? map.keys[captureIndex_].action : map.joystickButtons[captureIndex_].action;
        finishCapture(action + " keeps its " + (capture_ == Capture::Key ? "key" : "button"));
        return;
    }
    remapping::Outcome outcome;
    // Only the kind of press waited for counts: a key pressed during a wait for a pad button falls
    // through to the return, and the wait goes on. Of several presses in one frame the first in
    // the list is taken.
    if (capture_ == Capture::Key && !keys.empty()) {
        outcome = remapping::bindKey(remap, map, map.keys[captureIndex_].key, keys.front());
    } else if (capture_ == Capture::Button && !in.physicalButtonsDown().empty()) {
        outcome = remapping::bindButton(remap, map, map.joystickButtons[captureIndex_].button,
                                        in.physicalButtonsDown().front());
    } else {
        return;
    }
    // Stored before finishCapture(), whose refresh then shows the new name on the row. Applying
    // and saving follow only if something changed; a refusal just shows its message.
    if (outcome.changed) Settings::current(engine()).remap = remap;
    finishCapture(outcome.message);
    if (outcome.changed) changed();
}

// The common end of a capture, whether bound, refused, cancelled or cut short by leaving. The
// refresh comes last, when the capture is cleared, so the row shows its binding again instead of
// "...".
void OptionsMenu::finishCapture(std::string message) {
    capture_ = Capture::None;
    engine().input.setListening(false);
    message_ = std::move(message);
    if (UIGroup* g = group_.get()) g->interactable = true;
    refresh();
}

void OptionsMenu::ResetControls() {
    Settings::current(engine()).remap = gameInputMap(engine()).remap();
    // Set before changed(), whose refresh puts it on the status line.
    message_ = "Every key and pad button is back to its default";
    changed();
}

// Callers edit the current settings first; this applies them, then saves, then redraws the labels.
void OptionsMenu::changed() {
    applySettings(engine(), Settings::current(engine()));
    saveSettings(engine());
    refresh();
}

void OptionsMenu::refresh() {
    // Before the screen is built there are no labels to write.
    if (!built_) return;
    const Settings& s = Settings::current(engine());
    say(music_, percent(s.musicVolume));
    say(effects_, percent(s.effectsVolume));
    say(fullscreen_, onOff(s.window.fullscreen));
    say(touchButtons_, s.touchButtons == TouchButtonsMode::On    ? "Always"
                       : s.touchButtons == TouchButtonsMode::Off ? "Never"
                                                                 : "Once touched");
    // Finds the first size not clearly below the setting, ending at the last one: 1.25 gives index
    // 1, "Large", as does an in-between 1.1, while 2.0 stays at index 2, "Largest".
    size_t size = 0;
    while (size + 1 < std::size(kTouchSizes) && kTouchSizes[size] < s.touchButtonSize - 0.01f) ++size;
    say(touchSize_, kTouchSizeNames[size]);
    say(coyote_, onOff(s.coyoteTime));
    say(buffer_, onOff(s.jumpBuffer));
    const InputMap& map = gameInputMap(engine());
    // The rows date from build() while the map is fetched anew, so the loop is bounded by both.
    for (size_t i = 0; i < keyRows_.size() && i < map.keys.size(); ++i) {
        const bool listening = capture_ == Capture::Key && captureIndex_ == static_cast<int>(i);
        say(keyRows_[i], listening ? "..." : remapping::keyLabel(remapping::boundKey(s.remap, map.keys[i].key)));
    }
    for (size_t i = 0; i < buttonRows_.size() && i < map.joystickButtons.size(); ++i) {
        const bool listening = capture_ == Capture::Button && captureIndex_ == static_cast<int>(i);
        say(buttonRows_[i],
            listening ? "..." : remapping::buttonLabel(remapping::boundButton(s.remap, map.joystickButtons[i].button)));
    }
    say(status_, message_);
}

// The buttons made in build() find their methods by these names; a new button needs its method
// added here.
CANOPY_REFLECT(OptionsMenu) {
    t.method("Open", &OptionsMenu::Open)
        .method("Close", &OptionsMenu::Close)
        .method("Back", &OptionsMenu::Back)
        .method("ShowGeneral", &OptionsMenu::ShowGeneral)
        .method("ShowControls", &OptionsMenu::ShowControls)
        .method("MusicLouder", &OptionsMenu::MusicLouder)
        .method("MusicSofter", &OptionsMenu::MusicSofter)
        .method("EffectsLouder", &OptionsMenu::EffectsLouder)
        .method("EffectsSofter", &OptionsMenu::EffectsSofter)
        .method("ToggleFullscreen", &OptionsMenu::ToggleFullscreen)
        .method("NextTouchButtons", &OptionsMenu::NextTouchButtons)
        .method("NextTouchSize", &OptionsMenu::NextTouchSize)
        .method("ToggleCoyoteTime", &OptionsMenu::ToggleCoyoteTime)
        .method("ToggleJumpBuffer", &OptionsMenu::ToggleJumpBuffer)
        .method("PickKey", &OptionsMenu::PickKey)
        .method("PickButton", &OptionsMenu::PickButton)
        .method("ResetControls", &OptionsMenu::ResetControls);
}

}  // namespace canopy::game
