#pragma once
// Clips for the box figures of humanoid_figure.h, built from a few swinging joints: walking,
// running, climbing, standing idle, screaming and striking. Every clip keys every part, so
// switching from one to another leaves no limb where the last one put it.
#include <memory>

#include "engine/anim/animation_clip.h"
#include "engine/anim/humanoid_shape.h"

namespace nh {

// Looping gait; a leg swings `strideDegrees` forward and back, the arms against the legs.
std::shared_ptr<AnimationClip> makeWalkClip(const HumanoidShape& shape = {}, float cycleSeconds = 1.1f,
                                            float strideDegrees = 25);
// Looping: a longer stride, bent forward, bobbing more.
std::shared_ptr<AnimationClip> makeRunClip(const HumanoidShape& shape = {}, float cycleSeconds = 0.62f,
                                           float strideDegrees = 45);
// Looping: hands reaching up in turn, knees lifting against them.
std::shared_ptr<AnimationClip> makeClimbClip(const HumanoidShape& shape = {}, float cycleSeconds = 1.2f);
// Looping: breathing, the head looking slowly around.
std::shared_ptr<AnimationClip> makeIdleClip(const HumanoidShape& shape = {}, float cycleSeconds = 3.0f);
// Once: head thrown back, arms flung out, shaking; ends holding the pose.
std::shared_ptr<AnimationClip> makeScreamClip(const HumanoidShape& shape = {}, float seconds = 2.5f);
// Once: both arms raised overhead and brought down in a blow; ends bent over.
std::shared_ptr<AnimationClip> makeStrikeClip(const HumanoidShape& shape = {}, float seconds = 1.0f);

// The clip under the name a figure's clip list knows it by (each figure keeps its own pace).
std::shared_ptr<AnimationClip> renamed(std::shared_ptr<AnimationClip> clip, const char* name);

} // namespace nh
