#pragma once
// What a component type says about itself, written once in its static Describe(): fields with
// defaults, named message handlers, routines that can be started by name and methods that
// delayed calls may name. Scene loading, named messages, start-by-name and dumps read it.
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/value.h"

namespace nh {

class Component;
class Transform;
class Routine;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vec2,
    Vec3,
    Color,
    Rotation,
    ObjectRef,
    TransformRef,
    ComponentRef,
    AssetRef,
    Array,
    Record
};

struct EnumInfo {
    std::string name;
    std::vector<std::string> names; // by value: names[i] is the enumerator of value i
};

struct RecordType;

// What an integer field's value stands for, beyond what its C++ type holds.
enum class IntMeaning { Plain, SceneIndex /* a scene that exists, or -1 for none */ };

struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string refType;                            // component or asset type, for messages
    std::function<bool(Component*)> accepts;        // component refs: does this component fit
    const struct TypeInfo* componentType = nullptr; // component refs: named when messages are made
    const EnumInfo* enumInfo = nullptr;
    std::shared_ptr<FieldType> element; // arrays
    const RecordType* record = nullptr; // nested records
    // Integers: what the member's type (narrowed by the description) holds; scene data beyond it
    // is refused rather than wrapped.
    int64_t intMin = std::numeric_limits<int64_t>::min();
    int64_t intMax = std::numeric_limits<int64_t>::max();
    IntMeaning meaning = IntMeaning::Plain;
    double floatMax = std::numeric_limits<double>::max(); // floating members: the largest magnitude
};
std::string describeType(const FieldType& t);
// The referenced type's name, read late so types registered after their users still name well.
std::string refTypeName(const FieldType& t);

struct FieldInfo {
    std::string name;
    FieldType type;
    // Run-time state: shown in dumps and copied with templates, never set from scene files.
    bool readOnly = false;
    std::function<Value(const void*)> get;
    std::function<void(void*, const Value&)> set;
};

struct RecordType {
    std::string name;
    std::vector<FieldInfo> fields;
    std::function<std::shared_ptr<void>()> create;
    // Optional: whether a whole record read from scene data can ever work, else why not.
    std::function<bool(const void*, std::string&)> check;
};

// A member pointer's bytes, so a typed call or start can find its registered name.
using MemberKey = std::string;

struct MessageInfo {
    std::string name;
    int argIndex = 0; // index into MessageArg's alternatives; 0 takes no argument
    std::function<void(Component*, const MessageArg&)> call;
    // What a handler with an argument gets when the message comes without one; empty: nothing,
    // and such a message is refused.
    MessageArg defaultArg;

    // The argument to pass for `arg`: `arg` itself, the default for an empty one, or an int
    // widened to a float. Empty when the handler cannot take it.
    std::optional<MessageArg> argumentFor(const MessageArg& arg) const;
};

struct RoutineInfo {
    std::string name;
    int argIndex = 0;
    std::function<Routine(Component*, const MessageArg&)> start;
    MemberKey key;
};

struct CallInfo {
    std::string name;
    std::function<void(Component*)> call;
    MemberKey key;
};

struct TypeInfo {
    std::string name;
    bool registered = false;
    bool isBehaviour = false;
    bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(Component*)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MessageInfo> messages;
    std::vector<RoutineInfo> routines;
    std::vector<CallInfo> calls;
    // Run-time state beyond the fields, for dumps (a mover's grounded flag, a voice's time).
    std::function<ValueRecord(const Component*)> dumpState;

    const FieldInfo* field(const std::string& n) const;
    const MessageInfo* message(const std::string& n) const;
    const RoutineInfo* routine(const std::string& n) const;
    const CallInfo* call(const std::string& n) const;
    const CallInfo* callByKey(const MemberKey& k) const;
    const RoutineInfo* routineByKey(const MemberKey& k) const;
};

template <class P> MemberKey memberKey(P p) {
    static_assert(std::is_trivially_copyable_v<P>);
    MemberKey k(sizeof(P), '\0');
    std::memcpy(k.data(), &p, sizeof(P));
    return k;
}

} // namespace nh
