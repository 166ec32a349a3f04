#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace canopy {

Engine& Component::engine() const { return owner_->scene().engine(); }
const Time& Component::time() const { return engine().time; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    updateLive();
    onEnabledChanged(on);
}

void Component::updateLive() {
    const bool live = enabled_ && owner_ && owner_->activeInHierarchy() && alive();
    if (live == live_) return;
    live_ = live;
    if (!live) stopWatchingTransform();
    onLiveChanged(live);
}

void Component::watchTransform() {
    if (watching_ || !live_) return;
    watching_ = true;
    owner_->refreshWatchers();
}

void Component::stopWatchingTransform() {
    if (!watching_) return;
    watching_ = false;
    if (owner_) owner_->refreshWatchers();
}

void Behaviour::onEnabledChanged(bool enabled) {
    GameObject& obj = gameObject();
    if (!obj.activeInHierarchy()) return;
    if (enabled) obj.scene().behaviourActivated(*this);
    else obj.scene().behaviourDeactivated(*this);
}

void Behaviour::startRoutine(Routine routine, std::string_view name) {
    scene().startRoutine(*this, std::move(routine), name);
}

bool Behaviour::startRoutine(std::string_view name) {
    const TypeInfo* type = TypeRegistry::instance().of(*this);
    const RoutineInfo* info = type ? type->routine(name) : nullptr;
    if (!info) {
        logError("no routine \"" + std::string(name) + "\" on " + gameObject().name);
        return false;
    }
    scene().startRoutine(*this, info->make(*this), name);
    return true;
}

void Behaviour::stopRoutine(std::string_view name) {
    if (!name.empty()) scene().stopRoutines(*this, name);
}
void Behaviour::stopAllRoutines() { scene().stopRoutines(*this, {}); }

void Behaviour::invoke(std::string_view method, float delay) { scene().invoke(*this, method, delay); }
void Behaviour::cancelInvoke(std::string_view method) { scene().cancelInvoke(*this, method); }
bool Behaviour::isInvoking(std::string_view method) const { return scene().isInvoking(*this, method); }

bool Behaviour::call(std::string_view method) {
    const TypeInfo* type = TypeRegistry::instance().of(*this);
    const MethodInfo* info = type ? type->method(method) : nullptr;
    if (!info) {
        logError("no entry point \"" + std::string(method) + "\" on " + gameObject().name);
        return false;
    }
    info->call(*this, nullptr);
    return true;
}

}  // namespace canopy
