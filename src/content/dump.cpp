/*
 * Turns a Runtime into a JSON tree, then into text, then into a file. Each step calls the one
 * before: writeDump takes its text from dumpText, which serialises the tree from dumpState, which
 * calls componentJson for the components. Times go through roundForDump, vectors through
 * vecToJson, and statics, fields and reported state through valueToJson.
 */
#include "content/dump.h"

#include <fstream>

#include "core/statics.h"

namespace nh::content {

namespace {
json componentJson(const Component& c) {
    json j;
    j["type"] = c.type().name;
    j["enabled"] = c.isEnabled();
    json fields = json::object();
    for (auto& f : c.type().fields) fields[f.name] = valueToJson(f.get(&c));
    j["fields"] = fields;
    // This hook is optional per type: without it there is no "state" key, whereas "fields" is
    // present even when empty.
    if (c.type().dumpState) {
        json state = json::object();
        for (auto& [k, v] : c.type().dumpState(&c)) state[k] = valueToJson(v);
        j["state"] = state;
    }
    return j;
}
} // namespace

json dumpState(const Runtime& rt) {
    json d;
    d["scene"] = rt.sceneIndex();
    d["frame"] = rt.frameCount();
    d["time"] = roundForDump(rt.time());
    d["unscaledTime"] = roundForDump(rt.unscaledTime());
    d["timeScale"] = roundForDump(rt.timeScale());
    json statics = json::object();
    for (auto& s : Statics::all()) statics[s.name] = valueToJson(s.get());
    d["statics"] = statics;
    json objects = json::array();
    for (GameObject* o : rt.allObjects(true)) {
        json j;
        const Transform& t = o->transform();
        j["path"] = o->path();
        j["name"] = o->name;
        j["activeSelf"] = o->activeSelf();
        j["activeInHierarchy"] = o->activeInHierarchy();
        j["tag"] = o->tag;
        j["layer"] = o->layer;
        j["position"] = vecToJson(t.position());
        j["localPosition"] = vecToJson(t.localPosition());
        j["eulerAngles"] = vecToJson(t.eulerAngles());
        j["localEulerAngles"] = vecToJson(t.localEulerAngles());
        json comps = json::array();
        // Components marked destroyed can still be in the list, so they are skipped here;
        // "components" may end up an empty array.
        for (auto& c : o->components())
            if (!c->destroyed()) comps.push_back(componentJson(*c));
        j["components"] = comps;
        objects.push_back(j);
    }
    d["objects"] = objects;
    json services = json::object();
    for (auto& s : rt.services()) {
        ValueRecord r = s->dumpState(rt);
        // A service that reports nothing gets no key at all. Entries are keyed by name, so
        // services sharing one would overwrite each other.
        if (r.empty()) continue;
        json sj = json::object();
        for (auto& [k, v] : r) sj[k] = valueToJson(v);
        services[s->name()] = sj;
    }
    d["services"] = services;
    return d;
}

std::string dumpText(const Runtime& rt) {
    return dumpState(rt).dump(2) + "\n";
}

bool writeDump(const Runtime& rt, const std::string& path) {
    // Binary mode keeps "\n" from becoming "\r\n" on Windows, so the bytes match across platforms;
    // trunc discards an earlier dump.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << dumpText(rt);
    return bool(out);
}

} // namespace nh::content
