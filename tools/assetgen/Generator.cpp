/*
 * Builds every model in memory, then writes each as a glTF file with an entry in a manifest,
 * followed by terrain, sounds and sprites. The models stay alive through the whole run because the
 * sprites are made from some of them. Failures are not handled step by step: the output tree holds
 * the error, and it is read once at the end.
 */
#include "tools/assetgen/Generator.h"

#include <nlohmann/json.hpp>

#include "tools/assetgen/AmbienceBank.h"
#include "tools/assetgen/Bestiary.h"
#include "tools/assetgen/CreatureClips.h"
#include "tools/assetgen/CreatureRig.h"
#include "tools/assetgen/FlyerModel.h"
#include "tools/assetgen/GltfWriter.h"
#include "tools/assetgen/JsonNumber.h"
#include "tools/assetgen/PlayerBodyModel.h"
#include "tools/assetgen/PropModels.h"
#include "tools/assetgen/SoundBank.h"
#include "tools/assetgen/SpriteSet.h"
#include "tools/assetgen/TerrainGenerator.h"
#include "tools/assetgen/VegetationModels.h"
#include "tools/assetgen/WeaponModels.h"

namespace Assetgen {

// The order of the vector is also the order of the entries in the manifest.
std::vector<ModelData> Generator::Models() {
    std::vector<ModelData> models;
    for (const CreatureTraits& traits : Bestiary::All()) {
        ModelData model = CreatureRig::Build(traits);
        // Needs the finished rig, since the clips are added to the model that Build returned.
        CreatureClips::Add(model, traits);
        models.push_back(std::move(model));
    }
    models.push_back(FlyerModel::Build());
    models.push_back(PlayerBodyModel::Build());
    // The three functions must share one signature for this list of pointers to compile.
    for (auto* group : {&WeaponModels::All, &PropModels::All, &VegetationModels::All})
        for (ModelData& model : group())
            models.push_back(std::move(model));
    return models;
}

bool Generator::Run(OutputTree& out) {
    using Json = nlohmann::ordered_json;
    Json list = Json::array();
    const std::vector<ModelData> models = Models();
    for (const ModelData& model : models) {
        const std::string path = "models/" + model.name + ".gltf";
        out.Write(path, GltfWriter::Write(model));
        // Length and loop flag are recorded here because the glTF file carries neither as a field
        // of its animations.
        Json clips = Json::array();
        for (const ClipData& clip : model.clips)
            clips.push_back({{"name", clip.name}, {"length", Millis(clip.length)}, {"loop", clip.loop}});
        // front() requires each model to have at least one node, with the root first.
        list.push_back({{"file", path}, {"root", model.nodes.front().name}, {"clips", clips}});
    }
    out.Write("models/manifest.json", Json{{"models", list}}.dump(2) + "\n");
    TerrainGenerator::Write(out);
    SoundBank::Write(out);
    AmbienceBank::Write(out);
    // The shop's gun order: knife, pistol, crossbow, assault rifle, shotgun.
    std::vector<const ModelData*> guns;
    // The outer loop runs over names, so the shop's order holds whatever the order of the models.
    // The pointers refer into `models`, which is const and outlives their use. A name without a
    // model adds no entry.
    for (const char* name :
         {"pickups/knife", "pickups/pistol", "pickups/crossbow", "pickups/assault_rifle", "pickups/shotgun"})
        for (const ModelData& model : models)
            if (model.name == name)
                guns.push_back(&model);
    SpriteSet::Write(out, guns);
    // Reached even after a failed write, so one failure does not stop the steps that follow it.
    return out.error().empty();
}

}  // namespace Assetgen
