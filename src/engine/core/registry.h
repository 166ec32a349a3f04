#pragma once
// The run's single instances: at most one registered behaviour per class
// (the game's manager, its sound player, its bars...). The engine owns the
// registry, so two engines in one process never see each other's, and a
// registered behaviour that is destroyed counts as absent.
//
// A class takes part with one line, by deriving from Registered (see
// engine/core/registered.h); others look it up with engine.registry.get<T>().
#include "engine/core/component.h"
#include "engine/core/type_slots.h"

namespace canopy {

class Registry {
public:
    // The registered T, or nullptr when none is (or it was destroyed).
    template <class T>
    T* get() const {
        const Handle<Component>* entry = entries_.template find<T>();
        return entry ? static_cast<T*>(entry->get()) : nullptr;
    }
    // Makes `instance` the registered T (nullptr empties the entry); for
    // rules that move the entry after registration.
    template <class T>
    void set(T* instance) {
        entries_.template slot<T>() = Handle<Component>(static_cast<Component*>(instance));
    }

private:
    TypeSlots<Handle<Component>> entries_;
};

}  // namespace canopy
