#pragma once
// The animator: a state machine over an animator file's states, driven by
// named parameters. Each frame (after per-frame steps and routines) the
// Animation module advances every live animator: the current clip moves on
// by the scaled frame time, shows its frame on the object's sprite renderer
// and fires the frame events it reaches, then at most one transition fires.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/core/subsystem.h"

namespace canopy {

class SpriteRenderer;
class UIImage;

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;  // playback rate of every state

    Animator() = default;
    // A copy starts afresh from the entry state with default parameters.
    Animator(const Animator& other) : Component(other), controller(other.controller), speed(other.speed) {}
    ~Animator() override;

    // Parameters by name. An unknown name or a value of the wrong kind is
    // reported once per name and otherwise ignored; getters then give 0/false.
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    // A trigger stays set until a transition that tests it fires.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool isTriggerSet(std::string_view name) const;

    // The current state's name; empty until the first animation step.
    std::string_view currentState() const;
    bool isInState(std::string_view name) const { return currentState() == name; }
    // Time in the current state in clip lengths (1 = the clip played once).
    float normalizedTime() const;
    // The frame of the current clip on show.
    int currentFrame() const;
    // Jumps to a state at once, restarting its clip.
    void play(std::string_view state);

    // One animation step of `dt` seconds of game time (the Animation module's job).
    void advance(float dt);

    void onLiveChanged(bool live) override;

private:
    friend class Animation;
    using Controller = AnimatorController;
    // advance() for an animator known to be live (on the module's list).
    void step(float dt);
    // The pictures a shown frame goes to, found again only when the object's
    // components changed.
    void findTargets();
    int param(std::string_view name, Controller::ParamType type, bool forWrite) const;
    void syncController();
    void enter(int state);
    bool showUpTo(long long frame);
    bool runEvent(const Controller::Event& e);
    bool holds(const Controller::Transition& t) const;
    const Controller::Transition* pick() const;
    void warnOnce(const std::string& key, const std::string& text) const;
    void readFollowedFields();

    // What every frame reads, side by side (state_ first: it fills the
    // space after `speed`).
    int state_ = -1;
    std::shared_ptr<const AnimatorController> built_;  // what values_ were made for
    double stateTime_ = 0;     // seconds in the state, times the speeds
    long long shownFrame_ = -1;  // frames counted from the state's start
    SpriteRenderer* spriteTarget_ = nullptr;
    UIImage* imageTarget_ = nullptr;
    int eventDepth_ = 0;  // events that re-enter states, nested
    std::uint32_t targetsVersion_ = 0;  // the object's componentsVersion when they were found
    bool needsEntry_ = true;
    bool targetsFound_ = false;
    // Each parameter's value; where fields are followed, then as many of
    // the last values read from them.
    std::vector<double> values_;
    // Made on the first warning: most animators never warn.
    mutable std::unique_ptr<std::set<std::string, std::less<>>> warned_;
    friend class LiveList<Animator>;
    LiveList<Animator>::Hook liveHook_;
};

// Advances every live animator of the scene once per frame.
class Animation : public Subsystem {
public:
    void afterUpdate(Engine& engine) override;
    void add(Animator& a) { animators_.add(a); }

private:
    LiveList<Animator> animators_;
};

}  // namespace canopy
