#include "engine/anim/humanoid_clips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace nh {

namespace {
// Joint angles in Euler degrees. Negative x swings a limb forward and tips the head back;
// positive x bends the torso forward; positive z lifts the right arm outward, negative the left.
struct FigurePose {
    float hipsRise = 0; // metres above standing height
    Vec3 torso{0}, head{0}, leftArm{0}, rightArm{0}, leftLeg{0}, rightLeg{0};
};

constexpr float Tau = 6.283185307179586f;

void keyPose(AnimationClip& clip, float t, const FigurePose& p, const HumanoidShape& s) {
    clip.addPositionKey(humanoid::Hips, t, {0, s.hipHeight + p.hipsRise, 0});
    clip.addEulerKey(humanoid::Torso, t, p.torso);
    clip.addEulerKey(humanoid::Head, t, p.head);
    clip.addEulerKey(humanoid::LeftArm, t, p.leftArm);
    clip.addEulerKey(humanoid::RightArm, t, p.rightArm);
    clip.addEulerKey(humanoid::LeftLeg, t, p.leftLeg);
    clip.addEulerKey(humanoid::RightLeg, t, p.rightLeg);
}

std::shared_ptr<AnimationClip> newClip(const char* name, WrapMode wrap) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    return clip;
}

// A loop sampled often enough that straight lines between keys read as a smooth swing; the
// last key repeats the first, so the cycle closes without a jump.
std::shared_ptr<AnimationClip> cyclicClip(const char* name, float cycle, const HumanoidShape& s,
                                          const std::function<FigurePose(float phase)>& pose) {
    constexpr int KeysPerCycle = 16;
    auto clip = newClip(name, WrapMode::Loop);
    for (int i = 0; i <= KeysPerCycle; ++i) {
        float u = float(i) / KeysPerCycle;
        keyPose(*clip, u * cycle, pose(u * Tau), s);
    }
    clip->length = cycle;
    return clip;
}

FigurePose gait(float phase, float stride, float armSwing, float lean, float bob, float twist) {
    const float swing = std::sin(phase);
    FigurePose p;
    p.leftLeg.x = -stride * swing;
    p.rightLeg.x = stride * swing;
    p.leftArm = {armSwing * swing, 0, -4};
    p.rightArm = {-armSwing * swing, 0, 4};
    p.torso = {lean, twist * swing, 0};
    p.head = {-lean * 0.5f, -twist * 0.5f * swing, 0};
    // Highest as the legs pass each other, twice a cycle.
    p.hipsRise = bob * std::cos(2 * phase);
    return p;
}
} // namespace

std::shared_ptr<AnimationClip> makeWalkClip(const HumanoidShape& s, float cycle, float stride) {
    return cyclicClip("Walk", cycle, s,
                      [=](float ph) { return gait(ph, stride, stride * 0.8f, 3, 0.025f, 5); });
}

std::shared_ptr<AnimationClip> makeRunClip(const HumanoidShape& s, float cycle, float stride) {
    return cyclicClip("Run", cycle, s, [=](float ph) {
        FigurePose p = gait(ph, stride, stride * 1.1f, 14, 0.05f, 8);
        // Forearms are not jointed; arms held a little out keep the swing clear of the body.
        p.leftArm.z = -10;
        p.rightArm.z = 10;
        return p;
    });
}

std::shared_ptr<AnimationClip> makeClimbClip(const HumanoidShape& s, float cycle) {
    return cyclicClip("Climb", cycle, s, [](float ph) {
        const float reach = std::sin(ph);
        FigurePose p;
        p.leftArm = {-150 + 25 * reach, 0, -6};
        p.rightArm = {-150 - 25 * reach, 0, 6};
        // The knee opposite the higher hand comes up.
        p.leftLeg.x = -20 - 20 * reach;
        p.rightLeg.x = -20 + 20 * reach;
        p.torso.x = 6;
        p.head.x = -12;
        p.hipsRise = 0.03f * std::sin(2 * ph);
        return p;
    });
}

std::shared_ptr<AnimationClip> makeIdleClip(const HumanoidShape& s, float cycle) {
    return cyclicClip("Idle", cycle, s, [](float ph) {
        const float breath = std::sin(ph);
        FigurePose p;
        p.torso.x = 1.5f * breath;
        p.head = {-1.0f * breath, 8 * std::sin(ph + 1.0f), 0};
        p.leftArm.z = -(4 + 1.5f * breath);
        p.rightArm.z = 4 + 1.5f * breath;
        p.hipsRise = 0.006f * breath;
        return p;
    });
}

std::shared_ptr<AnimationClip> makeScreamClip(const HumanoidShape& s, float seconds) {
    auto clip = newClip("Scream", WrapMode::Once);
    clip->smooth = true;
    keyPose(*clip, 0, FigurePose{}, s);
    FigurePose scream;
    scream.torso.x = -10;
    scream.head.x = -32;
    scream.leftArm = {-35, 0, -65};
    scream.rightArm = {-35, 0, 65};
    scream.leftLeg.z = -6;
    scream.rightLeg.z = 6;
    const float rise = std::min(0.3f, seconds * 0.2f);
    keyPose(*clip, rise, scream, s);
    // Shaking: the head and arms jerk a little either way until the end.
    const float shake = 0.15f;
    int i = 0;
    for (float t = rise + shake; t < seconds - 1e-4f; t += shake, ++i) {
        FigurePose p = scream;
        const float side = (i % 2) ? 1.0f : -1.0f;
        p.head.y = 9 * side;
        p.leftArm.z -= 6 * side;
        p.rightArm.z -= 6 * side;
        keyPose(*clip, t, p, s);
    }
    keyPose(*clip, seconds, scream, s);
    return clip;
}

std::shared_ptr<AnimationClip> makeStrikeClip(const HumanoidShape& s, float seconds) {
    auto clip = newClip("Attack", WrapMode::Once);
    clip->smooth = true;
    keyPose(*clip, 0, FigurePose{}, s);
    FigurePose raise;
    raise.torso.x = -10;
    raise.head.x = -8;
    raise.leftArm = {-170, 0, -10};
    raise.rightArm = {-170, 0, 10};
    raise.leftLeg.x = 8;
    raise.rightLeg.x = -12;
    keyPose(*clip, seconds * 0.35f, raise, s);
    FigurePose blow;
    blow.torso.x = 28;
    blow.head.x = 10;
    blow.leftArm = {-45, 0, -6};
    blow.rightArm = {-45, 0, 6};
    blow.leftLeg.x = 10;
    blow.rightLeg.x = -20;
    blow.hipsRise = -0.06f;
    keyPose(*clip, seconds * 0.55f, blow, s);
    FigurePose hold = blow;
    hold.torso.x = 18;
    hold.leftArm.x = hold.rightArm.x = -30;
    hold.hipsRise = -0.04f;
    keyPose(*clip, seconds, hold, s);
    return clip;
}

std::shared_ptr<AnimationClip> renamed(std::shared_ptr<AnimationClip> clip, const char* name) {
    clip->name = name;
    return clip;
}

} // namespace nh
