/*
 * Carries out the calls that widgets are wired with, reads and writes them as JSON, and keeps
 * canvases and navigations on the UI system's lists. `UICall::invoke` first has `resolve` turn
 * either form of a call into an object, a component name and a method name, then looks for the
 * method through reflection. The registrations at the end supply the field names by which the
 * widgets' settings are reached.
 */
#include "engine/ui/widgets.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace canopy {

namespace {

struct Target {
    GameObject* object = nullptr;
    std::string component;
    std::string method;
};

// The fields win over the text: once `object` or `method` is set, `target` is not parsed and
// serves only as the label in log messages. A method without an object means the caller.
Target resolve(const UICall& c, GameObject& caller) {
    Target t;
    if (c.object || !c.method.empty()) {
        t.object = c.object ? c.object.get() : &caller;
        t.component = c.component;
        t.method = c.method;
        return t;
    }
    // Both cuts are made at the last separator: "Menu/Box/UIPanel.Show" gives the path "Menu/Box",
    // the component "UIPanel" and the method "Show". A plain "Show" has neither path nor
    // component, so it goes to the caller.
    const auto slash = c.target.rfind('/');
    const std::string path = slash == std::string::npos ? std::string() : c.target.substr(0, slash);
    const std::string entry = slash == std::string::npos ? c.target : c.target.substr(slash + 1);
    t.object = path.empty() ? &caller : caller.scene().find(path);
    const auto dot = entry.rfind('.');
    if (dot == std::string::npos) t.method = entry;
    else {
        t.component = entry.substr(0, dot);
        t.method = entry.substr(dot + 1);
    }
    return t;
}

// Walks up the base types, so a call that names a base class also reaches components derived from
// it.
bool isKind(const TypeInfo* info, const std::string& name) {
    for (; info; info = info->base())
        if (info->name == name) return true;
    return false;
}

}  // namespace

// The first matching component that has the method takes the call, and later ones are not tried.
// True means that an entry point was found, even if it then threw.
bool UICall::invoke(GameObject& caller, std::string_view kind) const {
    const Target t = resolve(*this, caller);
    const std::string what = target.empty() ? (component.empty() ? method : component + "." + method) : target;
    // Both texts are built before the call, so reporting a failure needs nothing from a caller
    // that the call may have destroyed.
    const std::string who = std::string(kind) + " \"" + caller.name + "\"";
    if (!t.object) {
        logWarning(who + ": no object for \"" + what + "\"");
        return false;
    }
    for (auto& comp : t.object->components()) {
        const TypeInfo* info = TypeRegistry::instance().of(*comp);
        // Without a component name, every component with type information is a candidate.
        if (!info || (!t.component.empty() && !isKind(info, t.component))) continue;
        const MethodInfo* m = info->method(t.method);
        if (!m) continue;
        try {
            m->call(*comp, argument);
        } catch (const std::exception& e) {
            logError(who + ": \"" + what + "\" failed: " + e.what());
        }
        // Returning straight away also means the loop does not go on over a component list that
        // the call may have changed.
        return true;
    }
    logWarning(who + ": the object \"" + t.object->name + "\" has no entry point \"" + what + "\"");
    return false;
}

Json FieldTraits<UICall>::toJson(const UICall& c) {
    // A call with no object, method or argument is written as the bare text, the short form that
    // `fromJson` reads back into `target`.
    if (!c.object && c.method.empty() && c.argument.is_null()) return c.target;
    Json j = Json::object();
    if (!c.target.empty()) j["target"] = c.target;
    if (c.object) j["object"] = c.object->name;
    if (!c.component.empty()) j["component"] = c.component;
    if (!c.method.empty()) j["method"] = c.method;
    if (!c.argument.is_null()) j["argument"] = c.argument;
    return j;
}

void FieldTraits<UICall>::fromJson(UICall& c, const Json& j, FieldContext& ctx) {
    // Starts from an empty call, so keys absent from the JSON do not keep values from an earlier
    // one.
    c = UICall{};
    if (j.is_string()) {
        c.target = j.get<std::string>();
        return;
    }
    if (!j.is_object()) detail::fieldTypeError("a call \"Object/Component.Method\" or {\"object\", \"method\"}", j);
    auto text = [&](const char* key, std::string& out) {
        if (auto it = j.find(key); it != j.end()) {
            if (!it->is_string()) detail::fieldTypeError("a text", *it);
            out = it->get<std::string>();
        }
    };
    text("target", c.target);
    text("component", c.component);
    text("method", c.method);
    if (auto it = j.find("object"); it != j.end()) FieldTraits<Handle<GameObject>>::fromJson(c.object, *it, ctx);
    if (auto it = j.find("argument"); it != j.end()) c.argument = *it;
    // An object or a component alone does not say what to call, so one of these two texts is
    // required.
    if (c.target.empty() && c.method.empty()) throw FieldError("a call names no \"target\" and no \"method\"");
}

namespace {

// A canvas or a navigation is on the UI system's list while it is live in a
// simulated scene (a scene only being loaded or checked has no UI to join).
template <class T>
void followLiveness(T& widget, typename LiveList<T>::Hook& hook, bool live) {
    // Removal needs only the hook, not the scene or the engine. On the way in, a hook that already
    // has a list keeps the widget from being added twice.
    if (!live) {
        if (hook.list) hook.list->remove(widget);
    } else if (!hook.list && widget.scene().hasEngine() && widget.scene().simulated()) {
        // `template` is required because the type of `widget` depends on T; without it the `<`
        // would be parsed as less-than.
        if (auto* ui = widget.engine().template subsystem<UISystem>()) ui->add(widget);
    }
}

}  // namespace

Canvas::~Canvas() {
    // Leaves the list here too, in case the canvas is destroyed while still on it; layout would
    // otherwise go on visiting it.
    if (liveHook_.list) liveHook_.list->remove(*this);
}

void Canvas::onLiveChanged(bool live) { followLiveness(*this, liveHook_, live); }

UINavigation::~UINavigation() {
    if (liveHook_.list) liveHook_.list->remove(*this);
}

void UINavigation::onLiveChanged(bool live) { followLiveness(*this, liveHook_, live); }

CANOPY_REFLECT(Canvas) {
    t.field("referenceWidth", &Canvas::referenceWidth).field("referenceHeight", &Canvas::referenceHeight);
    t.field("sortingOrder", &Canvas::sortingOrder);
}

CANOPY_REFLECT(UIRect) {
    t.field("anchorMin", &UIRect::anchorMin).field("anchorMax", &UIRect::anchorMax).field("pivot", &UIRect::pivot);
    t.field("anchoredPosition", &UIRect::anchoredPosition).field("size", &UIRect::size);
    t.field("localScale", &UIRect::localScale);
}

CANOPY_REFLECT(UIText) {
    t.field("text", &UIText::text).field("color", &UIText::color).field("size", &UIText::size);
    t.field("alignment", &UIText::alignment).field("font", &UIText::font);
}

CANOPY_REFLECT(UIImage) {
    t.field("sprite", &UIImage::sprite).field("color", &UIImage::color).field("raycastTarget", &UIImage::raycastTarget);
}

// The press count is not registered: it is the state of pointers now holding the button, kept by
// `UISystem`, not a setting.
CANOPY_REFLECT(UIButton) {
    t.field("interactable", &UIButton::interactable);
    t.field("onClick", &UIButton::onClick).field("onPointerDown", &UIButton::onPointerDown);
    t.field("onPointerUp", &UIButton::onPointerUp).field("pressedSprite", &UIButton::pressedSprite);
}

CANOPY_REFLECT(UINavigation) { t.field("firstSelected", &UINavigation::firstSelected); }

CANOPY_REFLECT(UIGroup) {
    // The range of alpha is enforced where it is used: layout clamps it to 0..1 before
    // multiplying.
    t.field("alpha", &UIGroup::alpha).field("interactable", &UIGroup::interactable);
    t.field("blocksRaycasts", &UIGroup::blocksRaycasts);
}

}  // namespace canopy
