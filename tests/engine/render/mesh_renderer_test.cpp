// The own-material rule: a renderer's material() is its private copy, made once, on first use.
#include <gtest/gtest.h>

#include "core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "render_fixture.h"

namespace nh::test {
namespace {

// Checks when a MeshRenderer uses the material it was given and when it holds a private copy. The
// tests place box renderers, mostly over one shared red material, and compare pointers and
// colours. The first material() call makes the copy and puts it in the renderer's slot, so
// sharedMaterial() returns it too; setMaterial() or instantiating the object leaves the result
// without an own copy until material() is called again.
struct OwnMaterial : ::testing::Test, RenderWorld {
    std::shared_ptr<Material> shared = flatMaterial({1, 0, 0, 1});
};

TEST_F(OwnMaterial, IsACopyMadeOnFirstUseAndKept) {
    MeshRenderer* a = box(Vec3(0), shared);
    MeshRenderer* b = box(Vec3(1), shared);
    // Asked before material(), since that call itself makes the copy.
    EXPECT_FALSE(a->hasOwnMaterial());
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_TRUE(a->hasOwnMaterial());
    own->setColor(Color{0, 1, 0, 1});
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(own->name, shared->name + " (Instance)");
}

TEST_F(OwnMaterial, CopiesTheCurrentStateOfTheShared) {
    // Changed before material() is called, because the copy takes the state of that moment.
    shared->setColor("_TintColor", Color{0.5f, 0.5f, 0.5f, 0.2f});
    shared->setTextureOffset("_MainTex", Vec2(0.3f, 0.1f));
    MeshRenderer* r = box(Vec3(0), shared);
    auto own = r->material();
    EXPECT_EQ(own->getColor("_TintColor"), shared->getColor("_TintColor"));
    EXPECT_EQ(own->getTextureOffset("_MainTex"), Vec2(0.3f, 0.1f));
}

TEST_F(OwnMaterial, AssigningAMaterialEndsTheCopy) {
    MeshRenderer* r = box(Vec3(0), shared);
    // Holding this pointer keeps the first copy alive, so its address cannot be reused and confuse
    // the comparison with second.
    auto first = r->material();
    auto blue = flatMaterial({0, 0, 1, 1});
    r->setMaterial(blue);
    EXPECT_EQ(r->sharedMaterial(), blue);
    EXPECT_FALSE(r->hasOwnMaterial());
    auto second = r->material();
    EXPECT_NE(second, blue);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->color(), (Color{0, 0, 1, 1}));
}

TEST_F(OwnMaterial, ARendererWithoutMaterialsGetsACopyOfTheDefault) {
    MeshRenderer* r = box(Vec3(0), nullptr);
    auto own = r->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, defaultMaterial());
    EXPECT_EQ(r->materials.size(), 1u);
}

TEST_F(OwnMaterial, ACopiedObjectMakesItsOwnCopy) {
    MeshRenderer* r = box(Vec3(0), shared);
    auto own = r->material();
    // The original already has its own copy here, which the twin must not count as its own.
    GameObject* twin = w.runtime.instantiate(r->gameObject());
    auto* t = twin->getComponent<MeshRenderer>();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->hasOwnMaterial());
    EXPECT_NE(t->material(), own);
    EXPECT_EQ(r->material(), own);
}

} // namespace
} // namespace nh::test
