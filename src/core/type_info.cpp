/*
 * Answers questions about described component types. Lookups by name or by member-pointer bytes
 * scan a type's own lists, while the registry maps a type's name to its TypeInfo. A message's
 * argument is fitted to its handler here, and field types are put into words. The detail helpers
 * prepare names: a demangled C++ name loses its leading namespace, and the text of an enum list
 * becomes a table indexed by value. The registry holds pointers, not copies, so a registered
 * TypeInfo must outlive its use.
 */
#include "core/type_info.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "core/component.h"
#include "core/describe.h"

namespace nh {

namespace {
// The first entry wins when names repeat. The result points into the vector, so adding entries
// later can leave it dangling.
template <class V> auto* findByName(const V& v, const std::string& n) {
    for (auto& e : v)
        if (e.name == n) return &e;
    // The cast gives this return the same type as `&e`, as a deduced return type requires. `v[0]`
    // is not evaluated, so an empty list is fine.
    return static_cast<decltype(&v[0])>(nullptr);
}
} // namespace

const FieldInfo* TypeInfo::field(const std::string& n) const {
    return findByName(fields, n);
}
const MessageInfo* TypeInfo::message(const std::string& n) const {
    return findByName(messages, n);
}
const RoutineInfo* TypeInfo::routine(const std::string& n) const {
    return findByName(routines, n);
}
const CallInfo* TypeInfo::call(const std::string& n) const {
    return findByName(calls, n);
}
// Keys match byte for byte, so `k` must come from memberKey() with the same member-pointer type as
// the registered one.
const CallInfo* TypeInfo::callByKey(const MemberKey& k) const {
    for (auto& c : calls)
        if (c.key == k) return &c;
    return nullptr;
}
const RoutineInfo* TypeInfo::routineByKey(const MemberKey& k) const {
    for (auto& r : routines)
        if (r.key == k) return &r;
    return nullptr;
}

std::optional<MessageArg> MessageInfo::argumentFor(const MessageArg& arg) const {
    // A handler without a parameter accepts any message; whatever was sent is dropped.
    if (argIndex == 0) return MessageArg{};
    if (int(arg.index()) == argIndex) return arg;
    // An empty default has index 0, which cannot equal argIndex at this point, so a message
    // without an argument is then refused.
    if (arg.index() == 0 && int(defaultArg.index()) == argIndex) return defaultArg;
    // An int is accepted where a float is expected, as the engines this mirrors do.
    if (argIndex == 3 && arg.index() == 2) return MessageArg(float(std::get<int>(arg)));
    // Nothing else converts: a float sent to an int handler (index 3 against 2) ends here.
    return std::nullopt;
}

std::string refTypeName(const FieldType& t) {
    return t.componentType ? t.componentType->name : t.refType;
}

// Calls itself for arrays, so a list of float lists reads "array of array of float". An Array type
// must have its element set.
std::string describeType(const FieldType& t) {
    switch (t.kind) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Int:
        return "int";
    case FieldKind::Float:
        return "float";
    case FieldKind::String:
        return "string";
    case FieldKind::Enum:
        return "enum " + t.refType;
    case FieldKind::Vec2:
        return "2-vector";
    case FieldKind::Vec3:
        return "3-vector";
    case FieldKind::Color:
        return "colour";
    case FieldKind::Rotation:
        return "rotation";
    case FieldKind::ObjectRef:
        return "object reference";
    case FieldKind::TransformRef:
        return "transform reference";
    case FieldKind::ComponentRef:
        return "reference to " + refTypeName(t);
    case FieldKind::AssetRef:
        return t.refType + " asset";
    case FieldKind::Array:
        return "array of " + describeType(*t.element);
    case FieldKind::Record:
        return "record " + t.refType;
    }
    return "?";
}

std::string detail::demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    // The demangled buffer comes from malloc and is ours to free; after a failure it is null,
    // which free ignores.
    std::free(d);
    // Only a leading prefix goes; one inside template arguments stays.
    if (out.rfind("nh::", 0) == 0) out = out.substr(4);
    return out;
}

// Built on first use, so it is ready for registrations made during static initialisation.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}
void TypeRegistry::add(TypeInfo& t) {
    // A second type of the same name replaces the first.
    types_[t.name] = &t;
}
const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types_) out.push_back(t);
    return out;
}

std::string detail::componentName(const std::string& cppName) {
    return cppName.rfind("nh::", 0) == 0 ? cppName.substr(4) : cppName;
}

// Follows C++ numbering: "A, B = 4, C" gives six names, with A at 0, B at 4, C at 5 and empty
// strings between.
std::vector<std::string> detail::splitEnumNames(const char* list) {
    auto trim = [](const std::string& t) {
        size_t b = t.find_first_not_of(" \t\n"), e = t.find_last_not_of(" \t\n");
        return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    };
    std::vector<std::string> names;
    long long next = 0;
    auto add = [&](const std::string& item) {
        std::string name = trim(item);
        if (name.empty()) return; // after a trailing comma
        long long value = next;
        if (size_t eq = name.find('='); eq != std::string::npos) {
            std::string number = trim(name.substr(eq + 1));
            name = trim(name.substr(0, eq));
            char* end = nullptr;
            // Base 0 also reads hexadecimal and octal, so "0x10" is 16. Text left after the number
            // makes `*end` non-zero, and the upper bound limits how far an explicit value can grow
            // the table.
            value = std::strtoll(number.c_str(), &end, 0);
            // A programming error, met at the first registration: any test that loads the type fails.
            if (number.empty() || *end != '\0' || value > 4096)
                throw std::logic_error("enum value of " + name + " is not a small integer: " + number);
        }
        // Set before negative values are skipped, so in "None = -1, A" the A still gets 0.
        next = value + 1;
        if (value < 0) return; // "none" values have no name for scene files
        if (names.size() <= size_t(value)) names.resize(size_t(value) + 1);
        names[size_t(value)] = name;
    };
    std::string cur;
    for (const char* p = list; *p; ++p) {
        if (*p == ',') {
            add(cur);
            cur.clear();
        } else
            cur += *p;
    }
    // The last item has no comma behind it to trigger its adding.
    add(cur);
    return names;
}

} // namespace nh
