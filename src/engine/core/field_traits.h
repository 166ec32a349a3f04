#pragma once
// Field traits for the value types the engine knows: numbers, flags, text,
// colours, vectors, arrays, object references and assets.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/reflection.h"

namespace canopy {

namespace detail {
[[noreturn]] void fieldTypeError(const char* expected, const Json& got);
Color colorFromJson(const Json& j);
Json colorToJson(Color c);
Vec3 vecFromJson(const Json& j, int size);
}  // namespace detail

template <>
struct FieldTraits<int> {
    static const char* typeName() { return "int"; }
    static Json toJson(int v) { return v; }
    static void fromJson(int& v, const Json& j, FieldContext&) {
        if (j.is_number_integer()) v = j.get<int>();
        else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<int>(j.get<double>())))
            v = static_cast<int>(j.get<double>());
        else detail::fieldTypeError("an integer", j);
    }
};

template <>
struct FieldTraits<float> {
    static const char* typeName() { return "float"; }
    static Json toJson(float v) { return v; }
    static void fromJson(float& v, const Json& j, FieldContext&) {
        if (!j.is_number()) detail::fieldTypeError("a number", j);
        v = j.get<float>();
    }
};

template <>
struct FieldTraits<bool> {
    static const char* typeName() { return "bool"; }
    static Json toJson(bool v) { return v; }
    static void fromJson(bool& v, const Json& j, FieldContext&) {
        if (!j.is_boolean()) detail::fieldTypeError("true or false", j);
        v = j.get<bool>();
    }
};

template <>
struct FieldTraits<std::string> {
    static const char* typeName() { return "string"; }
    static Json toJson(const std::string& v) { return v; }
    static void fromJson(std::string& v, const Json& j, FieldContext&) {
        if (!j.is_string()) detail::fieldTypeError("a text", j);
        v = j.get<std::string>();
    }
};

template <>
struct FieldTraits<Color> {
    static const char* typeName() { return "color"; }
    static Json toJson(Color c) { return detail::colorToJson(c); }
    static void fromJson(Color& c, const Json& j, FieldContext&) { c = detail::colorFromJson(j); }
};

template <>
struct FieldTraits<Vec2> {
    static const char* typeName() { return "vec2"; }
    static Json toJson(Vec2 v) { return Json::array({v.x, v.y}); }
    static void fromJson(Vec2& v, const Json& j, FieldContext&) { v = detail::vecFromJson(j, 2).xy(); }
};

template <>
struct FieldTraits<Vec3> {
    static const char* typeName() { return "vec3"; }
    static Json toJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
    static void fromJson(Vec3& v, const Json& j, FieldContext&) { v = detail::vecFromJson(j, 3); }
};

// Enumerations are stored as their whole number.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* typeName() { return "int"; }
    static Json toJson(E v) { return static_cast<int>(v); }
    static void fromJson(E& v, const Json& j, FieldContext&) {
        if (!j.is_number_integer()) detail::fieldTypeError("an integer", j);
        v = static_cast<E>(j.get<int>());
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string typeName() { return std::string("array of ") + FieldTraits<T>::typeName(); }
    static Json toJson(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(FieldTraits<T>::toJson(e));
        return out;
    }
    static void fromJson(std::vector<T>& v, const Json& j, FieldContext& ctx) {
        if (!j.is_array()) detail::fieldTypeError("an array", j);
        std::vector<T> result(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::fromJson(result[i], j[i], ctx);
        v = std::move(result);
    }
    static void remap(std::vector<T>& v, const RemapFn& fn)
        requires requires(T& e) { FieldTraits<T>::remap(e, fn); }
    {
        for (auto& e : v) FieldTraits<T>::remap(e, fn);
    }
};

// A value that may be absent (null in data), such as a text that may be missing.
template <class T>
struct FieldTraits<std::optional<T>> {
    static std::string typeName() { return std::string("optional ") + FieldTraits<T>::typeName(); }
    static Json toJson(const std::optional<T>& v) { return v ? FieldTraits<T>::toJson(*v) : Json(nullptr); }
    static void fromJson(std::optional<T>& v, const Json& j, FieldContext& ctx) {
        if (j.is_null()) { v.reset(); return; }
        T value{};
        FieldTraits<T>::fromJson(value, j, ctx);
        v = std::move(value);
    }
};

// A reference to another object of the scene, or to a component on it.
template <class T>
struct FieldTraits<Handle<T>> {
    static const char* typeName() { return "object"; }
    static Json toJson(const Handle<T>& h) {
        GameObject* obj = objectOf(h.get());
        return obj ? Json(obj->name) : Json(nullptr);
    }
    static void fromJson(Handle<T>& h, const Json& j, FieldContext& ctx) {
        if (j.is_null()) { h.reset(); return; }
        GameObject* obj = ctx.resolveObject(j);
        if (!obj) throw FieldError("the reference " + j.dump() + " names no object");
        if constexpr (std::is_same_v<T, GameObject>) {
            h = obj;
        } else {
            T* c = obj->getComponent<T>();
            if (!c) throw FieldError("the object \"" + obj->name + "\" has no component of the referenced kind");
            h = c;
        }
    }
    static void remap(Handle<T>& h, const RemapFn& fn) {
        GameObject* from = objectOf(h.get());
        if (!from) return;
        GameObject* to = fn(from);
        if (!to || to == from) return;
        if constexpr (std::is_same_v<T, GameObject>) h = to;
        else h = to->getComponent<T>();
    }

private:
    static GameObject* objectOf(T* p) {
        if constexpr (std::is_same_v<T, GameObject>) return p;
        else return p ? &p->gameObject() : nullptr;
    }
};

// An asset named by its path; shared, loaded once per run.
template <class A>
struct FieldTraits<std::shared_ptr<const A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static const char* typeName() { return "file"; }
    static Json toJson(const std::shared_ptr<const A>& a) { return a ? Json(a->path) : Json(nullptr); }
    static void fromJson(std::shared_ptr<const A>& a, const Json& j, FieldContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) { a.reset(); return; }
        if (!j.is_string()) detail::fieldTypeError("a file path", j);
        a = ctx.assets().template get<A>(j.get<std::string>());
    }
};

}  // namespace canopy
