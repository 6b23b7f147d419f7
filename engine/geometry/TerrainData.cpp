/*
 * Stores square grids of heights and layer weights and answers queries at terrain-local positions.
 * SetResolution and SetAlphamapSize allocate the grids and must come before any writes, since
 * writes outside a grid are dropped. Reads clamp x and z to the edge instead, and SampleHeight and
 * SampleNormal build on that.
 */
#include "engine/geometry/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void TerrainData::SetResolution(int res, Vector3 size) {
    resolution = std::max(res, 2);
    extent = size;
    // Earlier heights are discarded and the terrain becomes flat; the alpha map is left as it was.
    heightSamples.assign(static_cast<size_t>(resolution) * static_cast<size_t>(resolution), 0.f);
    ++changeCount;
}

float TerrainData::GetHeight(int x, int z) const {
    // With no samples the upper clamp limit would be -1, below the lower one, which std::clamp
    // does not allow.
    if (resolution == 0)
        return 0.f;
    x = std::clamp(x, 0, resolution - 1);
    z = std::clamp(z, 0, resolution - 1);
    return heightSamples[static_cast<size_t>(z) * static_cast<size_t>(resolution) + static_cast<size_t>(x)];
}

void TerrainData::SetHeight(int x, int z, float h) {
    if (x < 0 || z < 0 || x >= resolution || z >= resolution)
        return;
    heightSamples[static_cast<size_t>(z) * static_cast<size_t>(resolution) + static_cast<size_t>(x)] =
        std::clamp(h, 0.f, 1.f);
    ++changeCount;
}

float TerrainData::SampleHeight(float x, float z) const {
    if (resolution < 2 || extent.x <= 0 || extent.z <= 0)
        return 0.f;
    // Turns a position into a fractional sample index. With extent 100, 5 samples and x = 30 this
    // is 0.3 * 4 = 1.2, so x0 = 1 and tx = 0.2.
    const float fx = std::clamp(x / extent.x, 0.f, 1.f) * static_cast<float>(resolution - 1);
    const float fz = std::clamp(z / extent.z, 0.f, 1.f) * static_cast<float>(resolution - 1);
    const int x0 = static_cast<int>(std::floor(fx)), z0 = static_cast<int>(std::floor(fz));
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    // On the far edge x0 + 1 lies one past the last sample; GetHeight clamps it, and tx is 0 there
    // anyway.
    const float a = GetHeight(x0, z0), b = GetHeight(x0 + 1, z0);
    const float c = GetHeight(x0, z0 + 1), d = GetHeight(x0 + 1, z0 + 1);
    const float h = (a * (1 - tx) + b * tx) * (1 - tz) + (c * (1 - tx) + d * tx) * tz;
    return h * extent.y;
}

Vector3 TerrainData::SampleNormal(float x, float z) const {
    if (resolution < 2)
        return Vector3(0, 1, 0);
    const float stepX = extent.x / static_cast<float>(resolution - 1);
    const float stepZ = extent.z / static_cast<float>(resolution - 1);
    const float dx = SampleHeight(x + stepX, z) - SampleHeight(x - stepX, z);
    const float dz = SampleHeight(x, z + stepZ) - SampleHeight(x, z - stepZ);
    // The slope comes from the heights one sample step to either side. With stepX = 2 and dx = 2
    // the x part is -0.5 before normalising, so the normal leans downhill.
    Vector3 n(-dx / (2 * stepX), 1.f, -dz / (2 * stepZ));
    return n / std::sqrt(glm::dot(n, n));
}

void TerrainData::SetAlphamapSize(int res, int layers) {
    alphaResolution = std::max(res, 1);
    alphaLayers = std::max(layers, 1);
    alphas.assign(static_cast<size_t>(alphaResolution) * static_cast<size_t>(alphaResolution) *
                      static_cast<size_t>(alphaLayers),
                  0.f);
    ++changeCount;
}

float TerrainData::GetAlpha(int x, int z, int layer) const {
    if (alphaResolution == 0 || layer < 0 || layer >= alphaLayers)
        return 0.f;
    x = std::clamp(x, 0, alphaResolution - 1);
    z = std::clamp(z, 0, alphaResolution - 1);
    // The weights of one cell lie side by side. At resolution 4 with 3 layers, x = 2, z = 1, layer
    // 1 is at (4 + 2) * 3 + 1 = 19.
    return alphas[(static_cast<size_t>(z) * static_cast<size_t>(alphaResolution) + static_cast<size_t>(x)) *
                      static_cast<size_t>(alphaLayers) +
                  static_cast<size_t>(layer)];
}

void TerrainData::SetAlpha(int x, int z, int layer, float weight) {
    if (x < 0 || z < 0 || x >= alphaResolution || z >= alphaResolution || layer < 0 || layer >= alphaLayers)
        return;
    // The weight is stored as given: it is not clamped, and the cell's other layers are not
    // rescaled.
    alphas[(static_cast<size_t>(z) * static_cast<size_t>(alphaResolution) + static_cast<size_t>(x)) *
               static_cast<size_t>(alphaLayers) +
           static_cast<size_t>(layer)] = weight;
    ++changeCount;
}

int TerrainData::DominantLayer(float x, float z) const {
    if (alphaResolution == 0 || extent.x <= 0 || extent.z <= 0)
        return 0;
    // Adding 0.5 before the cast picks the nearest cell: 0.4 of the way across 5 cells is 1.6,
    // which becomes 2.
    const int ax =
        static_cast<int>(std::clamp(x / extent.x, 0.f, 1.f) * static_cast<float>(alphaResolution - 1) + 0.5f);
    const int az =
        static_cast<int>(std::clamp(z / extent.z, 0.f, 1.f) * static_cast<float>(alphaResolution - 1) + 0.5f);
    int best = 0;
    for (int l = 1; l < alphaLayers; ++l) {
        // Strictly greater, so the lower layer wins a tie and a cell with equal weights gives 0.
        if (GetAlpha(ax, az, l) > GetAlpha(ax, az, best))
            best = l;
    }
    return best;
}

}  // namespace Engine
