#pragma once
// Builds the part hierarchy of a simple box figure under an object: joints the humanoid clips
// move, each with a box child that a renderer draws as a unit cube scaled to the part.
#include <vector>

#include "engine/anim/humanoid_shape.h"

namespace nh {

class GameObject;
class Runtime;

struct HumanoidFigure {
    GameObject* hips = nullptr;
    GameObject* torso = nullptr;
    GameObject* head = nullptr;
    GameObject* leftArm = nullptr;
    GameObject* rightArm = nullptr;
    GameObject* leftLeg = nullptr;
    GameObject* rightLeg = nullptr;
    // One per part but the hips (the torso's box covers them), named after it with "Box"
    // ("LeftLegBox"): centred on the part's extent, local scale the box's size.
    std::vector<GameObject*> boxes;
};

// The figure stands on the owner's origin facing its +Z. Parts are created like any child, so
// under an owner still being built they come to life with it.
HumanoidFigure buildHumanoidFigure(Runtime& runtime, GameObject& owner, const HumanoidShape& shape = {});

} // namespace nh
