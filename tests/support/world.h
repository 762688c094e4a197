#pragma once
// A runtime for one test, stepped with a fixed frame time.
#include "core/runtime.h"

namespace nh::test {

struct World {
    Runtime runtime;
    double dt = 1.0 / 60.0;

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.step(dt);
    }
    // Steps until at least `s` more seconds of unscaled time have passed.
    void run(double s) {
        double end = runtime.unscaledTime() + s - 1e-9;
        while (runtime.unscaledTime() < end) runtime.step(dt);
    }
    GameObject* object(const std::string& name, GameObject* parent = nullptr) {
        return runtime.createObject(name, parent ? &parent->transform() : nullptr);
    }
};

} // namespace nh::test
