#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace Engine {

// A terrain's height field and its splat weights, shared by the renderer, the height-field
// collider, the navigation bake and the hit-surface lookup. Positions are terrain-local:
// (0, 0, 0) is the corner of sample (0, 0); +X along columns, +Z along rows.
class TerrainData {
public:
    // Resizes to `resolution` × `resolution` height samples over `size` metres (x, max height, z).
    void SetResolution(int resolution, Vector3 size);
    int heightmapResolution() const { return resolution; }  ///< Samples per side. [Limit: >= 2]
    Vector3 size() const { return extent; }

    // Normalised height 0..1 of a sample; out-of-range indices clamp to the edge.
    float GetHeight(int x, int z) const;
    void SetHeight(int x, int z, float normalisedHeight);
    // Height in metres at a terrain-local (x, z), bilinear between samples.
    float SampleHeight(float x, float z) const;
    // Unit normal at terrain-local (x, z).
    Vector3 SampleNormal(float x, float z) const;
    const std::vector<float>& heights() const { return heightSamples; }

    // Splat weights: `layers` weights per cell of a `resolution` × `resolution` map.
    void SetAlphamapSize(int resolution, int layers);
    int alphamapResolution() const { return alphaResolution; }
    int alphamapLayers() const { return alphaLayers; }
    float GetAlpha(int x, int z, int layer) const;
    void SetAlpha(int x, int z, int layer, float weight);
    // The layer with the largest weight at terrain-local (x, z); 0 without an alpha map.
    int DominantLayer(float x, float z) const;

    uint64_t version() const { return changeCount; }

private:
    int resolution = 0;
    Vector3 extent{0, 0, 0};
    std::vector<float> heightSamples;  // Row-major: [z * resolution + x].
    int alphaResolution = 0;
    int alphaLayers = 0;
    std::vector<float> alphas;  // [(z * alphaResolution + x) * alphaLayers + layer].
    uint64_t changeCount = 1;
};

}  // namespace Engine
