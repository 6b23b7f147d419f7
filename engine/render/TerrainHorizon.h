#pragma once

#include <array>
#include <cstdint>

#include "engine/geometry/Bounds.h"
#include "engine/math/Vector.h"

namespace Engine {

class Terrain;
class TerrainData;

// The skyline the ground draws around one eye: along each bearing across the view, the steepest rise
// of the terrain met so far at each distance. A box that stays under that skyline on every bearing it
// spans is behind a hill. Software GL pays for a hidden pixel nearly as much as for a seen one, so what
// hills hide is better not drawn at all.
class TerrainHorizon {
public:
    // Marches the terrain's heights out from `eye` along the bearings the view can see.
    void Build(const Terrain& terrain, Vector3 eye, const Matrix4x4& viewProjection);
    void Clear() { built = false; }
    bool IsBuilt() const { return built; }

    // True only when the whole box is under the skyline from every bearing it spans.
    bool Hides(const Bounds& box) const;

    // Every view ray that dips more steeply than this (the sine of its angle under the horizontal)
    // meets the ground within `GroundReach()` metres: the sky need not be drawn there. 2 = never.
    float GroundCoversBelow() const { return groundCoversBelow; }
    float GroundReach() const { return groundReach; }

    // The skyline the sky is cut by, in bins of bearing across the view: each bin holds the lowest
    // rise of the ground's whole skyline over itself and both neighbours, less a margin; a ray under
    // it meets the ground. `bins` gets (view bearing, half span, bin width) in radians. Bins outside
    // the view, or all of them when nothing was built, are far below any ray.
    static constexpr int kSkylineBins = 48;
    void Skyline(std::array<float, kSkylineBins>& rise, Vector3& bins) const;

    static constexpr int kBearings = 192;
    static constexpr int kRings = 96;

private:
    int RingBefore(float distance) const;
    float BearingIndex(float bearing) const;

    bool built = false;
    bool fullCircle = false;
    Vector3 eye{0, 0, 0};
    float viewBearing = 0.f;  ///< Radians (atan2 of x, z) of the view's centre; bearings span it both ways.
    float halfSpan = 0.f;
    float bearingStep = 0.f;
    float groundCoversBelow = 2.f;
    float groundReach = 0.f;
    const TerrainData* lowestOf = nullptr;  ///< The heights `lowest` was found in, and their version.
    uint64_t lowestVersion = 0;
    float lowest = 0.f;                            ///< Normalised.
    std::array<float, kBearings * kRings> rise{};  ///< Tangent of elevation, highest up to each ring.
};

}  // namespace Engine
