#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace Engine {

enum class PathType {
    Linear = 0,      ///< Straight segments between the points.
    CatmullRom = 1,  ///< A smooth curve through every point.
};

// The shape of a path through knots, measured by length so that a distance along it maps to a point.
// Segment i joins knot i to knot i + 1; a closed path ends with a copy of knot `loopStart`, and its curve
// runs smoothly through that knot on every lap. Built once; reading it allocates nothing.
class TweenPath {
public:
    /// Samples per curved segment for the length table; more keeps speed steadier on tight bends.
    static constexpr int kSamplesPerSegment = 128;

    // `knots` in travel order (at least one); a closed path needs two knots from `loopStart` on.
    void Build(std::vector<Vector3> knots, PathType type, bool closed, int loopStart = 0);

    PathType type() const { return shape; }
    bool closed() const { return isClosed; }
    float length() const { return knotDistance.empty() ? 0.f : knotDistance.back(); }
    int knotCount() const { return static_cast<int>(knots.size()); }
    int loopStart() const { return loopKnot; }
    Vector3 Knot(int index) const { return knots[static_cast<size_t>(index)]; }
    /// Distance along the path at knot `index`.
    float KnotDistance(int index) const { return knotDistance[static_cast<size_t>(index)]; }

    /// The point `distance` along the path, clamped to its ends; exact at every knot.
    Vector3 PointAt(float distance) const;
    /// Direction of travel at `distance` (not normalised; zero on a zero-length path).
    Vector3 TangentAt(float distance) const;
    /// Wraps a distance past the end of a closed path back into its loop; clamps on an open one.
    float Wrap(float distance) const;

private:
    void ControlPoints(int segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;
    Vector3 Evaluate(int segment, float t) const;
    Vector3 Derivative(int segment, float t) const;
    // Segment and curve parameter at a distance.
    void Locate(float distance, int& segment, float& t) const;

    PathType shape = PathType::Linear;
    bool isClosed = false;
    int loopKnot = 0;
    std::vector<Vector3> knots;
    std::vector<float> knotDistance;  ///< One per knot, from 0 to the length.
    std::vector<float> samples;  ///< Per curved segment: length from its start at t = j / kSamples, j = 1..k.
};

}  // namespace Engine
