// Placement in the hierarchy: local and world pose, reparenting, sibling order, conversions of
// points and directions, rotating and looking.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/world.h"

namespace nh {
namespace {

// Makes vectors readable in failure messages. An overlong text is cut off by snprintf, not written
// past the buffer.
std::string str(const Vec3& v) {
    char text[128];
    std::snprintf(text, sizeof text, "(%f, %f, %f)", v.x, v.y, v.z);
    return text;
}
::testing::AssertionResult near(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
    // Compares by distance, because rotations in floats rarely give exact results. A NaN in either
    // vector makes the comparison false, so it counts as a failure.
    if (glm::length(got - want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << str(got) << ", want " << str(want);
}

// Counts its enables and disables, to see activation follow reparenting.
class Switch : public Behaviour {
public:
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class Transforms : public ::testing::Test {
protected:
    // Parent at (10, 0, 0), turned 90 degrees right, scaled 2; child at local (0, 0, 1).
    void SetUp() override {
        parent = &world.object("P")->transform();
        parent->setLocalPosition({10, 0, 0});
        parent->setLocalEulerAngles({0, 90, 0});
        parent->setLocalScale({2, 2, 2});
        child = &world.object("C", parent->gameObject())->transform();
        child->setLocalPosition({0, 0, 1});
    }
    test::World world;
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(Transforms, WorldPoseFollowsTheParents) {
    // The quarter turn takes local +Z to world +X and the scale doubles it, so (0, 0, 1) lands 2
    // units from the parent's (10, 0, 0).
    EXPECT_TRUE(near(child->position(), {12, 0, 0}));
    EXPECT_TRUE(near(child->forward(), {1, 0, 0}));
    EXPECT_TRUE(near(child->right(), {0, 0, -1}));
    EXPECT_TRUE(near(child->up(), {0, 1, 0}));
    EXPECT_TRUE(near(child->lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(near(child->eulerAngles(), {0, 90, 0}));

    auto* grandchild = &world.object("G", child->gameObject())->transform();
    grandchild->setLocalPosition({1, 0, 0});
    grandchild->setLocalEulerAngles({90, 0, 0});
    // The child's right is world -Z, and the parent's scale still applies two levels down, so one
    // local unit becomes (0, 0, -2) from (12, 0, 0).
    EXPECT_TRUE(near(grandchild->position(), {12, 0, -2}));
    EXPECT_TRUE(near(grandchild->forward(), {0, -1, 0}));
    EXPECT_EQ(grandchild->path(), "/P/C/G");
    EXPECT_EQ(grandchild->root(), parent);
}

TEST_F(Transforms, SettingTheWorldPoseSetsTheLocalOne) {
    child->setPosition({10, 4, 0});
    // The offset from the parent is (0, 4, 0); divided by the parent's scale of 2 it is (0, 2, 0).
    EXPECT_TRUE(near(child->localPosition(), {0, 2, 0}));
    EXPECT_TRUE(near(child->position(), {10, 4, 0}));

    child->setRotation(math::euler(0, 0, 0));
    // Undoing the parent's 90 degrees needs a local yaw of -90, which is reported as 270. In the
    // same way, 45 - 90 comes back as 315 below.
    EXPECT_TRUE(near(child->localEulerAngles(), {0, 270, 0}));
    EXPECT_TRUE(near(child->forward(), {0, 0, 1}));

    child->setEulerAngles({30, 45, 0});
    EXPECT_TRUE(near(child->eulerAngles(), {30, 45, 0}));
    EXPECT_TRUE(near(child->localEulerAngles(), {30, 315, 0}));

    child->setPositionAndRotation({0, 0, 0}, math::euler(0, 180, 0));
    EXPECT_TRUE(near(child->position(), {0, 0, 0}));
    EXPECT_TRUE(near(child->forward(), {0, 0, -1}));
}

TEST_F(Transforms, Reparenting) {
    struct Case {
        const char* name;
        bool keepWorld;
        Vec3 local, world; // under the new parent
    };
    // To stands at x = 12. Keeping the world pose leaves T at 14, which is (14 - 12) / 2 = 1 unit
    // in local terms. Keeping the local 2 puts it at 12 + 2 * 2 = 16.
    for (const auto& c : std::vector<Case>{
             {"keeping the world pose", true, {0, 0, 1}, {14, 0, 0}},
             {"keeping the local pose", false, {0, 0, 2}, {16, 0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        // From and To are turned and scaled alike; T sits at world (14, 0, 0) under From.
        test::World w;
        Transform* from = &w.object("From")->transform();
        from->setLocalPosition({10, 0, 0});
        from->setLocalEulerAngles({0, 90, 0});
        from->setLocalScale({2, 2, 2});
        Transform* t = &w.object("T", from->gameObject())->transform();
        t->setLocalPosition({0, 0, 2});
        Transform* to = &w.object("To")->transform();
        to->setLocalPosition({12, 0, 0});
        to->setLocalEulerAngles({0, 90, 0});
        to->setLocalScale({2, 2, 2});

        if (c.keepWorld)
            t->setParent(to); // keeping the world pose is the default
        else
            t->setParent(to, false);
        EXPECT_EQ(t->parent(), to);
        EXPECT_TRUE(near(t->localPosition(), c.local));
        EXPECT_TRUE(near(t->position(), c.world));
        EXPECT_TRUE(near(t->forward(), {1, 0, 0}));
        EXPECT_TRUE(near(t->lossyScale(), {2, 2, 2}));
        EXPECT_EQ(from->childCount(), 0u);
        EXPECT_EQ(to->child(0), t);

        t->setParent(nullptr, c.keepWorld);
        EXPECT_EQ(t->parent(), nullptr);
        EXPECT_EQ(w.runtime.roots().back(), t->gameObject());
        // Without a parent, local and world position are the same. Detaching with the local pose
        // kept therefore puts T at its local numbers.
        EXPECT_TRUE(near(t->position(), c.keepWorld ? c.world : c.local));
    }
}

TEST_F(Transforms, ReparentingUnderItselfIsRefused) {
    auto* grandchild = &world.object("G", child->gameObject())->transform();
    // Either call would close a loop in the hierarchy, and walks up to the root would never end.
    // Both must leave the tree as it was.
    parent->setParent(grandchild);
    parent->setParent(parent);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(grandchild->root(), parent);
}

TEST_F(Transforms, ReparentingMovesActivation) {
    auto* s = child->gameObject()->addComponent<Switch>();
    GameObject* off = world.object("Off");
    off->setActive(false);
    child->setParent(&off->transform());
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // Moving under an inactive parent changes only the effective state. The object's own flag
    // stays on, which is what lets it come back when it is moved out again.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_EQ(s->disables, 1);
    child->setParent(parent);
    // The first enable came from adding the component to an active object, the second from the
    // return to an active parent. No step is needed for either.
    EXPECT_EQ(s->enables, 2);
}

TEST_F(Transforms, SiblingOrder) {
    auto* a = &world.object("A", parent->gameObject())->transform();
    auto* b = &world.object("B", parent->gameObject())->transform();
    auto names = [](const Transform* t) {
        std::string s;
        for (auto* c : t->children()) s += c->name();
        return s;
    };
    // C comes first because SetUp created it before A and B; new children are appended.
    EXPECT_EQ(names(parent), "CAB");
    EXPECT_EQ(b->siblingIndex(), 2);
    child->setAsLastSibling();
    EXPECT_EQ(names(parent), "ABC");
    EXPECT_EQ(child->siblingIndex(), 2);
    EXPECT_EQ(a->siblingIndex(), 0);
    EXPECT_EQ(parent->find("C"), child);
    EXPECT_EQ(parent->find("Z"), nullptr);

    GameObject* other = world.object("Other");
    // Objects without a parent have an order too: P is 0 and Other is 1, until P is moved to the
    // end and they swap.
    EXPECT_EQ(other->transform().siblingIndex(), 1);
    parent->setAsLastSibling();
    EXPECT_EQ(world.runtime.roots().back(), parent->gameObject());
    EXPECT_EQ(parent->siblingIndex(), 1);
}

TEST_F(Transforms, PointsAndDirections) {
    // A point is scaled, turned and moved, a vector is scaled and turned, and a direction is only
    // turned. For local (0, 0, 1) that gives (14, 0, 0), (2, 0, 0) and (1, 0, 0).
    struct Case {
        Vec3 local;
        Vec3 point, direction, vector;
    };
    for (const auto& c : std::vector<Case>{
             {{0, 0, 0}, {12, 0, 0}, {0, 0, 0}, {0, 0, 0}},
             {{0, 0, 1}, {14, 0, 0}, {1, 0, 0}, {2, 0, 0}},
             {{1, 0, 0}, {12, 0, -2}, {0, 0, -1}, {0, 0, -2}},
             {{0, 1, 0}, {12, 2, 0}, {0, 1, 0}, {0, 2, 0}},
         }) {
        SCOPED_TRACE(str(c.local));
        EXPECT_TRUE(near(child->transformPoint(c.local), c.point));
        EXPECT_TRUE(near(child->inverseTransformPoint(c.point), c.local));
        EXPECT_TRUE(near(child->transformDirection(c.local), c.direction)) << "directions ignore scale";
        EXPECT_TRUE(near(child->inverseTransformDirection(c.direction), c.local));
        EXPECT_TRUE(near(child->transformVector(c.local), c.vector));
        // The fourth component of 1 makes the matrix apply its translation, so the result must
        // agree with transformPoint.
        Vec4 m = child->localToWorld() * Vec4(c.local, 1);
        EXPECT_TRUE(near(Vec3(m), c.point));
        Vec4 back = child->worldToLocal() * Vec4(c.point, 1);
        EXPECT_TRUE(near(Vec3(back), c.local));
    }
}

TEST_F(Transforms, RotatingInLocalOrWorldSpace) {
    struct Case {
        const char* name;
        Vec3 euler;
        Space space;
        Vec3 forward, up;
    };
    // The child faces +X (turned by its parent); its own axes differ from the world's.
    for (const auto& c : std::vector<Case>{
             {"pitch in its own space", {90, 0, 0}, Space::Self, {0, -1, 0}, {1, 0, 0}},
             {"pitch about the world's X", {90, 0, 0}, Space::World, {1, 0, 0}, {0, 0, 1}},
             {"yaw in its own space", {0, 90, 0}, Space::Self, {0, 0, -1}, {0, 1, 0}},
             {"roll about the world's Z", {0, 0, 90}, Space::World, {0, 1, 0}, {-1, 0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        // Puts the child back to facing +X, so that each rotation starts from the same pose and
        // the second form does not add to the first.
        child->setLocalRotation(Quat(1, 0, 0, 0));
        child->rotate(c.euler, c.space);
        EXPECT_TRUE(near(child->forward(), c.forward));
        EXPECT_TRUE(near(child->up(), c.up));

        child->setLocalRotation(Quat(1, 0, 0, 0));
        // Each row turns about a single axis by 90 degrees, so the nonzero component is enough to
        // pick the axis for the other overload.
        Vec3 axis = c.euler.x != 0 ? Vec3(1, 0, 0) : c.euler.y != 0 ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
        child->rotate(axis, 90, c.space);
        EXPECT_TRUE(near(child->forward(), c.forward)) << "about an axis";
    }
}

TEST_F(Transforms, TranslateInLocalOrWorldSpace) {
    child->translate({0, 0, 1});
    // The step is measured in world units along the turned axis: x goes from 12 to 13, not to 14
    // as the parent's scale of 2 would make it.
    EXPECT_TRUE(near(child->position(), {13, 0, 0})) << "one unit along its own forward";
    child->translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(near(child->position(), {13, 0, 1}));
}

TEST_F(Transforms, LookAt) {
    child->lookAt({12, 0, 5});
    EXPECT_TRUE(near(child->forward(), {0, 0, 1}));
    EXPECT_TRUE(near(child->up(), {0, 1, 0}));
    // The view is straight down, parallel to the world's up, which leaves the roll open. The
    // explicit up vector +X settles it.
    child->lookAt({12, -5, 0}, {1, 0, 0});
    EXPECT_TRUE(near(child->forward(), {0, -1, 0}));
    EXPECT_TRUE(near(child->up(), {1, 0, 0}));
    EXPECT_TRUE(near(child->position(), {12, 0, 0})) << "looking does not move";
}

TEST_F(Transforms, MovingAParentMarksItsChildren) {
    // The version tells whether a world pose may have changed. It must change when a parent moves,
    // though the child's local values stay the same.
    unsigned before = child->version();
    parent->setLocalPosition({0, 0, 0});
    EXPECT_NE(child->version(), before);
    // The mark travels downwards only: moving a child leaves the parent's pose, and so its
    // version, as it was.
    before = parent->version();
    child->setLocalPosition({1, 1, 1});
    EXPECT_EQ(parent->version(), before);
}

} // namespace
} // namespace nh
