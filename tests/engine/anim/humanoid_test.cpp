// The box figure and the clips made for it: every clip finds every part it keys, limbs swing
// the way the figure faces, and the named clip assets scene files use are there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "core/asset.h"
#include "engine/anim/animation_assets.h"
#include "engine/anim/clip_sampling.h"
#include "engine/anim/humanoid_clips.h"
#include "engine/anim/humanoid_figure.h"

namespace nh {
namespace {

class Humanoid : public ::testing::Test {
protected:
    // World position of the box under a part. Turning a part does not move its own origin, so the
    // tests look at the box hanging from it to see a limb swing.
    Vec3 boxAt(GameObject* part) const { return part->transform().find(part->name + "Box")->position(); }
    // The paths in a clip start at the owner, the object the figure was built under.
    void pose(const AnimationClip& clip, float t) { applyClip(clip, t, owner->transform()); }

    test::AnimWorld world;
    GameObject* owner = world.object("Girl");
    HumanoidFigure figure = buildHumanoidFigure(world.runtime, *owner);
};

TEST_F(Humanoid, FigureStandsOnItsOwnersOriginWithEveryPartAtItsPath) {
    for (const char* path : {humanoid::Hips, humanoid::Torso, humanoid::Head, humanoid::LeftArm,
                             humanoid::RightArm, humanoid::LeftLeg, humanoid::RightLeg})
        EXPECT_NE(owner->transform().find(path), nullptr) << path;
    // Seven paths are checked above but there are six boxes, so not every part contributes one.
    EXPECT_EQ(figure.boxes.size(), 6u);
    // The fixture builds its figure without naming a shape, so a default one gives the
    // measurements to compare with.
    HumanoidShape shape;
    Vec3 head = boxAt(figure.head);
    // Box positions are centres: half the head's size on top of the head's centre must reach the
    // full height.
    EXPECT_NEAR(head.y + shape.headSize / 2, shape.height(), 1e-4);
    EXPECT_NEAR(boxAt(figure.leftLeg).y, shape.hipHeight / 2, 1e-4); // feet on the ground
    EXPECT_LT(boxAt(figure.leftArm).x, 0);
    EXPECT_GT(boxAt(figure.rightArm).x, 0);
}

TEST_F(Humanoid, FigureUnderAnObjectBeingBuiltComesToLifeWithIt) {
    GameObject* detached = world.runtime.createDetached("Clown");
    HumanoidFigure f = buildHumanoidFigure(world.runtime, *detached, HumanoidShape::ofHeight(2));
    // The measurements must already be right while the object is detached. With a shape of height
    // 2 the top of the head is at 2.
    EXPECT_NEAR(boxAt(f.head).y + HumanoidShape::ofHeight(2).headSize / 2, 2, 1e-4);
    world.runtime.bringToLife(detached);
    EXPECT_TRUE(f.rightLeg->activeInHierarchy());
}

TEST_F(Humanoid, EveryClipFindsEveryPartItKeys) {
    // The next test registers the assets too, so a repeated call in one run must leave the names
    // usable.
    registerAnimationAssets();
    for (const auto& name : AssetRegistry::instance().names(AnimationClip::AssetKind)) {
        auto clip = AssetRegistry::instance().find<AnimationClip>(name);
        for (const auto& c : clip->curves)
            EXPECT_NE(owner->transform().find(c.path), nullptr) << name << ": " << c.path;
        // One curve for each of the figure's seven parts. Applying a clip leaves parts without a
        // curve as they were, so a clip that skipped one would show that part in the previous
        // clip's pose.
        EXPECT_EQ(clip->curves.size(), 7u) << name;
    }
}

TEST_F(Humanoid, RegisteredClipsByName) {
    registerAnimationAssets();
    struct Case {
        const char* name;
        WrapMode wrap;
    };
    for (auto [name, wrap] : std::vector<Case>{{"Walk", WrapMode::Loop},
                                               {"Run", WrapMode::Loop},
                                               {"Climb", WrapMode::Loop},
                                               {"Idle", WrapMode::Loop},
                                               {"Scream", WrapMode::Once},
                                               {"Attack", WrapMode::Once}}) {
        auto clip = AssetRegistry::instance().find<AnimationClip>(name);
        // Stops here for an unknown name, before the null pointer is used.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->wrapMode, wrap) << name;
        EXPECT_GT(clip->length, 0) << name;
    }
}

TEST_F(Humanoid, GaitsSwingLegsForwardInTurnWithTheArmsAgainstThem) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<AnimationClip>()> make;
    };
    for (auto& [name, make] :
         std::vector<Case>{{"walk", [] { return makeWalkClip(); }}, {"run", [] { return makeRunClip(); }}}) {
        auto clip = make();
        // These two moments are the opposite ends of the swing, so each leg's sign flips between
        // them. Forward is positive z.
        const float quarter = clip->length / 4, threeQuarters = 3 * clip->length / 4;
        pose(*clip, quarter);
        EXPECT_GT(boxAt(figure.leftLeg).z, 0.1f) << name;   // left leg forward...
        EXPECT_LT(boxAt(figure.rightLeg).z, -0.1f) << name; // ...right leg back
        EXPECT_LT(boxAt(figure.leftArm).z, -0.05f) << name; // arms the other way
        EXPECT_GT(boxAt(figure.rightArm).z, 0.05f) << name;
        pose(*clip, threeQuarters);
        EXPECT_LT(boxAt(figure.leftLeg).z, -0.1f) << name;
        EXPECT_GT(boxAt(figure.rightLeg).z, 0.1f) << name;
        // A loop closes: the end shows the start.
        pose(*clip, 0);
        Vec3 start = boxAt(figure.leftLeg);
        pose(*clip, clip->length);
        // Any difference here would show as a jump of the leg each time the loop starts over.
        EXPECT_NEAR(glm::length(boxAt(figure.leftLeg) - start), 0, 1e-4) << name;
    }
}

TEST_F(Humanoid, ClimberReachesAboveItsHead) {
    pose(*makeClimbClip(), 0);
    // Read after posing, since the clip keys the head as well and may move it.
    float head = boxAt(figure.head).y;
    EXPECT_GT(boxAt(figure.leftArm).y, head);
    EXPECT_GT(boxAt(figure.rightArm).y, head);
}

TEST_F(Humanoid, StrikeEndsBentOverWithArmsInFront) {
    auto clip = makeStrikeClip();
    // Just over a third of the way in, the arm is still raised; the blow itself comes later, so
    // the same clip is posed again at its end.
    pose(*clip, clip->length * 0.35f);
    EXPECT_GT(boxAt(figure.rightArm).y, boxAt(figure.head).y); // raised overhead
    pose(*clip, clip->length);
    EXPECT_GT(boxAt(figure.head).z, 0.1f);
    EXPECT_GT(boxAt(figure.rightArm).z, 0.2f);
}

TEST_F(Humanoid, ScreamThrowsTheArmsOutAndHoldsAtTheEnd) {
    auto clip = makeScreamClip();
    EXPECT_FLOAT_EQ(clip->length, 2.5f);
    pose(*clip, clip->length);
    HumanoidShape shape;
    // The default shape's shoulder spacing is the yardstick: each arm's centre must lie at least
    // 0.1 beyond it on its own side, left being negative x.
    EXPECT_LT(boxAt(figure.leftArm).x, -shape.shoulderSpacing - 0.1f);
    EXPECT_GT(boxAt(figure.rightArm).x, shape.shoulderSpacing + 0.1f);
    EXPECT_LT(boxAt(figure.head).z, 0); // head thrown back
}

} // namespace
} // namespace nh
