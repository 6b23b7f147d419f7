#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/geometry/Mesh.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"

namespace Engine {

class GameObject;

// Reads glTF 2.0 models (.gltf with embedded or neighbouring buffers, .glb) from the asset folders:
// meshes with one sub-mesh and material per primitive, the node tree, and animations as clips named as in
// the file. Positions and rotations are mirrored on X into the engine's left-handed space.
//
// A model becomes a template: a root object named after the file ("raptor" for models/raptor.gltf) whose
// children are the model's top nodes; nodes with a mesh carry a MeshRenderer, and the root carries an
// Animation with every clip when the file has animations (the first clip is its default).
// Paths inside a model are relative to it and may not leave the asset folder it lies in.
class ModelImporter {
public:
    // What one file holds, shared by every template, mesh field and clip field that uses it.
    struct Node {
        std::string name;
        Vector3 position{0.f};
        Quaternion rotation{1.f, 0.f, 0.f, 0.f};
        Vector3 scale{1.f};
        int mesh = -1;  ///< Index into meshes, or -1.
        std::vector<int> children;
    };
    struct Model {
        std::string path;
        std::vector<std::shared_ptr<Mesh>> meshes;
        std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials;  ///< Per mesh, per sub-mesh.
        std::vector<std::shared_ptr<AnimationClip>> clips;
        std::vector<Node> nodes;
        std::vector<int> roots;  ///< Top nodes of the file's scene.
    };

    // The model at `assetPath`, read once per run; null with the reason in the log
    // ("models/x.gltf: accessor 3 reads past the end of buffer 0").
    static std::shared_ptr<const Model> Load(const std::string& assetPath);
    // Its template root, built once per runtime; null when the model cannot be read.
    static GameObject* LoadTemplate(const std::string& assetPath);

    // A mesh by "models/x.gltf" (the file's first mesh) or "models/x.gltf#Name"; null with `error` set.
    static std::shared_ptr<Mesh> LoadMesh(const std::string& path, std::string& error);
    static std::shared_ptr<AnimationClip> LoadClip(const std::string& assetPath, const std::string& clipName,
                                                   std::string& error);

    // Lets scene fields name model meshes ("mesh": "models/tree.gltf") and clips
    // ("clips": ["models/raptor.gltf#Walk"]). Call once at start-up, after registering components.
    static void Install();
    // Forgets every model and template (between tests).
    static void Clear();
};

}  // namespace Engine
