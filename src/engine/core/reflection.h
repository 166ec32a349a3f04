#pragma once
// One table per component class: its fields (name, type) and its entry points
// and routines by name. Scene files set designer values through it, buttons
// and animation events call entry points through it, routines and delayed
// calls start by name through it, and the runner's dump reads it.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace canopy {

using Json = nlohmann::json;
class AssetCache;

// Raised by a field setter when a value does not fit the field; the scene
// loader turns it into a message naming the file and the object.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a field setter may need beyond the value: object references and assets.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The object a reference value names (an object id of the scene file, a
    // child path in a prefab...), or nullptr when it names nothing.
    virtual GameObject* resolveObject(const Json& ref) = 0;
    virtual AssetCache& assets() = 0;
    // The engine the values are for (layer names are looked up in its
    // physics world), or nullptr where there is none.
    virtual Engine* engine() { return nullptr; }
};

// Maps objects of a template's hierarchy to their copies when it is spawned.
using RemapFn = std::function<GameObject*(GameObject*)>;

// How one C++ type is read from and written to data. Specialise it for new
// field types (asset handles, enums) next to the type.
template <class T, class Enable = void>
struct FieldTraits;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<Json(const Component&)> get;
    std::function<void(Component&, const Json&, FieldContext&)> set;
    // Re-points object references into a spawned copy; empty for plain values.
    std::function<void(Component&, const RemapFn&)> remap;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const Json& argument)> call;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component&)> make;
};

// What a component needs the designer to give it before it can work: a
// reference field that must be set (an array: its first `atLeast` entries),
// or an object of the scene, found by name, that carries a component class.
// The scene checker reports each unmet one with its file, object and field;
// a component can test its own at run time with unmetRequirements().
struct RequirementInfo {
    std::string field;                 // the field concerned; empty for a scene object
    std::size_t atLeast = 1;
    std::function<std::size_t(const Component&)> countSet;  // leading entries that are set
    bool inSceneOnly = false;          // linked in the level, so not tested on a prefab
    std::string objectName;            // a scene object needed...
    std::string componentClass;        // ...carrying this class
};

struct Unmet {
    std::string field;    // empty when a scene object is missing
    std::string problem;  // "is not set", "needs at least 2 set entries, has 1", "no object named ..."
};

class Scene;
// The requirements of `c` (and of its reflected bases) that do not hold.
// Scene objects are looked for in `scene`; without one only fields are tested.
std::vector<Unmet> unmetRequirements(const Component& c, const Scene* scene);

// The bit of a contact handler in TypeInfo::contactHandlers: trigger
// enter, stay and exit, then collision enter, stay and exit.
constexpr std::uint8_t contactHandlerBit(bool trigger, int kind /* 0 enter, 1 stay, 2 exit */) {
    return static_cast<std::uint8_t>(1u << ((trigger ? 0 : 3) + kind));
}

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<RoutineInfo> routines;
    std::vector<RequirementInfo> requirements;
    // For a behaviour: whether its class (or a base below Behaviour) has its
    // own update() and fixedUpdate(). The scene calls only those that do.
    bool updates = true;
    bool fixedUpdates = true;
    // For a behaviour: which of the six contact handlers its class (or a
    // base below Behaviour) has, one bit each (contactHandlerBit). The
    // physics world reports a contact only where some behaviour hears it.
    std::uint8_t contactHandlers = kAllContactHandlers;
    static constexpr std::uint8_t kAllContactHandlers = 0x3F;

    // The reflected base class's table, if any (looked up late, so registration
    // order across files does not matter).
    const TypeInfo* base() const;
    // Lookups include the base class's table.
    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
    const RoutineInfo* routine(std::string_view n) const;
    // Every field of this class and its bases, base fields first.
    std::vector<const FieldInfo*> allFields() const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    TypeInfo& add(TypeInfo info);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo* of(const Component& c) const { return find(std::type_index(typeid(c))); }
    std::vector<const TypeInfo*> all() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> owned_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Builds a class's table; used inside CANOPY_REFLECT.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class Base>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<Base, T>);
        info_.baseType = std::type_index(typeid(Base));
        return *this;
    }

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTraits<F>::typeName();
        f.get = [member](const Component& c) { return FieldTraits<F>::toJson(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const Json& j, FieldContext& ctx) {
            FieldTraits<F>::fromJson(static_cast<T&>(c).*member, j, ctx);
        };
        if constexpr (requires(F & v, const RemapFn& fn) { FieldTraits<F>::remap(v, fn); }) {
            f.remap = [member](Component& c, const RemapFn& fn) { FieldTraits<F>::remap(static_cast<T&>(c).*member, fn); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A field kept behind a getter and a setter (the setter runs for every
    // value the data sets).
    template <class F>
    TypeBuilder& property(std::string name, const F& (T::*getter)() const, void (T::*setter)(F)) {
        return accessed<F>(std::move(name), getter, setter);
    }
    // The same with a getter that returns a copy.
    template <class F>
    TypeBuilder& property(std::string name, F (T::*getter)() const, void (T::*setter)(F)) {
        return accessed<F>(std::move(name), getter, setter);
    }
    // A field declared in a base class of T.
    template <class F, class B>
        requires(!std::is_same_v<B, T> && std::is_base_of_v<B, T>)
    TypeBuilder& field(std::string name, F B::*member) {
        return field(std::move(name), static_cast<F T::*>(member));
    }

    // An entry point: a member function with no argument, or one argument
    // read from data (an int, float, bool or string bound by a button or event).
    TypeBuilder& method(std::string name, void (T::*fn)()) {
        info_.methods.push_back({std::move(name), [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& method(std::string name, void (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        info_.methods.push_back({std::move(name), [fn](Component& c, const Json& j) {
                                     Arg value{};
                                     if (!j.is_null()) value = j.get<Arg>();
                                     (static_cast<T&>(c).*fn)(value);
                                 }});
        return *this;
    }

    TypeBuilder& routine(std::string name, Routine (T::*fn)()) {
        info_.routines.push_back({std::move(name), [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    // A reference (object, component or asset) that must be set; for an
    // array, its first `atLeast` entries must be.
    template <class F>
    TypeBuilder& require(std::string fieldName, F T::*member, std::size_t atLeast = 1) {
        RequirementInfo r;
        r.field = std::move(fieldName);
        r.atLeast = atLeast;
        r.countSet = [member](const Component& c) { return setEntries(static_cast<const T&>(c).*member); };
        info_.requirements.push_back(std::move(r));
        return *this;
    }
    // A reference that the level links (to an object of the scene), so only
    // a placed object is tested, not its prefab.
    template <class F>
    TypeBuilder& requireInScene(std::string fieldName, F T::*member) {
        require(std::move(fieldName), member);
        info_.requirements.back().inSceneOnly = true;
        return *this;
    }
    // An object named `objectName` carrying `componentClass` must be in the scene.
    TypeBuilder& requireObject(std::string objectName, std::string componentClass) {
        RequirementInfo r;
        r.objectName = std::move(objectName);
        r.componentClass = std::move(componentClass);
        info_.requirements.push_back(std::move(r));
        return *this;
    }

private:
    // A field read through `getter` (which returns F or a reference to it)
    // and written through `setter`: a value from the data starts from the
    // current one, so a class value keeps the members the data leaves out.
    template <class F, class Getter>
    TypeBuilder& accessed(std::string name, Getter getter, void (T::*setter)(F)) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTraits<F>::typeName();
        f.get = [getter](const Component& c) { return FieldTraits<F>::toJson((static_cast<const T&>(c).*getter)()); };
        f.set = [getter, setter](Component& c, const Json& j, FieldContext& ctx) {
            F value = (static_cast<const T&>(c).*getter)();
            FieldTraits<F>::fromJson(value, j, ctx);
            (static_cast<T&>(c).*setter)(std::move(value));
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class V>
    static std::size_t setEntries(const std::vector<V>& v) {
        std::size_t n = 0;
        while (n < v.size() && setEntries(v[n]) == 1) ++n;
        return n;
    }
    template <class R>
    static std::size_t setEntries(const R& ref) {
        return static_cast<bool>(ref) ? 1 : 0;
    }

    TypeInfo& info_;
};

namespace detail {
// False when T's update() (or fixedUpdate()) is the empty one of Behaviour;
// one that cannot be seen from here (declared private) counts as its own.
template <class T>
constexpr bool ownsUpdate() {
    if constexpr (requires { &T::update; }) return !std::is_same_v<decltype(&T::update), void (Behaviour::*)()>;
    else return true;
}
template <class T>
constexpr bool ownsFixedUpdate() {
    if constexpr (requires { &T::fixedUpdate; })
        return !std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>;
    else return true;
}

// Which contact handlers T has of its own; one that cannot be seen from
// here (declared private) counts as its own.
template <class T>
constexpr std::uint8_t ownContactHandlers() {
    using Empty = void (Behaviour::*)(const Contact&);
    std::uint8_t bits = 0;
    auto mark = [&](bool owned, bool trigger, int kind) {
        if (owned) bits |= contactHandlerBit(trigger, kind);
    };
    if constexpr (requires { &T::onTriggerEnter; }) mark(!std::is_same_v<decltype(&T::onTriggerEnter), Empty>, true, 0);
    else mark(true, true, 0);
    if constexpr (requires { &T::onTriggerStay; }) mark(!std::is_same_v<decltype(&T::onTriggerStay), Empty>, true, 1);
    else mark(true, true, 1);
    if constexpr (requires { &T::onTriggerExit; }) mark(!std::is_same_v<decltype(&T::onTriggerExit), Empty>, true, 2);
    else mark(true, true, 2);
    if constexpr (requires { &T::onCollisionEnter; })
        mark(!std::is_same_v<decltype(&T::onCollisionEnter), Empty>, false, 0);
    else mark(true, false, 0);
    if constexpr (requires { &T::onCollisionStay; })
        mark(!std::is_same_v<decltype(&T::onCollisionStay), Empty>, false, 1);
    else mark(true, false, 1);
    if constexpr (requires { &T::onCollisionExit; })
        mark(!std::is_same_v<decltype(&T::onCollisionExit), Empty>, false, 2);
    else mark(true, false, 2);
    return bits;
}

template <class T>
struct Registrar {
    Registrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
        TypeInfo info;
        info.name = name;
        info.type = std::type_index(typeid(T));
        if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::make_unique<T>(); };
        if constexpr (std::is_copy_constructible_v<T>)
            info.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            info.updates = ownsUpdate<T>();
            info.fixedUpdates = ownsFixedUpdate<T>();
            info.contactHandlers = ownContactHandlers<T>();
        }
        TypeInfo& added = TypeRegistry::instance().add(std::move(info));
        TypeBuilder<T> builder(added);
        describe(builder);
    }
};
}  // namespace detail

// Registers a component class and its table, once, in its .cpp file, in the
// class's own namespace:
//   CANOPY_REFLECT(Player) { t.field("speedX", &Player::speedX).method("Jump", &Player::Jump); }
// A class whose base is reflected too names it with t.base<Base>() first.
// A class that lists private members (entry points started only by name)
// puts CANOPY_REFLECT_ACCESS(Type) in its body.
#define CANOPY_REFLECT(Type)                                                                  \
    void canopyDescribe_##Type(::canopy::TypeBuilder<Type>& t);                                \
    static const ::canopy::detail::Registrar<Type> canopyRegistrar_##Type{#Type, &canopyDescribe_##Type}; \
    void canopyDescribe_##Type([[maybe_unused]] ::canopy::TypeBuilder<Type>& t)

#define CANOPY_REFLECT_ACCESS(Type) friend void canopyDescribe_##Type(::canopy::TypeBuilder<Type>& t)

}  // namespace canopy

#include "engine/core/field_traits.h"
