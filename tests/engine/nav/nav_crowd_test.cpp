/*
 * Drives NavCrowd directly, without game objects, in fixed steps of 1/60 s. The house mesh is
 * built once for the suite and shared, while each test gets a new crowd on it. A typical test adds
 * an agent, gives it a destination, and updates until no path is pending and none is held, then
 * compares position, speed or path state with what was asked. Later tests swap the mesh under a
 * walking agent, use an unreachable goal on another mesh, and pass ids of removed agents.
 */
#include "engine/nav/nav_crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/nav/nav_fixtures.h"

namespace nh {
namespace {

using test::House;

constexpr float kDt = 1.0f / 60.0f;

float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class CrowdInHouse : public ::testing::Test {
protected:
    // The suite owns this raw pointer until TearDownTestSuite deletes it, by which time every
    // fixture and its crowd is gone. If the build fails it stays null and the assertion in SetUp
    // fails each test before a crowd is made from it.
    static void SetUpTestSuite() { mesh_ = NavMesh::build(House::geometry(), NavBuildSettings{}).release(); }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(mesh_, nullptr);
        crowd_ = std::make_unique<NavCrowd>(*mesh_);
    }

    // Steps at 60 Hz until `done` or `seconds` of game time; returns the time taken, or -1.
    float runUntil(const std::function<bool()>& done, float seconds) {
        // The condition is called once before each update and, if time runs out, once more after
        // the last. Something already true therefore returns 0, and callers test for >= 0 because
        // -1 means timeout. Conditions may also do work per frame, which the moving goal test
        // relies on.
        for (int i = 0; i < int(seconds / kDt); ++i) {
            if (done()) return float(i) * kDt;
            crowd_->update(kDt);
        }
        return done() ? seconds : -1;
    }
    void run(float seconds) {
        // The condition is never true, so the full time is simulated and the -1 that comes back is
        // ignored.
        runUntil([] { return false; }, seconds);
    }
    float walk(NavAgentId id, const Vec3& to, float seconds = 60) {
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        // After a refused goal the wait still runs.
        EXPECT_TRUE(crowd_->setDestination(id, to));
        return runUntil([&] { return !crowd_->pathPending(id) && !crowd_->hasPath(id); }, seconds);
    }

    static NavMesh* mesh_;
    std::unique_ptr<NavCrowd> crowd_;
};
NavMesh* CrowdInHouse::mesh_ = nullptr;

TEST_F(CrowdInHouse, AgentsReachGoalsOnBothFloors) {
    struct Case {
        const char* name;
        Vec3 start, goal;
    };
    for (auto& c : std::vector<Case>{{"through the door", House::roomA, House::roomB},
                                     {"up the stair", House::belowUpstairs, House::upstairs},
                                     {"down the stair", House::upstairsFar, House::roomA},
                                     {"along the upper floor", House::upstairs, House::upstairsFar}}) {
        SCOPED_TRACE(c.name);
        NavAgentId id = crowd_->addAgent(c.start, {});
        ASSERT_NE(id, kNoNavAgent);
        // Nothing has been updated yet, so this checks the height at which addAgent itself placed
        // the agent.
        EXPECT_NEAR(crowd_->position(id).y, c.start.y, 0.05f);
        ASSERT_GE(walk(id, c.goal), 0);
        EXPECT_LT(flatDistance(crowd_->position(id), c.goal), 0.1f);
        EXPECT_NEAR(crowd_->position(id).y, c.goal.y, 0.05f);
        EXPECT_EQ(crowd_->pathStatus(id), NavPathStatus::Complete);
        EXPECT_LT(crowd_->remainingDistance(id), 0.1f);
        // Without this the agent would stay at its goal and could stand in the way of the next
        // case.
        crowd_->removeAgent(id);
    }
    // None of the four walks, stair and door included, may have needed an agent to be put back on
    // the mesh.
    EXPECT_EQ(crowd_->recoveries(), 0);
}

TEST_F(CrowdInHouse, AgentsMeetingInNarrowPlacesGetPast) {
    struct Walk {
        Vec3 from, to;
    };
    struct Case {
        const char* name;
        std::vector<Walk> walks;
    };
    // In the first two cases the agents swap the ends of one line, so they are bound to meet on
    // the stair or in the door. The later cases add more pairs and routes that cross between
    // floors.
    for (auto& c : std::vector<Case>{
             {"head-on on the stair", {{{9, 0, 6.9f}, {15, 3, 6.9f}}, {{15, 3, 6.9f}, {9, 0, 6.9f}}}},
             {"head-on in the door", {{{5, 0, 4}, {11, 0, 4}}, {{11, 0, 4}, {5, 0, 4}}}},
             {"two pairs through the door",
              {{{5, 0, 4}, {11, 0, 4}},
               {{11, 0, 4}, {5, 0, 4}},
               {{5, 0, 3}, {11, 0, 5}},
               {{11, 0, 5}, {5, 0, 3}}}},
             {"six across both floors",
              {{{4, 0, 4}, {12, 0, 4}},
               {{12, 0, 4}, {4, 0, 4}},
               {{2, 0, 2}, {4, 3, 4}},
               {{2, 0, 6}, {6, 3, 2}},
               {{6, 0, 6}, {15, 3, 1}},
               {{15, 3, 1}, {2, 0, 2}}}}}) {
        SCOPED_TRACE(c.name);
        // These agents are not removed one by one; a new crowd clears the last case's agents.
        crowd_ = std::make_unique<NavCrowd>(*mesh_);
        std::vector<NavAgentId> ids;
        for (auto& w : c.walks) {
            ids.push_back(crowd_->addAgent(w.from, {}));
            ASSERT_TRUE(crowd_->setDestination(ids.back(), w.to));
        }
        float took = runUntil(
            [&] {
                // All agents have to be finished in the same frame, since one that arrived early
                // could still be asked to make way. The ids stand in the order of the walks, so
                // index i below finds each agent's goal.
                for (auto id : ids)
                    if (crowd_->pathPending(id) || crowd_->hasPath(id)) return false;
                return true;
            },
            30);
        EXPECT_GE(took, 0);
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_LT(flatDistance(crowd_->position(ids[i]), c.walks[i].to), 0.15f) << "agent " << i;
            EXPECT_NEAR(crowd_->position(ids[i]).y, c.walks[i].to.y, 0.15f) << "agent " << i;
        }
    }
}

TEST_F(CrowdInHouse, PathStateFollowsTheRequest) {
    NavAgentId id = crowd_->addAgent(House::roomA, {});
    EXPECT_FALSE(crowd_->hasPath(id));
    EXPECT_EQ(crowd_->remainingDistance(id), 0);
    EXPECT_EQ(crowd_->pathStatus(id), NavPathStatus::None);

    ASSERT_TRUE(crowd_->setDestination(id, House::upstairs));
    // No update has run since the request, so this is the waiting state: pending, without a path,
    // and with an infinite distance because the length is not yet known.
    EXPECT_TRUE(crowd_->pathPending(id));
    EXPECT_FALSE(crowd_->hasPath(id));
    EXPECT_TRUE(std::isinf(crowd_->remainingDistance(id)));

    ASSERT_GE(runUntil([&] { return crowd_->hasPath(id); }, 1), 0);
    // The mesh plans the same route from the agent's present position, which gives a length to
    // compare with that does not come from the crowd.
    float planned = mesh_->findPath(crowd_->position(id), House::upstairs).length();
    EXPECT_NEAR(crowd_->remainingDistance(id), planned, 0.5f);
    // The first corner is the way out of room A: towards the door, not the goal straight above.
    EXPECT_GT(crowd_->steeringTarget(id).x, 7.5f);

    run(2);
    // Two seconds at 3.5 m/s use up 7 m of the route; the 1 m of tolerance covers getting up to
    // speed.
    EXPECT_NEAR(crowd_->remainingDistance(id), planned - 2 * 3.5f, 1.0f);
    crowd_->resetPath(id);
    EXPECT_FALSE(crowd_->hasPath(id));
    EXPECT_EQ(crowd_->remainingDistance(id), 0);
}

TEST_F(CrowdInHouse, GoalSetEveryFrameIsFollowedWithoutReplanning) {
    NavAgentId id = crowd_->addAgent(House::roomA, {});
    ASSERT_TRUE(crowd_->setDestination(id, House::roomB));
    // One update is enough to turn the request into a path. From here on a new goal may not make
    // that path vanish, even for a frame.
    crowd_->update(kDt);
    ASSERT_TRUE(crowd_->hasPath(id));
    // The goal walks from room B towards the stair at 1 m/s for 3 s, then stands; the game sets
    // it every frame as a chase would.
    Vec3 goal = House::roomB;
    int pendingFrames = 0, pathlessFrames = 0;
    float took = runUntil(
        [&] {
            // Adding 1/60 m in each of 60 steps a second gives the 1 m/s, and the minimum keeps
            // the last step from passing 5.
            if (goal.z < 5) goal.z = std::min(5.0f, goal.z + kDt);
            EXPECT_TRUE(crowd_->setDestination(id, goal));
            bool arrived = !crowd_->pathPending(id) && !crowd_->hasPath(id);
            // An agent that has caught up rightly has no path, so such a frame is not counted as
            // pathless. It ends the wait once the goal has stopped moving, and not before.
            if (arrived) return goal.z >= 5;
            pendingFrames += crowd_->pathPending(id);
            pathlessFrames += !crowd_->hasPath(id);
            EXPECT_FALSE(std::isinf(crowd_->remainingDistance(id)));
            return false;
        },
        20);
    ASSERT_GE(took, 0);
    EXPECT_EQ(pendingFrames, 0);
    EXPECT_EQ(pathlessFrames, 0);
    EXPECT_LT(flatDistance(crowd_->position(id), goal), 0.1f);
}

TEST_F(CrowdInHouse, StopHoldsTheAgentAndResumeFinishesTheWalk) {
    NavAgentId id = crowd_->addAgent(House::roomA, {});
    ASSERT_TRUE(crowd_->setDestination(id, House::upstairs));
    run(1.5f);
    crowd_->setStopped(id, true);
    run(1); // braking
    Vec3 held = crowd_->position(id);
    run(2);
    EXPECT_LT(glm::distance(crowd_->position(id), held), 0.01f);
    EXPECT_LT(glm::length(crowd_->velocity(id)), 0.01f);
    EXPECT_TRUE(crowd_->isStopped(id));
    EXPECT_TRUE(crowd_->hasPath(id));
    EXPECT_FALSE(crowd_->pathPending(id));
    // The destination reads back as the point on the mesh that the request was snapped to, so the
    // comparison uses nearestPoint and can be exact.
    EXPECT_EQ(crowd_->destination(id), *mesh_->nearestPoint(House::upstairs));
    // A stopped agent keeps a finite distance to go: it is neither 0, as after a reset, nor
    // infinite, as while pending.
    float left = crowd_->remainingDistance(id);
    EXPECT_GT(left, 10);
    EXPECT_LT(left, 25);

    crowd_->setStopped(id, false);
    ASSERT_GE(runUntil([&] { return !crowd_->pathPending(id) && !crowd_->hasPath(id); }, 30), 0);
    EXPECT_LT(flatDistance(crowd_->position(id), House::upstairs), 0.1f);
    EXPECT_NEAR(crowd_->position(id).y, House::kUpper, 0.05f);
}

TEST_F(CrowdInHouse, SpeedChangesTakeEffectAtOnce) {
    // Room A is 8 m wide: walk along z = 4 from x = 0.6 to x = 7 and past the door.
    NavAgentParams p;
    p.speed = 1;
    p.acceleration = 20;
    NavAgentId id = crowd_->addAgent({0.6f, 0, 4}, p);
    ASSERT_TRUE(crowd_->setDestination(id, {15, 0, 4}));
    struct Case {
        float speed;
    };
    // The largest change, from 0.5 to 4 m/s, takes 0.175 s at an acceleration of 20, well inside
    // the 0.5 s for settling. At 1.5 s per case the agent covers about 1.5 * (1 + 3 + 0.5 + 4) =
    // 12.75 m of the 14.4 m to its goal, so it is still walking when the last case is measured.
    for (auto [speed] : std::vector<Case>{{1}, {3}, {0.5f}, {4}}) {
        p.speed = speed;
        crowd_->setParams(id, p);
        run(0.5f); // settle at the new speed
        float x0 = crowd_->position(id).x;
        run(1);
        EXPECT_NEAR(crowd_->position(id).x - x0, speed, speed * 0.1f + 0.05f) << speed;
        EXPECT_NEAR(glm::length(crowd_->velocity(id)), speed, speed * 0.1f + 0.05f) << speed;
    }
}

TEST_F(CrowdInHouse, StoppingDistanceAndBraking) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
        float maxSpeedAtArrival, minSpeedAtArrival;
    };
    // With braking the agent must be down to 0.6 m/s when its path ends; without it, it must still
    // do at least 3 m/s, close to full speed. The stopping distance moves the place where this
    // happens and not the speed.
    for (auto [stoppingDistance, autoBraking, maxSpeed, minSpeed] : std::vector<Case>{
             {0, true, 0.6f, 0}, {1.5f, true, 0.6f, 0}, {1.5f, false, 10, 3}, {0, false, 10, 3}}) {
        SCOPED_TRACE(testing::Message()
                     << "stop " << stoppingDistance << (autoBraking ? " braking" : " coasting"));
        NavAgentParams p;
        p.stoppingDistance = stoppingDistance;
        p.autoBraking = autoBraking;
        NavAgentId id = crowd_->addAgent({0.6f, 0, 4}, p);
        Vec3 goal{6.5f, 0, 4};
        ASSERT_TRUE(crowd_->setDestination(id, goal));
        float speedBefore = 0;
        ASSERT_GE(runUntil(
                      [&] {
                          bool done = !crowd_->pathPending(id) && !crowd_->hasPath(id);
                          // Keeps the speed of the last frame in which the walk was still on, so
                          // what happens to the velocity on arrival does not hide how fast the
                          // agent came in.
                          if (!done) speedBefore = glm::length(crowd_->velocity(id));
                          return done;
                      },
                      10),
                  0);
        // With a stopping distance of 1.5 the agent must end 1.4 to 1.6 m short of the goal. With
        // 0 the expected gap is 0.05, so anything up to 0.15 m passes.
        EXPECT_NEAR(flatDistance(crowd_->position(id), goal), std::max(stoppingDistance, 0.05f), 0.1f);
        EXPECT_LE(speedBefore, maxSpeed);
        EXPECT_GE(speedBefore, minSpeed);
        EXPECT_LE(crowd_->remainingDistance(id), stoppingDistance + 0.05f);
        crowd_->removeAgent(id);
    }
}

TEST_F(CrowdInHouse, GoalsOffTheMeshSnapToItsNearestPoint) {
    struct Case {
        const char* name;
        Vec3 target;
        Vec3 expected;
        float tolerance;
    };
    // The search for a nearby point has a limit: a target at x = 25 still snaps to the mesh edge
    // near 15.5, while the one at 500 below is refused. Targets in the air go down to the floor
    // beneath them, so a height of 4.2 ends on the upper floor and 1.0 on the ground.
    for (auto& c : std::vector<Case>{{"inside the inner wall", {7.95f, 0, 1.5f}, {7.4f, 0, 1.5f}, 0.3f},
                                     {"in the air above room A", {3, 1.0f, 5}, {3, 0, 5}, 0.05f},
                                     {"above the upper floor", {4, 4.2f, 2}, {4, House::kUpper, 2}, 0.05f},
                                     {"far outside the house", {25, 0, 4}, {15.5f, 0, 4}, 0.2f}}) {
        SCOPED_TRACE(c.name);
        NavAgentId id = crowd_->addAgent(House::roomA, {});
        ASSERT_TRUE(crowd_->setDestination(id, c.target));
        EXPECT_LT(glm::distance(crowd_->destination(id), c.expected), c.tolerance);
        ASSERT_GE(runUntil([&] { return !crowd_->pathPending(id) && !crowd_->hasPath(id); }, 60), 0);
        EXPECT_LT(glm::distance(crowd_->position(id), crowd_->destination(id)), 0.1f);
        crowd_->removeAgent(id);
    }
    NavAgentId id = crowd_->addAgent(House::roomA, {});
    EXPECT_FALSE(crowd_->setDestination(id, {500, 0, 500}));
    EXPECT_FALSE(crowd_->setDestination(id, {NAN, 0, 0}));
    // Refused goals leave nothing behind, neither a path nor a part of one.
    EXPECT_FALSE(crowd_->hasPath(id));
}

TEST_F(CrowdInHouse, WarpedAgentKeepsItsParametersAndGoal) {
    NavAgentParams p;
    p.speed = 2;
    NavAgentId id = crowd_->addAgent(House::roomA, p);
    ASSERT_TRUE(crowd_->setDestination(id, House::roomB));
    run(1);
    // The target is half a metre above the floor and is snapped down to it. The position is right
    // at once, without an update in between.
    ASSERT_TRUE(crowd_->warp(id, {House::upstairs.x, House::kUpper + 0.5f, House::upstairs.z}));
    EXPECT_LT(glm::distance(crowd_->position(id), House::upstairs), 0.05f);
    EXPECT_EQ(crowd_->params(id).speed, 2);
    EXPECT_EQ(crowd_->destination(id), *mesh_->nearestPoint(House::roomB));

    // From upstairs the only way to room B is down the stair.
    bool usedStair = false;
    ASSERT_GE(runUntil(
                  [&] {
                      Vec3 q = crowd_->position(id);
                      // Heights between 0.5 and 2.5 belong to neither floor, so the agent can have
                      // them just on the stair. The flag gathers over all frames, as a look at the
                      // end would miss it.
                      usedStair |= q.y > 0.5f && q.y < 2.5f;
                      return !crowd_->pathPending(id) && !crowd_->hasPath(id);
                  },
                  60),
              0);
    EXPECT_TRUE(usedStair);
    EXPECT_LT(flatDistance(crowd_->position(id), House::roomB), 0.1f);

    // A warp that finds no mesh fails and leaves the agent where it was.
    EXPECT_FALSE(crowd_->warp(id, {300, 0, 300}));
    EXPECT_LT(flatDistance(crowd_->position(id), House::roomB), 0.1f);
    EXPECT_FALSE(crowd_->warp(kNoNavAgent, House::roomA));
    EXPECT_EQ(crowd_->recoveries(), 0);
}

TEST_F(CrowdInHouse, AgentsAddedOffTheMeshStandOnIt) {
    NavAgentId inWall = crowd_->addAgent({7.95f, 0, 1.5f}, {});
    NavAgentId inAir = crowd_->addAgent({3, 1.2f, 3}, {});
    ASSERT_NE(inWall, kNoNavAgent);
    ASSERT_NE(inAir, kNoNavAgent);
    EXPECT_LT(flatDistance(crowd_->position(inWall), {7.4f, 0, 1.5f}), 0.3f);
    EXPECT_NEAR(crowd_->position(inAir).y, 0, 0.05f);
    // With no mesh within reach no agent is created, and the caller gets the empty id to test for.
    EXPECT_EQ(crowd_->addAgent({500, 0, 500}, {}), kNoNavAgent);
}

TEST_F(CrowdInHouse, LongFramesAreClampedAndBadOnesIgnored) {
    NavAgentParams p;
    p.acceleration = 1000; // full speed at once, so distance reads as time
    NavAgentId id = crowd_->addAgent({0.6f, 0, 4}, p);
    ASSERT_TRUE(crowd_->setDestination(id, {15, 0, 4}));
    // The path is planned in this frame, so the steps measured below start with an agent ready to
    // walk.
    crowd_->update(kDt);
    struct Case {
        float dt;
        float maxMove;
    };
    // Not-a-number, negative, zero and infinite steps must not move the agent at all. A step of 5
    // s is cut to 0.3 s, so it moves at most 0.3 * 3.5 + 0.05 = 1.1 m where the full time would
    // give 17.5 m.
    for (auto [dt, maxMove] :
         std::vector<Case>{{NAN, 0}, {-1, 0}, {0, 0}, {INFINITY, 0}, {5, 0.3f * 3.5f + 0.05f}}) {
        Vec3 before = crowd_->position(id);
        crowd_->update(dt);
        EXPECT_LE(glm::distance(crowd_->position(id), before), maxMove) << dt;
        EXPECT_TRUE(math::finite(crowd_->position(id))) << dt;
    }
    // A 0.3 s frame moves as far as eighteen 60 Hz frames do.
    Vec3 start = crowd_->position(id);
    crowd_->update(0.3f);
    float oneFrame = glm::distance(crowd_->position(id), start);
    EXPECT_NEAR(oneFrame, 0.3f * 3.5f, 0.1f);
}

TEST_F(CrowdInHouse, VelocityOverrideNudgesAnIdleAgent) {
    NavAgentId id = crowd_->addAgent(House::roomA, {});
    crowd_->setVelocity(id, {2, 0, 0});
    // The override can be read back at once. With no path to follow the agent then slows down by
    // itself, so it ends up nudged and does not drift on.
    EXPECT_EQ(crowd_->velocity(id), Vec3(2, 0, 0));
    run(1);
    EXPECT_GT(crowd_->position(id).x, House::roomA.x + 0.1f);
    EXPECT_LT(glm::length(crowd_->velocity(id)), 0.01f); // braked back to rest
    crowd_->setVelocity(id, {NAN, 0, 0});
    EXPECT_TRUE(math::finite(crowd_->velocity(id)));
}

TEST_F(CrowdInHouse, AgentsOffANewMeshAreRecovered) {
    NavAgentId id = crowd_->addAgent({4, 0, 2}, {});
    ASSERT_TRUE(crowd_->setDestination(id, House::roomB));
    // The level changes: a 6 x 6 m crate now fills most of room A around the agent.
    NavGeometry changed = House::geometry();
    changed.addBox({1, 0, 0}, {7, 2.6f, 6});
    auto newMesh = NavMesh::build(changed, NavBuildSettings{});
    ASSERT_TRUE(newMesh);
    // Makes sure the case is a real one: an ordinary search from the agent's place finds nothing,
    // so setMesh has to look further away.
    ASSERT_FALSE(newMesh->nearestPoint({4, 0, 2}).has_value());

    crowd_->setMesh(*newMesh);
    // The agent is moved inside setMesh, before any update, and counted once.
    EXPECT_EQ(crowd_->recoveries(), 1);
    Vec3 at = crowd_->position(id);
    EXPECT_NEAR(at.y, 0, 0.05f);
    EXPECT_TRUE(at.x > 7 || at.z > 6) << at.x << "," << at.z; // beside the crate, not on it
    // The goal is not set again, so the request made on the old mesh has to carry over to the new
    // one.
    ASSERT_GE(runUntil([&] { return !crowd_->pathPending(id) && !crowd_->hasPath(id); }, 60), 0);
    EXPECT_LT(flatDistance(crowd_->position(id), House::roomB), 0.1f);
    crowd_->setMesh(*mesh_); // the crowd must not outlive the mesh it walks
}

// The mesh is declared before the crowd and so is destroyed after it. A goal that cannot be
// reached is still accepted; the agent walks as near as it can, and the status stays Partial once
// it has arrived.
TEST(CrowdOnObstacleFloor, UnreachableGoalEndsAtItsClosestPoint) {
    auto mesh = NavMesh::build(test::ObstacleFloor::geometry(), test::ObstacleFloor::settings());
    ASSERT_TRUE(mesh);
    NavCrowd crowd(*mesh);
    NavAgentParams p;
    p.radius = 0.6f;
    NavAgentId id = crowd.addAgent({5, 0, 5}, p);
    ASSERT_TRUE(crowd.setDestination(id, {0, 2, 0})); // the top of the 6 x 6 box
    // Caps the wait at 1200 frames, which is 20 s, so an agent that never arrives fails the checks
    // below and does not hang the test.
    int frames = 0;
    while ((crowd.pathPending(id) || crowd.hasPath(id)) && frames++ < 60 * 20) crowd.update(kDt);
    EXPECT_EQ(crowd.pathStatus(id), NavPathStatus::Partial);
    Vec3 at = crowd.position(id);
    EXPECT_NEAR(at.y, 0, 0.05f);
    // The box reaches 3 m from the centre and the agent is 0.6 m wide from its middle, hence 3.6.
    // Taking the larger of the two coordinates gives the same figure whichever side of the box the
    // agent stops at.
    EXPECT_NEAR(std::max(std::abs(at.x), std::abs(at.z)), 3.6f, 0.35f);
}

// Calls with the id of a removed agent must do nothing, and queries must return plain defaults, so
// a caller that holds an id too long does not disturb the crowd. A second removal is allowed too.
TEST_F(CrowdInHouse, UnknownAgentsAreHarmless) {
    NavAgentId gone = crowd_->addAgent(House::roomA, {});
    crowd_->removeAgent(gone);
    EXPECT_FALSE(crowd_->contains(gone));
    EXPECT_FALSE(crowd_->setDestination(gone, House::roomB));
    crowd_->setStopped(gone, true);
    crowd_->setVelocity(gone, {1, 0, 0});
    crowd_->removeAgent(gone);
    EXPECT_EQ(crowd_->position(gone), Vec3(0));
    EXPECT_FALSE(crowd_->hasPath(gone));
    EXPECT_EQ(crowd_->agentCount(), 0u);
    EXPECT_NE(crowd_->addAgent(House::roomA, {}), gone); // ids are not reused
}

} // namespace
} // namespace nh
