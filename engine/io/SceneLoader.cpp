/*
 * Builds object trees from JSON scenes and templates. A TreeBuilder first creates the objects of a
 * file, then ResolveAll links the references between them, since a field may name an object that
 * comes later. Trees grow in a local SceneBuild and are handed on after both steps succeed, so a
 * bad file leaves the running scene and the caller's build as they were. Templates are built once,
 * cached by path and cloned for each use, and a set of the paths in progress stops one from
 * containing itself. Scenes, templates and plain assets share the same field reading and error
 * reports.
 */
#include "engine/io/SceneLoader.h"

#include <filesystem>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/JsonDocument.h"
#include "engine/reflect/Registry.h"

namespace Engine {

namespace {
// The loader created last, as handed out by Current().
SceneLoader* g_loader = nullptr;
}

// Builds one file's object trees and reports what does not fit with its position.
class TreeBuilder final : public LoadContext {
public:
    // Loader, document and build are held by reference and must outlive the builder; pending
    // entries also point into the document's values.
    TreeBuilder(SceneLoader& loader, const JsonDocument& doc, SceneBuild& build)
        : loader(loader), doc(doc), build(build) {}

    bool failed = false;

    void Error(const Json& at, std::string_view what) override {
        // Just the first error is logged, as later ones tend to follow from it. The flag is never
        // cleared, so the whole file counts as failed.
        if (!failed)
            Log::Error(doc.Describe(at, what));
        failed = true;
    }

    void ResolveObjectLater(const Json& at, std::string path,
                            std::function<bool(GameObject*)> assign) override {
        // The target may not be built yet, so the request is stored with the object being read,
        // from which "." and "./" paths start.
        pending.push_back({&at, std::move(path), current, std::move(assign)});
    }

    GameObject* LoadTemplate(const Json& at, const std::string& path) override {
        GameObject* root = loader.LoadTemplate(path);
        // The loader logs why the template failed; this adds the place in the file that asked for
        // it.
        if (!root)
            Error(at, "template \"" + path + "\" couldn't be loaded");
        return root;
    }

    // Creates the object or clones its template, hangs it under the parent, then applies the keys
    // of j on top. On null, what was built so far stays in the build and goes away with it.
    GameObject* BuildObject(const Json& j, Transform* parent) {
        if (!j.is_object()) {
            Error(j, "expected an object");
            return nullptr;
        }
        GameObject* go = nullptr;
        if (j.contains("template")) {
            const Json& t = j["template"];
            if (!t.is_string()) {
                Error(t, "expected a template path");
                return nullptr;
            }
            GameObject* original = LoadTemplate(t, t.get<std::string>());
            if (!original)
                return nullptr;
            // The clone lands in a build of its own and just its objects are moved over; whether
            // it is a root here depends on the parent below.
            SceneBuild copy;
            go = Runtime::CloneTree(original, copy);
            // Paths are matched by name, so the clone carries the template's. A "name" key can
            // still replace it in ReadObject.
            go->name = original->name;
            for (auto& o : copy.objects)
                build.objects.push_back(std::move(o));
        } else {
            build.objects.push_back(Runtime::CreateDetached("GameObject"));
            go = build.objects.back().get();
        }
        if (parent) {
            go->transform()->SetParent(parent, false);
        } else {
            // Roots are where FindPath starts, so objects with a parent stay out of the list.
            build.roots.push_back(go);
        }
        // Children are built by recursion while the parent is still being read. Restoring the
        // outer object makes references in the parent's remaining keys start from the parent
        // again.
        GameObject* outer = current;
        current = go;
        const bool ok = ReadObject(j, go);
        current = outer;
        return ok ? go : nullptr;
    }

    // Must run after the last BuildObject call of the file, or references to later objects would
    // not be found.
    bool ResolveAll() {
        for (Pending& p : pending) {
            if (failed)
                return false;
            GameObject* target = FindPath(p.path, p.from);
            if (!target) {
                Error(*p.at, "no object \"" + p.path + "\" in this file");
                return false;
            }
            // The assign function refuses an object that lacks the component its field needs.
            if (!p.assign(target)) {
                Error(*p.at, "the object \"" + p.path + "\" has no component of the type this field needs");
                return false;
            }
        }
        pending.clear();
        return !failed;
    }

private:
    struct Pending {
        const Json* at;
        std::string path;
        GameObject* from;
        std::function<bool(GameObject*)> assign;
    };

    // Applies keys in the order the JSON iterates them. An unknown key is an error, so a misspelt
    // one is reported instead of being ignored.
    bool ReadObject(const Json& j, GameObject* go) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            // BuildObject has already dealt with this key.
            if (key == "template")
                continue;
            if (key == "name") {
                if (!ReadString(v, go->name))
                    return false;
            } else if (key == "tag") {
                if (!ReadString(v, go->tag))
                    return false;
            } else if (key == "layer") {
                if (!ReadLayer(v, go->layer))
                    return false;
            } else if (key == "active") {
                bool active = true;
                if (!FieldCodec<bool>::Load(active, v, *this))
                    return false;
                go->SetActive(active);
            } else if (key == "keepOnSceneLoad") {
                if (!FieldCodec<bool>::Load(go->keepOnSceneLoad, v, *this))
                    return false;
            } else if (key == "transform") {
                if (!ReadTransform(v, go->transform()))
                    return false;
            } else if (key == "components") {
                if (!ReadComponents(v, go))
                    return false;
            } else if (key == "children") {
                if (!v.is_array()) {
                    Error(v, "expected an array of objects");
                    return false;
                }
                // The recursion is bounded because JsonDocument refuses a file nested deeper than
                // its limit.
                for (const Json& child : v) {
                    if (!BuildObject(child, go->transform()))
                        return false;
                }
            } else {
                Error(v, "objects have no key \"" + key + "\"");
                return false;
            }
        }
        return !failed;
    }

    bool ReadString(const Json& v, std::string& out) { return FieldCodec<std::string>::Load(out, v, *this); }

    // Takes a layer by name or by number. After a failure the output may hold a value out of
    // range, but the object is then thrown away with its build.
    bool ReadLayer(const Json& v, int& out) {
        if (v.is_string()) {
            out = Layers::NameToLayer(v.get<std::string>());
            if (out < 0)
                Error(v, "no layer is named \"" + v.get<std::string>() + "\"");
            return out >= 0;
        }
        if (!FieldCodec<int>::Load(out, v, *this))
            return false;
        if (out < 0 || out >= Layers::kCount)
            Error(v, "a layer is 0 to 31");
        // The range check above reports through Error alone, so the flag is what turns it into a
        // false result.
        return !failed;
    }

    // Sets just the parts that are present: with "position" alone, a cloned object keeps the
    // rotation and scale of its template.
    bool ReadTransform(const Json& v, Transform* t) {
        if (!v.is_object()) {
            Error(v, "expected {\"position\", \"rotation\", \"scale\"}");
            return false;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            Vector3 value;
            if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale") {
                Error(it.value(), "a transform has no key \"" + it.key() + "\"");
                return false;
            }
            if (!FieldCodec<Vector3>::Load(value, it.value(), *this))
                return false;
            if (it.key() == "position")
                t->SetLocalPosition(value);
            if (it.key() == "rotation")
                t->SetLocalEulerAngles(value);
            if (it.key() == "scale")
                t->SetLocalScale(value);
        }
        return true;
    }

    bool ReadComponents(const Json& v, GameObject* go) {
        if (!v.is_array()) {
            Error(v, "expected an array of components");
            return false;
        }
        // These two keys are handled in this method, so LoadFields is told to skip them.
        static const std::vector<std::string> kSkip = {"type", "enabled"};
        for (const Json& c : v) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Error(c, "a component needs \"type\"");
                return false;
            }
            const std::string typeName = c["type"].get<std::string>();
            const TypeDescriptor* type = Registry::Global().Find(typeName);
            if (!type) {
                Error(c["type"], "no component class is named \"" + typeName + "\"");
                return false;
            }
            Component* component = nullptr;
            // A component of the same type is reused, so an entry can change a few fields of what
            // the template brought instead of adding a second one. If the object has several of
            // that type, the last is taken.
            for (const auto& existing : go->components()) {
                if (existing->type() == type)
                    component = existing.get();
            }
            if (!component)
                component = go->AddComponent(*type);
            if (c.contains("enabled")) {
                bool enabled = true;
                if (!FieldCodec<bool>::Load(enabled, c["enabled"], *this))
                    return false;
                // Components that are not a Behaviour cannot be switched off; for them the value
                // is still checked but has no effect.
                if (auto* b = dynamic_cast<Behaviour*>(component))
                    b->SetEnabled(enabled);
            }
            if (!type->LoadFields(type->self(component), c, *this, kSkip))
                return false;
        }
        return true;
    }

    // "." is the object holding the reference, "./Arm/Hand" is looked up below it, and "Robot/Arm"
    // starts at a root named Robot. Outside an object, as in LoadFields, from is null and the
    // first two forms find nothing.
    GameObject* FindPath(const std::string& path, GameObject* from) const {
        if (path == ".")
            return from;
        // True when the path begins with "./", since rfind may match at position 0 alone.
        if (path.rfind("./", 0) == 0) {
            Transform* t = from ? from->transform()->Find(path.substr(2)) : nullptr;
            return t ? t->gameObject() : nullptr;
        }
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        // Several roots may share a name; if one lacks the rest of the path, the next is tried.
        for (GameObject* root : build.roots) {
            if (root->name != first)
                continue;
            if (slash == std::string::npos)
                return root;
            if (Transform* t = root->transform()->Find(path.substr(slash + 1)))
                return t->gameObject();
        }
        return nullptr;
    }

    SceneLoader& loader;
    const JsonDocument& doc;
    SceneBuild& build;
    GameObject* current = nullptr;
    std::vector<Pending> pending;
};

// Registers with the runtime and becomes the current loader, replacing an earlier one. The runtime
// is kept by reference and must outlive the loader.
SceneLoader::SceneLoader(Runtime& rt) : runtime(rt) {
    runtime.SetSceneSource(this);
    g_loader = this;
}

SceneLoader::~SceneLoader() {
    // A loader created later may have taken the place, and it must stay current.
    if (g_loader == this)
        g_loader = nullptr;
    runtime.SetSceneSource(nullptr);
}

SceneLoader* SceneLoader::Current() {
    return g_loader;
}

std::string SceneLoader::FindFile(const std::string& path) const {
    std::string resolved = AssetPaths::Resolve(path);
    if (!resolved.empty())
        return resolved;
    // Falls back to the path as given, so a scene can be opened by an absolute path, which the
    // asset roots refuse.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

// The order of "scenes" sets the build indices: the first entry is scene 0. The new list is stored
// at the very end, so a failed read keeps the earlier one.
bool SceneLoader::LoadBuildList(const std::string& assetPath) {
    std::string file = AssetPaths::Resolve(assetPath);
    JsonDocument doc;
    std::string error;
    if (file.empty()) {
        Log::Error(assetPath + ":1:1: cannot be found under the asset folders");
        return false;
    }
    if (!doc.LoadFile(file, error)) {
        Log::Error(error);
        return false;
    }
    const Json& root = doc.root();
    if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
        Log::Error(doc.Describe(root, "expected {\"scenes\": [\"scenes/...json\", ...]}"));
        return false;
    }
    std::vector<std::string> paths;
    for (const Json& s : root["scenes"]) {
        if (!s.is_string()) {
            Log::Error(doc.Describe(s, "expected a scene path"));
            return false;
        }
        paths.push_back(s.get<std::string>());
    }
    if (root.contains("layers")) {
        const Json& layers = root["layers"];
        // The object test sits in the loop condition, so "layers" of another kind runs no round.
        for (auto it = layers.begin(); layers.is_object() && it != layers.end(); ++it) {
            int index = -1;
            // stoi throws on a key that is no number or too large; -1 then sends it to the same
            // range error as a bad index.
            try {
                index = std::stoi(it.key());
            } catch (...) {
                index = -1;
            }
            if (index < 0 || index >= Layers::kCount || !it.value().is_string()) {
                Log::Error(doc.Describe(it.value(), "layers map \"0\"..\"31\" to names"));
                return false;
            }
            Layers::SetName(index, it.value().get<std::string>());
        }
    }
    scenePaths = std::move(paths);
    return true;
}

bool SceneLoader::BuildScene(int buildIndex, SceneBuild& out) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("No scene has build index " + std::to_string(buildIndex));
        return false;
    }
    return BuildSceneFile(scenePaths[static_cast<size_t>(buildIndex)], out);
}

// Builds into a local SceneBuild and moves it to out at the end, so out is untouched when false is
// returned.
bool SceneLoader::BuildSceneFile(const std::string& path, SceneBuild& out) {
    std::string file = FindFile(path);
    if (file.empty()) {
        Log::Error(path + ":1:1: cannot be found");
        return false;
    }
    JsonDocument doc;
    std::string error;
    if (!doc.LoadFile(file, error)) {
        Log::Error(error);
        return false;
    }
    SceneBuild build;
    TreeBuilder builder(*this, doc, build);
    const Json& root = doc.root();
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
        builder.Error(root, "expected {\"objects\": [...]}");
        return false;
    }
    // Unknown top-level keys are refused before a single object is built.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "objects") {
            builder.Error(it.value(), "a scene has no key \"" + it.key() + "\"");
            return false;
        }
    }
    for (const Json& o : root["objects"]) {
        if (!builder.BuildObject(o, nullptr))
            return false;
    }
    // Runs once all roots exist, so the first object may refer to the last.
    if (!builder.ResolveAll())
        return false;
    out = std::move(build);
    return true;
}

// A scene loaded by path is given no build index, hence -1. If building fails, the running scene
// is not replaced.
bool SceneLoader::LoadSceneFileNow(const std::string& path) {
    SceneBuild build;
    if (!BuildSceneFile(path, build))
        return false;
    runtime.ReplaceScene(build, -1);
    return true;
}

// The extension includes its dot, as in ".json", to match what std::filesystem returns.
// Registering one again replaces its loader, and one for ".json" would take over from the reading
// built in here.
void SceneLoader::SetTemplateLoader(const std::string& extension, TemplateLoader loader) {
    templateLoaders[extension] = std::move(loader);
}

// Returns the shared original, which callers clone rather than place in a scene. Failures are not
// cached, so the next request tries again.
GameObject* SceneLoader::LoadTemplate(const std::string& assetPath) {
    if (auto it = templateCache.find(assetPath); it != templateCache.end())
        return it->second;
    // If A uses B and B uses A, the second request for A comes while A is still in this set, and
    // the error ends what would be endless recursion.
    if (loadingTemplates.count(assetPath)) {
        Log::Error(assetPath + ":1:1: the template contains itself");
        return nullptr;
    }
    const std::string extension = std::filesystem::path(assetPath).extension().string();
    if (auto it = templateLoaders.find(extension); it != templateLoaders.end()) {
        loadingTemplates.insert(assetPath);
        GameObject* root = it->second(assetPath);
        loadingTemplates.erase(assetPath);
        if (root)
            templateCache[assetPath] = root;
        return root;
    }
    std::string file = AssetPaths::Resolve(assetPath);
    if (file.empty()) {
        Log::Error(assetPath + ":1:1: cannot be found under the asset folders");
        return nullptr;
    }
    JsonDocument doc;
    std::string error;
    if (!doc.LoadFile(file, error)) {
        Log::Error(error);
        return nullptr;
    }
    loadingTemplates.insert(assetPath);
    SceneBuild build;
    TreeBuilder builder(*this, doc, build);
    // A template file is one object, not a list. Its references are resolved within its own tree,
    // before it is ever cloned.
    bool ok = builder.BuildObject(doc.root(), nullptr) && builder.ResolveAll();
    // Taken out on failure too, or a later attempt would be mistaken for a template inside itself.
    loadingTemplates.erase(assetPath);
    if (!ok)
        return nullptr;
    // The build is local and the cache holds a plain pointer, so that pointer relies on the
    // runtime keeping the objects.
    GameObject* root = runtime.KeepTemplate(build);
    templateCache[assetPath] = root;
    return root;
}

// Reads the whole document as the fields of one value. No object is built here, so the list of
// roots is empty and a field that asks for an object by path makes the load fail. On false the
// target may be partly filled and should be dropped.
bool SceneLoader::LoadFields(const std::string& file, const TypeDescriptor& type, void* target) {
    JsonDocument doc;
    std::string error;
    if (!doc.LoadFile(file, error)) {
        Log::Error(error);
        return false;
    }
    SceneBuild build;
    TreeBuilder builder(*this, doc, build);
    return type.LoadFields(target, doc.root(), builder, {}) && builder.ResolveAll();
}

}  // namespace Engine
