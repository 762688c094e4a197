// Copies of objects and object templates: deep structure, field values, references that follow
// the copy, placement, and the life the copy gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/describe.h"
#include "support/world.h"

namespace nh {
namespace {

// A reference with a weight, to check references nested in records.
struct Link {
    NH_RECORD(Link);

    Ref<GameObject> to;
    int weight = 0;
    // Both fields are listed, so a Link nested in a Part is copied whole: the weight as a value,
    // the reference redirected like one held directly by the Part.
    static void Describe(RecordInfo<Link>& r) { r.NH_FIELD(to).NH_FIELD(weight); }
};

// A part of a copied object, holding references of every kind.
class Part : public Behaviour {
    NH_COMPONENT(Part);

public:
    int hp = 0;
    std::string label;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Part> buddy;
    std::vector<Ref<GameObject>> links;
    Link link;
    std::vector<Link> chain;
    // Left out of Describe on purpose. A copy keeps the initial 0 even though build() sets the
    // source to 99.
    int notDescribed = 0;

    // The counters are not described either, so a copy starts them at zero and counts just the
    // calls it receives itself.
    int awakes = 0, enables = 0, updates = 0;
    // Starts at -1 so that a Part that never woke can be told from one that woke with hp 0.
    int hpAtAwake = -1;
    void Awake() override {
        ++awakes;
        hpAtAwake = hp;
    }
    void OnEnable() override { ++enables; }
    void Update() override { ++updates; }

    // This list decides what a copy receives. Adding notDescribed or one of the counters here
    // would carry the source's numbers into the copy and break the tests that expect fresh ones.
    static void Describe(ComponentInfo<Part>& c) {
        c.NH_FIELD(hp)
            .NH_FIELD(label)
            .NH_FIELD(target)
            .NH_FIELD(anchor)
            .NH_FIELD(buddy)
            .NH_FIELD(links)
            .NH_FIELD(link)
            .NH_FIELD(chain);
    }
};

class Templates : public ::testing::Test {
protected:
    void SetUp() override { registerComponent<Part>("TemplatePart"); }

    // Root [Part] with children Arm [Part] and Leg (inactive) [Part]; and Outside, not in the tree.
    void build(bool asTemplate) {
        Runtime& rt = world.runtime;
        // Templates and live objects go through the same steps, so the tests for both compare
        // against an identical tree.
        auto make = [&](const std::string& name, Transform* parent) {
            return asTemplate ? rt.createTemplate(name, parent) : rt.createObject(name, parent);
        };
        // Outside is a live object even when the tree is built from templates. References to it
        // must come through a copy unchanged.
        outside = world.object("Outside");
        root = make("Root", nullptr);
        root->tag = "Enemy";
        root->layer = 5;
        root->transform().setLocalPosition({1, 2, 3});
        root->transform().setLocalEulerAngles({0, 90, 0});
        arm = make("Arm", &root->transform());
        arm->transform().setLocalPosition({0, 1, 0});
        arm->transform().setLocalScale({2, 2, 2});
        leg = make("Leg", &root->transform());
        // Leg is switched off before its Part is added, so that Part sits on an inactive object
        // from the start.
        leg->setActive(false);

        rootPart = root->addComponent<Part>();
        armPart = arm->addComponent<Part>();
        legPart = leg->addComponent<Part>();
        // A second Part on the same object, added after armPart. It checks that the enabled flag
        // is copied per component and that the order is kept, since getComponent is expected to
        // return the first one, with hp 20.
        auto* disabled = arm->addComponent<Part>();
        disabled->setEnabled(false);

        rootPart->hp = 10;
        rootPart->label = "root";
        rootPart->target = arm;
        rootPart->anchor = &leg->transform();
        rootPart->buddy = armPart;
        // One entry inside the tree and one outside it, so a single list has to hold both a
        // redirected and an unchanged reference after copying.
        rootPart->links = {root, outside};
        rootPart->link = {leg, 3};
        rootPart->chain = {{outside, 1}, {arm, 2}};
        rootPart->notDescribed = 99;
        armPart->hp = 20;
        armPart->target = outside;
        armPart->buddy = rootPart;
        // A component that refers to itself: its copy must point to the copy, not back to legPart.
        legPart->buddy = legPart;
    }

    test::World world;
    GameObject *outside = nullptr, *root = nullptr, *arm = nullptr, *leg = nullptr;
    Part *rootPart = nullptr, *armPart = nullptr, *legPart = nullptr;
};

TEST_F(Templates, CopyHasTheSameTreeAndValues) {
    build(false);
    // Quat takes w first, so (1, 0, 0, 0) is the identity rotation. The given pose replaces the
    // root's own, which is why this test compares local placement on the children alone.
    GameObject* copy = world.runtime.instantiate(root, Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(copy, root);
    EXPECT_EQ(copy->name, "Root(Clone)");
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_EQ(copy->layer, 5);
    // ASSERT rather than EXPECT, because the lines below index the children and would go on with
    // missing ones.
    ASSERT_EQ(copy->transform().childCount(), 2u);
    GameObject* cArm = copy->transform().child(0)->gameObject();
    GameObject* cLeg = copy->transform().child(1)->gameObject();
    EXPECT_EQ(cArm->name, "Arm");
    EXPECT_EQ(cLeg->name, "Leg");
    EXPECT_FALSE(cLeg->activeSelf());
    EXPECT_EQ(cArm->transform().localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(cArm->transform().localScale(), Vec3(2));
    ASSERT_EQ(cArm->getComponents<Part>().size(), 2u);
    EXPECT_TRUE(cArm->getComponents<Part>()[0]->enabled());
    EXPECT_FALSE(cArm->getComponents<Part>()[1]->enabled());

    auto* p = copy->getComponent<Part>();
    EXPECT_EQ(p->hp, 10);
    EXPECT_EQ(p->label, "root");
    EXPECT_EQ(p->notDescribed, 0) << "only described fields are copied";
    EXPECT_EQ(cArm->getComponent<Part>()->hp, 20);
}

TEST_F(Templates, ReferencesIntoTheSourceFollowTheCopy) {
    build(false);
    GameObject* copy = world.runtime.instantiate(root, Vec3(0), Quat(1, 0, 0, 0));
    GameObject* cArm = copy->transform().child(0)->gameObject();
    GameObject* cLeg = copy->transform().child(1)->gameObject();
    auto* p = copy->getComponent<Part>();
    auto* a = cArm->getComponent<Part>();
    auto* l = cLeg->getComponent<Part>();
    // Plain addresses let references to objects, transforms and components share one table. The
    // test is about identity: an equal-looking object elsewhere would not pass.
    struct Case {
        const char* field;
        const void* got;
        const void* want;
    };
    for (const auto& c : std::vector<Case>{
             {"object ref", p->target.get(), cArm},
             {"transform ref", p->anchor.get(), &cLeg->transform()},
             {"component ref", p->buddy.get(), a},
             {"list: inside", p->links[0].get(), copy},
             {"list: outside", p->links[1].get(), outside},
             {"record", p->link.to.get(), cLeg},
             {"list of records: outside", p->chain[0].to.get(), outside},
             {"list of records: inside", p->chain[1].to.get(), cArm},
             {"child to outside", a->target.get(), outside},
             {"child to root", a->buddy.get(), p},
             {"to itself", l->buddy.get(), l},
         }) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.got, c.want);
    }
    // The plain values beside the references in a record must arrive together with them.
    EXPECT_EQ(p->link.weight, 3);
    EXPECT_EQ(p->chain[1].weight, 2);

    // The source still points at itself.
    EXPECT_EQ(rootPart->target.get(), arm);
    EXPECT_EQ(rootPart->buddy.get(), armPart);
    EXPECT_EQ(legPart->buddy.get(), legPart);

    // Destroy only queues the copy; the step carries it out. Without the step the last check would
    // prove nothing.
    Destroy(copy);
    world.step();
    EXPECT_EQ(rootPart->target.get(), arm) << "destroying the copy leaves the source's references alone";
}

TEST_F(Templates, CopiesWakeWithTheirValuesAndTheSourceIsUntouched) {
    build(false);
    // Gives the source one update before the copy exists, so that after the second step the counts
    // differ: 2 for the source, 1 for the copy.
    world.step();
    GameObject* copy = world.runtime.instantiate(root, Vec3(0), Quat(1, 0, 0, 0));
    auto* p = copy->getComponent<Part>();
    // No step has run since instantiate, so the copy must have been woken and enabled inside that
    // call.
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(p->hpAtAwake, 10) << "Awake sees the copied values";
    EXPECT_EQ(p->enables, 1);
    auto* l = copy->transform().child(1)->gameObject()->getComponent<Part>();
    EXPECT_EQ(l->awakes, 0) << "an inactive child waits for activation";
    EXPECT_EQ(rootPart->awakes, 1);
    EXPECT_EQ(rootPart->enables, 1);
    world.step();
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(rootPart->updates, 2);
}

TEST_F(Templates, Placement) {
    build(false);
    GameObject* holder = world.object("Holder");
    holder->transform().setPosition({10, 0, 0});
    holder->transform().setLocalEulerAngles({0, 180, 0});

    GameObject* placed = world.runtime.instantiate(root, Vec3(5, 0, 5), math::euler(0, 45, 0));
    // Given a parent but no pose, the copy takes the source's local position (1, 2, 3) as its own
    // local position under the holder.
    GameObject* under = world.runtime.instantiate(root, &holder->transform());
    GameObject* same = world.runtime.instantiate(root);

    auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(placed->transform().position(), {5, 0, 5}));
    EXPECT_TRUE(near(placed->transform().forward(), math::euler(0, 45, 0) * Vec3(0, 0, 1)));
    EXPECT_TRUE(near(placed->transform().child(0)->position(), {5, 1, 5}))
        << "children keep their local pose";

    EXPECT_EQ(under->transform().parent(), &holder->transform());
    EXPECT_TRUE(near(under->transform().localPosition(), {1, 2, 3})) << "a parent keeps the local placement";
    // The holder's half turn maps (1, 2, 3) to (-1, 2, -3), and adding its position (10, 0, 0)
    // gives (9, 2, -3).
    EXPECT_TRUE(near(under->transform().position(), {9, 2, -3}));
    EXPECT_EQ(holder->transform().child(0), &under->transform());

    EXPECT_TRUE(near(same->transform().position(), root->transform().position()));
    EXPECT_TRUE(near(same->transform().forward(), root->transform().forward()));
    EXPECT_TRUE(near(root->transform().position(), {1, 2, 3})) << "the source stays put";
}

TEST_F(Templates, UnderAnInactiveParentTheCopySleeps) {
    build(false);
    GameObject* holder = world.object("Holder");
    holder->setActive(false);
    GameObject* copy = world.runtime.instantiate(root, &holder->transform());
    auto* p = copy->getComponent<Part>();
    EXPECT_EQ(p->awakes, 0);
    // Activating the holder wakes the copy at once, without a step, and the values copied earlier
    // are still there for Awake to see.
    holder->setActive(true);
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(p->hpAtAwake, 10);
}

TEST_F(Templates, TemplatesNeverLiveButTheirCopiesDo) {
    build(true);
    world.step(2);
    EXPECT_EQ(rootPart->awakes, 0);
    EXPECT_EQ(rootPart->updates, 0);
    EXPECT_EQ(world.runtime.find("Root"), nullptr);
    // The tree holds four Parts and Outside has none, so a null result shows that templates are
    // kept out of the search.
    EXPECT_EQ(world.runtime.findObjectOfType<Part>(true), nullptr);
    Destroy(root);
    world.step();
    // A Ref turns false once its object is destroyed, which a comparison of the raw pointer could
    // not show.
    ASSERT_TRUE(Ref<GameObject>(root)) << "a template is not destroyed by game code";

    GameObject* copy = world.runtime.instantiate(root, Vec3(0), Quat(1, 0, 0, 0));
    // The template mark must be dropped on the children as well as on the root, or parts of the
    // copy would never run.
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_FALSE(copy->transform().child(0)->gameObject()->isTemplate());
    auto* p = copy->getComponent<Part>();
    EXPECT_EQ(p->target.get(), copy->transform().child(0)->gameObject());
    world.step();
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(world.runtime.find("Root(Clone)/Arm"), copy->transform().child(0)->gameObject());
    EXPECT_EQ(rootPart->awakes, 0);
}

TEST_F(Templates, QueuedDestructionsAreNotCopied) {
    build(false);
    // No step follows before the copy is made, so Arm and legPart still exist at that moment and
    // are merely marked for destruction.
    Destroy(arm);
    Destroy(legPart);
    GameObject* copy = world.runtime.instantiate(root, Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_EQ(copy->transform().childCount(), 1u);
    // With Arm skipped, child 0 is Leg, copied without its Part.
    EXPECT_EQ(copy->transform().child(0)->gameObject()->getComponent<Part>(), nullptr);
    world.step();
    // The source's target was Arm, which got no counterpart in the copy. After the step has
    // destroyed Arm, the reference must read as empty.
    EXPECT_FALSE(copy->getComponent<Part>()->target);
}

} // namespace
} // namespace nh
