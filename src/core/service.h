#pragma once
#include "core/value.h"

// An engine service (physics, navigation, audio, input, animation, rendering) plugs into the
// runtime's frame at fixed points. The runtime owns services; game code reaches them by type.

namespace nh {

class Runtime;

class EngineService {
public:
    virtual ~EngineService() = default;
    virtual const char* name() const = 0;
    // Before anything else in a frame: input is read here.
    virtual void frameBegin(Runtime&) {}
    // After the behaviours' fixed steps, once per fixed step: physics steps and reports here.
    virtual void fixedStep(Runtime&, float dt) {}
    // After the per-frame steps: animation, navigation agents and tweens advance here.
    virtual void afterUpdate(Runtime&) {}
    // After the late steps: audio and rendering see the frame's final state.
    virtual void frameEnd(Runtime&) {}
    // Scene changes: the old scene's objects are gone; the new one is built and alive.
    virtual void sceneUnloaded(Runtime&) {}
    virtual void sceneLoaded(Runtime&, int index) {}
    // What the service reports in a state dump (playing voices, agents); empty for nothing.
    virtual ValueRecord dumpState(const Runtime&) const { return {}; }
};

} // namespace nh
