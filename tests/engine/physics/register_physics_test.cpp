// Every physics component is registered by name with the fields scene files set.
#include "engine/physics/register_physics.h"

#include <gtest/gtest.h>

#include "core/describe.h"

namespace nh {
namespace {

// Registers the physics components, then looks each one up by name in the type registry and checks
// that it can be created and has the listed fields. Extra fields go unnoticed.
TEST(RegisterPhysics, ComponentsAndTheirFields) {
    registerPhysicsComponents();
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "mesh"}},
        {"CharacterController", {"height", "radius", "center", "stepOffset", "slopeLimit", "skinWidth"}},
        {"Rigidbody", {"mass", "isKinematic", "useGravity"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = TypeRegistry::instance().find(c.type);
        // A missing type ends the test here, since the lines below use the pointer. Missing fields
        // are only noted, so one run names them all.
        ASSERT_NE(t, nullptr) << c.type;
        ASSERT_TRUE(t->create) << c.type;
        for (const char* f : c.fields) EXPECT_NE(t->field(f), nullptr) << c.type << "." << f;
    }
}

} // namespace
} // namespace nh
