#pragma once
// The options screen, opened from the main menu and from the pause panel.
// Its first page sets the music and effects volume, full screen, when the
// touch buttons show and how big they are, and the two jump assists; its
// second remaps the keyboard's and the pad's actions (pick one, press the
// new key or button; see remapping.h for conflicts) and resets them. Every
// change is in force at once and written to the settings file at once. The
// pad in use is named on both pages. The screen lays itself out when first
// opened; its object only needs to be hidden at the start.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

class OptionsMenu : public Behaviour {
    CANOPY_REFLECT_ACCESS(OptionsMenu);

public:
    void update() override;
    // Leaving the screen (or the scene) in the middle of a pick gives the
    // keys back to the game.
    void onDisable() override;
    void onDestroy() override { onDisable(); }

    void Open();
    void Close();
    // Back from the controls to the first page, or out of the screen.
    void Back();
    void ShowGeneral() { showPage(false); }
    void ShowControls() { showPage(true); }

    void MusicLouder() { stepVolume(true, 1); }
    void MusicSofter() { stepVolume(true, -1); }
    void EffectsLouder() { stepVolume(false, 1); }
    void EffectsSofter() { stepVolume(false, -1); }
    void ToggleFullscreen();
    void NextTouchButtons();
    void NextTouchSize();
    void ToggleCoyoteTime();
    void ToggleJumpBuffer();

    // Waits for the key (or pad button) that is to press the index'th
    // remappable action of the keyboard (or pad).
    void PickKey(int index);
    void PickButton(int index);
    void ResetControls();

    // Whether the screen has the keys this frame (it is open, or closed in
    // this frame): the pause key then belongs to it.
    bool holdsKeys() const;
    bool waiting() const { return capture_ != Capture::None; }
    // What the last change or refusal said (shown under the controls).
    const std::string& message() const { return message_; }

private:
    enum class Capture { None, Key, Button };

    void build();
    void showPage(bool controls);
    void stepVolume(bool music, int tenths);
    void startCapture(Capture capture, int index, const std::string& what);
    void listen();
    void finishCapture(std::string message);
    void changed();  // in force, written, shown
    void refresh();

    GameObject& add(const std::string& name, GameObject& parent, Vec2 at, Vec2 size);
    UIText& addText(const std::string& name, GameObject& parent, Vec2 at, Vec2 size, float textSize,
                    TextAnchor alignment = TextAnchor::MiddleCenter);
    UIText& addButton(const std::string& name, GameObject& parent, Vec2 at, Vec2 size, const std::string& method,
                      Json argument = {});

    bool built_ = false;
    bool controlsPage_ = false;
    Capture capture_ = Capture::None;
    int captureIndex_ = 0;
    std::uint64_t listenFrom_ = 0;  // the press that picked the action is not the new key
    std::uint64_t closedFrame_ = 0;
    std::string message_;

    Handle<GameObject> general_, controls_;
    Handle<UIGroup> group_;
    Handle<UINavigation> navigation_;
    Handle<UIButton> firstGeneral_, firstControls_;
    Handle<UIText> music_, effects_, fullscreen_, touchButtons_, touchSize_, coyote_, buffer_, pad_, padControls_,
        status_;
    std::vector<Handle<UIText>> keyRows_, buttonRows_;
};

}  // namespace canopy::game
