// The capsule mover against small box scenes: walls, steps, ledges, slopes and fast moves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/character_mover.h"
#include "support/log_recorder.h"

namespace nh {
namespace {

constexpr float kDt = 1.0f / 60;

struct MoverScene : ::testing::Test {
    PhysicsWorld world;
    CharacterShape shape; // height 2, radius 0.5, skin 0.08, step 0.3, slope 45
    std::unique_ptr<CharacterMover> mover;

    MoverScene() { addBox({0, -0.5f, 0}, {40, 1, 40}); } // floor with its top at y = 0
    BodyId addBox(const Vec3& center, const Vec3& size, const Quat& rotation = Quat(1, 0, 0, 0)) {
        BodyDesc d;
        d.shape = ShapeDesc::box(Vec3(0), size);
        d.position = center;
        d.rotation = rotation;
        return world.addBody(d);
    }
    // The capsule's centre stands `center` above the position: feet at position.y.
    void spawn(const Vec3& feet) {
        shape.center = {0, 1, 0};
        mover = std::make_unique<CharacterMover>(world, shape, feet);
        BodyDesc d;
        d.shape = mover->capsule();
        d.position = feet;
        d.motion = BodyMotion::Kinematic;
        mover->setBody(world.addBody(d));
    }
    // Walks with `velocity` (m/s) under gravity, the way a player script does.
    CollisionFlags walk(const Vec3& velocity, float seconds, float dt = kDt) {
        CollisionFlags all = CollisionFlags::None;
        for (float t = 0; t < seconds - 1e-6f; t += dt) {
            fall = mover->isGrounded() ? -1.0f : fall - 9.81f * dt;
            all |= mover->move(Vec3(velocity.x, fall, velocity.z) * dt, dt);
        }
        return all;
    }
    float fall = 0;
    float feet() const { return mover->position().y; }
};

TEST_F(MoverScene, StopsAtAWall) {
    addBox({0, 1, 3}, {4, 2, 0.2f});
    spawn({0, 0, 0});
    CollisionFlags seen = walk({0, 0, 5}, 1);
    EXPECT_TRUE(hasFlag(seen, CollisionFlags::Sides));
    EXPECT_NEAR(mover->position().z, 2.9f - 0.5f - 0.08f, 3e-3f);
    EXPECT_NEAR(mover->position().x, 0, 1e-4f);
    EXPECT_NEAR(feet(), 0.08f, 3e-3f);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(mover->velocity().z, 0, 1e-3f);
}

TEST_F(MoverScene, SlidesAlongAWall) {
    addBox({0, 1, 3}, {20, 2, 0.2f});
    spawn({0, 0, 0});
    walk({3, 0, 3}, 2);
    // Pressed against the wall, it keeps the part of the motion along it.
    EXPECT_NEAR(mover->position().z, 2.9f - 0.58f, 3e-3f);
    EXPECT_NEAR(mover->position().x, 6, 0.1f);
    EXPECT_NEAR(mover->velocity().x, 3, 0.05f);
}

TEST_F(MoverScene, ClimbsOnlyStepsUpToTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.height);
        PhysicsWorld& w = world;
        BodyId step = addBox({0, c.height / 2, 10}, {4, c.height, 16}); // its near face at z = 2
        spawn({0, 0, 0});
        walk({0, 0, 3}, 2);
        if (c.climbs) {
            EXPECT_NEAR(feet(), c.height + 0.08f, 3e-3f);
            EXPECT_GT(mover->position().z, 4);
        } else {
            EXPECT_NEAR(feet(), 0.08f, 3e-3f);
            // Bullet rounds box edges by their margin: the capsule gets a little closer there.
            EXPECT_NEAR(mover->position().z, 2 - 0.58f, 0.015f);
        }
        EXPECT_TRUE(mover->isGrounded());
        w.removeBody(mover->body());
        w.removeBody(step);
    }
}

TEST_F(MoverScene, ClimbsAFlightOfStairsAtAnyFrameTime) {
    // Ten 0.2 m steps of 0.4 m going up along +Z from z = 2, then a landing.
    for (int i = 0; i < 10; ++i) addBox({0, 0.1f * (i + 1), 2 + 0.4f * i + 15}, {4, 0.2f * (i + 1), 30});
    for (float dt : {1.0f / 60, 1.0f / 10, 1.0f / 3}) {
        SCOPED_TRACE(dt);
        spawn({0, 0, 0});
        walk({0, 0, 3}, 6, dt); // long strides lose some ground to finding each step
        EXPECT_NEAR(feet(), 2.08f, 3e-3f);
        EXPECT_GT(mover->position().z, 8);
        world.removeBody(mover->body());
    }
}

TEST_F(MoverScene, WedgedInACornerItStaysPut) {
    addBox({0, 1, 3}, {6, 2, 0.2f});
    addBox({2, 1, 0}, {0.2f, 2, 8});
    spawn({0, 0, 0});
    walk({2, 0, 2}, 2);
    const Vec3 corner = mover->position();
    EXPECT_NEAR(corner.x, 1.9f - 0.58f, 0.01f);
    EXPECT_NEAR(corner.z, 2.9f - 0.58f, 0.01f);
    for (int i = 0; i < 60; ++i) {
        walk({2, 0, 2}, kDt);
        ASSERT_LT(glm::length(mover->position() - corner), 1e-4f) << "frame " << i;
    }
}

TEST_F(MoverScene, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{30, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        // A long slab tilted about X, rising towards +Z from z = 2.
        float len = 8;
        float a = c.degrees * math::Deg2Rad;
        Vec3 centre(0, std::sin(a) * len / 2 - std::cos(a) * 0.5f,
                    2 + std::cos(a) * len / 2 + std::sin(a) * 0.5f);
        BodyId ramp = addBox(centre, {4, 1, len}, math::euler(-c.degrees, 0, 0));
        spawn({0, 0, 0});
        walk({0, 0, 2}, 3);
        if (c.climbs)
            EXPECT_GT(feet(), 1.0f);
        else
            EXPECT_LT(feet(), 0.3f);
        world.removeBody(mover->body());
        world.removeBody(ramp);
    }
}

TEST_F(MoverScene, FallsOffALedgeAndReportsLanding) {
    addBox({0, 1, 0}, {4, 2, 4}); // a 2 m high block, its edge at z = 2
    spawn({0, 2, 0});
    walk({0, 0, 0}, 0.1f);
    ASSERT_TRUE(mover->isGrounded());
    walk({0, 0, 3}, 1.0f); // past the edge by more than the radius
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_LT(mover->velocity().y, -1);
    bool landed = false;
    for (int i = 0; i < 120 && !landed; ++i) {
        fall = mover->isGrounded() ? -1.0f : fall - 9.81f * kDt;
        landed = hasFlag(mover->move(Vec3(0, fall, 1) * kDt, kDt), CollisionFlags::Below);
    }
    EXPECT_TRUE(landed);
    EXPECT_NEAR(feet(), 0.08f, 3e-3f);
}

TEST_F(MoverScene, StandsStillWithoutInput) {
    spawn({1, 0.3f, 2});
    walk({0, 0, 0}, 1); // settle onto the floor
    const Vec3 rest = mover->position();
    EXPECT_NEAR(rest.y, 0.08f, 3e-3f);
    for (int i = 0; i < 300; ++i) {
        walk({0, 0, 0}, kDt);
        ASSERT_TRUE(mover->isGrounded()) << "frame " << i;
        ASSERT_EQ(mover->position(), rest) << "frame " << i;
    }
    // Nor with no motion at all.
    for (int i = 0; i < 10; ++i) {
        mover->move(Vec3(0), kDt);
        EXPECT_TRUE(mover->isGrounded());
    }
    EXPECT_EQ(mover->position(), rest);
    EXPECT_EQ(mover->velocity(), Vec3(0));
}

TEST_F(MoverScene, NeverPassesThroughThinWallsOrFloors) {
    struct Case {
        Vec3 velocity;
        float dt;
    };
    const Case cases[] = {
        {{0, 0, 10}, 1.0f / 3},  {{10, 0, 0}, 1.0f / 3},  {{7, 0, 7}, 1.0f / 3},
        {{0, -10, 0}, 1.0f / 3}, {{0, 0, 10}, 1.0f / 60}, {{0, -10, 0}, 1.0f / 10},
    };
    // A 0.2 m box room around the mover, its floor 3 m up.
    addBox({0, 3 - 0.1f, 0}, {8, 0.2f, 8});
    addBox({0, 5, 2}, {8, 4, 0.2f});
    addBox({0, 5, -2}, {8, 4, 0.2f});
    addBox({2, 5, 0}, {0.2f, 4, 8});
    addBox({-2, 5, 0}, {0.2f, 4, 8});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z << " dt " << c.dt);
        spawn({0, 4, 0});
        for (int i = 0; i < 30; ++i) mover->move(c.velocity * c.dt, c.dt);
        Vec3 p = mover->position();
        EXPECT_GT(p.y, 3 - 1e-3f);
        EXPECT_LT(std::fabs(p.x), 1.9f - 0.5f + 1e-3f);
        EXPECT_LT(std::fabs(p.z), 1.9f - 0.5f + 1e-3f);
        world.removeBody(mover->body());
    }
}

TEST_F(MoverScene, GetsPushedOutOfWhatMovedIntoIt) {
    spawn({0, 0, 0});
    walk({0, 0, 0}, 0.2f);
    addBox({0, 1, 0.3f}, {2, 2, 0.2f}); // closes through the capsule
    walk({0, 0, 0}, 0.1f);
    Vec3 push;
    world.penetration(mover->capsule(), mover->position(), Quat(1, 0, 0, 0), AllLayers, mover->body(), push);
    EXPECT_LT(glm::length(push), 1e-3f);
    EXPECT_NEAR(mover->position().z, 0.2f - 0.5f, 2e-3f);
}

TEST_F(MoverScene, JumpingIntoACeilingReportsAbove) {
    addBox({0, 2.6f, 0}, {4, 0.2f, 4}); // underside at 2.5: half a metre over the head
    spawn({0, 0, 0});
    walk({0, 0, 0}, 0.1f);
    CollisionFlags f = mover->move({0, 1, 0}, kDt);
    EXPECT_TRUE(hasFlag(f, CollisionFlags::Above));
    EXPECT_NEAR(feet() + 2, 2.5f - 0.08f, 3e-3f);
}

// A tall player in a tight skin: head room is judged against height plus skin, not plus step.
struct LowCeilingScene : MoverScene {
    LowCeilingScene() {
        shape.radius = 0.4f;
        shape.skinWidth = 0.02f;
    }
    BodyId addPiece(const Vec3& center, const Vec3& size, const Quat& rotation = Quat(1, 0, 0, 0)) {
        return pieces.emplace_back(addBox(center, size, rotation));
    }
    // Each row of a table builds its own scene on the shared floor.
    void clearCase() {
        for (BodyId b : pieces) world.removeBody(b);
        pieces.clear();
        if (mover) world.removeBody(mover->body());
    }
    std::vector<BodyId> pieces;
    // A 0.2 m wall across z = 3 with a 1.2 m wide opening up to `lintel`.
    void addDoorway(float lintel) {
        addPiece({-3.6f, 1.5f, 3}, {6, 3, 0.2f});
        addPiece({3.6f, 1.5f, 3}, {6, 3, 0.2f});
        addPiece({0, (lintel + 3) / 2, 3}, {1.2f, 3 - lintel, 0.2f});
    }
};

TEST_F(LowCeilingScene, WalksThroughDoorwaysTallerThanItself) {
    struct Case {
        float lintel;
        float skin;
        bool passes;
    };
    const Case cases[] = {
        {2.05f, 0.02f, true}, {2.1f, 0.02f, true},  {2.3f, 0.02f, true},
        {2.5f, 0.02f, true},  {1.9f, 0.02f, false}, {2.3f, 0.08f, true}, // the house's own doors
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lintel << " skin " << c.skin);
        clearCase();
        addDoorway(c.lintel);
        shape.skinWidth = c.skin;
        spawn({0, 0, 0});
        walk({0, 0, 3}, 3);
        EXPECT_NEAR(feet(), c.skin, 3e-3f);
        EXPECT_NEAR(mover->position().x, 0, 1e-3f);
        if (c.passes)
            EXPECT_GT(mover->position().z, 6);
        else // the head sphere (centre 1.62 up, radius 0.42) against the lintel's lower edge
            EXPECT_NEAR(mover->position().z, 2.9f - std::sqrt(0.42f * 0.42f - 0.28f * 0.28f), 0.03f);
        EXPECT_TRUE(mover->isGrounded());
    }
}

TEST_F(LowCeilingScene, ClimbsAStepOnlyWhenTheCeilingLeavesRoom) {
    struct Case {
        float ceiling; // underside, over the floor and the 0.25 m step alike
        bool climbs;
    };
    // On the step the skinned capsule reaches 0.25 + 2.04 = 2.29; under 2.33 its lift stops at 0.29.
    for (Case c : {Case{2.4f, true}, Case{2.33f, true}, Case{2.2f, false}}) {
        SCOPED_TRACE(c.ceiling);
        clearCase();
        addPiece({0, 0.125f, 10}, {4, 0.25f, 16}); // its near face at z = 2
        addPiece({0, c.ceiling + 0.1f, 5}, {4, 0.2f, 20});
        spawn({0, 0, 0});
        walk({0, 0, 3}, 2);
        if (c.climbs) {
            EXPECT_NEAR(feet(), 0.25f + 0.02f, 3e-3f);
            EXPECT_GT(mover->position().z, 4);
        } else {
            EXPECT_NEAR(feet(), 0.02f, 3e-3f);
            // The foot sphere (centre 0.42 up) against the step's edge.
            EXPECT_NEAR(mover->position().z, 2 - std::sqrt(0.42f * 0.42f - 0.17f * 0.17f), 0.03f);
        }
        EXPECT_TRUE(mover->isGrounded());
    }
}

TEST_F(LowCeilingScene, WalksUnderASlopedCeilingUntilItMeetsTheHead) {
    struct Case {
        float end; // the underside falls from 2.6 over z = 2 to this over z = 8
        bool passes;
    };
    for (Case c : {Case{2.15f, true}, Case{1.7f, false}}) {
        SCOPED_TRACE(c.end);
        clearCase();
        const float slope = (2.6f - c.end) / 6;
        const float a = std::atan(slope);
        const Vec3 underside(0, (2.6f + c.end) / 2, 5);
        addPiece(underside + Vec3(0, std::cos(a), std::sin(a)) * 0.1f, {4, 0.2f, 6 / std::cos(a)},
                 math::euler(a / math::Deg2Rad, 0, 0));
        spawn({0, 0, 0});
        walk({0, 0, 3}, 4);
        EXPECT_NEAR(feet(), 0.02f, 3e-3f);
        if (c.passes) {
            EXPECT_GT(mover->position().z, 10);
        } else {
            // Where the head sphere (centre 1.62 up, radius 0.42) touches the underside.
            const float meets = 2 + (2.6f - 1.62f - 0.42f / std::cos(a)) / slope;
            EXPECT_NEAR(mover->position().z, meets, 0.02f);
        }
        Vec3 push;
        world.penetration(mover->capsule(), mover->position(), Quat(1, 0, 0, 0), AllLayers, mover->body(),
                          push);
        EXPECT_LT(glm::length(push), 1e-3f);
    }
}

TEST_F(LowCeilingScene, StandsStillUnderALowCeiling) {
    addPiece({0, 2.05f + 0.1f, 0}, {4, 0.2f, 4}); // a centimetre over the skinned head
    spawn({0, 0.025f, 0});
    walk({0, 0, 0}, 0.5f);
    const Vec3 rest = mover->position();
    EXPECT_NEAR(rest.y, 0.02f, 3e-3f);
    for (int i = 0; i < 300; ++i) {
        walk({0, 0, 0}, kDt);
        ASSERT_TRUE(mover->isGrounded()) << "frame " << i;
        ASSERT_EQ(mover->position(), rest) << "frame " << i;
    }
}

TEST_F(MoverScene, RefusesNonFiniteMoves) {
    spawn({0, 0, 0});
    walk({0, 0, 0}, 0.1f);
    const Vec3 rest = mover->position();
    test::LogRecorder log;
    mover->move({0, std::numeric_limits<float>::quiet_NaN(), 0}, kDt);
    mover->setPosition({std::numeric_limits<float>::infinity(), 0, 0});
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_EQ(mover->position(), rest);
    EXPECT_EQ(world.position(mover->body()), rest);
}

} // namespace
} // namespace nh
