/*
 * Converts field values from JSON and back. valueFromJson switches on the field's kind, checks the
 * JSON against it and writes the result only on success; otherwise it returns false with a message
 * in error, which must be empty on entry. Arrays and records recurse, each level putting its index
 * or field name before the message, so the text leads to the bad value. Objects are found through
 * the resolver's callbacks and assets in the registry. valueToJson goes the other way, writing
 * references as paths or names and rounding floating-point numbers.
 */
#include "content/value_json.h"

#include <cfloat>
#include <cmath>

#include "content/scene_files.h"
#include "core/asset.h"
#include "core/game_object.h"

namespace nh::content {

namespace {

std::string kindOf(const json& j) {
    switch (j.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "an integer";
    case json::value_t::number_float:
        return "a number";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    default:
        return "a value";
    }
}

// Returns false in every case, so a caller can report the mismatch and fail in one statement.
bool expected(const FieldType& t, const json& j, std::string& error) {
    error = "expected " + describeType(t) + ", got " + kindOf(j);
    return false;
}

// A float read from a double beyond its range is undefined, so such a number is refused.
bool floatOf(const json& j, float& out) {
    const double d = j.get<double>();
    // The negated comparison also refuses NaN, which a plain test for "greater than" would let
    // through.
    if (!(std::abs(d) <= double(FLT_MAX))) return false;
    out = float(d);
    return true;
}

// A wrong shape fails without touching error, leaving the caller to describe the type; a number
// too large sets its own message. out needs room for maxN floats, and those past the array's end
// keep what the caller put there.
bool numbers(const json& j, size_t minN, size_t maxN, float* out, std::string& error) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        if (!floatOf(j[i], out[i])) {
            error = j[i].dump() + " is out of range for a float";
            return false;
        }
    }
    return true;
}

bool integerIn(const json& j, int64_t min, int64_t max, int64_t& out) {
    // Without this test a huge unsigned number would wrap when read as signed:
    // 18446744073709551615 would become -1 and pass as the scene index for "none".
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        return false;
    out = j.get<int64_t>();
    return out >= min && out <= max;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes # with six or eight hex digits, in either case. "#FF8000" gives 1, 128/255 (about 0.502)
// and 0, and alpha keeps its initial 1. The colour is assigned only once every digit has been
// read.
bool colorFromHex(const std::string& s, Color& c) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    c = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

} // namespace

// Either callback in refs may be unset; a reference that needs it then fails as not found. When
// false is returned, out still holds what it held before.
bool valueFromJson(const json& j, const FieldType& t, const RefResolver& refs, Value& out,
                   std::string& error) {
    switch (t.kind) {
    case FieldKind::Bool:
        if (!j.is_boolean()) return expected(t, j, error);
        out = j.get<bool>();
        return true;
    case FieldKind::Int: {
        if (!j.is_number_integer()) return expected(t, j, error);
        int64_t v = 0;
        // Scene indices are checked against the scene count instead of the field's own integer
        // limits, with -1 let through.
        if (t.meaning == IntMeaning::SceneIndex) {
            if (!integerIn(j, -1, SceneFiles::count - 1, v)) {
                error = "there is no scene " + j.dump() + " (scenes are 0 to " +
                        std::to_string(SceneFiles::count - 1) + ", -1 for none)";
                return false;
            }
        } else if (!integerIn(j, t.intMin, t.intMax, v)) {
            error = j.dump() + " is out of range: expected an integer from " + std::to_string(t.intMin) +
                    " to " + std::to_string(t.intMax);
            return false;
        }
        out = v;
        return true;
    }
    case FieldKind::Float:
        if (!j.is_number()) return expected(t, j, error);
        // The limit is the field's own, and the comparison is made in double, before anything
        // narrows the number. NaN fails it too.
        if (!(std::abs(j.get<double>()) <= t.floatMax)) {
            error = j.dump() + " is out of range for a float";
            return false;
        }
        out = j.get<double>();
        return true;
    case FieldKind::String:
        if (!j.is_string()) return expected(t, j, error);
        out = j.get<std::string>();
        return true;
    case FieldKind::Enum: {
        // A value is its position in names, so "B" in a list A, B, C and the number 1 both give 1.
        // Names must match exactly, including case, and reordering the list changes what stored
        // numbers mean.
        const auto& names = t.enumInfo->names;
        if (j.is_string()) {
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == j.get<std::string>()) {
                    out = int64_t(i);
                    return true;
                }
            error = '"';
            error += j.get<std::string>();
            error += "\" is not a value of " + t.refType;
            return false;
        }
        if (j.is_number_integer()) {
            int64_t v = 0;
            if (!integerIn(j, 0, int64_t(names.size()) - 1, v)) {
                error = j.dump() + " is not a value of " + t.refType;
                return false;
            }
            if (v < 0 || v >= int64_t(names.size())) {
                error = std::to_string(v) + " is not a value of " + t.refType;
                return false;
            }
            out = v;
            return true;
        }
        return expected(t, j, error);
    }
    case FieldKind::Vec2: {
        float v[2];
        // An error still empty means the shape was wrong, so the general message is added;
        // otherwise the range message from numbers is kept. The other vector kinds do the same.
        if (!numbers(j, 2, 2, v, error)) return error.empty() ? expected(t, j, error) : false;
        out = Vec2(v[0], v[1]);
        return true;
    }
    case FieldKind::Vec3: {
        float v[3];
        if (!numbers(j, 3, 3, v, error)) return error.empty() ? expected(t, j, error) : false;
        out = Vec3(v[0], v[1], v[2]);
        return true;
    }
    case FieldKind::Color: {
        Color c;
        float v[4] = {1, 1, 1, 1};
        // A string that is not a valid hex colour falls through to numbers, which refuses it as no
        // array, so it gets the usual type message. An array of three leaves alpha at 1.
        if (j.is_string() && colorFromHex(j.get<std::string>(), c)) {
            out = c;
            return true;
        }
        if (!numbers(j, 3, 4, v, error)) return error.empty() ? expected(t, j, error) : false;
        out = Color{v[0], v[1], v[2], v[3]};
        return true;
    }
    case FieldKind::Rotation: {
        float v[3];
        if (!numbers(j, 3, 3, v, error)) return error.empty() ? expected(t, j, error) : false;
        // The angles are not kept, only the rotation they make, so valueToJson may write a
        // different triple for the same rotation.
        out = math::euler(v[0], v[1], v[2]);
        return true;
    }
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef: {
        if (j.is_null()) {
            // The empty reference still has the kind its field expects: a component field gets an
            // empty component reference, the other two an empty object reference.
            out = t.kind == FieldKind::ComponentRef ? Value(Ref<Component>()) : Value(Ref<GameObject>());
            return true;
        }
        GameObject* o = nullptr;
        // Only an object with "template" as its single key counts as a template; one with further
        // keys ends in the type mismatch below.
        if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
            if (t.kind != FieldKind::ObjectRef) {
                error = "a template can only be given to an object reference";
                return false;
            }
            o = refs.templateRoot ? refs.templateRoot(j["template"].get<std::string>(), error) : nullptr;
            if (!o) {
                // The resolver may have explained the failure itself, so the general message fills
                // in only when it has not.
                if (error.empty()) error = "no template \"" + j["template"].get<std::string>() + "\"";
                return false;
            }
        } else if (j.is_string()) {
            o = refs.object ? refs.object(j.get<std::string>()) : nullptr;
            if (!o) {
                error = "reference to nothing: no object at \"" + j.get<std::string>() + "\"";
                return false;
            }
        } else {
            return expected(t, j, error);
        }
        // A transform reference is stored as a reference to its object, just like an object
        // reference.
        if (t.kind != FieldKind::ComponentRef) {
            out = Ref<GameObject>(o, o->lifetime().token());
            return true;
        }
        // The path names an object, not a component, so the first component the field accepts is
        // taken, in the object's own order.
        for (auto& c : o->components())
            if (t.accepts(c.get())) {
                out = Ref<Component>(c.get(), c->lifetime().token());
                return true;
            }
        error = "reference to nothing: no " + refTypeName(t) + " on \"" + o->path() + "\"";
        return false;
    }
    case FieldKind::AssetRef: {
        if (j.is_null()) {
            out = std::shared_ptr<Asset>();
            return true;
        }
        if (!j.is_string()) return expected(t, j, error);
        // The lookup uses both type and name, so the asset must be registered before this runs,
        // and one of another type under that name does not serve.
        auto a = AssetRegistry::instance().find(t.refType, j.get<std::string>());
        if (!a) {
            error = "unknown " + t.refType + " asset \"" + j.get<std::string>() + "\"";
            return false;
        }
        out = a;
        return true;
    }
    case FieldKind::Array: {
        if (!j.is_array()) return expected(t, j, error);
        ValueArray a;
        for (size_t i = 0; i < j.size(); ++i) {
            Value e;
            // The first bad element ends the read. Prefixes build up from the inside out: a bad
            // field "gain" in the third element reads "[2]: gain: expected ...".
            if (!valueFromJson(j[i], *t.element, refs, e, error)) {
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
            a.push_back(std::move(e));
        }
        out = std::move(a);
        return true;
    }
    case FieldKind::Record: {
        if (!j.is_object()) return expected(t, j, error);
        ValueRecord r;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = nullptr;
            for (auto& rf : t.record->fields)
                if (rf.name == it.key()) f = &rf;
            // A misspelt key is an error rather than being ignored, while a field left out of the
            // JSON is simply absent from the result.
            if (!f) {
                error = "unknown field \"" + it.key() + "\" in " + t.refType;
                return false;
            }
            Value e;
            if (!valueFromJson(it.value(), f->type, refs, e, error)) {
                error = it.key() + ": " + error;
                return false;
            }
            r.emplace_back(it.key(), std::move(e));
        }
        // The check may compare several fields, so it runs on a scratch record: freshly created,
        // then given the fields that were read. Fields left out keep what create gave them. The
        // scratch record is then dropped, and the result holds only the fields the JSON named.
        if (t.record->check) {
            std::shared_ptr<void> record = t.record->create();
            for (auto& [name, v] : r)
                for (auto& f : t.record->fields)
                    if (f.name == name) f.set(record.get(), v);
            if (!t.record->check(record.get(), error)) return false;
        }
        out = std::move(r);
        return true;
    }
    }
    error = "unsupported field type";
    return false;
}

// Five decimals hide the noise of floats widened to double: 0.1f, about 0.10000000149, comes out
// as 0.1. Infinity and NaN have no JSON form and become 0.
double roundForDump(double x) {
    if (!std::isfinite(x)) return 0;
    double r = std::round(x * 1e5) / 1e5;
    return r == 0 ? 0.0 : r; // no negative zero
}

json vecToJson(const Vec3& v) {
    return json::array({roundForDump(v.x), roundForDump(v.y), roundForDump(v.z)});
}

// The visitor sees only the stored value, not its field type, so an enum comes out as its number
// and a colour as four numbers; valueFromJson accepts both forms.
json valueToJson(const Value& v) {
    struct Visitor {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(bool b) const { return b; }
        json operator()(int64_t i) const { return i; }
        json operator()(double d) const { return roundForDump(d); }
        json operator()(const std::string& s) const { return s; }
        json operator()(const Vec2& v) const { return json::array({roundForDump(v.x), roundForDump(v.y)}); }
        json operator()(const Vec3& v) const { return vecToJson(v); }
        json operator()(const Color& c) const {
            return json::array({roundForDump(c.r), roundForDump(c.g), roundForDump(c.b), roundForDump(c.a)});
        }
        json operator()(const Quat& q) const { return vecToJson(math::eulerAngles(q)); }
        json operator()(const Ref<GameObject>& r) const {
            if (!r) return nullptr;
            // A template is written by name in the same one-key form that valueFromJson reads,
            // which keeps it apart from the path string of an ordinary object.
            if (r->isTemplate()) return json{{"template", r->name}};
            return r->path();
        }
        json operator()(const Ref<Component>& r) const {
            if (!r) return nullptr;
            // Only the owner's path is written; on reading, the field's type picks the component
            // again.
            return r->gameObject()->path();
        }
        json operator()(const std::shared_ptr<Asset>& a) const {
            if (!a) return nullptr;
            return a->name;
        }
        json operator()(const ValueArray& a) const {
            json out = json::array();
            for (auto& e : a) out.push_back(valueToJson(e));
            return out;
        }
        json operator()(const ValueRecord& r) const {
            json out = json::object();
            for (auto& [k, e] : r) out[k] = valueToJson(e);
            return out;
        }
    };
    return std::visit(Visitor{}, v.v);
}

} // namespace nh::content
