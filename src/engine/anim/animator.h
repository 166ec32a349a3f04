#pragma once
// The animator: a state machine over an animator file's states, driven by
// named parameters. Each frame (after per-frame steps and routines) the
// Animation module advances every live animator: the current clip moves on
// by the scaled frame time, shows its frame on the object's sprite renderer
// and fires the frame events it reaches, then at most one transition fires.
//
// An animator in a state that nothing can leave (no transition from it or
// from any state, no followed fields) whose clip has no events and frames
// of one size rests: it stops being stepped and reads its time from a
// clock it shares with the animators that came to rest in the same step
// with the same state time and speeds (each of them would add the same
// frame times to the same number, so the clock's time is theirs exactly).
// Its frame goes to the sprite only when the picture is read or drawn; what
// any frame shows is what stepping it would have shown. Whatever could
// change what it does (play, advance, setSpeed, setController, a component
// added to or removed from its object, its sprite set from elsewhere, being
// switched off) wakes it first.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/core/subsystem.h"

namespace canopy {

class SpriteRenderer;
class UIImage;
struct FieldInfo;

class Animator : public Component {
public:
    Animator() = default;
    // A copy starts afresh from the entry state with default parameters.
    Animator(const Animator& other) : Component(other), controller_(other.controller_), speed_(other.speed_) {}
    ~Animator() override;

    // The animator file played; a new one starts over from its entry state
    // at the next step.
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    void setController(std::shared_ptr<const AnimatorController> controller);
    // Playback rate of every state (1 by default).
    float speed() const { return speed_; }
    void setSpeed(float speed);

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
    void onComponentsChanging() override { wake(); }
    void pictureNeeded(PictureNeed need) override;
    // True while it rests (see above).
    bool resting() const { return clock_ >= 0; }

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
    // Whether the state just entered may rest (see above).
    bool stateCanRest() const;
    // Whether it may rest now, after a step of the module's visit.
    bool mayRest() const;
    // At rest: the state time its clock gives now, and the frame that
    // shows put on the sprite.
    void catchUp();
    // Caught up, and stepped again from now on.
    void wake();

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;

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
    bool canRest_ = false;     // the current state may rest
    std::int32_t clock_ = -1;  // the clock it rests on, or -1 while stepped
    // Each parameter's value; where fields are followed, then as many of
    // the last values read from them.
    std::vector<double> values_;
    // Made on the first warning: most animators never warn.
    mutable std::unique_ptr<std::set<std::string, std::less<>>> warned_;
    // Where each followed field is read from (owner and field, none when the
    // object has no such field), found again once the object's components
    // or the controller changed. Made only for animators that follow fields.
    struct Followed {
        std::uint32_t componentsVersion = 0;
        std::vector<std::pair<const Component*, const FieldInfo*>> fields;
    };
    std::unique_ptr<Followed> followed_;
    friend class LiveList<Animator>;
    LiveList<Animator>::Hook liveHook_;
};

// The live animators, and the clocks those at rest read their time from.
class AnimatorList : public LiveList<Animator> {
public:
    struct Clock {
        double time = 0;    // its animators' state time, after this frame's step once the visit began
        double before = 0;  // the same before this frame's step
        float speed = 0, stateSpeed = 0;
        std::uint32_t users = 0;
    };
    // A clock whose time is `time` at these speeds (made if none is).
    std::int32_t join(double time, float speed, float stateSpeed);
    void leave(std::int32_t clock);
    const Clock& clock(std::int32_t i) const { return clocks_[static_cast<std::size_t>(i)]; }
    // Moves every clock on by a frame of `dt` seconds, as a step would.
    void stepClocks(float dt);
    std::size_t clocksInUse() const { return clocks_.size() - free_.size(); }

private:
    struct Key {
        std::uint64_t time;
        std::uint32_t speed, stateSpeed;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()(k.time ^ (static_cast<std::uint64_t>(k.speed) << 32) ^ k.stateSpeed);
        }
    };
    static Key keyOf(double time, float speed, float stateSpeed);
    std::vector<Clock> clocks_;
    std::vector<std::int32_t> free_;
    // Clocks by their time, good until the clocks next step.
    std::unordered_map<Key, std::int32_t, KeyHash> byTime_;
    bool byTimeCurrent_ = false;
};

// Advances every live animator of the scene once per frame.
class Animation : public Subsystem {
public:
    void afterUpdate(Engine& engine) override;
    void add(Animator& a) { animators_.add(a); }
    // Clocks shared by animators at rest (for tests and benchmarks).
    std::size_t clocksInUse() const { return animators_.clocksInUse(); }

private:
    AnimatorList animators_;
};

}  // namespace canopy
