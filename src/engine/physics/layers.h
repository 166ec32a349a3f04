#pragma once
// Physics layers: a fixed table of up to 32 named layers that objects sit on
// (GameObject::layer is the index), and masks of layers for queries and
// probes. Which layers meet in contacts is the physics world's collision
// matrix (PhysicsWorld::setLayerCollision).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/reflection.h"

namespace canopy {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    // The layers the game starts with; more can be named with define().
    static constexpr int Default = 0, Ground = 1, Player = 2, Enemy = 3, Attack = 4, Pickup = 5, Projectile = 6,
                         Trigger = 7;

    // The index of a named layer, or -1.
    static int index(std::string_view name);
    // The name of a layer, or "" for an index without a name.
    static std::string_view name(int layer);
    // An object may only sit on a layer that has a name.
    static bool exists(int layer) { return !name(layer).empty(); }
    // Names a free layer (or renames one); false for a bad index or a name in use elsewhere.
    static bool define(int layer, std::string name);
};

struct LayerMask {
    std::uint32_t bits = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t b) : bits(b) {}
    static constexpr LayerMask everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask layer(int index) {
        return index >= 0 && index < 32 ? LayerMask(1u << index) : LayerMask();
    }
    // A mask of named layers; an unknown name throws FieldError naming it.
    static LayerMask named(std::initializer_list<std::string_view> names);

    constexpr bool contains(int index) const { return index >= 0 && index < 32 && (bits >> index) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
};

// In data a mask is a whole number (the bits), one layer name, or an array of names.
template <>
struct FieldTraits<LayerMask> {
    static const char* typeName() { return "layer mask"; }
    static Json toJson(LayerMask m);
    static void fromJson(LayerMask& m, const Json& j, FieldContext&);
};

}  // namespace canopy
