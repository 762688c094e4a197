// The level at full size: every room, storey and outdoor place is reached on foot from where the
// player wakes, the girls' routes lie on one navigation mesh, the ladders lead to the roof and out
// of the sewer, nobody walks off the world, and the named spots stand where the game's rules
// (the rain band, the street cue, the height watch) expect them.
#include <cmath>
#include <map>
#include <random>

#include "engine/nav/nav_geometry.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/fixed_joystick.h"
#include "game/devices/elevator.h"
#include "house_fixture.h"

namespace nh::test {
namespace {

// Steers its character along a path's corners at walking speed, under gravity. The path hugs
// corners at the agent's radius, where the capsule (with its skin) may catch: when it makes no
// headway for half a second it keeps on along the last leg a little, as a player would, and
// takes the next corner from there.
struct Follower : Behaviour {
    std::vector<Vec3> corners;
    size_t next = 0;
    float fall = 0;
    float best = 1e9f, stalled = 0, overshoot = 0;
    Vec3 leg{0};
    void Update() override {
        if (corners.empty()) return;
        auto* cc = getComponent<CharacterController>();
        const float dt = Runtime::current().deltaTime();
        fall = cc->isGrounded() ? -1.0f : fall - 9.81f * dt;
        Vec3 v(0);
        const Vec3 at = transform().position();
        if (overshoot > 0) {
            overshoot -= dt;
            v = leg * kWalk;
        }
        while (overshoot <= 0 && next < corners.size()) {
            Vec3 d = corners[next] - at;
            d.y = 0;
            const float left = glm::length(d);
            if (left > 0.3f && stalled < 0.5f) {
                if (left < best - 0.01f) {
                    best = left;
                    stalled = 0;
                } else {
                    stalled += dt;
                }
                v = glm::normalize(d) * std::min(kWalk, left / dt);
                break;
            }
            if (stalled >= 0.5f && next > 0) {
                Vec3 l = corners[next] - corners[next - 1];
                l.y = 0;
                if (glm::length(l) > 0.01f) {
                    leg = glm::normalize(l);
                    overshoot = 0.4f;
                }
            }
            ++next;
            best = 1e9f;
            stalled = 0;
        }
        cc->Move(Vec3(v.x, fall, v.z) * dt);
    }
    bool done() const { return next >= corners.size() && overshoot <= 0; }
};

float flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}

class HouseLayout : public HouseScene {
protected:
    void SetUp() override {
        load();
        bake();
        openEveryDoor();
        spawn = player->transform().position();
    }

    // Walks the player's body from the spawn to `to` along the navigation's path; where it ends.
    Vec3 walkTo(const Vec3& to) {
        const NavPath path = nav->calculatePath(spawn, to);
        EXPECT_EQ(path.status, NavPathStatus::Complete);
        if (auto* w = player->getComponent<Walker>()) w->setEnabled(false);
        auto* f = player->getComponent<Follower>();
        if (!f) f = player->addComponent<Follower>();
        player->transform().setPosition(spawn);
        f->corners = path.corners;
        f->next = 0;
        f->fall = 0;
        f->best = 1e9f;
        f->stalled = 0;
        f->overshoot = 0;
        float length = 0;
        for (size_t i = 1; i < path.corners.size(); ++i)
            length += glm::length(path.corners[i] - path.corners[i - 1]);
        const double limit = length / kWalk * 1.5 + 3;
        for (double t = 0; t < limit && !f->done(); t += world.dt) world.step();
        world.run(0.3);
        f->corners.clear();
        if (auto* w = player->getComponent<Walker>()) w->setEnabled(true);
        return player->transform().position();
    }

    Vec3 marker(const std::string& name) {
        GameObject* o = named("/Markers/" + name);
        EXPECT_TRUE(o) << name;
        return o ? o->transform().position() : Vec3(0);
    }

    Vec3 spawn{0};
};

// One spot in every room, storey and outdoor place.
struct Place {
    const char* name;
    Vec3 at;
};
const Place kPlaces[] = {
    {"front yard", {-14, 0, 8}},
    {"street", {-25, -0.12f, 2.6f}},
    {"street, north end", {-25, -0.12f, 28}},
    {"street, south end", {-25, -0.12f, -12}},
    {"garden", {0, 0, 26}},
    {"by the rabbit hutch", {11, 0, 19.5f}},
    {"pump shed", {13.6f, 0, 14.75f}},
    {"drive", {6, 0, -10}},
    {"east yard", {15, 0, 0}},
    {"hall", {-6.8f, 0, 2.6f}},
    {"living room", {-3, 0, 8}},
    {"dining room", {2.3f, 0, 10.6f}},
    {"kitchen", {6, 0, 10}},
    {"corridor", {2, 0, 4.8f}},
    {"utility room", {-0.5f, 0, -2}},
    {"garage", {4.2f, 0, 2.5f}},
    {"landing", {-7, 3.2f, 0}},
    {"upper corridor", {7.8f, 3.2f, 4.8f}},
    {"parents' bedroom", {-5.5f, 3.2f, 8}},
    {"kids' room", {0.8f, 3.2f, 8}},
    {"study", {5.5f, 3.2f, 8.5f}},
    {"bathroom", {5.5f, 3.2f, 2}},
    {"guest room", {1.5f, 3.2f, -1}},
    {"box room", {5, 3.2f, -3}},
    {"basement hall", {0, -3, -2.5f}},
    {"workshop", {-6, -3, -1}},
    {"boiler room", {5, -3, 0}},
    {"west storage", {-5.5f, -3, 6}},
    {"middle storage", {0.8f, -3, 8.5f}},
    {"east storage", {6, -3, 9.5f}},
};

TEST_F(HouseLayout, EveryRoomStoreyAndOutdoorPlaceIsReachedOnFootFromTheSpawn) {
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        const Vec3 end = walkTo(p.at);
        EXPECT_LT(flat(end, p.at), 0.5f);
        EXPECT_NEAR(end.y, p.at.y, 0.15f);
    }
}

TEST_F(HouseLayout, TheGrateDropsIntoTheSewerAndItsLadderClimbsBackUp) {
    // On foot to the grate's south edge, then a step north onto it and stand still.
    const Vec3 grate = marker("sewerGrate");
    const Vec3 edge = walkTo(grate + Vec3(0, 0, -1.3f));
    walk(edge, {0, 0, kWalk}, (grate.z - edge.z) / kWalk);
    const Vec3 end = walk(player->transform().position(), {0, 0, 0}, 1.5);
    ASSERT_NEAR(end.y, -5.92f, 0.15f);
    EXPECT_LT(end.y, kHiddenBelow);
    // The sewer's floor is one navigation island from below the grate to the cell.
    const NavPath toCell = nav->calculatePath(end, marker("trapItem"));
    EXPECT_EQ(toCell.status, NavPathStatus::Complete);
}

// The ladders, climbed with the player's own controls and the stick held forward.
class HouseLadders : public HouseScene {
protected:
    void SetUp() override {}
    // Starts the player at the foot of the ladder at `path`, which stands at `base` (the middle
    // of its foot) facing north as the player wakes, and climbs for `seconds`.
    void climb(const std::string& path, const Vec3& base, float seconds) {
        playerControl = true;
        foot = base + Vec3(0, 0.08f, -0.55f);
        load(&foot);
        GameObject* l = named(path);
        ASSERT_TRUE(l) << path;
        const float h = l->getComponent<BoxCollider>()->size.y;
        ASSERT_LT(glm::length(l->transform().position() - Vec3(0, h / 2, 0) - base), 0.01f)
            << "the ladder moved";
        top = base.y + h;
        world.run(0.6); // the opening fade hands the controls back
        auto* stick = named("/Canvas/MainControls/Joystick")->getComponent<FixedJoystick>();
        stick->setAxes(0, 1);
        world.run(seconds);
        stick->setAxes(0, 0);
        world.run(0.5);
    }
    Vec3 foot{0};
    float top = 0;
};

TEST_F(HouseLadders, TheRoofLadderLeadsThroughTheHatchOntoTheRoof) {
    climb("/House/Roof/01Ladder", {-8, 3.2f, 5.65f}, 4);
    const Vec3 end = player->transform().position();
    EXPECT_NEAR(end.y, top + 0.08f, 0.15f);
    EXPECT_GT(end.z, foot.z + 0.5f); // stepped off north of the hatch
}

TEST_F(HouseLadders, TheSewerLadderClimbsBackToTheBasement) {
    climb("/House/Sewer/02Ladder", {7, -6, -1.45f}, 3.5);
    const Vec3 end = player->transform().position();
    EXPECT_NEAR(end.y, top + 0.08f, 0.15f);
    EXPECT_GT(end.z, foot.z + 0.5f);
    EXPECT_GT(end.y, kHiddenBelow);
}

TEST_F(HouseLayout, NavigationJoinsThePlacesTheGirlsPatrol) {
    GameObject* patrols = named("/Markers/Patrols");
    ASSERT_TRUE(patrols);
    ASSERT_EQ(patrols->transform().childCount(), 5u);
    for (size_t r = 0; r < patrols->transform().childCount(); ++r) {
        GameObject* route = patrols->transform().child(r)->gameObject();
        SCOPED_TRACE(route->name);
        const size_t n = route->transform().childCount();
        ASSERT_GE(n, 2u);
        for (size_t i = 0; i < n; ++i) {
            const Vec3 a = route->transform().child(i)->position();
            const Vec3 b = route->transform().child((i + 1) % n)->position();
            SCOPED_TRACE(route->transform().child(i)->gameObject()->name);
            // On the mesh, joined to the next point and to the player's spawn.
            auto on = nav->samplePosition(a, 0.3f);
            ASSERT_TRUE(on);
            EXPECT_LT(glm::length(*on - a), 0.3f);
            EXPECT_EQ(nav->calculatePath(a, b).status, NavPathStatus::Complete);
            EXPECT_EQ(nav->calculatePath(a, spawn).status, NavPathStatus::Complete);
        }
    }
    // Each girl's stand-in waits at the start of her route.
    for (int i = 1; i <= 5; ++i) {
        GameObject* girl = named("/Enemies/Girl" + std::to_string(i));
        ASSERT_TRUE(girl);
        const Vec3 first = patrols->transform().child(size_t(i - 1))->child(0)->position();
        EXPECT_LT(glm::length(girl->transform().position() - first), 0.01f) << girl->name;
    }
}

TEST_F(HouseScene, NothingToWalkOnLiesBelowTen) {
    const NavGeometry g = content::staticColliderGeometry(world.runtime);
    ASSERT_FALSE(g.indices.empty());
    float lowest = 1e9f;
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const Vec3 a = g.vertices[size_t(g.indices[t])], b = g.vertices[size_t(g.indices[t + 1])],
                   c = g.vertices[size_t(g.indices[t + 2])];
        if (glm::cross(b - a, c - a).y <= 0) continue; // only faces that look up can be stood on
        lowest = std::min({lowest, a.y, b.y, c.y});
    }
    EXPECT_GE(lowest, -10.0f);
    EXPECT_LT(lowest, kHiddenBelow); // the sewer is there
}

// Every spot the game's parts look up by name, each exactly once in the scene.
TEST_F(HouseScene, EveryNamedSpotExistsExactlyOnce) {
    const char* names[] = {
        "frontDoor",
        "kidsRoomDoor",
        "KidsRoomDoor0",
        "KidsRoomDoor1",
        "KidsRoomDoor2",
        "KidsRoomDoor3",
        "KidsRoomDoor4",
        "studyDoor",
        "diningDoor",
        "kitchenDoor",
        "cellDoor",
        "garageDoor",
        "bathroomWindow",
        "bathroomBlind",
        "clownSewer",
        "clownRabbit",
        "clownStreet",
        "clownSliding",
        "clownStudy",
        "clownBathroom",
        "clownLadderTop",
        "ladderBathroom",
        "ladderStudy",
        "rabbitHutch",
        "clownsInTheCar",
        "endCarExplosion",
        "0",
        "1",
        "2",
        "01Ladder",
        "02Ladder",
        "smartphoneDrawer",
        "pillJarSpot",
        "oldJar",
        "bombSpot",
        "fuseBox",
        "generator",
        "fuelBarrel",
        "jerryCan1",
        "jerryCan2",
        "waterValve",
        "kitchenTap",
        "bathroomTap",
        "toilet",
        "trashCan",
        "radio",
        "television",
        "antenna",
        "keyPad",
        "doorBell",
        "doorCodeSign",
        "balloonBox",
        "musicBoxChest",
        "toyMobile",
        "gramophone",
        "clock",
        "pendulum",
        "ceilingFan",
        "globe",
        "book",
        "oven",
        "fridge",
        "fishTank",
        "pool",
        "poolAmbience",
        "enemyZone",
        "enemySpawn",
        "enemyWaypoint1",
        "enemyWaypoint2",
        "enemyWaypoint3",
        "enemyWaypoint4",
        "enemyWaypoint5",
        "enemyWaypoint6",
        "laserAlarm",
        "laserAlarmBeam",
        "trapItem",
        "sewerGrate",
        "roofHatch",
        "GroundFloorLoop1",
        "UpperCorridor1",
        "KitchenDining1",
        "GarageGuard1",
        "GardenPath1",
        "Scene",
        "DoorCodeSign",
    };
    std::map<std::string, int> count;
    // The car's floor buttons are named by their floor's index too, as the elevator reads them.
    for (GameObject* o : world.runtime.allObjects())
        if (!o->getComponent<ElevatorButton>()) ++count[o->name];
    for (const char* n : names) EXPECT_EQ(count[n], 1) << n;
}

// Where the game's rules expect its places: the rain's indoor band, the street cue, the height
// at which the girls lose sight of the player, the balloon's rise, the elevator's floors.
TEST_F(HouseScene, TheRulesHeightsAndBandsHoldForThePlacesTheyDescribe) {
    auto at = [&](const std::string& n) {
        GameObject* o = named("/Markers/" + n);
        if (!o) o = named("/House/Elevator/Floors/" + n);
        EXPECT_TRUE(o) << n;
        return o ? o->transform().position() : Vec3(0);
    };
    auto indoors = [](const Vec3& p) { return p.z > -5 && p.z < 12; };
    for (const char* n : {"television", "toilet", "smartphoneDrawer", "generator", "fuelBarrel", "balloonBox",
                          "laserAlarm", "kidsRoomDoor", "studyDoor", "cellDoor", "enemyWaypoint3"}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(indoors(at(n)));
    }
    for (const char* n : {"rabbitHutch", "clownRabbit", "pool", "waterValve"}) {
        SCOPED_TRACE(n);
        EXPECT_GE(at(n).z, 12);
    }
    // The street cue fires west of x -18 above y -5: the street is there, the house is not.
    const Vec3 street = at("clownStreet");
    EXPECT_LT(street.x, -18);
    EXPECT_GT(street.y, -5);
    const Vec3 front = at("frontDoor");
    EXPECT_GT(front.x, -18);
    EXPECT_LE(front.x, -8.9f); // in the west wall
    // Only the sewer lies below the girls' watch; the basement holds the balloon under y 0.
    for (const char* n : {"cellDoor", "clownSewer", "trapItem"}) {
        SCOPED_TRACE(n);
        EXPECT_LT(at(n).y, kHiddenBelow);
        EXPECT_GT(at(n).y, -10);
    }
    for (const char* n : {"balloonBox", "enemyZone", "fuelBarrel", "musicBoxChest"}) {
        SCOPED_TRACE(n);
        EXPECT_GT(at(n).y, kHiddenBelow);
        EXPECT_LT(at(n).y, -1);
    }
    // The elevator's floors, by index, one above the other.
    const Vec3 f0 = at("0"), f1 = at("1"), f2 = at("2");
    EXPECT_LT(f0.y, f1.y);
    EXPECT_LT(f1.y, f2.y);
    EXPECT_EQ(Vec3(f0.x, 0, f0.z), Vec3(f2.x, 0, f2.z));
    EXPECT_EQ(named("/House/Elevator/Floors/1")->transform().parent()->parent()->gameObject()->name,
              "Elevator");
    // Storeys far enough apart that navigation keeps them apart: twice the climb and a head.
    EXPECT_GE(f1.y - f0.y, 2.8f);
    EXPECT_GE(f2.y - f1.y, 2.8f);
}

// Straight walks into every edge of the level, and random walks from the spawn: the body stays in.
TEST_F(HouseScene, NobodyWalksOffTheWorld) {
    const Vec3 lo(-32.6f, -6.5f, -14.6f), hi(20.4f, 8, 30.6f);
    auto inside = [&](const Vec3& p) {
        return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z;
    };
    struct Edge {
        const char* what;
        Vec3 from, dir;
    };
    const Edge edges[] = {
        {"the lot's north fence", {0, 0.08f, 27}, {0, 0, 1}},
        {"the lot's south fence", {-5, 0.08f, -11}, {0, 0, -1}},
        {"the lot's east fence", {17, 0.08f, 5}, {1, 0, 0}},
        {"the lot's west fence", {-15, 0.08f, -6}, {-1, 0, 0}},
        {"the lot's north-east corner", {17, 0.08f, 27}, {0.7f, 0, 0.7f}},
        {"the lot's south-east corner", {17, 0.08f, -11}, {0.7f, 0, -0.7f}},
        {"the street's far hedge", {-27, 0, 10}, {-1, 0, 0}},
        {"the street's north end", {-25, 0, 26}, {0, 0, 1}},
        {"the street's south end", {-25, 0, -10}, {0, 0, -1}},
        {"the street's north-west corner", {-29, 0, 26}, {-0.7f, 0, 0.7f}},
        {"the street's south-west corner", {-29, 0, -10}, {-0.7f, 0, -0.7f}},
        {"the roof's north parapet", {0, 6.48f, 8}, {0, 0, 1}},
        {"the roof's south parapet", {0, 6.48f, 0}, {0, 0, -1}},
        {"the roof's east parapet", {5, 6.48f, 4}, {1, 0, 0}},
        {"the roof's west parapet", {-5, 6.48f, 8}, {-1, 0, 0}},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.what);
        const Vec3 end = walk(e.from, e.dir * kWalk, 4);
        EXPECT_TRUE(inside(end)) << end.x << " " << end.y << " " << end.z;
        EXPECT_NEAR(end.y, e.from.y, 0.2f); // and did not climb over anything either
    }
    // Random walks: a new heading every second, 20 seconds each.
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> turn(0, 6.2831853f);
    const Vec3 spawn = player->transform().position();
    for (int w = 0; w < 12; ++w) {
        player->transform().setPosition(spawn);
        for (int s = 0; s < 20; ++s) {
            const float a = turn(rng);
            const Vec3 end =
                walk(player->transform().position(), Vec3(std::sin(a), 0, std::cos(a)) * kWalk, 1);
            ASSERT_TRUE(inside(end)) << "walk " << w << " second " << s << ": " << end.x << " " << end.y
                                     << " " << end.z;
        }
    }
}

} // namespace
} // namespace nh::test
