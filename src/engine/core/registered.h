#pragma once
// Registered<Self, Rule>: the base of a behaviour class that has one
// instance for the run. The engine registers the behaviour (at its creation,
// or at its start for a rule that says so) unless one is registered and
// alive already; then Rule::surplus decides what the newcomer does.
//
//   class SoundManager : public Registered<SoundManager, duplicates::DestroyNewcomer> { ... };
//   class HUD : public Registered<HUD, KeepSurplusBar, BarDisplay> { ... };  // another base
//   SoundManager* s = engine.registry.get<SoundManager>();
//
// The class's own awake() and start() still run as usual, after the
// registration of the same moment.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace canopy {

// The plain rule: a surplus one does not register and nothing else happens.
// Rules derive from it and hide what they change.
struct DuplicateRule {
    static constexpr RegisterAt at = RegisterAt::creation;
    // The behaviour just became the registered one.
    static void registered(Behaviour&) {}
    // `newcomer` found `current` registered and alive.
    static void surplus(Behaviour& /*newcomer*/, Behaviour& /*current*/) {}
};

namespace duplicates {

// A surplus one is left alone, unregistered.
using Ignore = DuplicateRule;

// A surplus one destroys its own object: the first one stays.
struct DestroyNewcomer : DuplicateRule {
    static void surplus(Behaviour& newcomer, Behaviour&) { newcomer.scene().destroy(newcomer.gameObject()); }
};

// A surplus one on another object destroys its own object; a second one on
// the registered one's object is left alone.
struct DestroyNewcomerElsewhere : DuplicateRule {
    static void surplus(Behaviour& newcomer, Behaviour& current) {
        if (&current.gameObject() != &newcomer.gameObject()) newcomer.scene().destroy(newcomer.gameObject());
    }
};

}  // namespace duplicates

template <class Self, class Rule, class Base = Behaviour>
class Registered : public Base {
    static_assert(std::is_base_of_v<Behaviour, Base>);

public:
    Registered() = default;
    Registered(const Registered&) = default;

private:
    void enroll(RegisterAt moment) override {
        if (moment != Rule::at) return;
        Registry& registry = this->engine().registry;
        Self& self = static_cast<Self&>(*this);
        Self* current = registry.template get<Self>();
        if (!current) {
            registry.set(&self);
            Rule::registered(self);
        } else if (current != &self) {
            Rule::surplus(self, *current);
        }
    }
};

}  // namespace canopy
