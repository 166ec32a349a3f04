/*
 * Runs a state machine of picture clips and puts their frames on the object's SpriteRenderer or
 * UIImage. Animation::afterUpdate steps the listed animators: step() reads followed fields, moves
 * the state's time, shows frames with their events and takes at most one transition. A state that
 * no transition leaves and that only swaps same-shaped pictures can rest: the animator then shares
 * a Clock with others of equal time and speeds, and works out its frame when asked. Code that
 * changes time, state, speed or controller must call wake() first.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"

namespace canopy {

using Type = AnimatorController::ParamType;

namespace {
const char* typeWord(Type t) {
    switch (t) {
        case Type::Bool: return "bool";
        case Type::Float: return "float";
        case Type::Int: return "int";
        case Type::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

// The key, not the text, decides what counts as a repeat. The set is made on the first warning, so
// an animator without trouble carries only an empty pointer.
void Animator::warnOnce(const std::string& key, const std::string& text) const {
    if (!warned_) warned_ = std::make_unique<std::set<std::string, std::less<>>>();
    if (!warned_->insert(key).second) return;
    logWarning("animator on " + gameObject().name + (controller_ ? " (" + controller_->path + ")" : "") + ": " + text);
}

// Adopts a newly set controller on first use. Everything indexed by the old one (values, followed
// fields, state) is dropped here, and the next step enters the new entry state unless play()
// chooses one before.
void Animator::syncController() {
    if (built_ == controller_) return;
    built_ = controller_;
    followed_.reset();
    values_.clear();
    if (controller_) {
        // Triggers start unset whatever default the file gives. With followed fields the array is
        // doubled: of 3 parameters, number 1 has its value at index 1 and its last reading at
        // index 4.
        for (const auto& p : controller_->parameters) values_.push_back(p.type == Type::Trigger ? 0 : p.defaultValue);
        // Then the last value read for each parameter, where fields are followed.
        if (!controller_->follows.empty()) values_.resize(2 * controller_->parameters.size(), 0);
    }
    state_ = -1;
    canRest_ = false;
    needsEntry_ = true;
}

// Gives the index of a parameter of the right type, or -1 after a warning. Even the const getters
// must sync first, because an index into the new controller would not fit the old values. A read
// without a controller fails silently; a write warns.
int Animator::param(std::string_view name, Type type, bool forWrite) const {
    const_cast<Animator*>(this)->syncController();
    if (!controller_) {
        if (forWrite) warnOnce("no controller", "no animator file is set");
        return -1;
    }
    const int i = controller_->parameterIndex(name);
    if (i < 0) {
        warnOnce("param " + std::string(name), "no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    const Type actual = controller_->parameters[static_cast<size_t>(i)].type;
    if (actual != type) {
        warnOnce("type " + std::string(name), "parameter \"" + std::string(name) + "\" is a " + typeWord(actual) +
                                                   ", not a " + typeWord(type));
        return -1;
    }
    return i;
}

// The parameter setters need no wake(): a state may rest only if no transition leaves it, so no
// condition is waiting for the value.
void Animator::setBool(std::string_view n, bool v) {
    if (int i = param(n, Type::Bool, true); i >= 0) values_[static_cast<size_t>(i)] = v ? 1 : 0;
}
void Animator::setFloat(std::string_view n, float v) {
    if (int i = param(n, Type::Float, true); i >= 0) values_[static_cast<size_t>(i)] = v;
}
void Animator::setInteger(std::string_view n, int v) {
    if (int i = param(n, Type::Int, true); i >= 0) values_[static_cast<size_t>(i)] = v;
}
void Animator::setTrigger(std::string_view n) {
    // Stays set until a transition conditioned on it is taken, resetTrigger clears it or the
    // controller changes. Setting it twice before that counts once.
    if (int i = param(n, Type::Trigger, true); i >= 0) values_[static_cast<size_t>(i)] = 1;
}
void Animator::resetTrigger(std::string_view n) {
    if (int i = param(n, Type::Trigger, true); i >= 0) values_[static_cast<size_t>(i)] = 0;
}
bool Animator::getBool(std::string_view n) const {
    const int i = param(n, Type::Bool, false);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}
float Animator::getFloat(std::string_view n) const {
    const int i = param(n, Type::Float, false);
    return i >= 0 ? static_cast<float>(values_[static_cast<size_t>(i)]) : 0.0f;
}
int Animator::getInteger(std::string_view n) const {
    const int i = param(n, Type::Int, false);
    return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
bool Animator::isTriggerSet(std::string_view n) const {
    const int i = param(n, Type::Trigger, false);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // Must come before the swap: waking reads the current clip through `controller_`, and `state_`
    // is an index into the old one. The values are rebuilt later, by syncController.
    wake();
    controller_ = std::move(controller);
}

void Animator::setSpeed(float speed) {
    // The shared clock runs at the old speed, so the time up to now is taken from it before the
    // new speed applies.
    wake();
    speed_ = speed;
}

std::string_view Animator::currentState() const {
    // Between setController and the next sync, `state_` still belongs to the old controller; the
    // answer is then an empty name.
    if (!controller_ || built_ != controller_ || state_ < 0) return {};
    return controller_->states[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
    if (currentState().empty()) return 0;
    const_cast<Animator*>(this)->catchUp();
    const auto& clip = controller_->clips[static_cast<size_t>(controller_->states[static_cast<size_t>(state_)].clip)];
    // Not wrapped for looping clips: 1.25 s into a 0.5 s clip gives 2.5, the whole part being the
    // finished rounds.
    return clip.length() > 0 ? static_cast<float>(stateTime_ / clip.length()) : 0.0f;
}

int Animator::currentFrame() const {
    const_cast<Animator*>(this)->catchUp();
    if (currentState().empty() || shownFrame_ < 0) return 0;
    const auto& clip = controller_->clips[static_cast<size_t>(controller_->states[static_cast<size_t>(state_)].clip)];
    const auto n = static_cast<long long>(clip.frames.size());
    // `shownFrame_` counts from the state's start: at 13, a clip of 5 frames gives frame 3 if it
    // loops and frame 4, its last, if not.
    return static_cast<int>(clip.loop ? shownFrame_ % n : std::min(shownFrame_, n - 1));
}

void Animator::play(std::string_view name) {
    // Before the sync, which sets `state_` to -1, while waking still needs the state to find its
    // clip.
    wake();
    syncController();
    const int s = controller_ ? controller_->stateIndex(name) : -1;
    if (s < 0) {
        warnOnce("state " + std::string(name), "no state \"" + std::string(name) + "\"");
        return;
    }
    // Otherwise the next step would replace the chosen state with the entry state. Playing the
    // current state's name restarts it.
    needsEntry_ = false;
    enter(s);
}

Animator::~Animator() {
    // A resting animator gives back its share of the clock and takes itself off the renderer,
    // which would otherwise keep a pointer to a destroyed object.
    if (clock_ >= 0) {
        if (liveHook_.list) static_cast<AnimatorList*>(liveHook_.list)->leave(clock_);
        if (spriteTarget_) spriteTarget_->setPictureSource(nullptr);
    }
    if (liveHook_.list) liveHook_.list->remove(*this);
}

void Animator::onLiveChanged(bool live) {
    // Switched back on, the machine starts over from its entry state; the
    // parameters keep their values.
    if (!live) {
        // Waking finds the clock through `liveHook_.list`, so it has to happen before the removal
        // from the list.
        wake();
        needsEntry_ = true;
        if (liveHook_.list) liveHook_.list->remove(*this);
    } else if (!liveHook_.list && scene().hasEngine() && scene().simulated()) {
        if (auto* animation = engine().subsystem<Animation>()) animation->add(*this);
    }
}

void Animator::enter(int s) {
    state_ = s;
    stateTime_ = 0;
    // With -1, frame 0 counts as not yet shown, so showUpTo(0) puts it up and fires its events.
    shownFrame_ = -1;
    canRest_ = stateCanRest();
    showUpTo(0);
}

// Shows the clip up to frame `frame` (counted from the state's start) and
// fires the events of every frame reached on the way; false when an event
// switched this animator off or changed its state.
bool Animator::showUpTo(long long frame) {
    const auto& clip = controller_->clips[static_cast<size_t>(controller_->states[static_cast<size_t>(state_)].clip)];
    const auto n = static_cast<long long>(clip.frames.size());
    if (!clip.loop) frame = std::min(frame, n - 1);
    if (frame <= shownFrame_) return true;
    // Frames jumped over still fire their events. With 5 frames, 2 shown last and 13 due, the
    // start moves from 3 to 9, so frames 9 to 13 fire, each place in the clip once.
    long long from = shownFrame_ + 1;
    // After a long stall a looping clip fires one round of events, not hundreds.
    if (clip.loop && frame - from >= n) from = frame - n + 1;
    // Recorded before any event runs, so that a nested call starts from the right frame and the
    // check after each event can notice a change.
    shownFrame_ = frame;
    const auto& shown = clip.frames[static_cast<size_t>(clip.loop ? frame % n : frame)];
    findTargets();
    if (spriteTarget_) spriteTarget_->setSprite(shown);
    // A screen picture animates the same way (a fade veil over the screen).
    if (imageTarget_) imageTarget_->sprite = shown;
    // An event that restarts a state whose first frame fires it again would
    // never end; a few levels of nesting are plenty for real files.
    if (eventDepth_ >= 4) {
        warnOnce("nesting", "frame events keep restarting states; the innermost were skipped");
        return true;
    }
    if (clip.events.empty()) return true;
    const int state = state_;
    const Handle<Animator> self(this);
    // Counts the nesting back down on every way out, including the early returns inside the loop.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(++v) {}
        ~Depth() { --d; }
    } depth(eventDepth_);
    for (long long f = from; f <= frame; ++f) {
        const int inClip = static_cast<int>(f % n);
        for (const auto& e : clip.events) {
            if (e.frame != inClip) continue;
            if (!runEvent(e)) return false;
            // An event may destroy or disable this animator or enter another state; the remaining
            // events then no longer apply. Comparing `shownFrame_` too catches a restart of the
            // same state from a later frame, where `state_` looks unchanged.
            if (!self || !isActiveAndEnabled() || state_ != state || shownFrame_ != frame) return false;
        }
    }
    return true;
}

// Looks the targets up again only when the object's component version has changed, which keeps the
// search out of the ordinary frame.
void Animator::findTargets() {
    const GameObject& obj = gameObject();
    if (targetsFound_ && targetsVersion_ == obj.componentsVersion()) return;
    targetsFound_ = true;
    targetsVersion_ = obj.componentsVersion();
    spriteTarget_ = obj.getComponent<SpriteRenderer>();
    imageTarget_ = obj.getComponent<UIImage>();
}

bool Animator::runEvent(const Controller::Event& e) {
    using Kind = Controller::Event::Kind;
    GameObject& self = gameObject();
    if (e.kind == Kind::Call) {
        // Handles are collected first because a called method may add or remove components, which
        // would upset a loop over the live list. One that has gone by its turn is skipped.
        std::vector<Handle<Behaviour>> targets;
        for (const auto& c : self.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
        bool found = false;
        for (const auto& h : targets) {
            Behaviour* b = h.get();
            const TypeInfo* type = b ? TypeRegistry::instance().of(*b) : nullptr;
            const MethodInfo* method = type ? type->method(e.target) : nullptr;
            if (!method) continue;
            found = true;
            // An exception is logged and goes no further, so the other behaviours with this entry
            // point still get their call.
            try {
                method->call(*b, e.argument);
            } catch (const std::exception& ex) {
                logError("animation event " + e.target + " on " + self.name + " failed: " + ex.what());
            }
        }
        if (!found) warnOnce("call " + e.target, "no behaviour has the entry point \"" + e.target + "\"");
        return true;
    }
    GameObject* target = e.target.empty() ? &self : self.findChild(e.target);
    if (!target) {
        warnOnce("child " + e.target, "no child object \"" + e.target + "\"");
        return true;
    }
    if (e.kind == Kind::Activate || e.kind == Kind::Deactivate) {
        target->setActive(e.kind == Kind::Activate);
        return true;
    }
    // Colliders belong to the physics module; any component whose class name
    // ends in "Collider" is one.
    std::vector<Handle<Component>> colliders;
    for (const auto& c : target->components()) {
        const TypeInfo* type = TypeRegistry::instance().of(*c);
        if (type && type->name.ends_with("Collider")) colliders.emplace_back(c.get());
    }
    if (colliders.empty()) warnOnce("collider " + e.target, "no collider on \"" + target->name + "\"");
    for (const auto& h : colliders)
        if (Component* c = h.get()) c->setEnabled(e.enabled);
    return true;
}

// All conditions must hold, and the exit time if there is one; with neither, the transition holds
// at once. As normalizedTime does not wrap, an exit time of 0.9 stays passed in later rounds of a
// loop.
bool Animator::holds(const Controller::Transition& t) const {
    using Op = Controller::Condition::Op;
    if (t.exitTime && normalizedTime() < *t.exitTime) return false;
    for (const auto& c : t.when) {
        const double v = values_[static_cast<size_t>(c.param)];
        bool ok = false;
        switch (c.op) {
            case Op::Trigger: ok = v != 0; break;
            case Op::Is: ok = (v != 0) == (c.value != 0); break;
            case Op::Greater: ok = v > c.value; break;
            case Op::Less: ok = v < c.value; break;
            case Op::Equals: ok = v == c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

// "Any" transitions first, then the current state's, in file order. An "Any"
// transition into the current state fires only on a trigger, so a held bool
// does not restart the state every frame.
const AnimatorController::Transition* Animator::pick() const {
    for (const auto& t : controller_->transitions)
        if (t.from == Controller::Transition::kAny && (t.to != state_ || t.hasTrigger()) && holds(t)) return &t;
    for (const auto& t : controller_->transitions)
        if (t.from == state_ && holds(t)) return &t;
    return nullptr;
}

void Animator::readFollowedFields() {
    const std::uint32_t version = gameObject().componentsVersion();
    // Owners and fields are looked up once per component version, since the search walks each
    // component's base types. The first component with the named class wins.
    if (!followed_ || followed_->componentsVersion != version) {
        if (!followed_) followed_ = std::make_unique<Followed>();
        followed_->componentsVersion = version;
        followed_->fields.clear();
        for (const auto& f : controller_->follows) {
            const FieldInfo* field = nullptr;
            const Component* owner = nullptr;
            for (const auto& c : gameObject().components()) {
                for (const TypeInfo* t = TypeRegistry::instance().of(*c); t && !field; t = t->base())
                    if (t->name == f.className) field = t->field(f.field), owner = c.get();
                if (owner) break;
            }
            followed_->fields.emplace_back(owner, field);
        }
    }
    for (size_t k = 0; k < controller_->follows.size(); ++k) {
        const auto& f = controller_->follows[k];
        const auto i = static_cast<size_t>(f.param);
        const auto& p = controller_->parameters[i];
        const auto [owner, field] = followed_->fields[k];
        if (!field) {
            warnOnce("follows " + p.name, "parameter \"" + p.name + "\" follows " + f.className + "." + f.field +
                                              ", which this object does not have");
            continue;
        }
        const Json v = field->get(*owner);
        // Booleans become 1 or 0, and a value that is neither boolean nor number counts as 0.
        const double now = v.is_boolean() ? (v.get<bool>() ? 1.0 : 0.0) : (v.is_number() ? v.get<double>() : 0.0);
        double& last = values_[controller_->parameters.size() + i];
        if (p.type == Type::Trigger) {
            // A trigger follows the change from zero, not the value: readings 0, 1, 1, 0, 1 set it
            // at the second and the fifth. A field already true at the first reading sets it too,
            // as the last reading starts at 0.
            if (now != 0 && last == 0) values_[i] = 1;
        } else {
            values_[i] = p.type == Type::Int ? std::round(now) : now;
        }
        last = now;
    }
}

// Steps one animator by hand. It wakes first so that its time is its own again and not the shared
// clock's.
void Animator::advance(float dt) {
    wake();
    syncController();
    if (!controller_ || !isActiveAndEnabled()) return;
    step(dt);
}

void Animator::step(float dt) {
    syncController();
    if (!controller_) return;
    // Read before the transitions are tested, so a field changed this frame can cause a transition
    // in the same step.
    if (!controller_->follows.empty()) readFollowedFields();
    if (needsEntry_) {
        // The entry step shows frame 0 and does not count `dt`; time starts to run with the next
        // step.
        needsEntry_ = false;
        enter(controller_->entry);
    } else if (state_ >= 0) {
        const auto& st = controller_->states[static_cast<size_t>(state_)];
        const auto& clip = controller_->clips[static_cast<size_t>(st.clip)];
        stateTime_ += static_cast<double>(dt) * std::max(speed_, 0.0f) * st.speed;
        // The small addition keeps rounding from holding a frame back: at 10 frames per second, a
        // sum just short of 0.3 s still gives frame 3, not 2. If an event changed the state,
        // transitions wait for the next step.
        if (!showUpTo(static_cast<long long>(std::floor(stateTime_ * clip.fps + 1e-6)))) return;
    }
    // Without transitions nothing more can happen this step.
    if (controller_->transitions.empty()) return;
    // Checked again because the events of an entry frame may have switched the animator off or
    // made it drop its controller's state.
    if (!isActiveAndEnabled() || state_ < 0) return;
    if (const auto* t = pick()) {
        // Only the triggers of the transition taken are used up; others stay set for a later one.
        for (const auto& c : t->when)
            if (c.op == Controller::Condition::Op::Trigger) values_[static_cast<size_t>(c.param)] = 0;
        enter(t->to);
    }
}

// The lasting half of the test for rest, worked out once on entering a state. Followed fields need
// reading at every step and events must fire on time, so either rules rest out, as does a frame of
// another shape.
bool Animator::stateCanRest() const {
    if (state_ < 0 || !controller_->follows.empty()) return false;
    for (const auto& t : controller_->transitions)
        if (t.from == Controller::Transition::kAny || t.from == state_) return false;
    const auto& clip = controller_->clips[static_cast<size_t>(controller_->states[static_cast<size_t>(state_)].clip)];
    if (!clip.events.empty() || clip.frames.empty()) return false;
    for (const auto& f : clip.frames)
        if (!f || !sameShape(*f, *clip.frames.front())) return false;
    return true;
}

// The half that can change while the state runs, asked after each step. A UIImage rules rest out
// because only a SpriteRenderer is given a picture source to ask for late frames.
bool Animator::mayRest() const {
    if (!canRest_ || needsEntry_ || built_ != controller_ || state_ < 0 || eventDepth_ != 0 || imageTarget_) return false;
    if (!targetsFound_ || targetsVersion_ != gameObject().componentsVersion()) return false;
    // Without a renderer there is no picture to keep up, only time, and the clock counts that.
    if (!spriteTarget_) return true;
    // The sprite must show a picture of the clip's shape, so that no frame
    // put on it later changes what it covers; and no other animator may be
    // putting its frames there lazily.
    const auto& clip = controller_->clips[static_cast<size_t>(controller_->states[static_cast<size_t>(state_)].clip)];
    const auto& shown = spriteTarget_->sprite();
    return !spriteTarget_->pictureSource() && shown && sameShape(*shown, *clip.frames.front());
}

// Brings a resting animator's time and picture up to date but leaves it resting. A negative
// `clock_` means it is stepped normally and is already current.
void Animator::catchUp() {
    if (clock_ < 0) return;
    auto* list = static_cast<AnimatorList*>(liveHook_.list);
    if (!list) {  // the module went first, at the engine's end
        clock_ = -1;
        return;
    }
    const AnimatorList::Clock& c = list->clock(clock_);
    // Ahead of a visit under way, it would not have been stepped yet.
    stateTime_ = list->visiting() && !list->passed(*this) ? c.before : c.time;
    const auto& clip = controller_->clips[static_cast<size_t>(controller_->states[static_cast<size_t>(state_)].clip)];
    SpriteRenderer* target = spriteTarget_;
    // Taken off while the frame is put up, so the renderer has no source to call back into, then
    // set again because the rest goes on.
    if (target) target->setPictureSource(nullptr);
    showUpTo(static_cast<long long>(std::floor(stateTime_ * clip.fps + 1e-6)));
    if (target) target->setPictureSource(this);
}

void Animator::wake() {
    if (clock_ < 0) return;
    catchUp();
    // catchUp gives up the clock itself if the list is gone; there is then nothing left to leave.
    if (clock_ < 0) return;
    auto* list = static_cast<AnimatorList*>(liveHook_.list);
    // Only after catchUp, which copies the shared time into `stateTime_`; once left, the slot may
    // go to another animator.
    list->leave(clock_);
    list->wake(*this);
    clock_ = -1;
    if (spriteTarget_) spriteTarget_->setPictureSource(nullptr);
}

void Animator::pictureNeeded(PictureNeed need) {
    if (need == PictureNeed::Look) return catchUp();
    // Its renderer is going away: the frames it missed go nowhere.
    if (need == PictureNeed::Gone) spriteTarget_ = nullptr;
    wake();
}

// Compares exact bits, with no tolerance, so animators share a clock only if their own sums would
// have gone on identically.
AnimatorList::Key AnimatorList::keyOf(double time, float speed, float stateSpeed) {
    return {std::bit_cast<std::uint64_t>(time), std::bit_cast<std::uint32_t>(speed), std::bit_cast<std::uint32_t>(stateSpeed)};
}

std::int32_t AnimatorList::join(double time, float speed, float stateSpeed) {
    // The keys contain the times, which each step changes. The index is therefore rebuilt on the
    // first join after a step, and not at all in frames where nobody joins.
    if (!byTimeCurrent_) {
        byTime_.clear();
        for (std::size_t i = 0; i < clocks_.size(); ++i)
            if (const Clock& c = clocks_[i]; c.users > 0)
                byTime_.emplace(keyOf(c.time, c.speed, c.stateSpeed), static_cast<std::int32_t>(i));
        byTimeCurrent_ = true;
    }
    const Key key = keyOf(time, speed, stateSpeed);
    if (auto it = byTime_.find(key); it != byTime_.end()) {
        ++clocks_[static_cast<std::size_t>(it->second)].users;
        return it->second;
    }
    std::int32_t i = static_cast<std::int32_t>(clocks_.size());
    if (!free_.empty()) {
        // Freed slots are reused and `clocks_` is never shortened, because resting animators hold
        // their clock by index.
        i = free_.back();
        free_.pop_back();
    } else {
        clocks_.emplace_back();
    }
    clocks_[static_cast<std::size_t>(i)] = Clock{time, time, speed, stateSpeed, 1};
    byTime_.emplace(key, i);
    return i;
}

void AnimatorList::leave(std::int32_t i) {
    Clock& c = clocks_[static_cast<std::size_t>(i)];
    if (--c.users > 0) return;
    free_.push_back(i);
    // Two clocks can come to have the same key while the index holds one of them, so the entry
    // goes only if it is this clock's.
    if (auto it = byTime_.find(keyOf(c.time, c.speed, c.stateSpeed)); it != byTime_.end() && it->second == i) byTime_.erase(it);
}

void AnimatorList::stepClocks(float dt) {
    for (Clock& c : clocks_) {
        if (c.users == 0) continue;
        // Kept for an animator asked for its picture before its turn in the visit: with `before`
        // 1.00 and `time` 1.02, it must still show 1.00.
        c.before = c.time;
        // The very sum Animator::step makes.
        c.time += static_cast<double>(dt) * std::max(c.speed, 0.0f) * c.stateSpeed;
    }
    byTimeCurrent_ = false;
}

void Animation::afterUpdate(Engine& engine) {
    animators_.adoptFrom(engine.scene);
    const float dt = engine.time.delta();
    // Clocks move before the animators do. One that goes to rest below has already counted this
    // frame's `dt`, and it joins a clock that has as well; the other order would add `dt` twice.
    animators_.stepClocks(dt);
    // A listed animator is live: its object is active and it is enabled.
    animators_.forEach([this, dt](Animator& a) {
        a.step(dt);
        if (!a.mayRest() || !animators_.inPlace(a)) return;
        const auto& st = a.controller_->states[static_cast<size_t>(a.state_)];
        a.clock_ = animators_.join(a.stateTime_, a.speed_, st.speed);
        animators_.rest(a);
        if (a.spriteTarget_) a.spriteTarget_->setPictureSource(&a);
    });
}

// Both properties go through their setters, so a value written by reflection wakes a resting
// animator just as a call does.
CANOPY_REFLECT(Animator) {
    t.property("controller", &Animator::controller, &Animator::setController).property("speed", &Animator::speed, &Animator::setSpeed);
}

}  // namespace canopy
