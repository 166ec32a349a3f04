#include "engine/physics/layers.h"

#include <array>

namespace canopy {

namespace {
std::array<std::string, PhysicsLayers::kCount>& table() {
    static std::array<std::string, PhysicsLayers::kCount> names = [] {
        std::array<std::string, PhysicsLayers::kCount> n;
        n[PhysicsLayers::Default] = "Default";
        n[PhysicsLayers::Ground] = "Ground";
        n[PhysicsLayers::Player] = "Player";
        n[PhysicsLayers::Enemy] = "Enemy";
        n[PhysicsLayers::Attack] = "Attack";
        n[PhysicsLayers::Pickup] = "Pickup";
        n[PhysicsLayers::Projectile] = "Projectile";
        n[PhysicsLayers::Trigger] = "Trigger";
        return n;
    }();
    return names;
}
}  // namespace

int PhysicsLayers::index(std::string_view name) {
    if (name.empty()) return -1;
    const auto& t = table();
    for (int i = 0; i < kCount; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view PhysicsLayers::name(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return table()[static_cast<size_t>(layer)];
}

bool PhysicsLayers::define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount || name.empty()) return false;
    const int existing = index(name);
    if (existing >= 0 && existing != layer) return false;
    table()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

LayerMask LayerMask::named(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names) {
        const int i = PhysicsLayers::index(n);
        if (i < 0) throw FieldError("there is no physics layer named \"" + std::string(n) + "\"");
        m.bits |= 1u << i;
    }
    return m;
}

Json FieldTraits<LayerMask>::toJson(LayerMask m) { return m.bits; }

void FieldTraits<LayerMask>::fromJson(LayerMask& m, const Json& j, FieldContext&) {
    auto bit = [](const Json& name) -> std::uint32_t {
        if (!name.is_string()) detail::fieldTypeError("a layer name", name);
        const std::string n = name.get<std::string>();
        const int i = PhysicsLayers::index(n);
        if (i < 0) throw FieldError("there is no physics layer named \"" + n + "\"");
        return 1u << i;
    };
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v < -1 || v > 0xFFFFFFFFll) throw FieldError("a layer mask must fit in 32 bits, got " + j.dump());
        m.bits = v == -1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
    } else if (j.is_string()) {
        m.bits = bit(j);
    } else if (j.is_array()) {
        LayerMask out;
        for (const Json& e : j) out.bits |= bit(e);
        m = out;
    } else {
        detail::fieldTypeError("a layer mask (a number, a layer name or an array of names)", j);
    }
}

}  // namespace canopy
