#pragma once
// The runtime: owns the scene's objects and steps them one frame at a time with a given frame
// time. Order within a frame:
//   1. services' frameBegin (input)
//   2. pending Start calls
//   3. zero or more fixed steps to keep up with game time, each: pending Starts, FixedUpdate,
//      services' fixedStep (physics, trigger and collision callbacks)
//   4. pending Starts, then Update
//   5. services' afterUpdate (animation, navigation, tweens)
//   6. timed routines due this frame, then delayed calls due this frame
//   7. LateUpdate, then services' frameEnd (audio, rendering)
//   8. queued destructions, then a queued scene load
// An object created during a frame is awoken and enabled at once. Its Start runs at the next
// point 2, 3 or 4 that comes, and it takes part only in steps that begin after that: created in
// Update, Awake or a routine, its first FixedUpdate and Update come in the next frame; created
// in FixedUpdate, it updates in the same frame.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/routine.h"
#include "core/service.h"

namespace nh {

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* currentOrNull();

    // ---- frames and time
    void step(double frameSeconds);
    float deltaTime() const { return inFixed_ ? fixedDelta_ : float(delta_); }
    double time() const { return inFixed_ ? fixedTime_ : time_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s);
    float unscaledDeltaTime() const { return float(unscaledDelta_); }
    double unscaledTime() const { return unscaledTime_; }
    float fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(float s);
    float maximumDeltaTime() const { return maxDelta_; }
    unsigned long long frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixed_; }
    // Set by a game that wants to stop (headless runs end; the window closes).
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- objects
    // A live root object; with `parent`, a child of it (local pose zero).
    GameObject* createObject(const std::string& name, Transform* parent = nullptr);
    // An object being built by a loader: no callbacks until bringToLife() on its root.
    GameObject* createDetached(const std::string& name, Transform* parent = nullptr);
    void bringToLife(GameObject* root);
    // A detached object kept as a template: never stepped, only copied.
    GameObject* createTemplate(const std::string& name, Transform* parent = nullptr);
    void destroy(GameObject* obj);
    void destroy(Component* c);
    // Deep copy of `source` (children, components, fields); references into the source tree
    // point into the copy.
    GameObject* instantiate(GameObject* source, const Vec3& position, const Quat& rotation);
    GameObject* instantiate(GameObject* source, Transform* parent, bool worldPositionStays = false);
    GameObject* instantiate(GameObject* source);

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Live objects in hierarchy order.
    std::vector<GameObject*> allObjects(bool includeInactive = true) const;
    GameObject* find(const std::string& nameOrPath) const;
    // By path from the scene root ("/A/B"), inactive objects included.
    GameObject* findByPath(const std::string& path, bool includeInactive = true) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;

    // ---- scenes
    // Builds the scene's objects with createDetached(); the runtime then tells the services and
    // brings the new objects to life.
    using SceneLoader = std::function<bool(Runtime&, int index)>;
    void setSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // Carried out at the end of the frame.
    void loadScene(int index);
    // Carried out now; for start-up and tests.
    bool loadSceneNow(int index);
    int sceneIndex() const { return sceneIndex_; }
    void setSceneIndex(int index) { sceneIndex_ = index; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    // While the scene's objects go with a scene load or the runtime's end: what reacts to its
    // own destruction in play must not react then.
    bool tearingDown() const { return tearingDown_; }

    // ---- services
    template <class S> S* service() const;
    template <class S> S* addService(std::unique_ptr<S> s);
    const std::vector<std::unique_ptr<EngineService>>& services() const { return services_; }

    // ---- routines and delayed calls (reached through Component)
    RoutineHandle startRoutine(Component* owner, Routine r, const std::string& name = {});
    void stopRoutine(const std::shared_ptr<RoutineState>& s);
    void stopRoutines(Component* owner, const std::string* name = nullptr);
    size_t runningRoutineCount() const;
    void invoke(Component* c, const std::string& method, double delay);
    void cancelInvoke(Component* c, const std::string* method);
    bool isInvoking(const Component* c, const std::string& method) const;
    size_t pendingInvokeCount() const { return invokes_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;

    void onActivated(GameObject* obj);
    void onDeactivated(GameObject* obj);
    void activateTree(GameObject* obj);
    void markLive(GameObject* root);
    void deactivateTree(GameObject* obj);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void awakeComponent(Component* c);
    void addedComponent(Component* c);
    void flushStarts();
    void runList(int which);
    void runRoutines();
    void runInvokes();
    void finishFrame();
    void destroyNow(GameObject* obj);
    void destroyNow(const std::vector<GameObject*>& trees);
    void destroyComponentNow(Component* c);
    void releaseObject(GameObject* obj);
    void compactLists();
    void resume(const std::shared_ptr<RoutineState>& s);
    // A detached deep copy of `source` with its field references remapped into the copy.
    GameObject* copyTree(GameObject* source);
    GameObject* cloneTree(GameObject* src, Transform* parent,
                          std::unordered_map<const void*, std::pair<void*, std::shared_ptr<LifeToken>>>& map,
                          std::vector<std::pair<Component*, Component*>>& comps);
    void rootAdded(GameObject* obj);
    void rootRemoved(GameObject* obj);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> lists_[3]; // fixed, update, late; null entries are removed ones
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    bool listsDirty_ = false;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    struct PendingCall {
        Ref<Component> target;
        std::string method;
        double due;
        unsigned long long seq;
    };
    std::vector<PendingCall> invokes_;
    unsigned long long invokeSeq_ = 0;

    std::vector<std::unique_ptr<EngineService>> services_;
    std::unordered_map<std::type_index, EngineService*> serviceByType_;

    SceneLoader sceneLoader_;
    int sceneIndex_ = -1;
    int pendingScene_ = -1;

    double time_ = 0, fixedTime_ = 0, delta_ = 0, unscaledTime_ = 0, unscaledDelta_ = 0;
    float timeScale_ = 1, fixedDelta_ = 0.02f, maxDelta_ = 1.0f / 3.0f;
    unsigned long long frame_ = 0;
    bool inFixed_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    Runtime* previous_ = nullptr;
};

template <class S> S* Runtime::service() const {
    auto it = serviceByType_.find(std::type_index(typeid(S)));
    return it == serviceByType_.end() ? nullptr : static_cast<S*>(it->second);
}

template <class S> S* Runtime::addService(std::unique_ptr<S> s) {
    S* raw = s.get();
    serviceByType_[std::type_index(typeid(S))] = raw;
    services_.push_back(std::move(s));
    return raw;
}

template <class T> std::vector<T*> Runtime::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto* o : allObjects(includeInactive))
        for (auto* c : o->getComponents<T>())
            if (includeInactive || c->isEnabled()) out.push_back(c);
    return out;
}

template <class T> T* Runtime::findObjectOfType(bool includeInactive) const {
    auto all = findObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

// Shorthands for game code, on the current runtime.
void Destroy(GameObject* obj);
void Destroy(Component* c);
GameObject* Instantiate(GameObject* source, const Vec3& position, const Quat& rotation);
GameObject* Instantiate(GameObject* source, Transform* parent);

} // namespace nh
