// Component descriptions: every kind of field read and written through a Value, enum names,
// nested records, and the messages, routines and calls a type lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/describe.h"
#include "support/world.h"

namespace nh {
namespace {

// Two asset kinds are needed so that a field meant for one can be offered the other. The static
// name is there for code that has only the type, the virtual one for code that holds an Asset
// pointer.
class Sound : public Asset {
public:
    static constexpr const char* AssetKind = "sound";
    const char* kind() const override { return AssetKind; }
};
class Mesh3 : public Asset {
public:
    static constexpr const char* AssetKind = "mesh3";
    const char* kind() const override { return AssetKind; }
};

// Empty on purpose: something for a typed reference to accept where a Sample is refused, and a
// behaviour that has no Update of its own.
class Target : public Behaviour {};

// The default of 1 for high differs from zero, so the tests can tell a field that kept its default
// from one that was cleared.
struct Range {
    float low = 0, high = 1;
    static void Describe(RecordInfo<Range>& r) { r.field("low", &Range::low).field("high", &Range::high); }
};
// Holds another record and an object reference, and is used as a list element, so reading and
// writing have to work through every level of nesting.
struct Step {
    std::string label;
    Range range;
    Ref<GameObject> at;
    static void Describe(RecordInfo<Step>& r) {
        r.field("label", &Step::label).field("range", &Step::range).field("at", &Step::at);
    }
};

// Has a field of each kind the tests cover, along with messages, routines and a call. Its fields
// are public so that the tests can check what a write through the description really did.
class Sample : public Behaviour {
public:
    enum class Mood : int32_t { Calm, Tense, Panic };
    // Being a friend, it is found through the enum's own type when describeEnum is called. The
    // names must stand in the order of the enumerators, because a value is used as the index of
    // its name.
    friend const EnumInfo& describeEnum(Mood) {
        static const EnumInfo info{"Mood", {"Calm", "Tense", "Panic"}};
        return info;
    }

    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Mood mood = Mood::Calm;
    Vec2 size{0};
    Vec3 offset{0};
    Color tint;
    Quat turn{1, 0, 0, 0};
    Ref<GameObject> object;
    Ref<Transform> anchor;
    Ref<Target> target;
    std::shared_ptr<Sound> sound;
    std::vector<float> weights;
    // A vector of bool packs its elements into bits and cannot hand out a bool&, so it is worth a
    // test apart from the other lists.
    std::vector<bool> switches;
    std::vector<Ref<GameObject>> objects;
    Range range;
    std::vector<Step> steps;

    // The last method to run leaves its mark here, which shows that a call made by name reached
    // this object.
    std::string heard;
    void Hush() { heard = "hush"; }
    void Grow(float by) { heard = "grow " + std::to_string(by); }
    // The co_return is what makes an empty body a coroutine. The tests look at how the routines
    // are listed and never start them.
    Routine Pulse() { co_return; }
    Routine PulseTimes(int) { co_return; }
    void Later() { heard = "later"; }

    // The order here is the order of the type's field list, and the tests rely on it: "enabled"
    // has to stay last. That name also differs from its member, visibleFlag, as the two are given
    // separately.
    static void Describe(ComponentInfo<Sample>& c) {
        c.field("flag", &Sample::flag)
            .field("count", &Sample::count)
            .field("speed", &Sample::speed)
            .field("title", &Sample::title)
            .field("mood", &Sample::mood)
            .field("size", &Sample::size)
            .field("offset", &Sample::offset)
            .field("tint", &Sample::tint)
            .field("turn", &Sample::turn)
            .field("object", &Sample::object)
            .field("anchor", &Sample::anchor)
            .field("target", &Sample::target)
            .field("sound", &Sample::sound)
            .field("weights", &Sample::weights)
            .field("switches", &Sample::switches)
            .field("objects", &Sample::objects)
            .field("range", &Sample::range)
            .field("steps", &Sample::steps)
            .field("enabled", &Sample::visibleFlag)
            .message("Hush", &Sample::Hush)
            .message("Grow", &Sample::Grow)
            .routine("Pulse", &Sample::Pulse)
            .routine("PulseTimes", &Sample::PulseTimes)
            .call("Later", &Sample::Later);
    }
    bool visibleFlag = true; // a field declared after Describe, to show order does not matter
};

class Plain : public Component {};
// Overrides Update and nothing more, to be told apart from Target, which is a behaviour without
// one, and from Plain, which is no behaviour at all.
class Stepper : public Behaviour {
public:
    void Update() override {}
};

// Equality of the plain alternatives a field reads back as.
bool sameValue(const Value& a, const Value& b) {
    // Values held as different types are unequal even if the numbers agree, so an int64_t 2 does
    // not match a double 2.0. This makes the round trip check the stored type as well.
    if (a.v.index() != b.v.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // Lists, records and references count as unequal here, so a table row holding one
            // would always fail. The tests for those kinds compare their contents directly.
            if constexpr (std::is_same_v<T, ValueArray> || std::is_same_v<T, ValueRecord> ||
                          std::is_same_v<T, Ref<GameObject>> || std::is_same_v<T, Ref<Component>>)
                return false;
            else
                return x == std::get<T>(b.v);
        },
        a.v);
}

class Describing : public ::testing::Test {
protected:
    void SetUp() override {
        // A reference field names its target type as registered by then, so the target goes first.
        registerComponent<Target>("DescribeTarget");
        // SetUp runs before every test, so the types are registered again and again in one
        // process. That works because a repeated registration changes nothing.
        registerComponent<Sample>("DescribeSample");
        obj = world.object("O");
        sample = obj->addComponent<Sample>();
        target = world.object("T")->addComponent<Target>();
    }
    const FieldInfo& field(const char* name) {
        const FieldInfo* f = sample->type().field(name);
        // The fatal asserts return without a value and cannot be used in a function that returns
        // one. The name passed in must therefore be one that Sample describes.
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    test::World world;
    GameObject* obj = nullptr;
    Sample* sample = nullptr;
    Target* target = nullptr;
};

TEST_F(Describing, FieldKinds) {
    struct Case {
        const char* field;
        FieldKind kind;
        // The text describeType should give. For records it is built from the type's own refType,
        // so the test does not fix how a record's name is spelled.
        std::string described;
    };
    for (const auto& c : std::vector<Case>{
             {"flag", FieldKind::Bool, "bool"},
             {"count", FieldKind::Int, "int"},
             {"speed", FieldKind::Float, "float"},
             {"title", FieldKind::String, "string"},
             {"mood", FieldKind::Enum, "enum Mood"},
             {"size", FieldKind::Vec2, "2-vector"},
             {"offset", FieldKind::Vec3, "3-vector"},
             {"tint", FieldKind::Color, "colour"},
             {"turn", FieldKind::Rotation, "rotation"},
             {"object", FieldKind::ObjectRef, "object reference"},
             {"anchor", FieldKind::TransformRef, "transform reference"},
             {"target", FieldKind::ComponentRef, "reference to DescribeTarget"},
             {"sound", FieldKind::AssetRef, "sound asset"},
             {"weights", FieldKind::Array, "array of float"},
             {"switches", FieldKind::Array, "array of bool"},
             {"objects", FieldKind::Array, "array of object reference"},
             {"range", FieldKind::Record, "record " + field("range").type.refType},
             {"steps", FieldKind::Array, "array of record " + field("steps").type.element->refType},
         }) {
        SCOPED_TRACE(c.field);
        const FieldInfo& f = field(c.field);
        EXPECT_EQ(f.type.kind, c.kind);
        EXPECT_EQ(describeType(f.type), c.described);
    }
    // The 18 fields in the table and "enabled".
    EXPECT_EQ(sample->type().fields.size(), 19u);
    EXPECT_EQ(sample->type().fields.back().name, "enabled");
    const EnumInfo* mood = field("mood").type.enumInfo;
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(mood->names, (std::vector<std::string>{"Calm", "Tense", "Panic"}));
    // Both are behaviours, so the answer has to depend on the exact component type the field was
    // declared with.
    EXPECT_TRUE(field("target").type.accepts(target));
    EXPECT_FALSE(field("target").type.accepts(sample));
    // A list's type leads to its element's type, and that one to the record's fields. Index 1 is
    // "range", the second field Step describes.
    const RecordType* step = field("steps").type.element->record;
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->fields.size(), 3u);
    EXPECT_EQ(step->fields[1].type.kind, FieldKind::Record);
}

TEST_F(Describing, ValuesRoundTrip) {
    auto sound = std::make_shared<Sound>();
    sound->name = "creak";
    struct Case {
        const char* field;
        Value value;
    };
    // Whole numbers and enums travel as int64_t and fractions as double, whatever the width of the
    // member. The 2.5 fits a float exactly. A value such as 0.1 would come back slightly changed
    // by the float member and fail the exact comparison.
    for (const auto& c : std::vector<Case>{
             {"flag", true},
             {"count", int64_t(-42)},
             {"speed", 2.5},
             {"title", std::string("cellar")},
             {"mood", int64_t(2)},
             {"size", Vec2(1, 2)},
             {"offset", Vec3(1, 2, 3)},
             {"tint", Color{0.1f, 0.2f, 0.3f, 0.4f}},
             {"turn", math::euler(0, 90, 0)},
             {"sound", std::shared_ptr<Asset>(sound)},
         }) {
        SCOPED_TRACE(c.field);
        const FieldInfo& f = field(c.field);
        f.set(sample, c.value);
        Value back = f.get(sample);
        EXPECT_TRUE(sameValue(back, c.value));
    }
    // Reading the members directly catches a get and a set that are wrong in the same way and
    // would still agree with each other.
    EXPECT_TRUE(sample->flag);
    EXPECT_EQ(sample->count, -42);
    EXPECT_EQ(sample->speed, 2.5f);
    EXPECT_EQ(sample->title, "cellar");
    EXPECT_EQ(sample->mood, Sample::Mood::Panic);
    EXPECT_EQ(sample->tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(sample->sound, sound);

    auto mesh = std::make_shared<Mesh3>();
    // The field still holds the creak sound from the table, so the null below shows that an asset
    // of the wrong kind clears it and does not just leave it alone.
    field("sound").set(sample, std::shared_ptr<Asset>(mesh));
    EXPECT_EQ(sample->sound, nullptr) << "an asset of another kind does not fit";
}

TEST_F(Describing, ReferencesRoundTrip) {
    field("object").set(sample, Ref<GameObject>(target->gameObject()));
    EXPECT_EQ(sample->object.get(), target->gameObject());
    EXPECT_EQ(field("object").get(sample).as<Ref<GameObject>>().get(), target->gameObject());

    field("anchor").set(sample, Ref<GameObject>(target->gameObject()));
    EXPECT_EQ(sample->anchor.get(), &target->transform()) << "a transform reference is written as its object";
    EXPECT_EQ(field("anchor").get(sample).as<Ref<GameObject>>().get(), target->gameObject());

    field("target").set(sample, Ref<Component>(target));
    EXPECT_EQ(sample->target.get(), target);
    EXPECT_EQ(field("target").get(sample).as<Ref<Component>>().get(), target);
    // The reference was filled just above, so finding it empty shows that a misfit clears the old
    // value.
    field("target").set(sample, Ref<Component>(sample));
    EXPECT_FALSE(sample->target) << "a component of another type does not fit";

    // An empty Value is how a reference is set to nothing.
    field("object").set(sample, Value());
    EXPECT_FALSE(sample->object);

    // References read back empty once their target is gone.
    field("object").set(sample, Ref<GameObject>(target->gameObject()));
    field("target").set(sample, Ref<Component>(target));
    // The anchor still points at this object's transform from earlier in the test, so it must go
    // empty too without being set again.
    Destroy(target->gameObject());
    world.step();
    EXPECT_FALSE(field("object").get(sample).as<Ref<GameObject>>());
    EXPECT_FALSE(field("target").get(sample).as<Ref<Component>>());
    EXPECT_FALSE(sample->anchor);
}

TEST_F(Describing, ListsAndRecordsRoundTrip) {
    // Writing a list replaces all of it, and each double is narrowed to the element type.
    field("weights").set(sample, ValueArray{0.5, 1.5});
    EXPECT_EQ(sample->weights, (std::vector<float>{0.5f, 1.5f}));
    field("switches").set(sample, ValueArray{true, false, true});
    EXPECT_EQ(sample->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(field("switches").get(sample).as<ValueArray>().size(), 3u);
    // An empty entry keeps its place as an empty reference, so the positions of the others do not
    // shift.
    field("objects").set(sample, ValueArray{Ref<GameObject>(obj), Value()});
    ASSERT_EQ(sample->objects.size(), 2u);
    EXPECT_EQ(sample->objects[0].get(), obj);
    EXPECT_FALSE(sample->objects[1]);
    // An empty list is a value like any other: it removes the two weights set above.
    field("weights").set(sample, ValueArray{});
    EXPECT_TRUE(sample->weights.empty());

    field("range").set(sample, ValueRecord{{"high", 4.0}}); // fields left out keep their values
    EXPECT_EQ(sample->range.low, 0.0f);
    EXPECT_EQ(sample->range.high, 4.0f);

    ValueRecord step{{"label", std::string("first")},
                     {"range", ValueRecord{{"low", 2.0}, {"high", 3.0}}},
                     {"at", Ref<GameObject>(obj)}};
    // Each element starts as a new Step and then takes the fields its record names, so the second
    // one, naming none, has the default range of 0 to 1.
    field("steps").set(sample, ValueArray{step, ValueRecord{}});
    ASSERT_EQ(sample->steps.size(), 2u);
    EXPECT_EQ(sample->steps[0].label, "first");
    EXPECT_EQ(sample->steps[0].range.low, 2.0f);
    EXPECT_EQ(sample->steps[0].range.high, 3.0f);
    EXPECT_EQ(sample->steps[0].at.get(), obj);
    EXPECT_EQ(sample->steps[1].range.high, 1.0f) << "an empty record keeps the defaults";

    // The value has to stay in a variable, because first refers to data inside it.
    Value back = field("steps").get(sample);
    const ValueRecord& first = back.as<ValueArray>()[0].as<ValueRecord>();
    // Reading gives every field in the order described, so the entry at 1 is "range", and the
    // entry at 1 within that is "high", which was set to 3.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].first, "label");
    EXPECT_EQ(first[0].second.as<std::string>(), "first");
    EXPECT_EQ(first[1].second.as<ValueRecord>()[1].second.as<double>(), 3.0);
}

TEST_F(Describing, MessagesRoutinesAndCalls) {
    const TypeInfo& t = sample->type();
    ASSERT_NE(t.message("Hush"), nullptr);
    // The index tells which alternative of MessageArg the method takes, and 0 stands for no
    // argument.
    EXPECT_EQ(t.message("Hush")->argIndex, 0);
    ASSERT_NE(t.message("Grow"), nullptr);
    // Taking the index from a sample argument keeps the test right if the alternatives are put in
    // another order.
    EXPECT_EQ(t.message("Grow")->argIndex, int(MessageArg(1.0f).index()));
    EXPECT_EQ(t.message("Shout"), nullptr);
    EXPECT_EQ(t.routine("PulseTimes")->argIndex, int(MessageArg(1).index()));
    EXPECT_NE(t.routine("Pulse"), nullptr);
    EXPECT_EQ(t.call("Pulse"), nullptr) << "routines, messages and calls are separate lists";

    t.message("Grow")->call(sample, 2.0f);
    // std::to_string writes six decimals, hence the zeros.
    EXPECT_EQ(sample->heard, "grow 2.000000");
    t.call("Later")->call(sample);
    EXPECT_EQ(sample->heard, "later");
}

TEST_F(Describing, TheRegistry) {
    // A type has one description, so the registry's entry can be compared by address.
    EXPECT_EQ(TypeRegistry::instance().find("DescribeSample"), &typeOf<Sample>());
    EXPECT_EQ(TypeRegistry::instance().find("Sample"), nullptr);
    registerComponent<Sample>("DescribeSampleAgain"); // the first name stays
    EXPECT_EQ(typeOf<Sample>().name, "DescribeSample");
    EXPECT_EQ(typeOf<Sample>().fields.size(), 19u) << "registering twice does not describe twice";
    // Adds a second Sample to the object knowing only its description. The cast proves that the
    // right class was made.
    Component* made = obj->addComponent(*TypeRegistry::instance().find("DescribeSample"));
    EXPECT_NE(dynamic_cast<Sample*>(made), nullptr);

    struct Case {
        // The three rows part the two flags: being a behaviour does not by itself mean having an
        // Update, as Target shows.
        const TypeInfo& type;
        bool behaviour, update;
    };
    for (const auto& c : std::vector<Case>{
             {typeOf<Plain>(), false, false},
             {typeOf<Target>(), true, false},
             {typeOf<Stepper>(), true, true},
         }) {
        SCOPED_TRACE(c.type.name);
        EXPECT_EQ(c.type.isBehaviour, c.behaviour);
        EXPECT_EQ(c.type.hasUpdate, c.update);
        EXPECT_FALSE(c.type.hasFixedUpdate);
    }
}

} // namespace
} // namespace nh

// Components written with the macros, outside our namespace, so they register under their own names.
class MacroLantern : public nh::Behaviour {
    NH_COMPONENT(MacroLantern);

public:
    NH_ENUM(Glow, Dim, Warm, Blinding);

    float wick = 1;
    Glow glow = Glow::Warm;
    void Light() { lit = true; }
    nh::Routine Flicker(int) { co_return; }
    void Snuff() { lit = false; }

private:
    // Private, yet it can be listed, because Describe is a member of the class. It is described as
    // state, which makes it read-only.
    bool lit = false;

public:
    static void Describe(nh::ComponentInfo<MacroLantern>& c) {
        // The macros take each listed name from the member itself, so renaming a member renames
        // its entry. The written-out form is for a name that has to differ, as "Brightness" does
        // from glow.
        c.NH_FIELD(wick)
            .field("Brightness", &Self::glow)
            .NH_STATE(lit)
            .NH_MESSAGE(Light)
            .NH_ROUTINE(Flicker)
            .NH_CALL(Snuff);
    }
};

namespace cellar {
// Shares its short name with the class above, so the two can be told apart only by the namespace
// in the registered name.
class MacroLantern : public nh::Behaviour {};
} // namespace cellar

namespace nh {
namespace {

// Declared outside any class, so its name is plain "Hush", while an enum within a component is
// named with the class in front, as in "MacroLantern.Glow".
NH_NAMESPACE_ENUM(Hush, Quiet, Silent);
// Numbered as a design numbers them: gaps have no name, nor has the negative "none".
NH_NAMESPACE_ENUM(Alarm, None = -1, Calm = 0, Alert = 2, Chase, Lost = 0x10, );

TEST(DescribeMacros, NamesComeFromTheCode) {
    registerComponent<MacroLantern>();
    registerComponent<cellar::MacroLantern>();
    const TypeInfo* t = TypeRegistry::instance().find("MacroLantern");
    // The leading :: is needed to name the class outside every namespace from in here.
    ASSERT_EQ(t, &typeOf<::MacroLantern>());
    EXPECT_EQ(TypeRegistry::instance().find("cellar::MacroLantern"), &typeOf<cellar::MacroLantern>())
        << "another namespace keeps its prefix";

    ASSERT_EQ(t->fields.size(), 3u);
    EXPECT_EQ(t->fields[0].name, "wick");
    EXPECT_FALSE(t->fields[0].readOnly);
    EXPECT_EQ(t->fields[1].name, "Brightness") << "the written-out form keeps the design's spelling";
    EXPECT_EQ(t->fields[2].name, "lit");
    EXPECT_TRUE(t->fields[2].readOnly) << "run-time state";
    EXPECT_NE(t->message("Light"), nullptr);
    EXPECT_EQ(t->routine("Flicker")->argIndex, int(MessageArg(1).index()));
    EXPECT_NE(t->call("Snuff"), nullptr);

    const EnumInfo* glow = t->fields[1].type.enumInfo;
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->name, "MacroLantern.Glow");
    EXPECT_EQ(glow->names, (std::vector<std::string>{"Dim", "Warm", "Blinding"}));
    EXPECT_EQ(int(::MacroLantern::Glow::Blinding), 2) << "names and values in the same order";
    // The value passed only picks the right describeEnum by its type. Which enumerator it is makes
    // no difference.
    EXPECT_EQ(describeEnum(Hush{}).name, "Hush");
    EXPECT_EQ(describeEnum(Hush{}).names, (std::vector<std::string>{"Quiet", "Silent"}));

    const std::vector<std::string>& alarm = describeEnum(Alarm{}).names;
    // Names are stored by value from 0 up to the highest, Lost at 0x10 = 16, which makes 17
    // entries. None is negative and has no place in the list, Chase follows Alert at 3, and unused
    // numbers such as 1 hold an empty string.
    ASSERT_EQ(alarm.size(), 17u);
    EXPECT_EQ(alarm[0], "Calm");
    EXPECT_EQ(alarm[1], "");
    EXPECT_EQ(alarm[int(Alarm::Alert)], "Alert");
    EXPECT_EQ(alarm[int(Alarm::Chase)], "Chase") << "counts on from the last number";
    EXPECT_EQ(alarm[int(Alarm::Lost)], "Lost");
    EXPECT_THROW(detail::splitEnumNames("A = B + 1"), std::logic_error) << "only plain numbers";
}

} // namespace
} // namespace nh
