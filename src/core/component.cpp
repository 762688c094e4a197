/*
 * Gives components their routines, delayed calls and enabled flag by forwarding to the runtime,
 * with the component itself passed as owner. Lookups by name or member go through the component's
 * TypeInfo, so what Describe() did not list is logged and not found. Behaviour::setEnabled uses
 * the runtime of its own object instead of the current one.
 */
#include "core/component.h"

#include "core/game_object.h"
#include "core/log.h"
#include "core/runtime.h"

namespace nh {

Component::~Component() {
    life_.end();
}

Transform& Component::transform() const {
    return object_->transform();
}

RoutineHandle Component::startCoroutine(Routine routine) {
    return Runtime::current().startRoutine(this, std::move(routine));
}

RoutineHandle Component::startCoroutine(const std::string& name, const MessageArg& arg) {
    const RoutineInfo* r = type_->routine(name);
    if (!r) {
        log::error("Coroutine '" + name + "' couldn't be started: " + type_->name + " has no such routine");
        return {};
    }
    // Checked before start(), which reads the argument with std::get and would throw on a
    // mismatch. An int routine (index 2) refuses a float (3) or no argument (0), while a routine
    // without a parameter ignores what it is given.
    if (r->argIndex != 0 && r->argIndex != int(arg.index())) {
        log::error("Coroutine '" + name + "' expects " + argKindName(size_t(r->argIndex)) + " argument");
        return {};
    }
    return Runtime::current().startRoutine(this, r->start(this, arg), name);
}

void Component::stopCoroutine(const RoutineHandle& h) {
    if (h.state()) Runtime::current().stopRoutine(h.state());
}
void Component::stopCoroutine(const std::string& name) {
    Runtime::current().stopRoutines(this, &name);
}
void Component::stopAllCoroutines() {
    Runtime::current().stopRoutines(this);
}

void Component::invoke(const std::string& method, double delay) {
    Runtime::current().invoke(this, method, delay);
}
void Component::cancelInvoke(const std::string& method) {
    Runtime::current().cancelInvoke(this, &method);
}
void Component::cancelInvoke() {
    Runtime::current().cancelInvoke(this, nullptr);
}
bool Component::isInvoking(const std::string& method) const {
    return Runtime::current().isInvoking(this, method);
}

std::string Component::registeredCall(const MemberKey& key) const {
    if (const CallInfo* c = type_->callByKey(key)) return c->name;
    log::error(type_->name + ": a delayed call names a method that Describe() does not list");
    return {};
}

std::string Component::registeredRoutine(const MemberKey& key) const {
    if (const RoutineInfo* r = type_->routineByKey(key)) return r->name;
    log::error(type_->name + ": a routine is started by a member that Describe() does not list");
    return {};
}

void Behaviour::setEnabled(bool on) {
    // Setting the same value again must not enable or disable twice.
    if (on == enabled_) return;
    enabled_ = on;
    GameObject* o = gameObject();
    // The flag is already stored here, so a behaviour switched off before it has awoken just keeps
    // enabled_ false, and the runtime is not told.
    if (!o || !o->runtime_ || !o->live_ || !awoken_ || destroyed()) return;
    if (!o->activeInHierarchy()) return;
    if (on)
        o->runtime_->enableComponent(this);
    else
        o->runtime_->disableComponent(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !destroyed();
}

} // namespace nh
