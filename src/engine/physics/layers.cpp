/*
 * Keeps the names of the physics layers by index and turns names into layer masks, in code through
 * the table and in data through the field reader. Both ways rest on the same exact-name lookup,
 * and an unknown name throws instead of giving an empty mask. Names in data resolve against the
 * table of the context's engine, so that table must be filled before such data is read.
 */
#include "engine/physics/layers.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace canopy {

LayerTable::LayerTable() { names_[Default] = "Default"; }

int LayerTable::index(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

// The view points into the table's own string, so it must not be kept across a define or setNames.
std::string_view LayerTable::name(int layer) const {
    if (layer < 0 || layer >= kCount) return {};
    return names_[static_cast<size_t>(layer)];
}

bool LayerTable::define(int layer, std::string name) {
    if (layer <= Default || layer >= kCount || name.empty()) return false;
    const int existing = index(name);
    // Finding the name at this same index is no clash, so defining a layer twice alike succeeds.
    if (existing >= 0 && existing != layer) return false;
    names_[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

std::vector<std::string> LayerTable::setNames(std::vector<std::string> n) {
    std::vector<std::string> problems;
    if (n.empty() || n.front() != "Default") n.insert(n.begin(), "Default");
    // Old names go first, or one that moves to another index would clash with its former place.
    for (int i = 1; i < kCount; ++i) names_[static_cast<size_t>(i)].clear();
    for (std::size_t i = 1; i < n.size(); ++i) {
        if (i >= static_cast<std::size_t>(kCount)) {
            problems.push_back("the physics layer \"" + n[i] + "\" is past the last of " + std::to_string(kCount) +
                               " layers");
        } else if (!define(static_cast<int>(i), n[i])) {
            problems.push_back("the physics layer \"" + n[i] + "\" cannot be layer " + std::to_string(i) +
                               " (its name is used by another layer)");
        }
    }
    return problems;
}

// Gaps are skipped, so positions are not layer indices: names at 0 and 3 come out as entries 0 and
// 1.
std::vector<std::string> LayerTable::names() const {
    std::vector<std::string> out;
    for (const std::string& n : names_)
        if (!n.empty()) out.push_back(n);
    return out;
}

LayerMask LayerTable::mask(std::initializer_list<std::string_view> names) const {
    LayerMask m;
    for (std::string_view n : names) {
        const int i = index(n);
        if (i < 0) throw FieldError("there is no physics layer named \"" + std::string(n) + "\"");
        m.bits |= 1u << i;
    }
    return m;
}

Json FieldTraits<LayerMask>::toJson(LayerMask m) { return m.bits; }

void FieldTraits<LayerMask>::fromJson(LayerMask& m, const Json& j, FieldContext& ctx) {
    auto bit = [&ctx](const Json& name) -> std::uint32_t {
        if (!name.is_string()) detail::fieldTypeError("a layer name", name);
        const std::string n = name.get<std::string>();
        Engine* engine = ctx.engine();
        if (!engine) throw FieldError("the physics layer \"" + n + "\" cannot be named here (no engine to look it up in)");
        const int i = PhysicsWorld::of(*engine).layers().index(n);
        if (i < 0) throw FieldError("there is no physics layer named \"" + n + "\"");
        return 1u << i;
    };
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        // -1 stands for all 32 layers; other negatives are refused.
        if (v < -1 || v > 0xFFFFFFFFll) throw FieldError("a layer mask must fit in 32 bits, got " + j.dump());
        m.bits = v == -1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
    } else if (j.is_string()) {
        m.bits = bit(j);
    } else if (j.is_array()) {
        // Gathered aside, so a bad name partway leaves m as it was.
        LayerMask out;
        for (const Json& e : j) out.bits |= bit(e);
        m = out;
    } else {
        detail::fieldTypeError("a layer mask (a number, a layer name or an array of names)", j);
    }
}

}  // namespace canopy
