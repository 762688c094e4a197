#pragma once
// Stands in for a scene's own flow until that scene is built: says what the scene is and moves
// on to another scene, after a while on its own or when a button calls LoadNext.
#include <string>

#include "core/describe.h"

namespace nh::content {

class ScenePlaceholder : public Behaviour {
    NH_COMPONENT(ScenePlaceholder);

public:
    std::string message;
    int nextScene = -1;
    float after = 0;
    bool autoAdvance = true; // false: only LoadNext (a button) moves on

    void Start() override;
    void LoadNext();

    static void Describe(ComponentInfo<ScenePlaceholder>& c) {
        c.NH_FIELD(message)
            .NH_FIELD(nextScene)
            .sceneIndex()
            .NH_FIELD(after)
            .NH_FIELD(autoAdvance)
            .NH_MESSAGE(LoadNext)
            .NH_CALL(LoadNext);
    }
};

} // namespace nh::content
