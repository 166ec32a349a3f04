#pragma once
// What lives for the whole run, across scene loads, without being a scene
// object. The engine keeps one value per type, made on first use; the game
// keeps its run state in one struct of its own here, so two engines in one
// process (as in tests) each have their own.
#include <memory>

#include "engine/core/type_slots.h"

namespace canopy {

class RunStore {
public:
    template <class T>
    T& get() {
        std::shared_ptr<void>& slot = slots_.template slot<T>();
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    TypeSlots<std::shared_ptr<void>> slots_;
};

}  // namespace canopy
