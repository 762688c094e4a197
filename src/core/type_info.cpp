#include "core/type_info.h"

#include <cxxabi.h>

#include <cstdlib>

#include "core/component.h"
#include "core/describe.h"

namespace nh {

namespace {
template <class V> auto* findByName(const V& v, const std::string& n) {
    for (auto& e : v)
        if (e.name == n) return &e;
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
    if (argIndex == 0) return MessageArg{};
    if (int(arg.index()) == argIndex) return arg;
    if (arg.index() == 0 && int(defaultArg.index()) == argIndex) return defaultArg;
    // An int is accepted where a float is expected, as the engines this mirrors do.
    if (argIndex == 3 && arg.index() == 2) return MessageArg(float(std::get<int>(arg)));
    return std::nullopt;
}

std::string refTypeName(const FieldType& t) {
    return t.componentType ? t.componentType->name : t.refType;
}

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
    std::free(d);
    if (out.rfind("nh::", 0) == 0) out = out.substr(4);
    return out;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}
void TypeRegistry::add(TypeInfo& t) {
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

std::vector<std::string> detail::splitEnumNames(const char* list) {
    std::vector<std::string> names;
    std::string cur;
    auto flush = [&] {
        size_t b = cur.find_first_not_of(" \t\n"), e = cur.find_last_not_of(" \t\n");
        names.push_back(b == std::string::npos ? "" : cur.substr(b, e - b + 1));
        cur.clear();
    };
    for (const char* p = list; *p; ++p) {
        if (*p == ',')
            flush();
        else
            cur += *p;
    }
    flush();
    return names;
}

} // namespace nh
