/*
 * Poses a model in three passes: copy the rest pose, overwrite the parts the named clip animates,
 * then chain local matrices down the hierarchy. Nodes without a channel keep their rest values,
 * and scale is always the rest scale.
 */
#include "tools/assetgen/ModelPose.h"

#include <algorithm>

namespace Assetgen {

namespace {

// Index of the key at or before `time` and the blend towards the next one.
void Locate(const std::vector<float>& times, float time, size_t& index, float& blend) {
    // Times outside the keys hold the first or last one rather than looping. There must be at
    // least one key.
    index = 0;
    blend = 0.f;
    if (time <= times.front())
        return;
    if (time >= times.back()) {
        index = times.size() - 1;
        return;
    }
    // Time now lies strictly between the first and last key, so both neighbours exist and the
    // divisor is above zero. With keys at 0, 0.5 and 1, time 0.75 gives index 1 and blend 0.5.
    index = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    blend = (time - times[index]) / (times[index + 1] - times[index]);
}

}  // namespace

std::vector<Engine::Matrix4x4> ModelPose::WorldMatrices(const ModelData& model, const std::string& clip,
                                                        float time) {
    std::vector<Vector3> translations;
    std::vector<Quaternion> rotations;
    for (const NodeData& node : model.nodes) {
        translations.push_back(node.translation);
        rotations.push_back(node.rotation);
    }
    for (const ClipData& c : model.clips) {
        if (c.name != clip)
            continue;
        for (const ChannelData& channel : c.channels) {
            size_t k = 0;
            float blend = 0.f;
            Locate(channel.times, time, k, blend);
            // At the last key, next stays on that key.
            const size_t next = std::min(k + 1, channel.times.size() - 1);
            const auto node = static_cast<size_t>(channel.node);
            if (channel.rotation)
                rotations[node] = glm::slerp(channel.rotations[k], channel.rotations[next], blend);
            else
                translations[node] =
                    channel.translations[k] + (channel.translations[next] - channel.translations[k]) * blend;
        }
    }
    std::vector<Engine::Matrix4x4> world(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const Engine::Matrix4x4 local = glm::translate(Engine::Matrix4x4(1.f), translations[i]) *
                                        glm::mat4_cast(rotations[i]) *
                                        glm::scale(Engine::Matrix4x4(1.f), model.nodes[i].scale);
        const int parent = model.nodes[i].parent;
        // The parent's matrix must already be final, which relies on parents preceding their
        // children in nodes.
        world[i] = parent < 0 ? local : world[static_cast<size_t>(parent)] * local;
    }
    return world;
}

}  // namespace Assetgen
