#pragma once
// A few values, one per C++ type, found by the type. Behaviours look theirs
// up every frame, so a lookup compares the addresses of the types' records
// first (the same address wherever the program names the type) and compares
// type names only if that finds nothing (a type named from another library).
#include <typeinfo>
#include <vector>

namespace canopy {

template <class V>
class TypeSlots {
public:
    template <class T>
    V* find() {
        const std::type_info& type = typeid(T);
        for (Entry& e : entries_)
            if (e.type == &type) return &e.value;
        for (Entry& e : entries_)
            if (*e.type == type) return &e.value;
        return nullptr;
    }
    template <class T>
    const V* find() const {
        return const_cast<TypeSlots*>(this)->template find<T>();
    }
    // The type's value, made empty on first use.
    template <class T>
    V& slot() {
        if (V* v = find<T>()) return *v;
        return entries_.push_back({&typeid(T), V{}}), entries_.back().value;
    }

private:
    struct Entry {
        const std::type_info* type;
        V value;
    };
    std::vector<Entry> entries_;
};

}  // namespace canopy
