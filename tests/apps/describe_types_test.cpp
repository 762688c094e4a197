// The registry as the scene generator reads it: every component with its fields, their types and
// whether scene files may set them, and the names of its messages, routines and delayed calls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "apps/describe_types.h"

namespace nh::app {
namespace {

using json = nlohmann::ordered_json;

// Finds an entry by name in either list shape, plain strings or objects with a "name" key; an
// object without that key counts as having an empty name. The pointer leads into `list` itself, so
// the JSON must outlive it, and it is null when nothing matches.
const json* named(const json& list, const std::string& name) {
    for (const json& e : list)
        if ((e.is_string() ? e.get<std::string>() : e.value("name", "")) == name) return &e;
    return nullptr;
}

TEST(DescribeTypes, ListsEveryRegisteredComponent) {
    // Held in a local because `components` and the pointers from `named` refer into it.
    const json types = describeTypes();
    const json& components = types.at("components");
    ASSERT_TRUE(components.is_array());
    for (const char* name : {"BoxCollider", "Light", "Canvas", "Button", "AudioSource", "NavMeshAgent",
                             "Animator", "PlayerControl", "FadeController", "deactiveMe", "SoundManager",
                             "PlatformMover", "ScenePlaceholder", "VisionTarget"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(named(components, name), nullptr);
    }
    // Empty sorts before any real name, so the first component passes. The strict comparison then
    // rejects a repeated name as well as a wrong order.
    std::string previous;
    for (const json& c : components) {
        EXPECT_LT(previous, c.at("name").get<std::string>()) << "sorted, each once";
        previous = c.at("name");
    }
}

TEST(DescribeTypes, FieldsWithTypesAndReadOnlyState) {
    const json types = describeTypes();
    const json* light = named(types.at("components"), "Light");
    ASSERT_NE(light, nullptr);
    // A missing "fields" key makes `at` throw, while a missing field gives null, which the
    // assertion catches before it is dereferenced.
    const json* type = named(light->at("fields"), "type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->at("kind"), "enum");
    EXPECT_EQ(type->at("type"), "enum Light.Type");
    // Arrays compare element by element, so the order of the enum's values counts too.
    EXPECT_EQ(type->at("values"), json({"Point", "Spot", "Directional"}));
    EXPECT_EQ(type->at("readOnly"), false);

    const json* player = named(types.at("components"), "PlayerControl");
    ASSERT_NE(player, nullptr);
    const json* carried = named(player->at("fields"), "carried");
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->at("readOnly"), true) << "run-time state is listed but not settable";

    const json* fader = named(types.at("components"), "FadeController");
    ASSERT_NE(fader, nullptr);
    const json* routine = named(fader->at("routines"), "AlphaTransition");
    ASSERT_NE(routine, nullptr);
    EXPECT_EQ(routine->at("argument"), "float");

    const json* message = named(types.at("components"), "deactiveMe");
    ASSERT_NE(message, nullptr);
    EXPECT_NE(named(message->at("calls"), "sleep"), nullptr);
    const json* placeholder = named(types.at("components"), "ScenePlaceholder");
    ASSERT_NE(placeholder, nullptr);
    const json* loadNext = named(placeholder->at("messages"), "LoadNext");
    ASSERT_NE(loadNext, nullptr);
    // A message without a parameter still carries the "argument" key, with the string "none".
    EXPECT_EQ(loadNext->at("argument"), "none");
}

} // namespace
} // namespace nh::app
