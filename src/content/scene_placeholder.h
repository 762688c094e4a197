#pragma once
// Stands in for a scene's own flow until that scene is built: says what the scene is and, if
// told to, moves on to another scene after a while.
#include <string>

#include "core/describe.h"

namespace nh::content {

class ScenePlaceholder : public Behaviour {
public:
    std::string message;
    int nextScene = -1;
    float after = 0;

    void Start() override;
    void LoadNext();

    static void Describe(ComponentInfo<ScenePlaceholder>& c) {
        c.field("message", &ScenePlaceholder::message)
            .field("nextScene", &ScenePlaceholder::nextScene)
            .field("after", &ScenePlaceholder::after)
            .call("LoadNext", &ScenePlaceholder::LoadNext);
    }
};

} // namespace nh::content
