/*
 * Owns the scene's objects and templates and drives them one frame at a time. A frame advances the
 * clocks, starts new components, catches up on fixed steps, then runs updates, routines, delayed
 * calls and late updates in that order. Destruction and scene changes are only requested during
 * those phases and carried out in finishFrame, when no callback list is being walked. Objects are
 * built detached, marked live and then activated, so callbacks meet complete trees. Components
 * enter and leave the callback lists through enableComponent and disableComponent, which leave
 * gaps for compactLists to close.
 */
#include "core/runtime.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "core/log.h"

namespace nh {

namespace {
Runtime* g_current = nullptr;
// Absorbs rounding in summed times; without it a fixed step or a wait that is due exactly now
// could slip to the next frame.
constexpr double kTimeEpsilon = 1e-9;

// Lists the tree parent first, including inactive objects and those queued for destruction.
void wholeTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (auto* c : o->transform().children()) wholeTree(c->gameObject(), out);
}
} // namespace

// Runtimes stack through previous_, so nested ones must be destroyed in reverse order of creation
// for the current pointer to be restored correctly.
Runtime::Runtime() {
    previous_ = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    // Tear down while the services still exist, so components can leave them cleanly.
    tearingDown_ = true;
    // Passes a copy because destroyNow takes the entries out of roots_ as it works.
    destroyNow(std::vector<GameObject*>(roots_));
    // Frees the coroutine frames that are still suspended. A running one is left out, since a
    // frame may be destroyed only while suspended.
    for (auto& s : routines_)
        if (s->handle && !s->running) {
            s->handle.destroy();
            s->handle = nullptr;
            s->finished = true;
        }
    routines_.clear();
    invokes_.clear();
    objects_.clear();
    templates_.clear();
    services_.clear();
    g_current = previous_;
}

Runtime& Runtime::current() {
    assert(g_current && "no runtime");
    return *g_current;
}
Runtime* Runtime::currentOrNull() {
    return g_current;
}

// ---------------------------------------------------------------- time

void Runtime::setTimeScale(float s) {
    timeScale_ = s < 0 ? 0 : s;
}
void Runtime::setFixedDeltaTime(float s) {
    // Zero or a negative step would keep the catch-up loop in step() from ending, so the old value
    // stays.
    if (s > 0) fixedDelta_ = s;
}

void Runtime::step(double frameSeconds) {
    // Written as a negated test so that NaN becomes zero along with negative values.
    if (!(frameSeconds >= 0)) frameSeconds = 0;
    // Callbacks reach the runtime through current(), so this one must be current for the whole
    // frame, even if another was before.
    Runtime* prev = g_current;
    g_current = this;
    ++frame_;
    unscaledDelta_ = frameSeconds;
    unscaledTime_ += frameSeconds;
    // The cap comes before the scale: with a cap of 0.1 and a scale of 0.5, a frame of 2 seconds
    // moves game time by 0.05 but unscaled time by the full 2. It also limits how many fixed steps
    // one slow frame can cause.
    delta_ = std::min(frameSeconds, double(maxDelta_)) * timeScale_;
    time_ += delta_;

    for (auto& s : services_) s->frameBegin(*this);
    flushStarts();
    // Runs whole steps and leaves the rest for later. With a step of 0.02, fixed time 1.00 and
    // game time 1.05, it steps to 1.02 and 1.04, and 0.01 is carried over.
    while (fixedTime_ + fixedDelta_ <= time_ + kTimeEpsilon) {
        fixedTime_ += fixedDelta_;
        inFixed_ = true;
        // A component enabled by the previous fixed step gets Start before its first FixedUpdate.
        flushStarts();
        runList(0);
        for (auto& s : services_) s->fixedStep(*this, fixedDelta_);
        inFixed_ = false;
    }
    flushStarts();
    runList(1);
    for (auto& s : services_) s->afterUpdate(*this);
    // Routines go on after Update and before LateUpdate, so late updates see what routines and
    // delayed calls changed.
    runRoutines();
    runInvokes();
    runList(2);
    for (auto& s : services_) s->frameEnd(*this);
    finishFrame();
    g_current = prev;
}

// ---------------------------------------------------------------- lists and lifecycle

void Runtime::flushStarts() {
    while (!startQueue_.empty()) {
        // Takes the queue away before calling anything, since Start may enable more components.
        // The outer loop picks those up in the same flush.
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& r : queue) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared even when Start is skipped, so a component disabled in the meantime is
            // queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->callbacksOn_ || c->destroyed()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Runtime::runList(int which) {
    auto& list = lists_[which];
    // The length is fixed up front: components enabled during the pass wait for the next one.
    // Indexing stays valid if the list grows, where iterators would not.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // A null entry was disabled since the last compaction. One without started_ was enabled
        // after the last flush and must get Start first.
        if (!c || !c->started_) continue;
        switch (which) {
        case 0:
            c->FixedUpdate();
            break;
        case 1:
            c->Update();
            break;
        default:
            c->LateUpdate();
            break;
        }
    }
}

void Runtime::awakeComponent(Component* c) {
    c->awoken_ = true;
    c->Awake();
}

void Runtime::enableComponent(Component* c) {
    if (c->callbacksOn_ || c->destroyed()) return;
    // Set before OnEnable so that a component disabling itself in there passes the check in
    // disableComponent and gets its OnDisable.
    c->callbacksOn_ = true;
    c->OnEnable();
    if (!c->callbacksOn_) return; // disabled itself
    const TypeInfo& t = c->type();
    const bool wants[3] = {t.hasFixedUpdate, t.hasUpdate, t.hasLateUpdate};
    // slot_ remembers the position in the list for direct removal. Its test also prevents a second
    // entry when OnEnable has switched the component off and on again.
    for (int i = 0; i < 3; ++i)
        if (wants[i] && c->slot_[i] < 0) {
            c->slot_[i] = int(lists_[i].size());
            lists_[i].push_back(c);
        }
    // Start runs once in a component's life; later enabling puts it back in the lists without
    // queuing it.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c, c->lifetime().token());
    }
}

void Runtime::disableComponent(Component* c) {
    if (!c->callbacksOn_) return;
    c->callbacksOn_ = false;
    for (int i = 0; i < 3; ++i)
        if (c->slot_[i] >= 0) {
            // Leaves a gap instead of erasing, because runList may be walking this list and the
            // other components' slots must stay right.
            lists_[i][size_t(c->slot_[i])] = nullptr;
            c->slot_[i] = -1;
            listsDirty_ = true;
        }
    c->OnDisable();
}

void Runtime::addedComponent(Component* c) {
    GameObject* o = c->gameObject();
    if (!o->live_ || !o->activeInHierarchy()) return;
    awakeComponent(c);
    // Checked anew because Awake may have deactivated the object, disabled the component or
    // destroyed it.
    if (o->activeInHierarchy() && c->isEnabled() && !c->destroyed()) enableComponent(c);
}

void Runtime::activateTree(GameObject* o) {
    if (o->destroyed() || !o->activeInHierarchy()) return;
    o->awake_ = true;
    // Goes by index because Awake or OnEnable may add components. Those have already been through
    // addedComponent, and the awoken_ and callbacksOn_ flags prevent a second round.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed()) continue;
        if (!c->awoken_) awakeComponent(c);
        if (o->activeInHierarchy() && c->isEnabled()) enableComponent(c);
    }
    // Callbacks may change the child list, so a copy is walked, and a child that has moved to
    // another parent is passed over.
    auto children = o->transform_.children();
    for (auto* t : children) {
        GameObject* child = t->gameObject();
        if (child->activeSelf_ && child->transform_.parent() == &o->transform_) activateTree(child);
    }
}

void Runtime::deactivateTree(GameObject* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        disableComponent(c);
        // Deactivation ends the routines, whereas disableComponent alone leaves them running.
        // Delayed calls are not cancelled in either case.
        stopRoutines(c);
    }
    auto children = o->transform_.children();
    for (auto* t : children)
        if (t->gameObject()->activeSelf_) deactivateTree(t->gameObject());
}

void Runtime::onActivated(GameObject* obj) {
    if (obj->live_) activateTree(obj);
}
void Runtime::onDeactivated(GameObject* obj) {
    if (obj->live_) deactivateTree(obj);
}

// Closes the gaps while keeping the order, and rewrites the slots: A, gap, B becomes A in slot 0
// and B in slot 1. Must not run while runList is walking a list, as entries would shift under its
// index.
void Runtime::compactLists() {
    if (!listsDirty_) return;
    for (int i = 0; i < 3; ++i) {
        auto& list = lists_[i];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r)
            if (list[r]) {
                list[r]->slot_[i] = int(w);
                list[w++] = list[r];
            }
        list.resize(w);
    }
    listsDirty_ = false;
}

// ---------------------------------------------------------------- objects

void Runtime::rootAdded(GameObject* obj) {
    // Searches and scene loads walk roots_, so leaving templates out keeps them from being found,
    // woken or unloaded.
    if (obj->template_) return;
    roots_.push_back(obj);
}
void Runtime::rootRemoved(GameObject* obj) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), obj), roots_.end());
}

// The object is owned but not live, so components added to it wait for bringToLife before Awake.
GameObject* Runtime::createDetached(const std::string& name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(name);
    GameObject* raw = obj.get();
    raw->runtime_ = this;
    objects_.push_back(std::move(obj));
    raw->transform_.attach(parent, size_t(-1));
    return raw;
}

GameObject* Runtime::createObject(const std::string& name, Transform* parent) {
    GameObject* raw = createDetached(name, parent);
    // Under a parent that is still being built, the child stays asleep and wakes with the parent's
    // tree.
    if (!parent || parent->gameObject()->live_) bringToLife(raw);
    return raw;
}

GameObject* Runtime::createTemplate(const std::string& name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(name);
    GameObject* raw = obj.get();
    raw->runtime_ = this;
    // Set before attaching because rootAdded reads it. live_ stays false, so the template's
    // components get no lifecycle callbacks.
    raw->template_ = true;
    templates_.push_back(std::move(obj));
    raw->transform_.attach(parent, size_t(-1));
    return raw;
}

void Runtime::markLive(GameObject* root) {
    std::vector<GameObject*> all;
    wholeTree(root, all);
    for (auto* o : all) o->live_ = true;
}

void Runtime::bringToLife(GameObject* root) {
    // The whole tree is marked before the first Awake, so a callback that activates another object
    // in it, or adds a component there, finds that object live.
    markLive(root);
    if (root->activeInHierarchy()) activateTree(root);
}

void Runtime::destroy(GameObject* obj) {
    // Repeated requests are dropped here, so an object is queued once.
    if (!obj || obj->destroyed_ || obj->template_) return;
    // From now on destroyed() is true and searches skip the object, but its memory stays until
    // finishFrame.
    obj->destroyed_ = true;
    destroyQueue_.emplace_back(obj, obj->lifetime().token());
}

void Runtime::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    componentDestroyQueue_.emplace_back(c, c->lifetime().token());
}

void Runtime::destroyComponentNow(Component* c) {
    disableComponent(c);
    stopRoutines(c);
    cancelInvoke(c, nullptr);
    // OnDestroy is paired with Awake: a component that was not woken gets neither.
    if (c->awoken_) c->OnDestroy();
    GameObject* o = c->gameObject();
    auto& comps = o->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    // This frees the component, so c must not be used afterwards.
    if (it != comps.end()) comps.erase(it);
}

void Runtime::destroyNow(GameObject* obj) {
    destroyNow(std::vector<GameObject*>{obj});
}

// Whole trees in one batch: each pass over the objects, roots, routines and delayed calls is
// made once for all of them, so a scene's teardown costs its size, not its size times its roots.
void Runtime::destroyNow(const std::vector<GameObject*>& trees) {
    std::unordered_set<GameObject*> doomed;
    std::vector<GameObject*> all, tops;
    std::vector<GameObject*> stack;
    for (auto* t : trees) {
        // Skips null, dead and repeated entries, as well as a tree already covered by one listed
        // before it.
        if (!t || !t->lifetime().alive() || doomed.count(t)) continue;
        tops.push_back(t);
        stack.assign(1, t);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // A subtree listed earlier is already in.
            if (!doomed.insert(o).second) continue;
            all.push_back(o);
            const auto& children = o->transform().children();
            // Pushed in reverse so that the first child is popped first, which keeps parents
            // before children and siblings in order.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back((*it)->gameObject());
        }
    }
    if (all.empty()) return;
    // The whole batch is marked before any callback, so OnDisable and OnDestroy see its objects as
    // destroyed, and a destroy() on one of them does nothing.
    for (auto* o : all) o->destroyed_ = true;
    // OnDisable runs across the batch before the first OnDestroy, so no component is destroyed
    // while another in the batch is still enabled.
    for (auto* o : all)
        for (auto& c : o->components_) disableComponent(c.get());
    // Gathered after the OnDisable calls, so that components added by them are included.
    std::unordered_set<Component*> dying;
    for (auto* o : all)
        for (auto& c : o->components_) dying.insert(c.get());
    for (size_t i = 0; i < routines_.size(); ++i) {
        // Holds its own share of the state, since destroying a coroutine frame runs the
        // destructors of its locals.
        auto s = routines_[i];
        if (s->alive() && dying.count(s->owner)) stopRoutine(s);
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [&](const PendingCall& p) { return dying.count(p.target.raw()) != 0; }),
                   invokes_.end());
    for (auto* o : all)
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
    std::unordered_set<GameObject*> topRoots;
    for (auto* t : tops) {
        if (t->transform_.parent_)
            t->transform_.detach();
        else
            topRoots.insert(t);
    }
    if (!topRoots.empty())
        roots_.erase(std::remove_if(roots_.begin(), roots_.end(),
                                    [&](GameObject* r) { return topRoots.count(r) != 0; }),
                     roots_.end());
    for (auto* o : all) {
        // Ends the lifetimes before memory is freed, so references to the batch read as empty
        // during the destructors.
        o->life_.end();
        for (auto& c : o->components_) c->life_.end();
    }
    // Children keep raw pointers to each other until the whole batch goes at once.
    auto mid = std::stable_partition(objects_.begin(), objects_.end(),
                                     [&](auto& p) { return !doomed.count(p.get()); });
    // The objects leave objects_ before they are freed, so their destructors run when the list is
    // already consistent. The stable partition keeps the survivors in order.
    std::vector<std::unique_ptr<GameObject>> gone;
    std::move(mid, objects_.end(), std::back_inserter(gone));
    objects_.erase(mid, objects_.end());
    for (auto& g : gone) g->transform_.children_.clear();
    gone.clear();
}

void Runtime::finishFrame() {
    // OnDisable and OnDestroy may queue more destruction, so this repeats until both queues stay
    // empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.raw(); r.token() && r.token()->alive) destroyComponentNow(c);
        // Taken after the component callbacks, so objects they destroy go in this same pass.
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<GameObject*> trees;
        // The token tells whether an object already went with something destroyed earlier; its
        // pointer is then stale and must not be followed.
        for (auto& r : objs)
            if (GameObject* o = r.raw(); r.token() && r.token()->alive) trees.push_back(o);
        destroyNow(trees);
    }
    compactLists();
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before loading, so a load requested by the new scene's Awake is kept for the
        // next frame.
        pendingScene_ = -1;
        loadSceneNow(index);
        compactLists();
    }
}

std::vector<GameObject*> Runtime::allObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    // Follows root order, then depth first, which decides which of several matches a search
    // returns.
    for (auto* r : roots_)
        if (r->live_ && !r->destroyed()) r->collect(out, includeInactive);
    return out;
}

GameObject* Runtime::findByPath(const std::string& path, bool includeInactive) const {
    if (path.empty() || path[0] != '/') return nullptr;
    size_t slash = path.find('/', 1);
    // For "/A/B/C" this takes "A" and leaves "B/C" for the search below that root.
    std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    for (auto* r : roots_) {
        if (!r->live_ || r->destroyed() || r->name != first) continue;
        GameObject* o = r;
        if (slash != std::string::npos) {
            Transform* t = r->transform().find(path.substr(slash + 1));
            // Several roots may share a name, so a failed search goes on with the next one.
            if (!t) continue;
            o = t->gameObject();
        }
        if (includeInactive || o->activeInHierarchy()) return o;
    }
    return nullptr;
}

GameObject* Runtime::find(const std::string& nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath[0] == '/') return findByPath(nameOrPath, false);
    size_t slash = nameOrPath.find('/');
    std::string first = nameOrPath.substr(0, slash);
    for (auto* o : allObjects(false)) {
        if (o->name != first) continue;
        if (slash == std::string::npos) return o;
        // In "A/B", A may be at any depth, unlike in a path with a leading slash. If this A has no
        // active B, the next A is tried.
        if (Transform* t = o->transform().find(nameOrPath.substr(slash + 1)))
            if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* Runtime::findWithTag(const std::string& tag) const {
    for (auto* o : allObjects(false))
        if (o->tag == tag) return o;
    return nullptr;
}

std::vector<GameObject*> Runtime::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto* o : allObjects(false))
        if (o->tag == tag) out.push_back(o);
    return out;
}

// ---------------------------------------------------------------- templates

GameObject*
Runtime::cloneTree(GameObject* src, Transform* parent,
                   std::unordered_map<const void*, std::pair<void*, std::shared_ptr<LifeToken>>>& map,
                   std::vector<std::pair<Component*, Component*>>& comps) {
    // The copy is not live, so adding components below constructs them without waking them.
    GameObject* o = createDetached(src->name, parent);
    o->tag = src->tag;
    o->layer = src->layer;
    o->activeSelf_ = src->activeSelf_;
    o->transform_.localPosition_ = src->transform_.localPosition_;
    o->transform_.localRotation_ = src->transform_.localRotation_;
    o->transform_.localScale_ = src->transform_.localScale_;
    // Records which copy stands for which source; remap uses this to redirect references inside
    // the tree.
    map[src] = {o, o->lifetime().token()};
    for (auto& sc : src->components_) {
        if (sc->destroyed()) continue;
        Component* c = o->addComponent(sc->type());
        // A component that cannot be created is left out of the map, so references to it keep
        // pointing at the source.
        if (!c) continue;
        if (auto* sb = dynamic_cast<Behaviour*>(sc.get()))
            static_cast<Behaviour*>(c)->enabled_ = sb->enabled_;
        map[sc.get()] = {c, c->lifetime().token()};
        comps.emplace_back(sc.get(), c);
    }
    for (auto* ct : src->transform_.children())
        if (!ct->gameObject()->destroyed_) cloneTree(ct->gameObject(), &o->transform_, map, comps);
    return o;
}

namespace {
// A reference to something inside the copied tree is switched to its copy, and one to something
// outside stays as it is. A field naming the source's child thus names the clone's child. Arrays
// and records are searched recursively.
void remap(Value& v,
           const std::unordered_map<const void*, std::pair<void*, std::shared_ptr<LifeToken>>>& map) {
    if (v.is<Ref<GameObject>>()) {
        auto it = map.find(v.as<Ref<GameObject>>().raw());
        if (it != map.end())
            v = Ref<GameObject>(static_cast<GameObject*>(it->second.first), it->second.second);
    } else if (v.is<Ref<Component>>()) {
        auto it = map.find(v.as<Ref<Component>>().raw());
        if (it != map.end()) v = Ref<Component>(static_cast<Component*>(it->second.first), it->second.second);
    } else if (v.is<ValueArray>()) {
        for (auto& e : v.as<ValueArray>()) remap(e, map);
    } else if (v.is<ValueRecord>()) {
        for (auto& [n, e] : v.as<ValueRecord>()) remap(e, map);
    }
}
} // namespace

GameObject* Runtime::copyTree(GameObject* source) {
    std::unordered_map<const void*, std::pair<void*, std::shared_ptr<LifeToken>>> map;
    std::vector<std::pair<Component*, Component*>> comps;
    GameObject* root = cloneTree(source, nullptr, map, comps);
    // Fields are copied once the whole tree exists, because a field may refer to an object further
    // down that the map would otherwise lack.
    for (auto& [from, to] : comps)
        for (auto& f : from->type().fields) {
            Value v = f.get(from);
            remap(v, map);
            f.set(to, v);
        }
    root->name = source->name + "(Clone)";
    return root;
}

GameObject* Runtime::instantiate(GameObject* source, Transform* parent, bool worldPositionStays) {
    if (!source || source->destroyed()) return nullptr;
    GameObject* root = copyTree(source);
    if (parent) {
        // Position and rotation are taken from the source in world space; the scale stays local.
        // Without a parent this flag has no effect.
        if (worldPositionStays) {
            Vec3 p = source->transform_.position();
            Quat q = source->transform_.rotation();
            root->transform_.setParent(parent, false);
            root->transform_.setPositionAndRotation(p, q);
        } else {
            root->transform_.setParent(parent, false);
        }
    }
    // Waking comes last, so Awake sees the parent and the final pose.
    if (!parent || parent->gameObject()->live_) bringToLife(root);
    return root;
}

GameObject* Runtime::instantiate(GameObject* source, const Vec3& position, const Quat& rotation) {
    if (!source || source->destroyed()) return nullptr;
    // Build it detached under nothing, place it, then wake it, so Awake sees the final pose.
    GameObject* root = copyTree(source);
    // The copy has no parent, so its local pose is its world pose.
    root->transform_.localPosition_ = position;
    root->transform_.localRotation_ = glm::normalize(rotation);
    // The fields were written directly, past the transform's setters, so the move has to be
    // announced here.
    root->transform_.markMoved();
    bringToLife(root);
    return root;
}

GameObject* Runtime::instantiate(GameObject* source) {
    if (!source) return nullptr;
    // The copy keeps the source's world position and rotation but becomes a root. It keeps the
    // local scale too, so scaling by the source's parents is lost.
    return instantiate(source, source->transform_.position(), source->transform_.rotation());
}

// ---------------------------------------------------------------- scenes

void Runtime::loadScene(int index) {
    // The last request in a frame wins, and a negative index withdraws a pending one.
    pendingScene_ = index;
}

bool Runtime::loadSceneNow(int index) {
    std::vector<GameObject*> doomed;
    for (auto* r : roots_)
        if (!r->survives_) doomed.push_back(r);
    tearingDown_ = true;
    destroyNow(doomed);
    tearingDown_ = false;
    // Calls of what survives the load wait on; the rest went with their objects.
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& p) { return !p.target; }),
                   invokes_.end());
    for (auto& s : services_) s->sceneUnloaded(*this);
    sceneIndex_ = index;
    bool ok = sceneLoader_ ? sceneLoader_(*this, index) : false;
    // By now the old scene is gone, so a failed load still goes on to notify the services and wake
    // whatever was built.
    if (!ok) log::error("scene " + std::to_string(index) + " could not be loaded");
    // Every new object is in the scene before the first Awake, so Awake and the services can
    // find any of them.
    std::vector<GameObject*> fresh;
    // Roots that survived are live already and are left out, so they do not wake twice.
    for (auto* r : roots_)
        if (!r->live_ && !r->destroyed()) fresh.push_back(r);
    for (auto* r : fresh) markLive(r);
    for (auto& s : services_) s->sceneLoaded(*this, index);
    for (auto* r : fresh)
        if (!r->destroyed() && r->activeInHierarchy()) activateTree(r);
    return ok;
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::startRoutine(Component* owner, Routine r, const std::string& name) {
    if (!r || !owner) return {};
    // Takes the coroutine frame from r, whose destructor would otherwise free it; from here on the
    // runtime must destroy it.
    auto h = r.release();
    auto s = h.promise().state;
    s->handle = h;
    s->owner = owner;
    s->ownerLife = owner->lifetime().token();
    s->name = name;
    GameObject* o = owner->gameObject();
    if (!o || owner->destroyed() || !o->activeInHierarchy() || !o->live_) {
        log::error("Coroutine couldn't be started because the game object '" + (o ? o->name : std::string()) +
                   "' is inactive!");
        h.destroy();
        s->handle = nullptr;
        s->finished = true;
        // The returned handle is finished, so a routine awaiting this one carries on instead of
        // waiting forever.
        return RoutineHandle(s);
    }
    // Listed before its first step, so that stopRoutines can find it if that step stops its own
    // component's routines.
    routines_.push_back(s);
    resume(s);
    return RoutineHandle(s);
}

// Pass a pointer held outside routines_: the resumed code may start routines, and the growing list
// would leave a reference into it dangling.
void Runtime::resume(const std::shared_ptr<RoutineState>& s) {
    if (s->running || !s->handle) return;
    s->running = true;
    s->wait = RoutineState::Wait::None;
    s->awaited.reset();
    auto h = s->handle;
    h.resume();
    s->running = false;
    // A routine stopped from within its own step is destroyed here, once it has suspended.
    if (h.done() || s->stopRequested) {
        h.destroy();
        s->handle = nullptr;
        s->finished = true;
        // A routine awaiting this one goes on in the same frame, wherever it sits in the list.
        std::vector<std::shared_ptr<RoutineState>> waiting;
        for (auto& w : routines_)
            if (w->wait == RoutineState::Wait::Routine && w->awaited == s && w->alive() && !w->running)
                waiting.push_back(w);
        // Goes through a separate list because resuming can add to routines_.
        for (auto& w : waiting) resume(w);
    }
}

void Runtime::stopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || !s->alive()) return;
    s->stopRequested = true;
    // A running frame cannot be destroyed, so it is just flagged and resume() finishes the job.
    // Routines awaiting the stopped one are picked up by runRoutines, where it no longer counts as
    // alive.
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
        s->finished = true;
    }
}

void Runtime::stopRoutines(Component* owner, const std::string* name) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        // Without a name, the component's routines are stopped whatever they were started as.
        if (s->owner == owner && s->alive() && (!name || s->name == *name)) stopRoutine(s);
    }
}

size_t Runtime::runningRoutineCount() const {
    size_t n = 0;
    for (auto& s : routines_)
        if (s->alive()) ++n;
    return n;
}

void Runtime::runRoutines() {
    // Routines started during this pass have already taken their first step, so they are first
    // checked in the next frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = routines_[i];
        if (!s->alive() || s->running) continue;
        bool due = false;
        switch (s->wait) {
        case RoutineState::Wait::None:
            due = true;
            break;
        case RoutineState::Wait::NextFrame:
            // A wait begun in frame 7 is not due in that frame's pass but is in frame 8.
            due = frame_ > s->frame;
            break;
        case RoutineState::Wait::GameTime:
            due = time_ + kTimeEpsilon >= s->until;
            break;
        case RoutineState::Wait::RealTime:
            due = unscaledTime_ + kTimeEpsilon >= s->until;
            break;
        case RoutineState::Wait::Routine:
            due = !s->awaited || !s->awaited->alive();
            break;
        }
        if (due) resume(s);
    }
    // Removal waits until the pass is over, so the indices above stay valid.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& s) { return s->finished && !s->running; }),
                    routines_.end());
}

// ---------------------------------------------------------------- delayed calls

void Runtime::invoke(Component* c, const std::string& method, double delay) {
    if (!c || c->destroyed()) return;
    // An unknown method is reported now, where the request is made, rather than when it falls due.
    if (!c->type().call(method)) {
        log::error("Trying to Invoke method: " + c->type().name + "." + method + " couldn't be called.");
        return;
    }
    // A negative delay counts as zero. The sequence number identifies the call and settles the
    // order of calls due at the same time.
    invokes_.push_back(
        {Ref<Component>(c, c->lifetime().token()), method, time() + std::max(0.0, delay), invokeSeq_++});
}

void Runtime::cancelInvoke(Component* c, const std::string* method) {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [&](const PendingCall& p) {
                                      return p.target.raw() == c && (!method || p.method == *method);
                                  }),
                   invokes_.end());
}

bool Runtime::isInvoking(const Component* c, const std::string& method) const {
    for (auto& p : invokes_)
        if (p.target.raw() == c && p.method == method && p.target) return true;
    return false;
}

void Runtime::runInvokes() {
    // The due calls are fixed before the first one runs, so a method that invokes itself with no
    // delay runs once per frame instead of looping.
    std::vector<std::pair<double, unsigned long long>> due;
    for (auto& p : invokes_)
        if (p.due <= time_ + kTimeEpsilon) due.emplace_back(p.due, p.seq);
    // Earliest first, then in order of request: a call due at 0.9 precedes two due at 1.0, and of
    // those the lower sequence number goes first.
    std::sort(due.begin(), due.end());
    for (auto& [t, seq] : due) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [s = seq](auto& p) { return p.seq == s; });
        if (it == invokes_.end()) continue; // cancelled by an earlier call
        PendingCall call = std::move(*it);
        // Removed before it runs, so the method can schedule itself again and isInvoking no longer
        // counts this call.
        invokes_.erase(it);
        Component* c = call.target.get();
        if (!c || c->destroyed()) continue;
        // Neither the enabled flag nor the active state is tested, so a delayed call also reaches
        // a disabled component.
        if (const CallInfo* ci = c->type().call(call.method)) ci->call(c);
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& p) { return !p.target; }),
                   invokes_.end());
}

// ---------------------------------------------------------------- shorthands

void Destroy(GameObject* obj) {
    Runtime::current().destroy(obj);
}
void Destroy(Component* c) {
    Runtime::current().destroy(c);
}
GameObject* Instantiate(GameObject* source, const Vec3& position, const Quat& rotation) {
    return Runtime::current().instantiate(source, position, rotation);
}
GameObject* Instantiate(GameObject* source, Transform* parent) {
    // Passing false keeps the source's local position and rotation, now measured from the new
    // parent.
    return Runtime::current().instantiate(source, parent, false);
}

} // namespace nh
