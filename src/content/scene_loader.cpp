/*
 * Builds a tree of objects from JSON in two passes: the first creates objects and components and
 * queues their field values, the second converts the queued values and sets them. loadText runs
 * both passes for a scene, templateRoot for a template kept on its own. In the first pass
 * buildObject calls itself for children and buildTemplateInstance for a placed template, which
 * comes back to buildObject with the template's JSON. The passes share a Context per file, and
 * errors_, depth_ and expanding_ in the loader. Many mistakes are reported without stopping the
 * build, so one load can list several.
 */
#include "content/scene_loader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "core/describe.h"

namespace nh::content {

// One field value waiting for the second pass. The component must stay alive until then, which is
// why loadText destroys a failed scene only after resolving.
struct SceneLoader::PendingField {
    Component* component;
    const FieldInfo* field;
    // A copy, because a template's parsed JSON is local to buildTemplateInstance and is gone
    // before the value is converted.
    json value;
    std::string objectPath;
    // The file the value was written in, kept for its error message: by the time it is resolved,
    // the value may have moved to the placing file's context.
    std::string file;
    // "./" paths resolve from the template this value was written in; null outside templates.
    GameObject* templateRoot = nullptr;
    bool inTemplate = false;
};

// The state of one file while it is built. A template placed inside another file gets its own
// Context, linked to the placing one through outer.
struct SceneLoader::Context {
    std::string file;
    // Filled by loadText alone. A template's root goes back to the object that places it, so the
    // list stays empty in a template's context.
    std::vector<GameObject*> roots; // objects built at the top of this file
    Context* outer = nullptr;
    // Every value waits until the whole file is built, so a placed template can name objects
    // placed after it.
    std::vector<PendingField> pending;
    // Chooses createTemplate over createDetached for new objects; nested templates take it over
    // from the outer context.
    bool asTemplate = false;
    bool inTemplate = false; // building a template file's own object
};

// An empty file still counts as read and gives empty text; the JSON parser then reports it.
bool readFile(const std::string& path, std::string& out) {
    // Binary mode keeps line endings untranslated, so the parser's byte offsets match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

int lineOf(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + int(std::count(text.begin(), text.begin() + long(offset), '\n'));
}

SceneLoader::SceneLoader(Runtime& runtime, std::string templateDir)
    : runtime_(runtime), templateDir_(std::move(templateDir)) {}

// The line is passed as 0 because parsed JSON values no longer carry their position; the object
// path takes its place in the message.
void SceneLoader::error(const Context& ctx, const std::string& objectPath, const std::string& component,
                        const std::string& field, const std::string& message) {
    if (errors_) errors_->add({ctx.file, 0, objectPath, component, field, message});
}

namespace {
// nlohmann's text starts with "[json.exception.parse_error.101] "; keep the explanation.
std::string explanation(const json::exception& e) {
    std::string what = e.what();
    auto pos = what.find("] ");
    return pos == std::string::npos ? what : what.substr(pos + 2);
}

bool parseJson(const std::string& text, const std::string& file, json& out, LoadErrors& errors) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        // The parser counts bytes from 1 and lineOf takes an offset from 0, hence the step back by
        // one, with 0 left as it is.
        errors.add({file, lineOf(text, e.byte > 0 ? e.byte - 1 : 0), "", "", "",
                    "malformed JSON: " + explanation(e)});
    } catch (const json::exception& e) {
        // A number beyond a double ("1e400") is out_of_range, with no offset: find its text.
        std::string what = explanation(e);
        int line = 0;
        auto open = what.find('\''), close = what.rfind('\'');
        if (open != std::string::npos && close > open + 1) {
            auto at = text.find(what.substr(open + 1, close - open - 1));
            if (at != std::string::npos) line = lineOf(text, at);
        }
        errors.add({file, line, "", "", "", "malformed JSON: " + what});
    }
    return false;
}

// Deeper than any house needs, shallow enough that the recursive build cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Checked for template files too, as their root also goes through buildObject. A new key must be
// listed here as well as read there, or it is reported as unknown.
const std::set<std::string> kObjectKeys = {"name",     "tag",      "layer",     "active",
                                           "position", "rotation", "scale",     "components",
                                           "children", "template", "overrides", "note"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields", "note"};
// "fields" here is keyed by component type first and then by field, unlike the "fields" of a
// component entry.
const std::set<std::string> kOverrideKeys = {"path", "fields", "components", "children", "before", "note"};

// "note" is the writer's comment: any string, read by nobody.
bool badNote(const json& j) {
    return j.is_object() && j.contains("note") && !j["note"].is_string();
}
} // namespace

bool SceneLoader::loadFile(const std::string& path, LoadErrors& errors) {
    std::string text;
    if (!readFile(path, text)) {
        errors.add({path, 0, "", "", "", "cannot read the file"});
        return false;
    }
    return loadText(text, path, errors);
}

// Succeeds only if `errors` is still empty at the end, so the list must be empty when passed in:
// an error left from an earlier load fails this one and removes its objects.
bool SceneLoader::loadText(const std::string& text, const std::string& fileName, LoadErrors& errors) {
    errors_ = &errors;
    json doc;
    if (!parseJson(text, fileName, doc, errors)) return false;
    Context ctx;
    ctx.file = fileName;
    if (!doc.is_object()) {
        error(ctx, "", "", "", "a scene file is a JSON object with \"objects\"");
        return false;
    }
    // An unknown key doesn't stop the load, but its error makes the final check fail.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "name" && it.key() != "note")
            error(ctx, "", "", "", "unknown scene key \"" + it.key() + "\"");
    const size_t before = errors.all().size();
    // Starts afresh for each load, as depth_ belongs to the loader and not to the call.
    depth_ = 0;
    try {
        if (doc.contains("objects")) {
            if (!doc["objects"].is_array())
                error(ctx, "", "", "", "\"objects\" must be an array");
            else
                for (auto& o : doc["objects"])
                    if (GameObject* g = buildObject(o, nullptr, ctx, "")) ctx.roots.push_back(g);
        }
        // Must follow the loop over all objects: a value in the first object may name the last one
        // by path, which is findable only once it is in ctx.roots.
        resolvePending(ctx);
    } catch (const json::exception& e) {
        // Every value is checked before it is read; this is the last line against a missed one.
        error(ctx, "", "", "", "unreadable scene data: " + explanation(e));
        // buildTemplateInstance takes its name off the list only on a normal return. A name left
        // by an exception would make the next load report that template as containing itself.
        expanding_.clear();
    }
    const bool ok = errors.all().size() == before && errors.empty();
    if (!ok)
        for (auto* r : ctx.roots) runtime_.destroy(r);
    return ok;
}

// `where` is the parent's path, empty at the top of a file, and serves error messages only. A null
// result means the error is already recorded and this object's children were not built.
GameObject* SceneLoader::buildObject(const json& j, Transform* parent, Context& ctx,
                                     const std::string& where) {
    if (!j.is_object()) {
        error(ctx, where, "", "", "an object entry must be a JSON object");
        return nullptr;
    }
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    if (j.contains("name") && !j["name"].is_string()) error(ctx, where, "", "", "\"name\" must be a string");
    std::string path = where + "/" + (name.empty() ? "GameObject" : name);
    // Checked before counting this object, so 64 levels pass and the 65th is refused. A placed
    // template takes two levels: one for the entry that places it and one for the root in its own
    // file.
    if (depth_ >= kMaxDepth) {
        error(ctx, path, "", "", "nested more than " + std::to_string(kMaxDepth) + " objects deep");
        return nullptr;
    }
    // Lowers the count again on every way out, early returns and exceptions included.
    struct Deeper {
        int& d;
        explicit Deeper(int& depth) : d(++depth) {}
        ~Deeper() { --d; }
    } deeper(depth_);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) error(ctx, path, "", "", "unknown object key \"" + it.key() + "\"");
    if (badNote(j)) error(ctx, path, "", "", "\"note\" must be a string");
    if (j.contains("overrides") && !j.contains("template"))
        error(ctx, path, "", "", "\"overrides\" change a placed template: this object places none");

    GameObject* o = nullptr;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            error(ctx, path, "", "", "\"template\" must be a template name");
            return nullptr;
        }
        // The instance comes back with its own placement, components and children built, so what
        // follows for this entry is laid over them or added to them.
        o = buildTemplateInstance(j["template"].get<std::string>(), parent, ctx, path);
        if (!o) return nullptr;
        if (!name.empty()) o->name = name;
        // An unnamed entry keeps the template's name, so the path is made again:
        // "/House/GameObject" becomes "/House/Door" when the template's root is called "Door".
        path = where + "/" + o->name;
    } else {
        if (name.empty()) {
            error(ctx, path, "", "", "an object needs a \"name\"");
            name = "GameObject";
        }
        o = ctx.asTemplate ? runtime_.createTemplate(name, parent) : runtime_.createDetached(name, parent);
    }
    // Only keys present in this entry are applied, so a placed template keeps its own position if
    // the entry gives none.
    applyPlacement(j, o, ctx, path);
    if (j.contains("components")) addComponents(j["components"], o, ctx, path);
    if (j.contains("children")) {
        if (!j["children"].is_array())
            error(ctx, path, "", "", "\"children\" must be an array");
        else
            for (auto& c : j["children"]) buildObject(c, &o->transform(), ctx, path);
    }
    // Comes last so that override paths can also reach the children this entry has just added.
    if (j.contains("overrides") && j.contains("template")) applyOverrides(j["overrides"], o, ctx, path);
    return o;
}

// Entries are applied in order and each sees what earlier ones built, so a later entry can name a
// child added before it. The values they queue come after the template's own, and as
// resolvePending sets values in queue order, the override wins.
void SceneLoader::applyOverrides(const json& list, GameObject* instance, Context& ctx,
                                 const std::string& path) {
    if (!list.is_array()) {
        error(ctx, path, "", "", "\"overrides\" must be an array");
        return;
    }
    for (auto& ov : list) {
        if (!ov.is_object() || !ov.contains("path") || !ov["path"].is_string()) {
            error(ctx, path, "", "", "an override needs a \"path\" inside the template (\".\" for its root)");
            continue;
        }
        const std::string rel = ov["path"].get<std::string>();
        GameObject* target = instance;
        if (rel != ".") {
            // An empty path or one starting with "/" is refused, as the search is relative to the
            // instance.
            Transform* t = rel.empty() || rel[0] == '/' ? nullptr : instance->transform().find(rel);
            if (!t) {
                error(ctx, path, "", "", "override: no object \"" + rel + "\" in the template");
                continue;
            }
            target = t->gameObject();
        }
        const std::string at = rel == "." ? path : path + "/" + rel;
        for (auto it = ov.begin(); it != ov.end(); ++it)
            if (!kOverrideKeys.count(it.key()))
                error(ctx, at, "", "", "unknown override key \"" + it.key() + "\"");
        if (badNote(ov)) error(ctx, at, "", "", "\"note\" must be a string");
        if (ov.contains("fields")) {
            const json& byType = ov["fields"];
            if (!byType.is_object())
                error(ctx, at, "", "",
                      "an override's \"fields\" name components: {\"Type\": {\"field\": value}}");
            else
                // By type: the first component of that type on the object, as getComponent finds it.
                for (auto it = byType.begin(); it != byType.end(); ++it) {
                    const TypeInfo* type = TypeRegistry::instance().find(it.key());
                    Component* c = type ? target->getComponent(*type) : nullptr;
                    if (!c)
                        error(ctx, at, it.key(), "",
                              type ? "the template has none here to override"
                                   : "unknown component \"" + it.key() + "\"");
                    else
                        queueFields(it.value(), c, ctx, at);
                }
        }
        // Runs after "fields", so the fields of this entry can't reach a component added by the
        // same entry; its values belong in its own component entry.
        if (ov.contains("components")) addComponents(ov["components"], target, ctx, at);
        if (ov.contains("children")) {
            // Counted before anything is built, so that the reordering below can tell the old
            // children from the new.
            const size_t kept = target->transform().childCount();
            Transform* before = nullptr;
            if (ov.contains("before")) {
                const json& b = ov["before"];
                before = b.is_string() ? target->transform().find(b.get<std::string>()) : nullptr;
                // find can also return a deeper descendant for a path such as "A/B", but its
                // sibling index would count in another parent's list.
                if (before && before->parent() != &target->transform()) before = nullptr;
                if (!before) {
                    error(ctx, at, "", "", "override: \"before\" names no child of this object: " + b.dump());
                    continue;
                }
            }
            if (!ov["children"].is_array()) {
                error(ctx, at, "", "", "\"children\" must be an array");
                continue;
            }
            for (auto& c : ov["children"]) buildObject(c, &target->transform(), ctx, at);
            // The new children go in before the named one: it and those after it move behind them.
            if (before) {
                // Collected before moving, because each move shifts the indices. With children A,
                // B, C, a new X and "before" naming B, the list A, B, C, X has B and C moved to
                // the end and becomes A, X, B, C.
                std::vector<Transform*> behind;
                for (size_t i = size_t(before->siblingIndex()); i < kept; ++i)
                    behind.push_back(target->transform().child(i));
                for (Transform* t : behind) t->setAsLastSibling();
            }
        } else if (ov.contains("before")) {
            error(ctx, at, "", "", "override: \"before\" places new \"children\", and there are none");
        }
    }
}

void SceneLoader::applyPlacement(const json& j, GameObject* o, Context& ctx, const std::string& path) {
    // Returns true only when `out` was written. A missing key is no error and gives false, which
    // leaves the transform as it was.
    auto vec = [&](const char* key, Vec3& out) {
        if (!j.contains(key)) return false;
        const json& v = j[key];
        bool ok = v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number();
        if (!ok) {
            error(ctx, path, "", "", std::string("\"") + key + "\" must be an array of three numbers");
            return false;
        }
        // Read as double first, because 1e39 is a valid double but exceeds the largest float,
        // about 3.4e38. The negated test would refuse a NaN as well.
        for (int i = 0; i < 3; ++i)
            if (!(std::abs(v[i].get<double>()) <= double(FLT_MAX))) {
                error(ctx, path, "", "",
                      std::string("\"") + key + "\": " + v[i].dump() + " is out of range for a float");
                return false;
            }
        out = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        return true;
    };
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            o->tag = j["tag"].get<std::string>();
        else
            error(ctx, path, "", "", "\"tag\" must be a string");
    }
    if (j.contains("layer")) {
        // The number must be written as an integer: 5 is taken, while 5.0, -1 and 32 are reported
        // and leave the layer alone.
        const json& l = j["layer"];
        // Unsigned first: 4294967296 read as an int would be layer 0.
        if (l.is_number_unsigned() ? l.get<uint64_t>() <= 31
                                   : l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() <= 31)
            o->layer = int(l.get<int64_t>());
        else
            error(ctx, path, "", "", "\"layer\" must be an integer from 0 to 31");
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            o->setActive(j["active"].get<bool>());
        else
            error(ctx, path, "", "", "\"active\" must be true or false");
    }
    Vec3 v;
    if (vec("position", v)) o->transform().setLocalPosition(v);
    if (vec("rotation", v)) o->transform().setLocalEulerAngles(v);
    if (vec("scale", v)) o->transform().setLocalScale(v);
}

// Creates the components at once but only queues their field values. A bad entry is reported and
// skipped, and the rest of the list is still read.
void SceneLoader::addComponents(const json& list, GameObject* o, Context& ctx, const std::string& path) {
    if (!list.is_array()) {
        error(ctx, path, "", "", "\"components\" must be an array");
        return;
    }
    for (auto& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            error(ctx, path, "", "", "a component entry needs a \"type\"");
            continue;
        }
        std::string typeName = cj["type"].get<std::string>();
        for (auto it = cj.begin(); it != cj.end(); ++it)
            if (!kComponentKeys.count(it.key()))
                error(ctx, path, typeName, "", "unknown component key \"" + it.key() + "\"");
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) {
            error(ctx, path, typeName, "", "unknown component \"" + typeName + "\"");
            continue;
        }
        Component* c = o->addComponent(*type);
        if (!c) {
            error(ctx, path, typeName, "", "cannot be created");
            continue;
        }
        // Set right away rather than queued, since a plain flag needs no reference to other
        // objects.
        if (cj.contains("enabled")) {
            if (!cj["enabled"].is_boolean())
                error(ctx, path, typeName, "enabled", "expected bool");
            else if (auto* b = dynamic_cast<Behaviour*>(c))
                b->setEnabled(cj["enabled"].get<bool>());
            else
                error(ctx, path, typeName, "enabled", "this component has no enabled flag");
        }
        if (badNote(cj)) error(ctx, path, typeName, "", "\"note\" must be a string");
        if (cj.contains("fields")) queueFields(cj["fields"], c, ctx, path);
    }
}

void SceneLoader::queueFields(const json& fields, Component* c, Context& ctx, const std::string& path) {
    if (!fields.is_object()) {
        error(ctx, path, c->type().name, "", "\"fields\" must be an object");
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = c->type().field(it.key());
        if (!f) {
            error(ctx, path, c->type().name, it.key(), "unknown field");
            continue;
        }
        // The field exists but may not be written from a file, so it gets a message of its own
        // instead of "unknown field".
        if (f->readOnly) {
            error(ctx, path, c->type().name, it.key(), "is run-time state, not set in scene files");
            continue;
        }
        // The template root is null for now; buildTemplateInstance fills it in when the template
        // is complete. Values written in a scene file keep null, so "./" paths don't resolve
        // there.
        ctx.pending.push_back({c, f, it.value(), path, ctx.file, nullptr, ctx.inTemplate});
    }
}

// Accepts "." and "./..." for the template, and "/..." for a whole scene; other forms give null.
GameObject* SceneLoader::resolvePath(const std::string& path, const Context& ctx,
                                     GameObject* templateRoot) const {
    if (path == "." || path.rfind("./", 0) == 0) {
        // Relative to the template the value was written in.
        if (!templateRoot) return nullptr;
        if (path == ".") return templateRoot;
        Transform* t = templateRoot->transform().find(path.substr(2));
        return t ? t->gameObject() : nullptr;
    }
    if (path.empty() || path[0] != '/') return nullptr;
    size_t slash = path.find('/', 1);
    // For "/House/Door" the second slash is at 6, so the first part is "House" and "Door" is left
    // to search below that root.
    std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    const Context* top = &ctx;
    while (top->outer) top = top->outer;
    // Names may repeat among the roots: if the first "House" has no "Door", the next one is tried.
    for (auto* r : top->roots) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().find(path.substr(slash + 1))) return t->gameObject();
    }
    // Objects already alive (those kept through scene loads) can be named too.
    return runtime_.findByPath(path, true);
}

void SceneLoader::resolvePending(Context& ctx) {
    // The object resolver reads this by reference, so it must be set anew for each value before
    // converting it.
    GameObject* from = nullptr;
    RefResolver refs;
    refs.object = [&](const std::string& p) { return resolvePath(p, ctx, from); };
    // May read and build another template file in the middle of the loop below; that runs in a
    // Context of its own and leaves this queue alone.
    refs.templateRoot = [&](const std::string& name, std::string& err) -> GameObject* {
        GameObject* t = templateRoot(name, *errors_);
        if (!t) err = "no template \"" + name + "\"";
        return t;
    };
    auto pending = std::move(ctx.pending);
    for (auto& p : pending) {
        Value v;
        std::string err;
        from = p.templateRoot;
        // A value that can't be converted is reported and its field left unset, and the remaining
        // values are still tried.
        if (!valueFromJson(p.value, p.field->type, refs, v, err)) {
            if (errors_)
                errors_->add({p.file, 0, p.objectPath, p.component->type().name, p.field->name, err});
            continue;
        }
        p.field->set(p.component, v);
    }
}

bool SceneLoader::readTemplateJson(const std::string& name, json& out, std::string& file,
                                   LoadErrors& errors) {
    // Set before any check, so that the error can name the file even when nothing was read.
    file = templateDir_ + "/" + name + ".json";
    // The name must be a plain file name: separators and ".." are refused so that the path stays
    // in the template folder.
    bool safe = !name.empty() && name.find("..") == std::string::npos &&
                name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
    std::string text;
    if (!safe || !readFile(file, text)) {
        errors.add({file, 0, "", "", "", "no template \"" + name + "\""});
        return false;
    }
    if (!parseJson(text, file, out, errors)) return false;
    if (!out.is_object()) {
        errors.add({file, 0, "", "", "", "a template file holds one object"});
        return false;
    }
    return true;
}

GameObject* SceneLoader::buildTemplateInstance(const std::string& name, Transform* parent, Context& outer,
                                               const std::string& where) {
    // Catches indirect loops too: if A places B and B places A, the list holds A and B when A
    // comes up again. The same template twice side by side is fine, as its name is removed in
    // between.
    if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
        error(outer, where, "", "", "template \"" + name + "\" contains itself");
        return nullptr;
    }
    json j;
    std::string file;
    if (!readTemplateJson(name, j, file, *errors_)) return nullptr;
    expanding_.push_back(name);
    Context ctx;
    ctx.file = file;
    ctx.outer = &outer;
    ctx.asTemplate = outer.asTemplate;
    ctx.inTemplate = true;
    // The path starts empty again, so errors inside the template give the place within its own
    // file.
    GameObject* root = buildObject(j, parent, ctx, "");
    // The template's own values (and those of templates inside it not yet claimed) resolve "./"
    // from this instance, once the placing file is built.
    for (auto& p : ctx.pending) {
        // Inner templates have already claimed their values by now, so only unclaimed ones get
        // this root and each "./" stays with the nearest template.
        if (p.inTemplate && !p.templateRoot) p.templateRoot = root;
        outer.pending.push_back(std::move(p));
    }
    expanding_.pop_back();
    return root;
}

GameObject* SceneLoader::templateRoot(const std::string& name, LoadErrors& errors) {
    auto it = templates_.find(name);
    // A remembered template that is no longer alive is read from its file again.
    if (it != templates_.end() && it->second && it->second->lifetime().alive()) return it->second;
    // Calls can come from the middle of a load, through resolvePending, so the list in use is put
    // back afterwards.
    LoadErrors* saved = errors_;
    errors_ = &errors;
    Context top;
    top.file = templateDir_ + "/" + name + ".json";
    // The roots of this context stay empty, so a "/" path in the template's values is looked up
    // among the runtime's own objects.
    top.asTemplate = true;
    GameObject* root = buildTemplateInstance(name, nullptr, top, "");
    resolvePending(top);
    errors_ = saved;
    // A failed build isn't remembered, so the next request tries the file again.
    if (root) templates_[name] = root;
    return root;
}

} // namespace nh::content
