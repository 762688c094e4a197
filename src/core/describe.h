/*
 * Turns member pointers into run-time descriptions. registerComponent<T>() takes the TypeInfo from
 * typeOf<T>(), lets T::Describe() fill it through a ComponentInfo, and adds it to the
 * TypeRegistry. Each field passes through makeField, which asks FieldTraits for its FieldType and
 * wraps the member in get and set functions that work on a Value. Nested records go the same way
 * through RecordInfo, but are described on first use instead of being registered. Messages,
 * routines and delayed calls become functions that cast the Component to T and call the member.
 */
#pragma once
// The builder a component's static Describe() writes its fields, messages, routines and delayed
// calls into, by member pointer so a wrong name or type fails to compile.
#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "core/asset.h"
#include "core/game_object.h"
#include "core/type_info.h"

namespace nh {

// Declared early because IsRecord below has to name RecordInfo<T>& before the class is defined.
template <class R> class RecordInfo;

namespace detail {

// True when describeEnum(T) can be called. The lookup goes by argument type, which is how it finds
// a friend defined inside a class, as NH_ENUM writes it.
template <class T, class = void> struct HasDescribeEnum : std::false_type {};
template <class T>
struct HasDescribeEnum<T, std::void_t<decltype(describeEnum(std::declval<T>()))>> : std::true_type {};

// A record is recognised only by having a static Describe() that accepts a RecordInfo<T>&; no base
// class or registration is involved.
template <class T, class = void> struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::Describe(std::declval<RecordInfo<T>&>()))>> : std::true_type {};

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsAssetPtr : std::false_type {};
// Holds only for pointers to classes derived from Asset, so a shared_ptr to something else falls
// through to the unsupported-type assertion in type().
template <class T> struct IsAssetPtr<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
    using Target = T;
};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };

// FieldTraits needs this for nested records, while its definition needs RecordInfo and makeField,
// which in turn use FieldTraits.
template <class R> const RecordType& recordType();

} // namespace detail

// How a C++ field type reads into and writes from a Value.
template <class M> struct FieldTraits {
    // Branch order matters: bool comes before the integers because is_integral_v<bool> is true as
    // well, and Ref<GameObject> and Ref<Transform> come before the general IsRef branch, which
    // handles the remaining references as components. A new kind of field needs a matching look at
    // get and set.
    static FieldType type() {
        FieldType t;
        if constexpr (std::is_same_v<M, bool>)
            t.kind = FieldKind::Bool;
        else if constexpr (std::is_enum_v<M>) {
            static_assert(detail::HasDescribeEnum<M>::value, "enum fields need a describeEnum(E) friend");
            t.kind = FieldKind::Enum;
            t.enumInfo = &describeEnum(M{});
            t.refType = t.enumInfo->name;
        } else if constexpr (std::is_integral_v<M>) {
            t.kind = FieldKind::Int;
            // The limits come from the C++ type and can be narrowed later with range(). A uint8_t
            // gets 0 to 255.
            t.intMin = int64_t(std::numeric_limits<M>::min());
            // Limits are kept as int64_t, so a uint64_t, whose maximum does not fit, is capped at
            // 9223372036854775807.
            t.intMax = std::numeric_limits<M>::max() > uint64_t(std::numeric_limits<int64_t>::max())
                           ? std::numeric_limits<int64_t>::max()
                           : int64_t(std::numeric_limits<M>::max());
        } else if constexpr (std::is_floating_point_v<M>) {
            t.kind = FieldKind::Float;
            t.floatMax = double(std::numeric_limits<M>::max());
        } else if constexpr (std::is_same_v<M, std::string>)
            t.kind = FieldKind::String;
        else if constexpr (std::is_same_v<M, Vec2>)
            t.kind = FieldKind::Vec2;
        else if constexpr (std::is_same_v<M, Vec3>)
            t.kind = FieldKind::Vec3;
        else if constexpr (std::is_same_v<M, Color>)
            t.kind = FieldKind::Color;
        else if constexpr (std::is_same_v<M, Quat>)
            t.kind = FieldKind::Rotation;
        else if constexpr (std::is_same_v<M, Ref<GameObject>>)
            t.kind = FieldKind::ObjectRef;
        else if constexpr (std::is_same_v<M, Ref<Transform>>)
            t.kind = FieldKind::TransformRef;
        else if constexpr (detail::IsRef<M>::value) {
            using C = typename detail::IsRef<M>::Target;
            static_assert(std::is_base_of_v<Component, C>,
                          "references are to objects, transforms or components");
            t.kind = FieldKind::ComponentRef;
            t.refType = typeOf<C>().name;
            t.componentType = &typeOf<C>();
            // The dynamic_cast also lets through components derived from C, so a reference to a
            // base type can hold any of its subclasses.
            t.accepts = [](Component* c) { return dynamic_cast<C*>(c) != nullptr; };
        } else if constexpr (detail::IsAssetPtr<M>::value) {
            t.kind = FieldKind::AssetRef;
            t.refType = detail::IsAssetPtr<M>::Target::AssetKind;
        } else if constexpr (detail::IsVector<M>::value) {
            t.kind = FieldKind::Array;
            // Recurses on the element type, so a vector of vectors of int becomes an Array of
            // Array of Int, and a vector of records carries the record's description.
            t.element =
                std::make_shared<FieldType>(FieldTraits<typename detail::IsVector<M>::Element>::type());
        } else if constexpr (detail::IsRecord<M>::value) {
            t.kind = FieldKind::Record;
            t.record = &detail::recordType<M>();
            t.refType = t.record->name;
        } else {
            // The condition depends on M, so it fails only when this branch is actually
            // instantiated for a type that none of the branches above accepts.
            static_assert(sizeof(M) == 0, "unsupported field type");
        }
        return t;
    }

    // Widens the many C++ types to the few a Value holds: integers and enums to int64_t,
    // floating-point numbers to double, component references to Ref<Component>. A Ref<Transform>
    // travels as a reference to its game object with the same token, and set turns it back.
    static Value get(const M& m) {
        if constexpr (std::is_same_v<M, bool>)
            return Value(m);
        else if constexpr (std::is_enum_v<M> || std::is_integral_v<M>)
            return Value(int64_t(m));
        else if constexpr (std::is_floating_point_v<M>)
            return Value(double(m));
        else if constexpr (std::is_same_v<M, Ref<GameObject>>)
            return Value(m);
        else if constexpr (std::is_same_v<M, Ref<Transform>>)
            return Value(Ref<GameObject>(m.raw() ? m.raw()->gameObject() : nullptr, m.token()));
        else if constexpr (detail::IsRef<M>::value)
            return Value(Ref<Component>(m.raw(), m.token()));
        else if constexpr (detail::IsAssetPtr<M>::value)
            return Value(std::shared_ptr<Asset>(m));
        else if constexpr (detail::IsVector<M>::value) {
            ValueArray a;
            a.reserve(m.size());
            for (const auto& e : m) a.push_back(FieldTraits<typename detail::IsVector<M>::Element>::get(e));
            return Value(std::move(a));
        } else if constexpr (detail::IsRecord<M>::value) {
            ValueRecord r;
            // Stores the fields in the order Describe() listed them; f.get calls back into
            // FieldTraits, so nested records and arrays are converted to any depth.
            for (auto& f : detail::recordType<M>().fields) r.emplace_back(f.name, f.get(&m));
            return Value(std::move(r));
        } else
            return Value(m);
    }

    // The value's kind was checked by whoever built it (the scene loader, a copy of a field).
    static void set(M& m, const Value& v) {
        // The numeric casts below do not check the range, so the limits from type() have to be
        // applied before a value gets here. References and assets are more lenient than the rest:
        // a value of another kind clears them.
        if constexpr (std::is_same_v<M, bool>)
            m = v.as<bool>();
        else if constexpr (std::is_enum_v<M> || std::is_integral_v<M>)
            m = M(v.as<int64_t>());
        else if constexpr (std::is_floating_point_v<M>)
            m = M(v.as<double>());
        else if constexpr (std::is_same_v<M, Ref<GameObject>>)
            m = v.is<Ref<GameObject>>() ? v.as<Ref<GameObject>>() : M();
        else if constexpr (std::is_same_v<M, Ref<Transform>>) {
            // The second test is needed because the object is dereferenced to reach its transform;
            // an empty reference clears the field instead.
            if (v.is<Ref<GameObject>>() && v.as<Ref<GameObject>>())
                m = Ref<Transform>(&v.as<Ref<GameObject>>()->transform(), v.as<Ref<GameObject>>().token());
            else
                m = M();
        } else if constexpr (detail::IsRef<M>::value) {
            using C = typename detail::IsRef<M>::Target;
            if (v.is<Ref<Component>>())
                m = ref_cast<C>(v.as<Ref<Component>>());
            else
                m = M();
        } else if constexpr (detail::IsAssetPtr<M>::value) {
            using A = typename detail::IsAssetPtr<M>::Target;
            // An asset of another class than A comes out of the cast as null, so the field is
            // emptied and never points at the wrong type.
            m = v.is<std::shared_ptr<Asset>>() ? std::dynamic_pointer_cast<A>(v.as<std::shared_ptr<Asset>>())
                                               : nullptr;
        } else if constexpr (detail::IsVector<M>::value) {
            using E = typename detail::IsVector<M>::Element;
            // The array replaces the old contents instead of adding to them. Each element starts
            // from E{}, so record fields that an element leaves out take their defaults, not the
            // values of a previous element.
            m.clear();
            for (const auto& e : v.as<ValueArray>()) {
                // Through a local, since std::vector<bool> hands out proxies, not references.
                E element{};
                FieldTraits<E>::set(element, e);
                m.push_back(std::move(element));
            }
        } else if constexpr (detail::IsRecord<M>::value) {
            // Merges by name: with fields a and b, a value holding just a leaves b as it was, and
            // a name that the record does not describe is skipped. If a name occurs twice, the
            // later one wins.
            for (auto& [name, fv] : v.as<ValueRecord>())
                for (auto& f : detail::recordType<M>().fields)
                    if (f.name == name) f.set(&m, fv);
        } else
            m = v.as<M>();
    }
};

namespace detail {
// B is deduced apart from O because the address of an inherited member has the base's type, even
// when written as &O::member.
template <class O, class B, class M>
FieldInfo makeField(const char* name, M B::*member, bool readOnly = false) {
    static_assert(std::is_base_of_v<B, O>, "the member must belong to the described type or a base");
    FieldInfo f;
    f.name = name;
    f.readOnly = readOnly;
    f.type = FieldTraits<M>::type();
    // The object arrives as void*, so no base-class adjustment can happen here: the pointer must
    // be the address of an O, not of one of its bases that may lie at another offset. The same
    // holds for set.
    f.get = [member](const void* o) { return FieldTraits<M>::get(static_cast<const O*>(o)->*member); };
    f.set = [member](void* o, const Value& v) { FieldTraits<M>::set(static_cast<O*>(o)->*member, v); };
    return f;
}

// Gives the position in MessageArg that std::get reads for a handler's parameter; 0 is left for no
// argument. References and const are stripped first, so const std::string& gives 4. Changing the
// order of MessageArg's alternatives means changing these numbers too.
template <class A> constexpr int argIndexOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return 1;
    else if constexpr (std::is_same_v<D, int>)
        return 2;
    else if constexpr (std::is_same_v<D, float>)
        return 3;
    else if constexpr (std::is_same_v<D, std::string>)
        return 4;
    else
        static_assert(sizeof(A) == 0, "a message argument is bool, int, float or string");
}
} // namespace detail

// Appends to a RecordType it does not own; recordType() creates one on the stack just for the call
// to Describe().
template <class R> class RecordInfo {
public:
    explicit RecordInfo(RecordType& t) : t_(t) {}
    template <class B, class M> RecordInfo& field(const char* name, M B::*member) {
        t_.fields.push_back(detail::makeField<R>(name, member));
        return *this;
    }

private:
    RecordType& t_;
};

// Builds the description on the first call and returns the same object from then on. It is never
// deleted, so the pointers that FieldType keeps to it stay valid until the process ends.
template <class R> const RecordType& detail::recordType() {
    static RecordType* t = [] {
        auto* rt = new RecordType;
        rt->name = detail::demangle(typeid(R).name());
        rt->create = [] { return std::make_shared<R>(); };
        RecordInfo<R> info(*rt);
        // Runs while the static above is still being initialised, so a record must not contain
        // itself, not even through a vector: describing that field would call recordType<R>()
        // again before it has finished.
        R::Describe(info);
        // Check() is optional. Only records that define it get a check function, which receives
        // the finished record and a string for the error.
        if constexpr (requires(const R& r, std::string& e) { R::Check(r, e); })
            rt->check = [](const void* r, std::string& e) { return R::Check(*static_cast<const R*>(r), e); };
        return rt;
    }();
    return *t;
}

// Each method adds to the TypeInfo and returns the builder, so entries can be chained. Order
// counts for range() and sceneIndex(), which change the field added last and therefore need at
// least one before them.
template <class T> class ComponentInfo {
public:
    explicit ComponentInfo(TypeInfo& t) : t_(t) {}

    template <class B, class M> ComponentInfo& field(const char* name, M B::*member) {
        t_.fields.push_back(detail::makeField<T>(name, member));
        return *this;
    }

    // Run-time state: in the dump under its name, refused in scene files.
    template <class B, class M> ComponentInfo& state(const char* name, M B::*member) {
        // The true marks the field readOnly; otherwise it is built just like one from field().
        t_.fields.push_back(detail::makeField<T>(name, member, true));
        return *this;
    }

    template <class B> ComponentInfo& message(const char* name, void (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T>);
        // The cast to T is unchecked, so the function may only be called with a component of the
        // type it was registered for.
        t_.messages.push_back(
            {name, 0, [fn](Component* c, const MessageArg&) { (static_cast<T*>(c)->*fn)(); }, {}});
        return *this;
    }
    template <class B, class A> ComponentInfo& message(const char* name, void (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, T>);
        constexpr int idx = detail::argIndexOf<A>();
        // std::get throws if the argument holds another alternative, so whoever sends the message
        // must first compare its index with the stored idx, or supply the default.
        t_.messages.push_back(
            {name,
             idx,
             [fn](Component* c, const MessageArg& a) { (static_cast<T*>(c)->*fn)(std::get<idx>(a)); },
             {}});
        return *this;
    }
    // A handler whose argument may be left out: `.message("Kill", &Self::Kill, 3.5f)` makes the
    // message "Kill" sent without an argument call Kill(3.5f).
    template <class B, class A, class D>
    ComponentInfo& message(const char* name, void (B::*fn)(A), D defaultArg) {
        // Other than for strings, no conversion is accepted: a float handler takes 3.5f, but 3.5
        // is a double and fails to compile.
        static_assert(
            std::is_same_v<std::decay_t<A>, std::decay_t<D>> ||
                (std::is_same_v<std::decay_t<A>, std::string> && std::is_convertible_v<D, std::string>),
            "the default has the handler's own argument type");
        // Registers the handler as usual first, because the default is then written into the entry
        // just added at the back.
        message(name, fn);
        // Converted to the handler's exact type, so that MessageArg holds the alternative std::get
        // will ask for; a string literal becomes a std::string.
        t_.messages.back().defaultArg = MessageArg(std::decay_t<A>(defaultArg));
        return *this;
    }

    template <class B> ComponentInfo& routine(const char* name, Routine (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T>);
        // The key stored last lets startCoroutine and stopCoroutine find this name from a member
        // pointer. Calling the stored function only creates the Routine; running it is left to the
        // runtime it is handed to.
        t_.routines.push_back({name, 0,
                               [fn](Component* c, const MessageArg&) { return (static_cast<T*>(c)->*fn)(); },
                               memberKey(fn)});
        return *this;
    }
    template <class B, class A> ComponentInfo& routine(const char* name, Routine (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, T>);
        constexpr int idx = detail::argIndexOf<A>();
        t_.routines.push_back(
            {name, idx,
             [fn](Component* c, const MessageArg& a) { return (static_cast<T*>(c)->*fn)(std::get<idx>(a)); },
             memberKey(fn)});
        return *this;
    }

    template <class B> ComponentInfo& call(const char* name, void (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T>);
        // Delayed calls carry no argument, so only members without parameters fit. The key is what
        // invoke, cancelInvoke and isInvoking look up when they are given a member pointer.
        t_.calls.push_back({name, [fn](Component* c) { (static_cast<T*>(c)->*fn)(); }, memberKey(fn)});
        return *this;
    }

    // Narrows the integer field just described to what it means: `.NH_FIELD(stage).range(0, 5)`.
    ComponentInfo& range(int64_t min, int64_t max) {
        // Can only narrow: on a uint8_t field, range(-5, 300) leaves 0 to 255, while range(0, 5)
        // gives 0 to 5. Repeated calls intersect.
        FieldType& f = t_.fields.back().type;
        f.intMin = std::max(f.intMin, min);
        f.intMax = std::min(f.intMax, max);
        return *this;
    }
    // The integer field just described names a scene by index, -1 for none.
    ComponentInfo& sceneIndex() {
        t_.fields.back().type.meaning = IntMeaning::SceneIndex;
        return *this;
    }

    // Extra run-time state for dumps.
    ComponentInfo& state(std::function<ValueRecord(const T&)> fn) {
        // There is one such function per type, so a second call replaces the first.
        t_.dumpState = [fn](const Component* c) { return fn(*static_cast<const T*>(c)); };
        return *this;
    }

private:
    TypeInfo& t_;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    void add(TypeInfo& t);
    const TypeInfo* find(const std::string& name) const;
    std::vector<const TypeInfo*> all() const;

private:
    // Plain pointers that own nothing: registerComponent passes infos from typeOf, which allocates
    // them once and never frees them.
    std::map<std::string, TypeInfo*> types_;
};

namespace detail {
// The registered name of a type: its C++ name, without our engine's namespace, so the game's
// `Sightline::Enemy` and `Enemy` stay apart while `nh::BoxCollider` is "BoxCollider".
std::string componentName(const std::string& cppName);
std::vector<std::string> splitEnumNames(const char* list);
} // namespace detail

// Registers T under `name`, reading its static Describe(ComponentInfo<T>&) if it has one.
template <class T> void registerComponent(const char* name) {
    // typeOf gives the same object on each call, so the registered flag makes repeated
    // registration harmless; the first name given is the one that stays.
    TypeInfo& t = typeOf<T>();
    if (t.registered) return;
    // Must be set before Describe() runs: NH_ENUM builds its enum's name from this one when
    // describeEnum is first called and keeps it, so a later change would not reach it.
    t.name = name;
    t.registered = true;
    if constexpr (requires(ComponentInfo<T> & c) { T::Describe(c); }) {
        ComponentInfo<T> info(t);
        T::Describe(info);
    }
    // Added last, once the name is final and the description is complete.
    TypeRegistry::instance().add(t);
}

// Registers T under its own class name.
template <class T> void registerComponent() {
    // The temporary string lives until the call returns, which is enough because the name is
    // copied into the TypeInfo.
    registerComponent<T>(detail::componentName(detail::demangle(typeid(T).name())).c_str());
}

} // namespace nh

// Inside a component's class: names the class once for the member macros of its Describe().
#define NH_COMPONENT(Type) using Self = Type
// The same inside a record (a struct of fields nested in a component's field).
#define NH_RECORD(Type) using Self = Type

// Describe() entries whose scene-file name is the member's own name. Where the design spells a
// name differently from the member, write the entry out: c.field("Name", &Self::member).
#define NH_FIELD(member) field(#member, &Self::member)
// Here and in the macros around it the entry's name is the member's C++ spelling, so renaming a
// member also renames what dumps show and what scene files or callers by string must use.
#define NH_STATE(member) state(#member, &Self::member)
#define NH_MESSAGE(member) message(#member, &Self::member)
#define NH_ROUTINE(member) routine(#member, &Self::member)
// Needs Self, and so NH_COMPONENT in the class, like the other member macros.
#define NH_CALL(member) call(#member, &Self::member)

// An enumeration nested in a component with the names that scene files and dumps use, written
// once: NH_ENUM(Type, Horizontal, Linear, Vertical). Values count from 0 in order, or on from a
// plain number written out (Alert = 5); negative ones have no name. Messages name the enum after
// its component ("Light.Type"), read when the component registers.
#define NH_ENUM(Name, ...)                                                                                   \
    enum class Name : int32_t { __VA_ARGS__ };                                                               \
    friend const nh::EnumInfo& describeEnum(Name) {                                                          \
        static const nh::EnumInfo info{nh::typeOf<Self>().name + "." #Name,                                  \
                                       nh::detail::splitEnumNames(#__VA_ARGS__)};                            \
        return info;                                                                                         \
    }
// The same at namespace scope.
#define NH_NAMESPACE_ENUM(Name, ...)                                                                         \
    enum class Name : int32_t { __VA_ARGS__ };                                                               \
    inline const nh::EnumInfo& describeEnum(Name) {                                                          \
        static const nh::EnumInfo info{#Name, nh::detail::splitEnumNames(#__VA_ARGS__)};                     \
        return info;                                                                                         \
    }
