/*
 * Implements a scene object's active state, its component storage, message dispatch and name or
 * tag lookups. Whether an object is active is worked out from its own flag and those of its
 * parents, and setActive tells the runtime just when that result changes. Added components are
 * stored here first and then reported to the runtime, which decides when they wake. The static
 * searches are passed on to the current runtime.
 */
#include "core/game_object.h"

#include "core/log.h"
#include "core/runtime.h"

namespace nh {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() {
    // Ends the lifetime before the members are destroyed, so references read as empty while the
    // component destructors run.
    life_.end();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // The flag can change without changing the outcome: under an inactive parent both results are
    // false, and no callbacks are due.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (!runtime_ || !live_ || was == now) return;
    if (now)
        runtime_->onActivated(this);
    else
        runtime_->onDeactivated(this);
}

void GameObject::dontDestroyOnLoad() {
    // Only a root survives on its own; a child survives with its root.
    GameObject* root = transform_.root()->gameObject();
    root->survives_ = true;
}

// Reads the flag of the present root, so a child moved under another root follows that root
// instead.
bool GameObject::survivesLoads() const {
    return transform_.root()->gameObject()->survives_;
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) {
        log::error("cannot create a component of type " + type.name);
        return nullptr;
    }
    auto c = type.create();
    Component* raw = c.get();
    raw->object_ = this;
    raw->type_ = &type;
    components_.push_back(std::move(c));
    // On an object that is not live yet the runtime does nothing here; Awake comes later with
    // activateTree.
    if (runtime_) runtime_->addedComponent(raw);
    return raw;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroyed() && type.isInstance(c.get())) return c.get();
    return nullptr;
}

// Lists a parent before its children, in child order. An inactive start gives an empty list unless
// inactive objects are included.
void GameObject::collect(std::vector<GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    out.push_back(const_cast<GameObject*>(this));
    for (auto* c : transform_.children()) {
        if (c->gameObject()->destroyed()) continue;
        if (!includeInactive && !c->gameObject()->activeSelf()) continue;
        c->gameObject()->collect(out, includeInactive);
    }
}

int GameObject::sendMessage(const std::string& message, const MessageArg& arg, bool requireReceiver) {
    if (destroyed()) return 0;
    int handled = 0;
    // Handlers may add or remove components; walk a snapshot of the live ones.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_) targets.emplace_back(c.get(), c->lifetime().token());
    for (auto& r : targets) {
        Component* c = r.get();
        // A component freed by an earlier handler reads as null; one merely queued for destruction
        // is still in memory.
        if (!c || c->destroyed()) continue;
        const MessageInfo* m = c->type().message(message);
        if (!m) continue;
        const std::optional<MessageArg> given = m->argumentFor(arg);
        // A mismatched argument does not count as handled, so with requireReceiver the missing
        // receiver is logged as well.
        if (!given) {
            log::error("message " + message + " to " + path() + ": " + c->type().name + " expects " +
                       argKindName(size_t(m->argIndex)) + " argument, got " + argKindName(arg));
            continue;
        }
        m->call(c, *given);
        ++handled;
        if (destroyed() && !life_.alive()) break;
    }
    if (handled == 0 && requireReceiver)
        log::error("SendMessage " + message + " has no receiver! (" + path() + ")");
    return handled;
}

GameObject* GameObject::find(const std::string& nameOrPath) {
    return Runtime::current().find(nameOrPath);
}
GameObject* GameObject::findWithTag(const std::string& tag) {
    return Runtime::current().findWithTag(tag);
}
std::vector<GameObject*> GameObject::findGameObjectsWithTag(const std::string& tag) {
    return Runtime::current().findAllWithTag(tag);
}

} // namespace nh
