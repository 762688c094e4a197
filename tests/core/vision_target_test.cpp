// The list of markers the watchers can see: live ones only, in creation order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_components.h"
#include "core/describe.h"
#include "core/vision_target.h"
#include "support/world.h"

namespace nh {
namespace {

// Names come out in the order GetAll returns them, so a comparison with Names checks order as well
// as membership.
std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (auto* t : VisionTarget::GetAll()) names.push_back(t->gameObject()->name);
    return names;
}

using Names = std::vector<std::string>;

TEST(VisionTarget, LiveMarkersInCreationOrder) {
    test::World w;
    w.object("B")->addComponent<VisionTarget>();
    auto* a = w.object("A")->addComponent<VisionTarget>();
    w.object("C", a->gameObject())->addComponent<VisionTarget>();
    EXPECT_EQ(listed(), (Names{"B", "A", "C"}));
    EXPECT_TRUE(a->visible);

    // C is a child of A, so destroying A's object takes both markers and leaves only B. The list
    // is read after a step, once the destruction has been carried out.
    Destroy(a->gameObject());
    w.step();
    EXPECT_EQ(listed(), Names{"B"}) << "destroyed with their object";
}

TEST(VisionTarget, DestroyingTheMarkerAlone) {
    test::World w;
    auto* a = w.object("A")->addComponent<VisionTarget>();
    w.object("B")->addComponent<VisionTarget>();
    Destroy(a);
    w.step();
    EXPECT_EQ(listed(), Names{"B"});
}

TEST(VisionTarget, TemplatesAreNotSeenButTheirCopiesAre) {
    registerCoreComponents();
    test::World w;
    GameObject* prefab = w.runtime.createTemplate("Ghost");
    // A new marker starts out visible, as the first test checks, so a copy that reads false can
    // only have taken the flag from the template.
    prefab->addComponent<VisionTarget>()->visible = false;
    EXPECT_EQ(listed(), Names{});
    GameObject* copy = w.runtime.instantiate(prefab, Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_EQ(listed(), Names{"Ghost(Clone)"});
    EXPECT_EQ(VisionTarget::GetAll().front(), copy->getComponent<VisionTarget>());
    EXPECT_FALSE(copy->getComponent<VisionTarget>()->visible) << "the flag is a described field";
}

TEST(VisionTarget, ListIsEmptyOnceTheRuntimeIsGone) {
    {
        // The inner scope ends the world before the list is read, so a marker still attached to a
        // live object must also leave the list when its runtime goes.
        test::World w;
        w.object("A")->addComponent<VisionTarget>();
    }
    EXPECT_TRUE(VisionTarget::GetAll().empty());
}

} // namespace
} // namespace nh
