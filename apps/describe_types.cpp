/*
 * Builds a JSON description of the registered component types. Each type's fields go through a
 * recursive description of their kind, while messages, routines and calls are listed by name.
 * Registration has to come before the walk over the registry, so the entry point does it itself.
 */
#include "apps/describe_types.h"

#include "content/registry.h"
#include "core/describe.h"

namespace nh::app {

namespace {

using json = nlohmann::ordered_json;

// In FieldKind's order.
const char* kindName(FieldKind k) {
    // Indexed without a bounds check, so a new kind needs its name at the matching place.
    static const char* names[] = {"bool",      "int",       "float", "string",   "enum",
                                  "vec2",      "vec3",      "color", "rotation", "object",
                                  "transform", "component", "asset", "array",    "record"};
    return names[int(k)];
}

// A message's or routine's argument: an index into MessageArg's alternatives.
const char* argumentName(int index) {
    static const char* names[] = {"none", "bool", "int", "float", "string"};
    return index >= 0 && index < 5 ? names[index] : "?";
}

// A field's or element's type; a named field passes its name to come first.
json typeJson(const FieldType& t, const std::string& name = "") {
    // Optional keys appear only when the kind calls for them and its details are set. An array
    // nests its element's description and a record those of its fields, so an array of vec3 has
    // kind "array" and an unnamed "element" of kind "vec3".
    json j;
    if (!name.empty()) j["name"] = name;
    j["kind"] = kindName(t.kind);
    j["type"] = describeType(t);
    if (t.kind == FieldKind::Enum && t.enumInfo) j["values"] = t.enumInfo->names;
    if (t.kind == FieldKind::ComponentRef || t.kind == FieldKind::AssetRef) j["of"] = refTypeName(t);
    if (t.kind == FieldKind::Array && t.element) j["element"] = typeJson(*t.element);
    if (t.kind == FieldKind::Record && t.record) {
        json fields = json::array();
        for (const FieldInfo& f : t.record->fields) fields.push_back(typeJson(f.type, f.name));
        j["fields"] = fields;
    }
    return j;
}

} // namespace

json describeTypes() {
    content::registerAllComponents();
    json components = json::array();
    for (const TypeInfo* t : TypeRegistry::instance().all()) {
        json fields = json::array(), messages = json::array(), routines = json::array(),
             calls = json::array();
        for (const FieldInfo& f : t->fields) {
            json field = typeJson(f.type, f.name);
            // Added here and not in the recursion, so fields inside records don't carry it.
            field["readOnly"] = f.readOnly;
            fields.push_back(field);
        }
        for (const MessageInfo& m : t->messages)
            messages.push_back({{"name", m.name}, {"argument", argumentName(m.argIndex)}});
        for (const RoutineInfo& r : t->routines)
            routines.push_back({{"name", r.name}, {"argument", argumentName(r.argIndex)}});
        for (const CallInfo& c : t->calls) calls.push_back(c.name);
        // The ordered JSON type keeps these keys in the order written.
        components.push_back({{"name", t->name},
                              {"behaviour", t->isBehaviour},
                              {"fields", fields},
                              {"messages", messages},
                              {"routines", routines},
                              {"calls", calls}});
    }
    return json{{"components", components}};
}

} // namespace nh::app
