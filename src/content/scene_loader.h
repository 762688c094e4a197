#pragma once
// Builds scene objects from JSON scene files and object templates. Objects come out detached:
// the runtime brings them to life once the whole scene is built and every reference is set.
#include <map>
#include <string>
#include <vector>

#include "content/load_error.h"
#include "content/value_json.h"
#include "core/runtime.h"

namespace nh::content {

class SceneLoader {
public:
    // Templates named in scene data are read from `templateDir`/NAME.json.
    SceneLoader(Runtime& runtime, std::string templateDir);

    // Builds every object of the file. On errors nothing of the file stays in the scene.
    bool loadFile(const std::string& path, LoadErrors& errors);
    bool loadText(const std::string& text, const std::string& fileName, LoadErrors& errors);

    // The template `name` in the runtime's template store, read on first use.
    GameObject* templateRoot(const std::string& name, LoadErrors& errors);
    const std::string& templateDir() const { return templateDir_; }

private:
    struct Context;
    struct PendingField;
    GameObject* buildObject(const json& j, Transform* parent, Context& ctx, const std::string& where);
    GameObject* buildTemplateInstance(const std::string& name, Transform* parent, Context& outer,
                                      const std::string& where);
    bool readTemplateJson(const std::string& name, json& out, std::string& file, LoadErrors& errors);
    void applyPlacement(const json& j, GameObject* o, Context& ctx, const std::string& where);
    void applyOverrides(const json& list, GameObject* instance, Context& ctx, const std::string& where);
    void addComponents(const json& list, GameObject* o, Context& ctx, const std::string& where);
    void queueFields(const json& fields, Component* c, Context& ctx, const std::string& where);
    GameObject* resolvePath(const std::string& path, const Context& ctx, GameObject* templateRoot) const;
    void resolvePending(Context& ctx);
    void error(const Context& ctx, const std::string& objectPath, const std::string& component,
               const std::string& field, const std::string& message);

    Runtime& runtime_;
    std::string templateDir_;
    std::map<std::string, GameObject*> templates_;
    std::vector<std::string> expanding_; // templates being expanded, to catch one that contains itself
    LoadErrors* errors_ = nullptr;
    int depth_ = 0; // objects being built, through templates too
};

bool readFile(const std::string& path, std::string& out);
// The line of a byte offset in `text`, counting from 1.
int lineOf(const std::string& text, size_t offset);

} // namespace nh::content
