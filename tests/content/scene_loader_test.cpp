/*
 * Scene JSON is loaded into a runtime and the resulting objects, or the error text, are compared
 * with what the scene asked for. Tests write any templates they need to a scratch directory, hand
 * the scene text to a SceneLoader that reads templates from there, then look objects up by path.
 * Component types must be registered before a load, which SetUp does. Refused scenes are checked
 * twice over: for the wording of the error and for leaving no objects in the runtime.
 */
#include "content/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/dump.h"
#include "content/fixture_components.h"
#include "content/registry.h"
#include "support/world.h"

namespace nh::test {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own world. Only the
// component and asset registrations outlast it.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::registerAllComponents();
        registerFixtureComponents();
        // The process id keeps the templates of test processes running at the same time from
        // overwriting each other.
        dir = std::filesystem::path(::testing::TempDir()) / ("nh_templates_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // The file name without its extension is what a scene's "template" key refers to. The "name"
    // inside the text is separate: it names the object that gets built.
    void writeTemplate(const std::string& name, const std::string& text) {
        std::ofstream(dir / (name + ".json")) << text;
    }
    // Loads into the fixture's world and, on success, brings the objects to life without stepping
    // a frame. On failure the reasons are in errors and nothing is woken.
    bool load(const std::string& text, content::LoadErrors& errors) {
        // The loader is gone when this returns, so whatever tests inspect afterwards, stored
        // templates included, has to outlive it.
        content::SceneLoader loader(world.runtime, dir.string());
        bool ok = loader.loadText(text, "fixture.json", errors);
        // The list of roots is copied first, because waking an object may run code that adds or
        // removes roots while the loop is going.
        if (ok)
            for (auto* r : std::vector<GameObject*>(world.runtime.roots())) world.runtime.bringToLife(r);
        return ok;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    World world;
    std::filesystem::path dir;
};

// One scene fills each kind of field Probe has except the template reference, which has its own
// test. A comes before B in the text yet refers to B and to B's child, so references can only be
// settled once the later objects exist.
TEST_F(SceneLoaderTest, FieldsOfEveryKindAreSet) {
    content::LoadErrors errors;
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "A", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Probe", "fields": {
            "flag": true, "count": 7, "speed": 2.5, "label": "hi\nthere", "mode": "Fast",
            "size": [1, 2], "offset": [3, 4, 5], "tint": "#FF000080", "turn": [0, 0, 90],
            "target": "/B", "pivot": "/B/C", "partner": "/B", "mesh": "cube",
            "list": ["/B", "/B/C", null], "sounds": [{"name": "bell", "volume": 0.5}]}}]},
        {"name": "B", "components": [{"type": "Probe", "enabled": false}],
         "children": [{"name": "C", "active": false}]}
    ]})",
                     errors))
        << errors.text();
    GameObject* a = world.runtime.findByPath("/A");
    GameObject* b = world.runtime.findByPath("/B");
    ASSERT_TRUE(a && b);
    auto* p = a->getComponent<Probe>();
    EXPECT_EQ(a->tag, "Player");
    EXPECT_EQ(a->layer, 8);
    // Rotations are written as Euler angles in degrees and stored as a quaternion, so the check
    // converts back and allows a small rounding error.
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi\nthere");
    EXPECT_EQ(p->mode, Probe::Mode::Fast);
    EXPECT_EQ(p->size, Vec2(1, 2));
    EXPECT_EQ(p->offset, Vec3(3, 4, 5));
    // Colours are written as hex pairs in the order red, green, blue, alpha: FF gives 1 and 80
    // gives 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    // Three numbers are enough for a quaternion field: they are read as Euler angles in degrees,
    // like an object's rotation.
    EXPECT_NEAR(math::eulerAngles(p->turn).z, 90, 1e-3);
    EXPECT_EQ(p->target.get(), b);
    // C is inactive, yet a path still reaches it.
    EXPECT_EQ(p->pivot->gameObject()->name, "C");
    // The path names an object and the field's type picks what is taken from it: "/B" yields the
    // GameObject for target but B's Probe for partner.
    EXPECT_EQ(p->partner.get(), b->getComponent<Probe>());
    ASSERT_TRUE(p->mesh);
    EXPECT_EQ(p->mesh->name, "cube");
    // The null entry keeps its place as an empty reference, so the positions of the others don't
    // shift.
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_FALSE(p->list[2]);
    ASSERT_EQ(p->sounds.size(), 1u);
    EXPECT_EQ(p->sounds[0].name, "bell");
    EXPECT_FLOAT_EQ(p->sounds[0].volume, 0.5f);
    EXPECT_FALSE(b->getComponent<Probe>()->enabled());
    EXPECT_FALSE(world.runtime.findByPath("/B/C")->activeSelf());
}

// Each row of the table is a scene that must be refused together with a piece of the message it
// must produce. The messages carry the file, then the object's path, the component and the field,
// as far down as the mistake can be pinned.
TEST_F(SceneLoaderTest, BadSceneDataGivesClearErrors) {
    // Two kinds of cycle are covered: a template that holds itself directly, and one that comes
    // back to itself through another, outer to inner to outer.
    writeTemplate("loop", R"({"name": "Loop", "children": [{"template": "loop"}]})");
    writeTemplate("outer", R"({"name": "Outer", "children": [{"template": "inner"}]})");
    writeTemplate("inner", R"({"name": "Inner", "children": [{"template": "outer"}]})");
    // The override cases work on this one. Only its root has a Probe, so naming Probe on Head is
    // an error, and Eyes is a grandchild, so it can't serve as "before" for children added to the
    // root.
    writeTemplate("rig", R"({"name": "Rig", "components": [{"type": "Probe"}],
                             "children": [{"name": "Head", "children": [{"name": "Eyes"}]}]})");
    // text is the whole scene and expected is a fragment searched for in the errors, so a row may
    // leave out the parts of the message it isn't about.
    struct Case {
        const char* text;
        const char* expected;
    };
    // The large numbers are picked so that a plain cast would turn them into something acceptable.
    // 4294967296 is 2^32 and would become 0, a valid layer and a valid Mode, while 4294967298
    // would become 2, an existing scene. 1e400 doesn't even fit a double, so the parser rejects it
    // with a line number; 1e300 does fit, gets past the parser, and is refused by the float check,
    // whose limit is about 3.4e38.
    const std::vector<Case> cases = {
        {"{\"objects\": [\n{\"name\": \"A\",,}]}", "fixture.json:2: malformed JSON"},
        {"{\"objects\": [", "fixture.json:1: malformed JSON"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "fixture.json: object /A, component Nope: unknown component \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"sped": 1}}]}]})",
         "fixture.json: object /A, component Probe, field sped: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": "seven"}}]}]})",
         "fixture.json: object /A, component Probe, field count: expected int, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1.5}}]}]})",
         "field count: expected int, got a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mode": "Warp"}}]}]})",
         "field mode: \"Warp\" is not a value of Probe.Mode"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"offset": [1, 2]}}]}]})",
         "field offset: expected 3-vector, got an array"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": "/Missing"}}]}]})",
         "field target: reference to nothing: no object at \"/Missing\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"partner": "/B"}}]},
                         {"name": "B"}]})",
         "field partner: reference to nothing: no Probe on \"/B\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mesh": "sphere"}}]}]})",
         "field mesh: unknown Mesh asset \"sphere\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"sounds": [{"nmae": "x"}]}}]}]})",
         "field sounds: [0]: unknown field \"nmae\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "object /A: unknown object key \"colour\""},
        {R"({"objects": [{"name": "A", "layer": 32}]})", "\"layer\" must be an integer from 0 to 31"},
        {R"({"objects": [{"template": "loop"}]})", "template \"loop\" contains itself"},
        {R"({"objects": [{"template": "outer"}]})", "template \"outer\" contains itself"},
        {R"({"objects": [{"template": "absent"}]})", "no template \"absent\""},
        {R"({"objects": [{"template": "../etc"}]})", "no template \"../etc\""},
        {R"({"objectz": []})", "unknown scene key \"objectz\""},
        // Overrides of a placed template name where they go wrong, inside the placing file.
        {R"({"objects": [{"template": "rig", "overrides": [{"path": "Head/Ears", "fields": {"Probe": {}}}]}]})",
         "fixture.json: object /Rig: override: no object \"Head/Ears\" in the template"},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": "/Rig/Head"}]}]})",
         "object /Rig: override: no object \"/Rig/Head\" in the template"},
        {R"({"objects": [{"template": "rig", "overrides": [{"fields": {"Probe": {"count": 1}}}]}]})",
         "object /Rig: an override needs a \"path\""},
        {R"({"objects": [{"template": "rig", "overrides": {"path": "."}}]})",
         "object /Rig: \"overrides\" must be an array"},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": ".", "fields": {"Probe": {"cuont": 1}}}]}]})",
         "fixture.json: object /Rig, component Probe, field cuont: unknown field"},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": ".", "fields": {"Probe": {"count": "two"}}}]}]})",
         "fixture.json: object /Rig, component Probe, field count: expected int, got a string"},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": ".", "fields": {"Probe": {"target": "./Head"}}}]}]})",
         "object /Rig, component Probe, field target: reference to nothing"},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": "Head", "fields": {"Probe": {"count": 1}}}]}]})",
         "object /Rig/Head, component Probe: the template has none here to override"},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": "Head", "fields": {"Prob": {}}}]}]})",
         "object /Rig/Head, component Prob: unknown component \"Prob\""},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": ".", "fields": [1]}]}]})",
         "object /Rig: an override's \"fields\" name components"},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": "Head", "feilds": {}}]}]})",
         "object /Rig/Head: unknown override key \"feilds\""},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": ".", "before": "Eyes", "children": [{"name": "X"}]}]}]})",
         "object /Rig: override: \"before\" names no child of this object: \"Eyes\""},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": ".", "before": "Head"}]}]})",
         "object /Rig: override: \"before\" places new \"children\", and there are none"},
        {R"({"objects": [{"template": "rig", "overrides": [{"path": "Head", "children": [{"name": "X", "colour": 1}]}]}]})",
         "object /Rig/Head/X: unknown object key \"colour\""},
        {R"({"objects": [{"name": "A", "overrides": [{"path": "."}]}]})",
         "object /A: \"overrides\" change a placed template: this object places none"},
        {R"({"objects": [{"name": "A", "note": 3}]})", "object /A: \"note\" must be a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "note": ["x"]}]}]})",
         "object /A, component Probe: \"note\" must be a string"},
        // Numbers beyond a double, a float or the field's C++ type are refused, never wrapped.
        {"{\"objects\": [\n{\"name\": \"A\", \"position\": [1e400, 0, 0]}]}",
         "fixture.json:2: malformed JSON: number overflow parsing '1e400'"},
        {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
         "object /A: \"position\": 1e+300 is out of range for a float"},
        {R"({"objects": [{"name": "A", "layer": 4294967296}]})", "\"layer\" must be an integer from 0 to 31"},
        {R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})",
         "\"layer\" must be an integer from 0 to 31"},
        {R"({"objects": [{"name": "A", "layer": -1}]})", "\"layer\" must be an integer from 0 to 31"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "fields": {"level": 256}}]}]})",
         "object /A, component Gauge, field level: 256 is out of range: expected an integer from 0 to 255"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "fields": {"level": -1}}]}]})",
         "field level: -1 is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "fields": {"stage": 6}}]}]})",
         "field stage: 6 is out of range: expected an integer from 0 to 5"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 4294967296}}]}]})",
         "field count: 4294967296 is out of range: expected an integer from -2147483648 to 2147483647"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 18446744073709551615}}]}]})",
         "field count: 18446744073709551615 is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "fields": {"scene": 4294967298}}]}]})",
         "field scene: there is no scene 4294967298 (scenes are 0 to 2, -1 for none)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "fields": {"scene": 3}}]}]})",
         "field scene: there is no scene 3"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "fields": {"steps": [1, 40000]}}]}]})",
         "field steps: [1]: 40000 is out of range: expected an integer from -32768 to 32767"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "fields": {"gain": 1e300}}]}]})",
         "field gain: 1e+300 is out of range for a float"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"offset": [0, -1e39, 0]}}]}]})",
         "field offset: -1e+39 is out of range for a float"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mode": 4294967296}}]}]})",
         "field mode: 4294967296 is not a value of Probe.Mode"},
        // A control bound to an operation that does not exist is refused at load.
        {R"({"objects": [{"name": "Next", "components": [{"type": "ScenePlaceholder"}]},
                         {"name": "Play", "components": [{"type": "Button", "fields": {"onClick": [
                             {"target": "/Next", "component": "ScenePlaceholder", "method": "LoadNxt"}]}}]}]})",
         "object /Play, component Button, field onClick: [0]: no operation \"LoadNxt\" on ScenePlaceholder "
         "(it has LoadNext)"},
        {R"({"objects": [{"name": "Play", "components": [{"type": "Button", "fields": {"onClick": [
                             {"target": "/Play", "component": "Nothing", "method": "Go"}]}}]}]})",
         "field onClick: [0]: unknown component \"Nothing\""},
    };
    for (const auto& c : cases) {
        // A new world for each row keeps one bad scene from affecting the next, and makes the
        // check for leftover objects count for this row alone.
        World fresh;
        content::SceneLoader loader(fresh.runtime, dir.string());
        content::LoadErrors errors;
        EXPECT_FALSE(loader.loadText(c.text, "fixture.json", errors)) << c.text;
        // The row's text, the wanted fragment and the full errors are all printed, since the
        // table's rows otherwise share the same failing line.
        EXPECT_NE(errors.text().find(c.expected), std::string::npos)
            << "scene: " << c.text << "\nexpected: " << c.expected << "\ngot: " << errors.text();
        // A frame is run before counting, so the check covers what the runtime still holds after a
        // step and not just at the moment of failure.
        fresh.step();
        EXPECT_TRUE(fresh.runtime.allObjects().empty()) << "a failed load leaves nothing behind: " << c.text;
    }
}

// The accepted side of the limits in the table of bad scenes. The values sit on the edges: layer
// 31, 255 for a uint8_t, 5 for the range up to 5, scene 2 as the last one, and both ends of an
// int16_t. One more in the outward direction is an error.
TEST_F(SceneLoaderTest, IntegersWithinTheirRangeAreSet) {
    content::LoadErrors errors;
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "layer": 31, "components": [{"type": "Gauge", "fields":
        {"level": 255, "stage": 5, "scene": 2, "steps": [-32768, 32767]}}]},
        {"name": "B", "components": [{"type": "Gauge", "fields": {"scene": -1}}]}]})",
                     errors))
        << errors.text();
    auto* a = world.runtime.findByPath("/A")->getComponent<Gauge>();
    EXPECT_EQ(world.runtime.findByPath("/A")->layer, 31);
    EXPECT_EQ(a->level, 255);
    EXPECT_EQ(a->stage, 5);
    EXPECT_EQ(a->scene, 2);
    EXPECT_EQ(a->steps, (std::vector<int16_t>{-32768, 32767}));
    // -1 is also the field's default, so it is the successful load, more than this value, that
    // shows -1 is accepted as "no scene".
    EXPECT_EQ(world.runtime.findByPath("/B")->getComponent<Gauge>()->scene, -1);
}

// A scene nested past the limit is refused naming where, without exhausting the stack, and a deep
// scene within it builds in time linear in its size.
TEST_F(SceneLoaderTest, NestingHasALimitNamedByItsPath) {
    // Builds a scene that is a single chain of objects all named N. For 2 levels it gives one N
    // whose children hold another N with an empty children list. The first loop opens each object
    // and its list, the second closes them, and the last two characters close the scene itself.
    auto nested = [](int levels) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
        for (int i = 0; i < levels; ++i) text += "]}";
        return text + "]}";
    };
    {
        World fresh;
        content::SceneLoader loader(fresh.runtime, dir.string());
        content::LoadErrors errors;
        // Far beyond the limit on purpose: a walk that recursed to the bottom before checking the
        // depth would be in trouble here.
        EXPECT_FALSE(loader.loadText(nested(100000), "deep.json", errors));
        std::string path;
        // 65 names, one more than the 64 allowed: the error points at the first object past the
        // limit, not at the deepest one.
        for (int i = 0; i < 65; ++i) path += "/N";
        EXPECT_NE(errors.text().find("deep.json: object " + path + ": nested more than 64 objects deep"),
                  std::string::npos)
            << errors.text().substr(0, 400);
        // Reading stops at that object. Going on would add an error for each of the levels below
        // it.
        EXPECT_EQ(errors.all().size(), 1u);
        fresh.step();
        EXPECT_TRUE(fresh.runtime.allObjects().empty());
    }
    // A template placed deep counts its own levels too.
    writeTemplate("tower", nested(40).substr(13, nested(40).size() - 15));
    // The tower template is nested(40) cut down to its bare object: the 13 characters that open
    // the scene and the 2 that close it are removed. Placed under 30 more objects it reaches 30 +
    // 40 = 70 levels, over the limit, although neither the scene nor the template is too deep
    // alone.
    std::string placed = R"({"objects": [)";
    for (int i = 0; i < 30; ++i) placed += R"({"name": "N", "children": [)";
    placed += R"({"template": "tower"})";
    for (int i = 0; i < 30; ++i) placed += "]}";
    placed += "]}";
    content::LoadErrors errors;
    EXPECT_FALSE(load(placed, errors));
    EXPECT_NE(errors.text().find("nested more than 64 objects deep"), std::string::npos) << errors.text();
    // A separate collector, so the errors of the refused scene don't mix with this load's. 64
    // levels is the deepest chain that passes.
    content::LoadErrors ok;
    EXPECT_TRUE(load(nested(64), ok)) << ok.text();
}

TEST_F(SceneLoaderTest, TemplatesPlacedInASceneKeepTheirOwnReferences) {
    // References that begin with "." start from the template's root and not from the scene, which
    // is what lets the same text work in each copy.
    writeTemplate("girl", R"({"name": "Girl", "components": [{"type": "Probe", "fields": {"target": "./Eyes",
                             "pivot": "."}}], "children": [{"name": "Eyes"}]})");
    content::LoadErrors errors;
    ASSERT_TRUE(load(R"({"objects": [{"name": "Enemies", "children": [
        {"template": "girl", "name": "Girl1", "position": [1, 0, 0]},
        {"template": "girl", "name": "Girl2", "position": [2, 0, 0], "active": false}]},
        {"name": "Spawner", "components": [{"type": "Probe", "fields": {"prefab": {"template": "girl"}}}]}]})",
                     errors))
        << errors.text();
    // The name given where the template is placed replaces the template's own, so the two copies
    // can be told apart by path.
    GameObject* g1 = world.runtime.findByPath("/Enemies/Girl1");
    GameObject* g2 = world.runtime.findByPath("/Enemies/Girl2");
    ASSERT_TRUE(g1 && g2);
    // The same "./Eyes" leads to a different object in each copy. If references were settled once
    // for the template, both would end up at one Eyes.
    EXPECT_EQ(g1->getComponent<Probe>()->target->path(), "/Enemies/Girl1/Eyes");
    EXPECT_EQ(g2->getComponent<Probe>()->target->path(), "/Enemies/Girl2/Eyes");
    EXPECT_EQ(g2->getComponent<Probe>()->pivot->gameObject(), g2);
    EXPECT_FALSE(g2->activeSelf());
    // A template named in a field is kept in the template store and copies with its references.
    GameObject* prefab = world.runtime.findByPath("/Spawner")->getComponent<Probe>()->prefab.get();
    // The field holds the template itself, marked as such, and not a third girl standing in the
    // scene.
    ASSERT_TRUE(prefab);
    EXPECT_TRUE(prefab->isTemplate());
    GameObject* copy = world.runtime.instantiate(prefab, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    // Copying has to move references inside the template over to the copy. The target is the
    // copy's own Eyes, whose parent is therefore the copy; a plain copy of the reference would
    // lead back into the template.
    EXPECT_EQ(copy->getComponent<Probe>()->target->transform().parent()->gameObject(), copy);
}

// The scene that places a template changes its copy: fields of the copy's components, components
// and children added anywhere inside it, new children put before one of the template's own. The
// template's own values still resolve from the copy, and another copy keeps the template as written.
TEST_F(SceneLoaderTest, OverridesChangeOnlyTheirCopyOfATemplate) {
    // Head's target is "." and still means the rig's root, because relative references start at
    // the root of the template and not at the object that carries the component. Eyes is two
    // levels down so that overrides have a deeper path to reach.
    writeTemplate("rig", R"({"name": "Rig", "note": "a rig", "components": [
        {"type": "Probe", "note": "its own", "fields": {"count": 1, "label": "rig", "pivot": "./Head/Eyes"}}],
        "children": [{"name": "Head", "components": [{"type": "Probe", "fields": {"target": "."}}],
                      "children": [{"name": "Eyes"}]},
                     {"name": "Arm"}, {"name": "Panel"}]})");
    // The override is written in house, so its "./Lamp" starts from House even though the field
    // belongs to Head inside the rig. Read from the rig it would find nothing, as the rig has no
    // Lamp.
    writeTemplate("house", R"({"name": "House", "children": [
        {"template": "rig", "name": "Inner", "overrides": [{"path": "Head", "fields": {"Probe": {"target": "./Lamp"}}}]},
        {"name": "Lamp"}]})");
    content::LoadErrors errors;
    // A has four overrides, two of them for its root: one sets fields, the other adds children. B
    // is the same template with none, and serves as the comparison. House carries an override
    // whose path runs through the rig placed inside it.
    ASSERT_TRUE(load(R"({"note": "a fixture", "objects": [
        {"template": "rig", "name": "A", "overrides": [
            {"path": ".", "fields": {"Probe": {"count": 5, "target": "/Later"}}},
            {"path": "Head", "note": "why", "fields": {"Probe": {"label": "head"}},
             "components": [{"type": "Gauge", "fields": {"stage": 3}}]},
            {"path": "Head/Eyes", "children": [{"name": "Pupil"}]},
            {"path": ".", "before": "Arm", "children": [{"name": "X"}, {"name": "Y"}]}]},
        {"template": "rig", "name": "B"},
        {"template": "house", "overrides": [{"path": "Inner/Head/Eyes", "children": [{"name": "Lid"}]}]},
        {"name": "Later"}]})",
                     errors))
        << errors.text();
    GameObject* a = world.runtime.findByPath("/A");
    GameObject* b = world.runtime.findByPath("/B");
    ASSERT_TRUE(a && b);
    auto* pa = a->getComponent<Probe>();
    EXPECT_EQ(pa->count, 5);
    EXPECT_EQ(pa->label, "rig") << "a field no override names keeps the template's value";
    EXPECT_EQ(pa->target.get(), world.runtime.findByPath("/Later")) << "named before it was built";
    // The template's own value is still resolved within this copy, next to the values that
    // overrides changed.
    EXPECT_EQ(pa->pivot->gameObject(), world.runtime.findByPath("/A/Head/Eyes"));
    auto* head = world.runtime.findByPath("/A/Head");
    EXPECT_EQ(head->getComponent<Probe>()->label, "head");
    // Overriding only Head's label leaves its target alone, and that target is the copy's root, A.
    EXPECT_EQ(head->getComponent<Probe>()->target.get(), a);
    ASSERT_TRUE(head->getComponent<Gauge>());
    EXPECT_EQ(head->getComponent<Gauge>()->stage, 3);
    EXPECT_TRUE(world.runtime.findByPath("/A/Head/Eyes/Pupil"));
    // The template has Head, Arm and Panel. X and Y go in front of Arm in the order they were
    // written, which gives Head, X, Y, Arm, Panel.
    std::vector<std::string> order;
    for (auto* t : a->transform().children()) order.push_back(t->gameObject()->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Head", "X", "Y", "Arm", "Panel"}));

    // B is built after A from the same template, so anything A's overrides had written into the
    // template itself would show up here: a count of 5, a target, a Gauge on Head or five children
    // where three are expected.
    auto* pb = b->getComponent<Probe>();
    EXPECT_EQ(pb->count, 1);
    EXPECT_FALSE(pb->target);
    EXPECT_EQ(pb->pivot->gameObject(), world.runtime.findByPath("/B/Head/Eyes"));
    EXPECT_FALSE(world.runtime.findByPath("/B/Head")->getComponent<Gauge>());
    EXPECT_EQ(b->transform().childCount(), 3u);

    // A template's override of a template inside it resolves from its own copy, and the scene
    // reaches into both.
    GameObject* inner = world.runtime.findByPath("/House/Inner");
    ASSERT_TRUE(inner);
    // Had the override not been applied, the target would be Inner, the root of the rig, as the
    // template says.
    EXPECT_EQ(world.runtime.findByPath("/House/Inner/Head")->getComponent<Probe>()->target.get(),
              world.runtime.findByPath("/House/Lamp"));
    EXPECT_EQ(inner->getComponent<Probe>()->pivot->gameObject(),
              world.runtime.findByPath("/House/Inner/Head/Eyes"));
    // Added by the scene through a path that crosses from one template into the other, on top of
    // the override house already made there.
    EXPECT_TRUE(world.runtime.findByPath("/House/Inner/Head/Eyes/Lid"));
}

// Checks the dumped state as a reader of the JSON would see it, by key and by position in the
// lists.
TEST_F(SceneLoaderTest, DumpShowsObjectsFieldsAndStatics) {
    content::LoadErrors errors;
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "position": [1, 2, 3], "components": [
        {"type": "Probe", "fields": {"count": 3, "target": "/A/B"}}], "children": [{"name": "B"}]}]})",
                     errors))
        << errors.text();
    // Loading runs no frames, so these three steps are the whole of the frame count expected
    // below.
    world.step(3);
    auto d = content::dumpState(world.runtime);
    EXPECT_EQ(d["frame"], 3);
    // The scene sets neither of these: statics are dumped beside the objects, under the name of
    // their owner and their own.
    EXPECT_EQ(d["statics"]["mainUi.lives"], 3);
    EXPECT_EQ(d["statics"]["mainUi.difficultyIndex"], 2);
    // Children are listed flat beside their parents, each with its full path, and the parent comes
    // first.
    ASSERT_EQ(d["objects"].size(), 2u);
    EXPECT_EQ(d["objects"][0]["path"], "/A");
    EXPECT_EQ(d["objects"][0]["position"], content::json::array({1, 2, 3}));
    EXPECT_EQ(d["objects"][0]["components"][0]["type"], "Probe");
    EXPECT_EQ(d["objects"][0]["components"][0]["fields"]["count"], 3);
    // A reference is dumped as the path of its object, in the same form a scene uses to write it.
    EXPECT_EQ(d["objects"][0]["components"][0]["fields"]["target"], "/A/B");
    EXPECT_EQ(d["objects"][1]["path"], "/A/B");
}

} // namespace
} // namespace nh::test
