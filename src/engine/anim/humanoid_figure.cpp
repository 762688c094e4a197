/*
 * Creates the figure as nested joint objects below the owner, then hangs a scaled box on each
 * joint except the hips. Joint names and nesting must match the paths in humanoid_shape.h, since
 * the clips look parts up by path and skip those they cannot find.
 */
#include "engine/anim/humanoid_figure.h"

#include <string>

#include "core/runtime.h"

namespace nh {

namespace {
struct PartBuilder {
    Runtime& runtime;
    HumanoidFigure& figure;

    GameObject* joint(const char* name, GameObject& parent, const Vec3& at) {
        GameObject* o = runtime.createObject(name, &parent.transform());
        o->transform().setLocalPosition(at);
        return o;
    }
    // The size goes on a separate leaf object, because a scale on the joint itself would also
    // stretch the joints nested below it.
    void box(GameObject& part, const Vec3& centre, const Vec3& size) {
        GameObject* b = runtime.createObject(part.name + "Box", &part.transform());
        b->transform().setLocalPosition(centre);
        b->transform().setLocalScale(size);
        figure.boxes.push_back(b);
    }
};
} // namespace

HumanoidFigure buildHumanoidFigure(Runtime& runtime, GameObject& owner, const HumanoidShape& s) {
    HumanoidFigure f;
    PartBuilder b{runtime, f};
    const float limb = s.limbThickness;
    const float shoulderY = s.torsoLength - s.shoulderDrop;

    f.hips = b.joint("Hips", owner, {0, s.hipHeight, 0});
    f.torso = b.joint("Torso", *f.hips, {0, 0, 0});
    b.box(*f.torso, {0, s.torsoLength / 2, 0}, {s.torsoWidth, s.torsoLength, s.torsoDepth});
    f.head = b.joint("Head", *f.torso, {0, s.torsoLength, 0});
    b.box(*f.head, {0, s.headSize / 2, 0}, Vec3(s.headSize));
    f.leftArm = b.joint("LeftArm", *f.torso, {-s.shoulderSpacing, shoulderY, 0});
    // Centred half a length below the joint, so the arm turns about its top end: with the default
    // 0.64 length the centre lies at -0.32.
    b.box(*f.leftArm, {0, -s.armLength / 2, 0}, {limb, s.armLength, limb});
    f.rightArm = b.joint("RightArm", *f.torso, {s.shoulderSpacing, shoulderY, 0});
    b.box(*f.rightArm, {0, -s.armLength / 2, 0}, {limb, s.armLength, limb});
    // Legs hang from the hips, not the torso, so they stay put when the torso leans.
    f.leftLeg = b.joint("LeftLeg", *f.hips, {-s.hipSpacing, 0, 0});
    b.box(*f.leftLeg, {0, -s.hipHeight / 2, 0}, {limb * 1.2f, s.hipHeight, limb * 1.2f});
    f.rightLeg = b.joint("RightLeg", *f.hips, {s.hipSpacing, 0, 0});
    b.box(*f.rightLeg, {0, -s.hipHeight / 2, 0}, {limb * 1.2f, s.hipHeight, limb * 1.2f});
    return f;
}

} // namespace nh
