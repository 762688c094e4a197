#pragma once
// Stands in for a scene's own flow until that scene is built: says what the scene is and moves
// on to another scene, after a while on its own or when a button calls LoadNext.
#include <string>

#include "core/describe.h"

namespace nh::content {

class ScenePlaceholder : public Behaviour {
public:
    std::string message;
    int nextScene = -1;
    float after = 0;
    bool autoAdvance = true; // false: only LoadNext (a button) moves on

    void Start() override;
    void LoadNext();

    static void Describe(ComponentInfo<ScenePlaceholder>& c) {
        c.field("message", &ScenePlaceholder::message)
            .field("nextScene", &ScenePlaceholder::nextScene)
            .sceneIndex()
            .field("after", &ScenePlaceholder::after)
            .field("autoAdvance", &ScenePlaceholder::autoAdvance)
            .message("LoadNext", &ScenePlaceholder::LoadNext)
            .call("LoadNext", &ScenePlaceholder::LoadNext);
    }
};

} // namespace nh::content
