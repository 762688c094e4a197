#pragma once
// What a frame draws: the enabled cameras, mesh renderers, lights and particle emitters, each in the order it
// was enabled. Components put themselves in while enabled; the renderer and Camera::main() read it.
#include <algorithm>
#include <vector>

namespace nh {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;

template <class T> class EnabledList {
public:
    void add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

struct RenderScene {
    static EnabledList<Camera>& cameras();
    static EnabledList<MeshRenderer>& renderers();
    static EnabledList<Light>& lights();
    static EnabledList<RenderSettings>& settings();
    static EnabledList<ParticleSystem>& particles();
};

} // namespace nh
