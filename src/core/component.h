#pragma once
// Components attached to scene objects, and behaviours: components with an enabled flag and the
// lifecycle callbacks the runtime calls in a fixed order each frame.
#include <memory>
#include <string>
#include <typeinfo>

#include "core/ref.h"
#include "core/routine.h"
#include "core/type_info.h"
#include "core/value.h"

namespace nh {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Runtime;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return object_; }
    Transform& transform() const;
    const TypeInfo& type() const { return *type_; }
    const Lifetime& lifetime() const { return life_; }
    bool destroyed() const { return destroyed_ || !life_.alive(); }
    // Behaviours answer their flag; plain components are always on.
    virtual bool isEnabled() const { return true; }

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;

    // Lifecycle, in the order the runtime calls it.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks, delivered after each physics step.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    // Timed routines owned by this component. The first step runs inside the call.
    RoutineHandle startCoroutine(Routine routine);
    RoutineHandle startCoroutine(const std::string& name, const MessageArg& arg = {});
    // Start by member: the routine's registered name, without writing it again.
    template <class T, class... A>
    RoutineHandle startCoroutine(Routine (T::*fn)(A...), const MessageArg& arg = {}) {
        return startCoroutine(registeredRoutine(memberKey(fn)), arg);
    }
    void stopCoroutine(const RoutineHandle& handle);
    void stopCoroutine(const std::string& name);
    template <class T, class... A> void stopCoroutine(Routine (T::*fn)(A...)) {
        stopCoroutine(registeredRoutine(memberKey(fn)));
    }
    void stopAllCoroutines();

    // Delayed calls of methods registered with `call` in Describe, in game seconds. A scene load
    // drops those of the objects it destroys; those of objects that survive it wait on.
    void invoke(const std::string& method, double delay);
    void cancelInvoke(const std::string& method);
    void cancelInvoke();
    bool isInvoking(const std::string& method) const;
    // The same by member pointer: a typo fails to compile.
    template <class T> void invoke(void (T::*fn)(), double delay) {
        invoke(registeredCall(memberKey(fn)), delay);
    }
    template <class T> void cancelInvoke(void (T::*fn)()) { cancelInvoke(registeredCall(memberKey(fn))); }
    template <class T> bool isInvoking(void (T::*fn)()) const {
        return isInvoking(registeredCall(memberKey(fn)));
    }

private:
    // The registered name for a member, or "" (logged) when Describe() does not list it.
    std::string registeredCall(const MemberKey& key) const;
    std::string registeredRoutine(const MemberKey& key) const;

    friend class GameObject;
    friend class Runtime;
    friend class Behaviour;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Lifetime life_;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool startQueued_ = false;
    int slot_[3] = {-1, -1, -1}; // index in the runtime's fixed, update and late lists

protected:
    bool callbacksOn_ = false; // between OnEnable and OnDisable
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

private:
    friend class Runtime;
    bool enabled_ = true;
};

namespace detail {
std::string demangle(const char* name);
template <class T> bool overridesUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
template <class T> bool overridesFixed() {
    return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
}
template <class T> bool overridesLate() {
    return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}
} // namespace detail

// The one TypeInfo of a component type; registerComponent<T>() fills in its description.
template <class T> TypeInfo& typeOf() {
    static TypeInfo* info = [] {
        auto* i = new TypeInfo;
        i->name = detail::demangle(typeid(T).name());
        i->isBehaviour = std::is_base_of_v<Behaviour, T>;
        i->hasUpdate = detail::overridesUpdate<T>();
        i->hasFixedUpdate = detail::overridesFixed<T>();
        i->hasLateUpdate = detail::overridesLate<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            i->create = [] { return std::unique_ptr<Component>(new T()); };
        i->isInstance = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
        return i;
    }();
    return *info;
}

using ComponentRef = Ref<Component>;

} // namespace nh
