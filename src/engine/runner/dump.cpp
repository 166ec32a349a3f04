#include "engine/runner/dump.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace canopy {
namespace {

std::string pathOf(const GameObject& o) {
    std::string p = o.name;
    for (const GameObject* a = o.parent(); a; a = a->parent()) p = a->name + "/" + p;
    return p;
}

Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

Json dumpObject(const GameObject& o) {
    Json j;
    j["name"] = o.name;
    j["path"] = pathOf(o);
    j["tag"] = o.tag;
    j["layer"] = o.layer;
    j["active"] = o.activeInHierarchy();
    j["activeSelf"] = o.activeSelf();
    j["position"] = vec(o.transform.position());
    j["localPosition"] = vec(o.transform.localPosition());
    j["rotation"] = vec(o.transform.localEulerAngles());
    j["scale"] = vec(o.transform.localScale());
    Json comps = Json::array();
    for (auto& c : o.components()) {
        Json cj;
        const TypeInfo* type = TypeRegistry::instance().of(*c);
        cj["type"] = type ? type->name : "unregistered";
        cj["enabled"] = c->enabled();
        Json fields = Json::object();
        if (type)
            for (const FieldInfo* f : type->allFields()) fields[f->name] = f->get(*c);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    return j;
}

Json dumpScene(const Engine& engine) {
    Json j;
    j["frame"] = engine.time.frameCount;
    j["time"] = engine.time.time;
    j["scene"] = engine.scenes.activeName();
    j["buildIndex"] = engine.scenes.activeBuildIndex();
    Json objects = Json::array();
    for (auto& o : engine.scene.objects())
        if (o->alive()) objects.push_back(dumpObject(*o));
    j["objects"] = std::move(objects);
    return j;
}

Json traceLine(const Engine& engine, const std::vector<std::string>& watch) {
    Json j;
    j["frame"] = engine.time.frameCount;
    j["time"] = engine.time.time;
    j["scene"] = engine.scenes.activeName();
    size_t count = 0;
    for (auto& o : engine.scene.objects()) count += o->alive() ? 1 : 0;
    j["objects"] = count;
    if (!watch.empty()) {
        Json w = Json::object();
        for (const std::string& name : watch) {
            const GameObject* o = engine.scene.find(name);
            w[name] = o ? vec(o->transform.position()) : Json(nullptr);
        }
        j["watch"] = std::move(w);
    }
    return j;
}

}  // namespace canopy
