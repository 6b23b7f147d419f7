#include "engine/render/TerrainHorizon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/geometry/TerrainData.h"
#include "engine/render/Terrain.h"

namespace Engine {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFirstRing = 1.5f;  ///< Metres; nearer ground hides nothing a box test could use.
constexpr float kLastRing = 450.f;
// Tangent of elevation the skyline must clear a box by: the drawn ground's detail levels stray from the
// sampled heights by a pixel or two, and a box peeking over a ridge by that much must still be drawn.
constexpr float kRiseMargin = 0.01f;

float Bearing(float x, float z) {
    return std::atan2(x, z);
}

// The distances the heights are sampled at, growing by a constant ratio: as fine near the eye as the
// ground's samples, coarser far out where a step covers less of the view.
const std::array<float, TerrainHorizon::kRings>& Rings() {
    static const std::array<float, TerrainHorizon::kRings> rings = [] {
        std::array<float, TerrainHorizon::kRings> r{};
        const float ratio =
            std::pow(kLastRing / kFirstRing, 1.f / static_cast<float>(TerrainHorizon::kRings - 1));
        r[0] = kFirstRing;
        for (size_t k = 1; k < r.size(); ++k)
            r[k] = r[k - 1] * ratio;
        return r;
    }();
    return rings;
}

float Wrapped(float angle) {
    while (angle > kPi)
        angle -= 2.f * kPi;
    while (angle < -kPi)
        angle += 2.f * kPi;
    return angle;
}

}  // namespace

void TerrainHorizon::Build(const Terrain& terrain, Vector3 viewer, const Matrix4x4& viewProjection) {
    built = false;
    groundCoversBelow = 2.f;
    groundReach = 0.f;
    const Bounds area = terrain.worldBounds();
    const Vector3 lo = area.min(), hi = area.max();
    const TerrainData* data = terrain.terrainData.get();
    if (!data || data->heights().empty() || viewer.x <= lo.x || viewer.x >= hi.x || viewer.z <= lo.z ||
        viewer.z >= hi.z)
        return;
    // From under the ground (its faces turn away) the sky shows through; nothing is hidden then.
    if (viewer.y <= terrain.SampleHeight(viewer))
        return;
    eye = viewer;

    // The bearings the view spans, from the rays through the corners of the screen; a view so steep
    // that a corner ray points back behind the eye sees every bearing.
    const Matrix4x4 inverse = glm::inverse(viewProjection);
    auto rayThrough = [&](float x, float y) {
        const Vector4 p = inverse * Vector4(x, y, 1.f, 1.f);
        return Vector3(p) / p.w - eye;
    };
    const Vector3 centre = rayThrough(0.f, 0.f);
    const Vector2 ahead = Vector2(centre.x, centre.z);
    fullCircle = glm::length(ahead) < 1e-3f * glm::length(centre);
    float span = 0.f;
    const float centreBearing = Bearing(centre.x, centre.z);
    for (float x : {-1.f, 1.f}) {
        for (float y : {-1.f, 1.f}) {
            const Vector3 r = rayThrough(x, y);
            if (glm::dot(Vector2(r.x, r.z), ahead) <= 1e-3f * glm::length(r) * glm::length(ahead))
                fullCircle = true;
            span = std::max(span, std::abs(Wrapped(Bearing(r.x, r.z) - centreBearing)));
        }
    }
    if (fullCircle || span > kPi * 0.5f) {
        fullCircle = true;
        viewBearing = 0.f;
        halfSpan = kPi;
        bearingStep = 2.f * kPi / static_cast<float>(kBearings);
    } else {
        viewBearing = centreBearing;
        halfSpan = span + 2.f * kPi / 180.f;
        bearingStep = 2.f * halfSpan / static_cast<float>(kBearings - 1);
    }

    const std::array<float, kRings>& rings = Rings();
    for (int b = 0; b < kBearings; ++b) {
        const float bearing = viewBearing - halfSpan + bearingStep * static_cast<float>(b);
        const Vector3 dir(std::sin(bearing), 0.f, std::cos(bearing));
        float highest = -std::numeric_limits<float>::infinity();
        float* row = &rise[static_cast<size_t>(b) * kRings];
        for (int k = 0; k < kRings; ++k) {
            const float d = rings[static_cast<size_t>(k)];
            const Vector3 at = eye + dir * d;
            // Past the ground's edge nothing more rises; the skyline stays as high as it got.
            if (at.x > lo.x && at.x < hi.x && at.z > lo.z && at.z < hi.z)
                highest = std::max(highest, (terrain.SampleHeight(at) - eye.y) / d);
            row[k] = highest;
        }
    }

    // A ray that dips under the horizontal reaches the lowest ground before it can leave the ground's
    // edge: within that reach it has met the ground.
    if (data != lowestOf || data->version() != lowestVersion) {
        lowestOf = data;
        lowestVersion = data->version();
        lowest = *std::min_element(data->heights().begin(), data->heights().end());
    }
    const float floor = terrain.GetPosition().y + lowest * data->size().y;
    const float edge = std::min({eye.x - lo.x, hi.x - eye.x, eye.z - lo.z, hi.z - eye.z});
    if (eye.y > floor && edge > 0.f) {
        const float angle = std::atan2(eye.y - floor, edge) + 1.5f * kPi / 180.f;
        groundCoversBelow = std::sin(angle);
        groundReach = edge / std::cos(angle);
    }
    built = true;
}

void TerrainHorizon::Skyline(std::array<float, kSkylineBins>& out, Vector3& bins) const {
    constexpr float kNone = -1e9f;
    out.fill(kNone);
    bins = Vector3(viewBearing, halfSpan, 2.f * halfSpan / static_cast<float>(kSkylineBins));
    if (!built)
        return;
    std::array<float, kSkylineBins> lowest;
    lowest.fill(std::numeric_limits<float>::infinity());
    for (int b = 0; b < kBearings; ++b) {
        const int bin =
            std::min(static_cast<int>(bearingStep * static_cast<float>(b) / bins.z), kSkylineBins - 1);
        lowest[static_cast<size_t>(bin)] =
            std::min(lowest[static_cast<size_t>(bin)], rise[static_cast<size_t>(b) * kRings + kRings - 1]);
    }
    for (int i = 0; i < kSkylineBins; ++i) {
        float v = lowest[static_cast<size_t>(i)];
        // A bin's neighbours count too, so a cell of sky straddling two bins is judged by both.
        for (int n : {i - 1, i + 1}) {
            if (n >= 0 && n < kSkylineBins)
                v = std::min(v, lowest[static_cast<size_t>(n)]);
            else if (!fullCircle)
                v = kNone;
            else
                v = std::min(v, lowest[static_cast<size_t>((n + kSkylineBins) % kSkylineBins)]);
        }
        out[static_cast<size_t>(i)] = std::isfinite(v) ? v - kRiseMargin : kNone;
    }
}

int TerrainHorizon::RingBefore(float distance) const {
    // The last ring nearer than the box.
    const std::array<float, kRings>& rings = Rings();
    return static_cast<int>(std::lower_bound(rings.begin(), rings.end(), distance) - rings.begin()) - 1;
}

float TerrainHorizon::BearingIndex(float bearing) const {
    return (Wrapped(bearing - viewBearing) + halfSpan) / bearingStep;
}

bool TerrainHorizon::Hides(const Bounds& box) const {
    if (!built)
        return false;
    const Vector3 lo = box.min(), hi = box.max();
    const float nx = std::clamp(eye.x, lo.x, hi.x), nz = std::clamp(eye.z, lo.z, hi.z);
    const float nearest = std::hypot(nx - eye.x, nz - eye.z);
    // Seen from its nearest point with a little room, so the ground under the box's own edge is not
    // taken for a hill in front of it.
    const int ring = RingBefore(nearest * 0.9f - 1.f);
    if (ring < 0)
        return false;
    const float fx = std::max(std::abs(lo.x - eye.x), std::abs(hi.x - eye.x));
    const float fz = std::max(std::abs(lo.z - eye.z), std::abs(hi.z - eye.z));
    const float top = hi.y - eye.y;
    const float boxRise = (top > 0.f ? top / nearest : top / std::hypot(fx, fz)) + kRiseMargin;

    const float centre = Bearing(box.center.x - eye.x, box.center.z - eye.z);
    float from = 0.f, to = 0.f;
    for (float x : {lo.x, hi.x}) {
        for (float z : {lo.z, hi.z}) {
            const float rel = Wrapped(Bearing(x - eye.x, z - eye.z) - centre);
            from = std::min(from, rel);
            to = std::max(to, rel);
        }
    }
    int first = static_cast<int>(std::floor(BearingIndex(centre + from)));
    int last = static_cast<int>(std::ceil(BearingIndex(centre + to)));
    if (fullCircle) {
        if (last < first)
            last += kBearings;
    } else if (first < 0 || last >= kBearings || last < first) {
        return false;  // Partly outside the bearings the view spans.
    }
    for (int b = first; b <= last; ++b) {
        const int row = ((b % kBearings) + kBearings) % kBearings;
        if (rise[static_cast<size_t>(row) * kRings + static_cast<size_t>(ring)] <= boxRise)
            return false;
    }
    return true;
}

}  // namespace Engine
