/*
 * Holds a scene object's state and owns its components, while the runtime drives its lifecycle
 * through private flags. Typed lookups scan the components in the order they were added and skip
 * destroyed ones; the child searches first gather objects through collect. The component header is
 * included halfway down because the templates need its full definition, while that header's own
 * templates need GameObject.
 */
#pragma once
// A scene object: name, tag, layer, active flag, transform and ordered components.
#include <memory>
#include <string>
#include <vector>

#include "core/ref.h"
#include "core/transform.h"
#include "core/value.h"

namespace nh {

class Component;
class Runtime;
struct TypeInfo;

// The runtime owns the objects it creates. One built directly has no runtime_, so its components
// are stored but get no lifecycle callbacks.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    // Copying is barred because the transform and the components point back at this object.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    const Lifetime& lifetime() const { return life_; }
    // True from the moment destruction is queued, although the object stays in memory until the
    // runtime removes it.
    bool destroyed() const { return destroyed_ || !life_.alive(); }
    bool isTemplate() const { return template_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool compareTag(const std::string& t) const { return tag == t; }
    std::string path() const { return transform_.path(); }

    // Kept through scene loads, with its children and running routines.
    void dontDestroyOnLoad();
    bool survivesLoads() const;

    template <class T> T* addComponent();
    Component* addComponent(const TypeInfo& type);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    // The search starts with this object itself, then goes down depth first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    Component* getComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls every component's handler of that name, in component order, whether or not the
    // behaviour is enabled or the object active. Returns how many handlers ran.
    int sendMessage(const std::string& message, const MessageArg& arg = {}, bool requireReceiver = false);

    static GameObject* find(const std::string& nameOrPath);
    static GameObject* findWithTag(const std::string& tag);
    static std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);

private:
    friend class Runtime;
    friend class Component;
    friend class Behaviour;
    friend class Transform;
    void collect(std::vector<GameObject*>& out, bool includeInactive) const;

    // Declared first, so it is destroyed last and the token outlives the components and the
    // transform.
    Lifetime life_;
    Transform transform_;
    // The order of adding is kept; lookups return the first match and messages follow the same
    // order.
    std::vector<std::unique_ptr<Component>> components_;
    Runtime* runtime_ = nullptr;
    bool activeSelf_ = true;
    bool awake_ = false;     // the first activation has happened
    bool live_ = false;      // lifecycle callbacks run (false while a batch is being built)
    bool destroyed_ = false; // destruction queued
    // Templates are sources for copies: they are kept out of the scene roots and ignored by
    // Runtime::destroy.
    bool template_ = false;
    // Read on roots when a scene is replaced; dontDestroyOnLoad sets it there.
    bool survives_ = false;
};

using ObjectRef = Ref<GameObject>;

} // namespace nh

#include "core/component.h"

namespace nh {

template <class T> T* GameObject::addComponent() {
    // The cast relies on typeOf<T>() creating a T. A type without a create function gives null.
    return static_cast<T*>(addComponent(typeOf<T>()));
}

template <class T> T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> objs;
    // If this object is inactive and inactive ones are not asked for, the list is empty, so even
    // its own component is not found.
    collect(objs, includeInactive);
    for (auto* o : objs)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> objs;
    collect(objs, includeInactive);
    std::vector<T*> out;
    for (auto* o : objs)
        for (auto* t : o->getComponents<T>()) out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInParent() const {
    // Starts at this object and climbs to the root without checking whether the objects are
    // active.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->getComponent<T>()) return c;
    return nullptr;
}

} // namespace nh

namespace nh {
template <class T> T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
} // namespace nh
