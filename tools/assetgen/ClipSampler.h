#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/ModelData.h"

namespace Assetgen {

/// Offsets of every node from its rest transform at one moment: Euler degrees (x, y, z) and metres.
struct Pose {
    std::vector<Vector3> euler;
    std::vector<Vector3> offset;

    explicit Pose(size_t nodeCount) : euler(nodeCount, Vector3(0.f)), offset(nodeCount, Vector3(0.f)) {}
};

// Turns a pose function into a clip of evenly spaced linear keys; only nodes that move get channels.
class ClipSampler {
public:
    using PoseFunction = std::function<void(float t, Pose& pose)>;

    /// Keys `samplesPerSecond` apart (at least 2 keys); a looping clip's last key repeats its first.
    static ClipData Sample(const ModelData& model, const std::string& name, float length, bool loop,
                           float samplesPerSecond, const PoseFunction& poseAt);
    /// Gives every clip of `model` a channel for each node and path that any clip moves, holding the rest
    /// transform where a clip leaves it alone, so switching clips never strands a node mid-motion.
    static void Complete(ModelData& model);
};

}  // namespace Assetgen
