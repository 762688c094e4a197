// The touch look: which finger drives it, how far a drag turns, where yaw wraps and pitch stops,
// and the sensitivity with its slider and stored value.
#include "player_fixture.h"

namespace nh::test {
namespace {

using Phase = Touch::Phase;

// At the middle sensitivity and 1/60 s, a drag of 30 pixels in one frame turns 4 degrees.
constexpr float step = 30;
constexpr float stepDegrees = 4;

struct Frame {
    std::vector<Touch> touches;
    bool blocked = false;
};

Touch began(int finger, float x) {
    return PlayerWorld::touch(finger, Phase::Began, {x, 300});
}
Touch moved(int finger) {
    return PlayerWorld::touch(finger, Phase::Moved, {500, 300}, {step, 0});
}
Touch ended(int finger) {
    return PlayerWorld::touch(finger, Phase::Ended, {500, 300});
}

TEST(PlayerLook, FingerRules) {
    struct Case {
        const char* name;
        int screenWidth;
        std::vector<Frame> frames;
        float yawSteps; // the turn in steps of `step` pixels
    };
    const Case cases[] = {
        {"no touch", 800, {{}, {}}, 0},
        {"right half", 800, {{{began(0, 401)}}, {{moved(0)}}}, 1},
        {"middle column excluded", 800, {{{began(0, 400)}}, {{moved(0)}}}, 0},
        {"integer half width", 801, {{{began(0, 400.5f)}}, {{moved(0)}}}, 1},
        {"left half", 800, {{{began(0, 100)}}, {{moved(0)}}}, 0},
        {"first finger wins", 800, {{{began(0, 500), began(1, 600)}}, {{moved(1)}}, {{moved(0)}}}, 1},
        {"second finger ignored after the first ends",
         800,
         {{{began(0, 500)}}, {{began(1, 600)}}, {{ended(0)}}, {{moved(1)}}},
         0},
        {"ended removes", 800, {{{began(0, 500)}}, {{ended(0)}}, {{began(1, 600)}}, {{moved(1)}}}, 1},
        {"stationary does not turn",
         800,
         {{{began(0, 500)}}, {{PlayerWorld::touch(0, Phase::Stationary, {500, 300}, {step, 0})}}},
         0},
        // An end missed while blocked keeps the entry; the reused id takes it over, even from the left.
        {"reused id takes over",
         800,
         {{{began(0, 500)}},
          {{ended(0)}, true},
          {{began(1, 600)}},
          {{moved(1)}},
          {{began(0, 100)}},
          {{moved(0)}},
          {{ended(0)}},
          {{began(1, 600)}},
          {{moved(1)}}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld world({.screenWidth = c.screenWidth});
        world.frame();
        for (const Frame& f : c.frames) {
            if (f.blocked) world.pc->blockPlayer();
            world.frame(f.touches);
            if (f.blocked) world.pc->unBlockPlayer();
        }
        EXPECT_NEAR(world.get<float>("rotationX"), c.yawSteps * stepDegrees, 1e-4f);
        const Quat expected = math::angleAxis(c.yawSteps * stepDegrees, {0, 1, 0});
        EXPECT_NEAR(glm::dot(world.player->transform().localRotation(), expected), 1, 1e-6f);
    }
}

TEST_F(PlayerScene, DragRightTurnsRightAndDragUpLooksUp) {
    build();
    s().frame({began(0, 600)});
    s().frame({PlayerWorld::touch(0, Phase::Moved, {630, 330}, {step, step})});
    const Vec3 forward = s().camera->transform().forward();
    EXPECT_GT(forward.x, 0.05f);
    EXPECT_GT(forward.y, 0.05f);
    EXPECT_NEAR(s().get<float>("rotationY"), stepDegrees, 1e-4f);
}

// The camera is the body's child: the start rotation turns it once, through the body. Composed in
// again, a player placed facing east would look south while walking east.
TEST(PlayerLook, APlayerStartingTurnedLooksWhereTheyWalk) {
    for (float yaw : {0.0f, 90.0f, 180.0f, -135.0f}) {
        SCOPED_TRACE(yaw);
        PlayerWorld world({.playerYaw = yaw});
        world.frame();
        world.frame({began(0, 600)});
        world.frame({PlayerWorld::touch(0, Phase::Moved, {600, 330}, {0, step})});
        const Vec3 body = world.player->transform().forward();
        const Vec3 view = world.camera->transform().forward();
        EXPECT_NEAR(glm::dot(glm::normalize(Vec3(view.x, 0, view.z)), body), 1, 1e-4f);
        EXPECT_GT(view.y, 0.05f); // the drag up still looks up
    }
}

TEST_F(PlayerScene, YawWrapsOnceAndPitchStopsAtSeventy) {
    build();
    s().frame({began(0, 600)});
    struct Case {
        const char* field;
        float before;
        Vec2 dragDegrees;
        float after;
    };
    const Case cases[] = {
        {"rotationX", 359, {2, 0}, 1},  {"rotationX", -359, {-2, 0}, -1},  {"rotationX", 100, {2, 0}, 102},
        {"rotationY", 60, {0, 40}, 70}, {"rotationY", -60, {0, -40}, -70}, {"rotationY", 10, {0, 4}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.before);
        s().set<float>(c.field, c.before);
        const Vec2 pixels = c.dragDegrees / stepDegrees * step;
        s().frame({PlayerWorld::touch(0, Phase::Moved, {600, 300}, pixels)});
        EXPECT_NEAR(s().get<float>(c.field), c.after, 1e-3f);
    }
}

TEST(PlayerSensitivity, FromTheStoredValue) {
    struct Case {
        bool stored;
        float value, slider, sensitivity;
    };
    const Case cases[] = {
        {false, 0, 0.5f, 4}, {true, 0.25f, 0.25f, 3}, {true, 0, 0, 2},
        {true, 1, 1, 6},     {true, 1.5f, 1, 6},      {true, -2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.value);
        PlayerWorld world;
        if (c.stored) Settings::current().setFloat("Sensitivity", c.value);
        world.frame();
        EXPECT_FLOAT_EQ(world.slider->value(), c.slider);
        EXPECT_FLOAT_EQ(world.get<float>("actualsensitivity"), c.sensitivity);
        // Setting the slider up at start stores nothing.
        EXPECT_EQ(Settings::current().hasKey("Sensitivity"), c.stored);
        if (c.stored) {
            EXPECT_FLOAT_EQ(Settings::current().getFloat("Sensitivity"), c.value);
        }
    }
}

TEST_F(PlayerScene, MovingTheSliderStoresItAndTurnsFaster) {
    build();
    s().frame({began(0, 600)});
    s().slider->setValue(0.75f);
    EXPECT_FLOAT_EQ(Settings::current().getFloat("Sensitivity", -1), 0.75f);
    EXPECT_FLOAT_EQ(s().get<float>("actualsensitivity"), 5);
    s().frame({moved(0)});
    EXPECT_NEAR(s().get<float>("rotationX"), stepDegrees * 5 / 4, 1e-4f);
}

} // namespace
} // namespace nh::test
