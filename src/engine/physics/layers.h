#pragma once
// Physics layers: a table of up to 32 named layers that objects sit on
// (GameObject::layer is the index), and masks of layers for queries and
// probes. Each engine's physics world owns its table (PhysicsWorld::layers());
// the names come from the game's data (the scene list), and layer 0 is
// always "Default". Which layers' solid colliders meet is the physics
// world's collision matrix (PhysicsWorld::setLayerCollision).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace canopy {

struct LayerMask;

class LayerTable {
public:
    static constexpr int kCount = 32;
    static constexpr int Default = 0;

    LayerTable();

    // The index of a named layer, or -1.
    int index(std::string_view name) const;
    // The name of a layer, or "" for an index without a name.
    std::string_view name(int layer) const;
    // An object may only sit on a layer that has a name.
    bool exists(int layer) const { return !name(layer).empty(); }
    // Names a free layer (or renames one); false for a bad index, for layer
    // 0 (always "Default") or a name in use elsewhere.
    bool define(int layer, std::string name);
    // Names the layers in order from layer 0 ("Default" is put first when
    // missing); every name after the first 32, or already in use, is a
    // problem, returned as a text each.
    std::vector<std::string> setNames(std::vector<std::string> names);
    std::vector<std::string> names() const;
    // A mask of named layers; an unknown name throws FieldError naming it.
    LayerMask mask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kCount> names_;
};

struct LayerMask {
    std::uint32_t bits = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t b) : bits(b) {}
    static constexpr LayerMask everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask layer(int index) {
        return index >= 0 && index < 32 ? LayerMask(1u << index) : LayerMask();
    }
    constexpr bool contains(int index) const { return index >= 0 && index < 32 && (bits >> index) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
};

// In data a mask is a whole number (the bits), one layer name, or an array of
// names; names are read from the physics world's table of the engine the
// field context belongs to.
template <>
struct FieldTraits<LayerMask> {
    static const char* typeName() { return "layer mask"; }
    static Json toJson(LayerMask m);
    static void fromJson(LayerMask& m, const Json& j, FieldContext&);
};

}  // namespace canopy
