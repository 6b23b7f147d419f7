#pragma once

#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneSource.h"
#include "engine/reflect/TypeDescriptor.h"

namespace Engine {

// Builds scenes and templates from JSON files under the asset roots.
//   build list  {"scenes": ["scenes/start.json", ...], "layers": {"8": "Enemy"}}
//   scene       {"objects": [object, ...]}
//   template    object
//   object      {"name", "tag", "layer", "active", "keepOnSceneLoad",
//                "transform": {"position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z]},
//                "components": [{"type": "ClassName", "enabled": true, <fields>}, ...],
//                "children": [object, ...],
//                "template": "templates/x.json"}  (an instance: its keys override the template's root)
// A file that cannot be read or does not fit is reported as `path:line:column: what is wrong`
// in the log, and nothing of it is kept.
class SceneLoader final : public SceneSource {
public:
    explicit SceneLoader(Runtime& runtime);
    ~SceneLoader() override;
    static SceneLoader* Current();

    bool LoadBuildList(const std::string& assetPath = "scenes/build.json");
    int SceneCount() const override { return static_cast<int>(scenePaths.size()); }
    const std::string& ScenePath(int buildIndex) const {
        return scenePaths.at(static_cast<size_t>(buildIndex));
    }
    bool BuildScene(int buildIndex, SceneBuild& out) override;
    // A scene by asset path or file path (fixtures, showcases).
    bool BuildSceneFile(const std::string& path, SceneBuild& out);
    // Loads the scene file and makes it the running scene at once (build index -1).
    bool LoadSceneFileNow(const std::string& path);

    // A template's root, loaded once per run; null (and an error in the log) when it does not load.
    GameObject* LoadTemplate(const std::string& assetPath);
    // Templates of other formats (models) come from the loader registered for their extension
    // (".gltf"); it returns a root kept by Runtime::KeepTemplate, or null after logging why.
    using TemplateLoader = std::function<GameObject*(const std::string& assetPath)>;
    void SetTemplateLoader(const std::string& extension, TemplateLoader loader);
    // Reads the fields of a describable object from a JSON file (settings assets).
    bool LoadFields(const std::string& file, const TypeDescriptor& type, void* target);

private:
    friend class TreeBuilder;
    std::string FindFile(const std::string& path) const;

    Runtime& runtime;
    std::vector<std::string> scenePaths;
    std::unordered_map<std::string, GameObject*> templateCache;
    std::unordered_map<std::string, TemplateLoader> templateLoaders;
    std::set<std::string> loadingTemplates;
};

}  // namespace Engine
