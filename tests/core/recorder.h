#pragma once
// A behaviour that writes every lifecycle callback it receives, with the frame number, into one
// journal, so a test can compare the order of callbacks across objects with a list of lines.
#include <functional>
#include <string>
#include <vector>

#include "core/game_object.h"
#include "core/runtime.h"

namespace nh::test {

class Recorder : public Behaviour {
public:
    // Lines read "<object>.<callback>@<frame>".
    static std::vector<std::string>& journal() {
        static std::vector<std::string> lines;
        return lines;
    }
    // Runs inside every recorder's Awake: the only way to act there, since Awake comes during addComponent.
    static std::function<void(Recorder&)>& onAnyAwake() {
        static std::function<void(Recorder&)> f;
        return f;
    }
    static void reset() {
        journal().clear();
        onAnyAwake() = nullptr;
    }
    // The lines of one object, without its name.
    static std::vector<std::string> of(const std::string& object) {
        std::vector<std::string> out;
        for (auto& l : journal())
            if (l.rfind(object + ".", 0) == 0) out.push_back(l.substr(object.size() + 1));
        return out;
    }

    std::function<void()> onStart, onFixedUpdate, onUpdate, onLateUpdate, onDestroy;

    void note(const std::string& what) {
        journal().push_back(gameObject()->name + "." + what + "@" +
                            std::to_string(Runtime::current().frameCount()));
    }

    void Awake() override {
        note("Awake");
        if (onAnyAwake()) onAnyAwake()(*this);
    }
    void OnEnable() override { note("OnEnable"); }
    void Start() override {
        note("Start");
        if (onStart) onStart();
    }
    void FixedUpdate() override {
        note("FixedUpdate");
        if (onFixedUpdate) onFixedUpdate();
    }
    void Update() override {
        note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        note("LateUpdate");
        if (onLateUpdate) onLateUpdate();
    }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override {
        note("OnDestroy");
        if (onDestroy) onDestroy();
    }
};

} // namespace nh::test
