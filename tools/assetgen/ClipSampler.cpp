/*
 * Turns pose functions into keyframe clips and then makes all clips of a model drive the same
 * tracks. Sample evaluates the pose at even steps and keeps a track only for nodes that leave
 * their rest pose in that clip. Complete must run after the last clip has been added, because it
 * collects the tracks used by any of them and fills the gaps in the others with the rest pose.
 */
#include "tools/assetgen/ClipSampler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quat.h"

namespace Assetgen {

ClipData ClipSampler::Sample(const ModelData& model, const std::string& name, float length, bool loop,
                             float samplesPerSecond, const PoseFunction& poseAt) {
    // Rounding up keeps the spacing at or below the requested step: 0.42 s at 30 samples a second
    // is 12.6, so 13 intervals and 14 keys. The minimum of 1 gives even a very short clip a first
    // and a last key.
    const int intervals = std::max(1, static_cast<int>(std::ceil(length * samplesPerSecond)));
    const size_t nodeCount = model.nodes.size();
    std::vector<float> times;
    std::vector<Pose> poses;
    for (int k = 0; k <= intervals; ++k) {
        const float t = length * static_cast<float>(k) / static_cast<float>(intervals);
        Pose pose(nodeCount);
        // A looping clip ends on its first pose so the wrap is seamless.
        poseAt(loop && k == intervals ? 0.f : t, pose);
        times.push_back(t);
        poses.push_back(std::move(pose));
    }

    ClipData clip;
    clip.name = name;
    clip.loop = loop;
    clip.length = length;
    for (size_t n = 0; n < nodeCount; ++n) {
        const NodeData& node = model.nodes[n];
        bool rotates = false;
        bool moves = false;
        for (const Pose& pose : poses) {
            // One pose beyond the threshold is enough to keep the track, and then all its keys are
            // written, those at rest included.
            rotates = rotates || glm::length(pose.euler[n]) > 1e-4f;
            moves = moves || glm::length(pose.offset[n]) > 1e-6f;
        }
        if (rotates) {
            ChannelData channel;
            channel.node = static_cast<int>(n);
            channel.rotation = true;
            channel.times = times;
            // Pose angles are relative to rest: multiplying on the right turns the node about its
            // own rest axes. Offsets, below, are added to the rest translation.
            for (const Pose& pose : poses)
                channel.rotations.push_back(
                    glm::normalize(node.rotation * Engine::Quat::Euler(pose.euler[n])));
            clip.channels.push_back(std::move(channel));
        }
        if (moves) {
            ChannelData channel;
            channel.node = static_cast<int>(n);
            channel.rotation = false;
            channel.times = times;
            for (const Pose& pose : poses)
                channel.translations.push_back(node.translation + pose.offset[n]);
            clip.channels.push_back(std::move(channel));
        }
    }
    return clip;
}

// Without this, a node moved by one clip would have no key telling it to return to rest in a clip
// that leaves it alone.
void ClipSampler::Complete(ModelData& model) {
    std::vector<std::pair<int, bool>> used;
    for (const ClipData& clip : model.clips)
        for (const ChannelData& channel : clip.channels)
            if (std::find(used.begin(), used.end(), std::make_pair(channel.node, channel.rotation)) ==
                used.end())
                used.emplace_back(channel.node, channel.rotation);
    // Sorted by node, with translation before rotation, so the channel order is the same in each
    // clip and does not depend on which clip used a track first.
    std::sort(used.begin(), used.end());
    for (ClipData& clip : model.clips) {
        std::vector<ChannelData> channels;
        for (const auto& [node, rotation] : used) {
            auto found = std::find_if(clip.channels.begin(), clip.channels.end(), [&](const ChannelData& c) {
                return c.node == node && c.rotation == rotation;
            });
            if (found != clip.channels.end()) {
                channels.push_back(*found);
                continue;
            }
            ChannelData hold;
            hold.node = node;
            hold.rotation = rotation;
            // Two equal keys hold the rest pose over the whole clip, so filled-in tracks end at
            // the clip's length like sampled ones.
            hold.times = {0.f, clip.length};
            const NodeData& rest = model.nodes[static_cast<size_t>(node)];
            if (rotation)
                hold.rotations = {rest.rotation, rest.rotation};
            else
                hold.translations = {rest.translation, rest.translation};
            channels.push_back(std::move(hold));
        }
        // Replaced only after the search is over, since found points into the old list.
        clip.channels = std::move(channels);
    }
}

}  // namespace Assetgen
